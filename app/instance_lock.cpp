/*
 * Lets one process per lock folder own the program: the owner holds a lock file and listens on a
 * local socket beside it. A later process that finds the lock held connects to that socket and
 * gets FALSE from Acquire, while the owner's notifier turns the connection into onShowRequest. The
 * notifier needs a running Qt event loop. Other failures answer TRUE, so the program still starts.
 */
#include "app/instance_lock.h"

#include <QLockFile>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/paths.h"

// The socket end is a plain descriptor watched by Qt: no network module for one byte.
class CQyInstanceSocket {
public:
    explicit CQyInstanceSocket(int fd) : m_fd(fd), m_notifier(fd, QSocketNotifier::Read) {}
    ~CQyInstanceSocket() { ::close(m_fd); }
    int m_fd;
    QSocketNotifier m_notifier;
    std::string m_path;
};

namespace {

// A chosen folder wins, then an absolute XDG_RUNTIME_DIR, then the user's configuration folder:
// "/run/user/1000" gives "/run/user/1000/quillory".
std::string LockFolder(const CString& chosen) {
    if (!chosen.IsEmpty()) return FileSystemPath(chosen);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') return std::string(runtime) + "/quillory";
    return XdgUserFolder("XDG_CONFIG_HOME", ".config") + "/Quillory";
}

BOOL SocketAddress(const std::string& path, sockaddr_un* address) {
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    // Keeps room for the closing zero left by memset: with Linux's 108 bytes, a path of 107 fits
    // and one of 108 is refused.
    if (path.size() >= sizeof address->sun_path) return FALSE;
    std::memcpy(address->sun_path, path.data(), path.size());
    return TRUE;
}

void AskOwnerToShow(const std::string& socketPath) {
    sockaddr_un address;
    if (!SocketAddress(socketPath, &address)) return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const char show = 'S';
        (void)!::write(fd, &show, 1);
    }
    ::close(fd);
}

}  // namespace

CQyInstanceLock::CQyInstanceLock() = default;

CQyInstanceLock::~CQyInstanceLock() {
    // Runs before the members go, so the lock is still held and the path cannot yet be a
    // successor's socket.
    if (m_server) ::unlink(m_server->m_path.c_str());
}

BOOL CQyInstanceLock::Acquire() {
    if (m_lock && m_lock->isLocked()) return TRUE;
    const std::string folder = LockFolder(m_strFolder);
    // Private to the user: nobody else may plant the lock or the socket.
    ::mkdir(folder.c_str(), 0700);
    struct stat info;
    // lstat does not follow a symbolic link, so a link fails the directory test; mode 0755 fails
    // too, as 0755 & 077 is 055.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
        (info.st_mode & 077) != 0)
        return TRUE;  // no private place for a lock: run without the check rather than not at all
    const std::string socketPath = folder + "/instance.sock";
    m_lock = std::make_unique<QLockFile>(QString::fromStdString(folder + "/instance.lock"));
    // Zero turns off expiry by age, as the lock is held for as long as the program runs.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        // Only a lock held elsewhere means another instance; other errors, such as a folder
        // without write permission, let this one run.
        if (m_lock->error() == QLockFile::LockFailedError) {
            AskOwnerToShow(socketPath);
            return FALSE;
        }
        return TRUE;
    }
    ::unlink(socketPath.c_str());
    sockaddr_un address;
    if (!SocketAddress(socketPath, &address)) return TRUE;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return TRUE;
    // bind fails on an existing path, hence the unlink above, done only once the lock is held.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return TRUE;
    }
    m_server = std::make_unique<CQyInstanceSocket>(fd);
    m_server->m_path = socketPath;
    // The connection alone is the request, so the byte is never read. The notifier belongs to
    // m_server, so this callback ends with the lock object it captures.
    QObject::connect(&m_server->m_notifier, &QSocketNotifier::activated, [this] {
        const int client = ::accept4(m_server->m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) return;
        ::close(client);
        if (onShowRequest) onShowRequest();
    });
    return TRUE;
}
