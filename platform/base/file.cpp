/*
 * Runs POSIX files under Windows rules for opening, sharing and errors. CFile::Open turns its
 * flags into access, share mode and disposition; OpenFileObject opens the path, checks it against
 * the files already open and a flock, and wraps the descriptor in a FileObject whose handle CFile
 * keeps. Later calls go from that handle through Descriptor back to the descriptor. Two maps keyed
 * by device and inode, both guarded by g_openMutex, record open files and the ends of mapped
 * views, so that conflicting opens, truncation, shrinking, removal and renaming can be refused.
 */
#include "platform/base/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "platform/base/errors.h"
#include "platform/base/file_object.h"
#include "platform/base/last_error.h"

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

using FileKey = std::pair<dev_t, ino_t>;

// Guards both maps below. It is not recursive, and MappedExtent and IsFileOpenInProcess take it
// themselves, so code already holding it, such as OpenFileObject, must read the maps directly.
std::mutex g_openMutex;
// Every open FileObject by file identity, so that different spellings of one path meet.
std::map<FileKey, std::vector<FileObject*>>& OpenFiles() {
    // Never deleted, so a FileObject destroyed late in program exit still finds a live map. The
    // pointers are not owned; each object removes itself in its destructor.
    static auto* files = new std::map<FileKey, std::vector<FileObject*>>;
    return *files;
}
// Holds one end offset for each mapped view, equal ends included. A file without views must have
// no entry, because OpenFileObject tests only whether the key is present.
std::map<FileKey, std::vector<uint64_t>>& MappedExtents() {
    static auto* extents = new std::map<FileKey, std::vector<uint64_t>>;
    return *extents;
}

// Checks both directions: the new access against what the earlier open shares, and the earlier
// access against what the new open shares. If the earlier open reads and shares only reading, a
// new reader that shares reading passes and a new writer conflicts.
bool SharingConflicts(const FileObject& open, bool read, bool write, DWORD share) {
    return (read && !(open.shareMode & FILE_SHARE_READ)) || (write && !(open.shareMode & FILE_SHARE_WRITE)) ||
           (open.canRead && !(share & FILE_SHARE_READ)) || (open.canWrite && !(share & FILE_SHARE_WRITE));
}

// A write past RLIMIT_FSIZE must fail with EFBIG rather than kill the process.
void IgnoreFileSizeSignal() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction old {};
        if (sigaction(SIGXFSZ, nullptr, &old) == 0 && old.sa_handler == SIG_DFL)
            std::signal(SIGXFSZ, SIG_IGN);
    });
}

std::string AbsolutePath(const char* path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    return ec ? std::string(path) : p.lexically_normal().string();
}

FileObject* FileOf(HANDLE handle) {
    return LookupKernelObjectAs<FileObject>(handle);
}

[[noreturn]] void ThrowErrnoAsOsError(int err, const CString& fileName) {
    DWORD error = Win32ErrorFromErrno(err);
    SetLastError(error);
    CFileException::ThrowOsError(static_cast<LONG>(error), fileName);
}

} // namespace

// Leaves the registry before closing. While the descriptor is open its inode cannot be reused, so
// the entry never stands for a different file.
FileObject::~FileObject() {
    if (fd < 0) return;
    {
        std::lock_guard lock(g_openMutex);
        auto it = OpenFiles().find({device, inode});
        if (it != OpenFiles().end()) {
            std::erase(it->second, this);
            if (it->second.empty()) OpenFiles().erase(it);
        }
    }
    ::close(fd);
}

HANDLE OpenFileObject(const std::string& path, DWORD access, DWORD shareMode, FileDisposition disposition,
                      DWORD* error) {
    IgnoreFileSizeSignal();
    const bool read = access & GENERIC_READ, write = access & GENERIC_WRITE;
    const bool truncate = disposition == FileDisposition::CreateAlways;
    // Truncation needs write access even when the caller only reads.
    // Non-blocking until the kind is known: opening a FIFO would otherwise wait for a writer forever.
    int flags =
        O_CLOEXEC | O_NONBLOCK | ((write || truncate) ? (read || truncate ? O_RDWR : O_WRONLY) : O_RDONLY);
    // O_TRUNC is not used: the contents are cut further down, after the sharing, lock and mapping
    // checks, so an open refused by them leaves existing data alone. CreateAlways for writing
    // alone gives O_RDWR | O_CREAT here.
    if (disposition != FileDisposition::OpenExisting) flags |= O_CREAT;
    int fd;
    do
        fd = ::open(path.c_str(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        *error = Win32ErrorFromErrno(errno);
        return nullptr;
    }
    // Gets its descriptor only after the last check. Until then the failure paths close fd
    // themselves, and an object that already held it would close it again.
    auto object = std::make_unique<FileObject>();
    struct stat st {};
    // Only files and devices, as Windows names no other kind by path.
    if (fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode)) ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        *error = ERROR_ACCESS_DENIED;
        ::close(fd);
        return nullptr;
    }
    // Held to the end of the function, so no other open can register and no view can be recorded
    // between the checks, the truncation and the new entry.
    std::lock_guard lock(g_openMutex);
    if (auto it = OpenFiles().find({st.st_dev, st.st_ino}); it != OpenFiles().end()) {
        for (const FileObject* open : it->second) {
            if (SharingConflicts(*open, read, write, shareMode)) {
                *error = ERROR_SHARING_VIOLATION;
                ::close(fd);
                return nullptr;
            }
        }
    }
    // Other processes: an open that does not share reading holds the file exclusively, any other shares it.
    int lockMode = (shareMode & FILE_SHARE_READ) ? LOCK_SH : LOCK_EX;
    // LOCK_NB turns a lock held elsewhere into EWOULDBLOCK. Waiting here would also hold up every
    // thread that needs g_openMutex.
    int rc;
    do
        rc = flock(fd, lockMode | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        *error = errno == EWOULDBLOCK ? ERROR_SHARING_VIOLATION : Win32ErrorFromErrno(errno);
        ::close(fd);
        return nullptr;
    }
    // Cutting a file under a live view would make the view fault; Windows refuses the open.
    if (truncate && st.st_size != 0 && MappedExtents().count({st.st_dev, st.st_ino})) {
        *error = ERROR_USER_MAPPED_FILE;
        ::close(fd);
        return nullptr;
    }
    if (truncate && st.st_size != 0 && ftruncate(fd, 0) != 0) {
        *error = Win32ErrorFromErrno(errno);
        ::close(fd);
        return nullptr;
    }
    object->fd = fd;
    // These record the access asked for, not the descriptor's mode: a read-only CreateAlways holds
    // an O_RDWR descriptor, and canWrite is what makes CFile::Write refuse it.
    object->canRead = read;
    object->canWrite = write;
    object->shareMode = shareMode;
    object->device = st.st_dev;
    object->inode = st.st_ino;
    object->path = path;
    OpenFiles()[{st.st_dev, st.st_ino}].push_back(object.get());
    return RegisterKernelObject(std::move(object));
}

// Follows links and compares device and inode, so a symbolic or hard link to an open file counts
// as open. A path that stat cannot examine counts as not open.
bool IsFileOpenInProcess(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return false;
    std::lock_guard lock(g_openMutex);
    auto it = OpenFiles().find({st.st_dev, st.st_ino});
    return it != OpenFiles().end() && !it->second.empty();
}

// Returns 0 or an errno value and does not move the file pointer. A newLength at or below
// oldLength succeeds without any change, so this never shrinks a file.
int ExtendFileAllocated(int fd, uint64_t oldLength, uint64_t newLength) {
    if (newLength <= oldLength) return 0;
    int err = posix_fallocate(fd, static_cast<off_t>(oldLength), static_cast<off_t>(newLength - oldLength));
    if (err == EOPNOTSUPP || err == EINVAL) {
        // No block allocation on this file system: write the zeros ourselves.
        static const char zeros[65536] = {};
        err = 0;
        // Growing from 100 to 70000 bytes writes 65536 zeros at 100, then 4364 at 65636. A short
        // write advances by what was written, and EINTR tries the same place again.
        for (uint64_t at = oldLength; at < newLength && !err;) {
            size_t n = static_cast<size_t>(std::min<uint64_t>(sizeof zeros, newLength - at));
            ssize_t w = pwrite(fd, zeros, n, static_cast<off_t>(at));
            if (w > 0)
                at += static_cast<uint64_t>(w);
            else if (w < 0 && errno != EINTR)
                err = errno;
        }
    }
    // Growing can stop part-way, for example on a full disk, so the file is cut back to its old
    // length. The caller gets the first error, not the result of this cut.
    if (err) {
        int rc;
        do
            rc = ftruncate(fd, static_cast<off_t>(oldLength));
        while (rc != 0 && errno == EINTR);
    }
    return err;
}

void AddMappedExtent(dev_t device, ino_t inode, uint64_t end) {
    std::lock_guard lock(g_openMutex);
    MappedExtents()[{device, inode}].push_back(end);
}

void RemoveMappedExtent(dev_t device, ino_t inode, uint64_t end) {
    std::lock_guard lock(g_openMutex);
    auto it = MappedExtents().find({device, inode});
    if (it == MappedExtents().end()) return;
    auto& ends = it->second;
    for (auto e = ends.begin(); e != ends.end(); ++e) {
        // Takes out one match only, since two views may end at the same offset: from 4096, 4096,
        // 8192, removing 4096 leaves 4096, 8192.
        if (*e == end) {
            ends.erase(e);
            break;
        }
    }
    // An empty list left behind would make OpenFileObject refuse to truncate a file that no longer
    // has views.
    if (ends.empty()) MappedExtents().erase(it);
}

uint64_t MappedExtent(dev_t device, ino_t inode) {
    std::lock_guard lock(g_openMutex);
    auto it = MappedExtents().find({device, inode});
    uint64_t most = 0;
    if (it != MappedExtents().end())
        for (uint64_t e : it->second)
            most = std::max(most, e);
    return most;
}

// ---- CFileException

int CFileException::OsErrorToException(LONG osError) {
    // Many codes share one cause, so the exact reason survives only in m_lOsError:
    // ERROR_FILE_EXISTS and ERROR_USER_MAPPED_FILE both become accessDenied.
    switch (osError) {
    case NO_ERROR:
        return none;
    case ERROR_FILE_NOT_FOUND:
        return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
        return badPath;
    case ERROR_TOO_MANY_OPEN_FILES:
        return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
    case ERROR_DIR_NOT_EMPTY:
    case ERROR_USER_MAPPED_FILE:
        return accessDenied;
    case ERROR_INVALID_HANDLE:
        return invalidFile;
    case ERROR_CURRENT_DIRECTORY:
        return removeCurrentDir;
    case ERROR_NO_MORE_FILES:
        return directoryFull;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK:
        return badSeek;
    case ERROR_CRC:
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
        return hardIO;
    case ERROR_SHARING_VIOLATION:
        return sharingViolation;
    case ERROR_LOCK_VIOLATION:
        return lockViolation;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
        return diskFull;
    case ERROR_HANDLE_EOF:
        return endOfFile;
    default:
        return generic;
    }
}

int CFileException::ErrnoToException(int err) {
    return OsErrorToException(static_cast<LONG>(Win32ErrorFromErrno(err)));
}

void CFileException::ThrowOsError(LONG osError, LPCSTR fileName) {
    throw new CFileException(OsErrorToException(osError), osError, fileName);
}

void CFileException::ThrowErrno(int err, LPCSTR fileName) {
    throw new CFileException(ErrnoToException(err), err, fileName);
}

void AfxThrowFileException(int cause, LONG osError, LPCSTR fileName) {
    throw new CFileException(cause, osError, fileName);
}

// ---- CFile

CFile::CFile(LPCSTR fileName, UINT openFlags) {
    // Open fills this local object, and its fields are copied into a heap exception. Nothing needs
    // releasing when the constructor throws, because a failed Open leaves m_hFile null.
    CFileException error;
    if (!Open(fileName, openFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

// Uses Abort because Close can throw. With m_bCloseOnDelete FALSE the handle stays open, and
// closing it is left to whoever else holds it.
CFile::~CFile() {
    if (m_hFile != hFileNull && m_bCloseOnDelete) Abort();
}

BOOL CFile::Open(LPCSTR fileName, UINT openFlags, CFileException* error) {
    auto fail = [&](DWORD code) {
        SetLastError(code);
        if (error) {
            error->m_cause = CFileException::OsErrorToException(static_cast<LONG>(code));
            error->m_lOsError = static_cast<LONG>(code);
            error->m_strFileName = fileName;
        }
        return FALSE;
    };
    // A file already held is closed first, so it is gone even when the new open fails.
    if (m_hFile != hFileNull) Abort();
    if (!fileName || !*fileName) return fail(ERROR_PATH_NOT_FOUND);
    DWORD access;
    // For modeCreate | modeReadWrite | shareDenyWrite, which is 0x1022, the low two bits give 2,
    // read and write; the mask 0x70 gives 0x20, so others may only read; and modeCreate without
    // modeNoTruncate gives CreateAlways. Low bits of 3 name no mode and are refused.
    switch (openFlags & 3) {
    case modeRead:
        access = GENERIC_READ;
        break;
    case modeWrite:
        access = GENERIC_WRITE;
        break;
    case modeReadWrite:
        access = GENERIC_READ | GENERIC_WRITE;
        break;
    default:
        return fail(ERROR_INVALID_PARAMETER);
    }
    DWORD share;
    switch (openFlags & 0x70) {
    case shareDenyWrite:
        share = FILE_SHARE_READ;
        break;
    case shareDenyRead:
        share = FILE_SHARE_WRITE;
        break;
    case shareDenyNone:
        share = FILE_SHARE_READ | FILE_SHARE_WRITE;
        break;
    default:
        share = 0;
        break; // shareCompat, shareExclusive
    }
    FileDisposition disposition = !(openFlags & modeCreate)      ? FileDisposition::OpenExisting
                                  : (openFlags & modeNoTruncate) ? FileDisposition::OpenAlways
                                                                 : FileDisposition::CreateAlways;
    std::string path = AbsolutePath(fileName);
    DWORD code = 0;
    HANDLE handle = OpenFileObject(path, access, share, disposition, &code);
    if (!handle) return fail(code);
    m_hFile = handle;
    m_bCloseOnDelete = TRUE;
    m_strFileName = path;
    return TRUE;
}

// Looks the handle up on each call and throws when it is null or leads to no FileObject. The
// descriptor is borrowed, so callers must not close it.
int CFile::Descriptor() const {
    FileObject* file = m_hFile != hFileNull ? FileOf(m_hFile) : nullptr;
    if (!file) {
        SetLastError(ERROR_INVALID_HANDLE);
        CFileException::ThrowOsError(ERROR_INVALID_HANDLE, m_strFileName);
    }
    return file->fd;
}

namespace {

// Up to count bytes, from the file pointer or, when given, from a position; fewer only at the end.
UINT ReadFully(int fd, void* buffer, UINT count, const off_t* position, const CString& fileName) {
    UINT done = 0;
    // If 100 bytes are wanted and read returns 60, the next call asks for 40 at buffer + 60; a 0
    // then ends the loop and 60 is returned. An error after some progress throws, and the count so
    // far is not reported.
    while (done < count) {
        char* to = static_cast<char*>(buffer) + done;
        ssize_t n = position ? ::pread(fd, to, count - done, *position + done) : ::read(fd, to, count - done);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrnoAsOsError(errno, fileName);
        }
        done += static_cast<UINT>(n);
    }
    return done;
}

}  // namespace

UINT CFile::Read(void* buffer, UINT count) {
    int fd = Descriptor();
    CheckReadable();
    return ReadFully(fd, buffer, count, nullptr, m_strFileName);
}

UINT CFile::ReadAt(DWORD position, void* buffer, UINT count) {
    int fd = Descriptor();
    CheckReadable();
    const off_t at = position;
    return ReadFully(fd, buffer, count, &at, m_strFileName);
}

// Descriptor must have succeeded first, since the lookup result is used without a null test. Read
// and ReadAt both keep that order.
void CFile::CheckReadable() const {
    if (!FileOf(m_hFile)->canRead) {
        SetLastError(ERROR_ACCESS_DENIED);
        CFileException::ThrowOsError(ERROR_ACCESS_DENIED, m_strFileName);
    }
}

void CFile::Write(const void* buffer, UINT count) {
    WriteFrom(nullptr, buffer, count);
}

void CFile::WriteAt(DWORD position, const void* buffer, UINT count) {
    WriteFrom(&position, buffer, count);
}

void CFile::WriteFrom(const DWORD* position, const void* buffer, UINT count) {
    int fd = Descriptor();
    if (!FileOf(m_hFile)->canWrite) {
        SetLastError(ERROR_ACCESS_DENIED);
        CFileException::ThrowOsError(ERROR_ACCESS_DENIED, m_strFileName);
    }
    // Comes after the access check, so an empty write on a file opened for reading still throws.
    // Otherwise it neither grows the file nor moves the pointer.
    if (count == 0) return;
    // Writing past the end would leave a hole without blocks, which a mapping could later fault on.
    struct stat st {};
    const off_t at = position ? static_cast<off_t>(*position) : lseek(fd, 0, SEEK_CUR);
    if (at < 0 || fstat(fd, &st) != 0) ThrowErrnoAsOsError(errno, m_strFileName);
    // With a 100-byte file and a write of 10 bytes at 5000, bytes 100 to 4999 are first allocated
    // as zeros, and the write then brings the length to 5010.
    if (at > st.st_size) {
        if (int err = ExtendFileAllocated(fd, static_cast<uint64_t>(st.st_size), static_cast<uint64_t>(at)))
            ThrowErrnoAsOsError(err, m_strFileName);
    }
    UINT done = 0;
    while (done < count) {
        const char* from = static_cast<const char*>(buffer) + done;
        ssize_t n = position ? ::pwrite(fd, from, count - done, at + done) : ::write(fd, from, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrnoAsOsError(errno, m_strFileName);
        }
        // A write that makes no progress would repeat forever, so it is reported as a full disk.
        if (n == 0) ThrowErrnoAsOsError(ENOSPC, m_strFileName);
        done += static_cast<UINT>(n);
    }
}

LONG CFile::Seek(LONG offset, UINT from) {
    int fd = Descriptor();
    int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : from == end ? SEEK_END : -1;
    if (whence < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        CFileException::ThrowOsError(ERROR_INVALID_PARAMETER, m_strFileName);
    }
    off_t base = 0;
    if (whence != SEEK_SET) {
        base = lseek(fd, 0, whence);
        if (base < 0) ThrowErrnoAsOsError(errno, m_strFileName);
    }
    // Summed in 64 bits so that it cannot wrap before the range test. From position 10, an offset
    // of -20 gives -10 and throws; 0xFFFFFFFF is the last position accepted.
    int64_t target = static_cast<int64_t>(base) + offset;
    if (target < 0 || target > 0xFFFFFFFFll) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        CFileException::ThrowOsError(ERROR_NEGATIVE_SEEK, m_strFileName);
    }
    if (lseek(fd, static_cast<off_t>(target), SEEK_SET) < 0) ThrowErrnoAsOsError(errno, m_strFileName);
    // Positions from 0x80000000 up come back negative: 0x80000000 is returned as -2147483648,
    // which SeekToEnd casts back to 2147483648.
    return static_cast<LONG>(static_cast<DWORD>(target));
}

DWORD CFile::GetPosition() const {
    off_t at = lseek(Descriptor(), 0, SEEK_CUR);
    if (at < 0) ThrowErrnoAsOsError(errno, m_strFileName);
    // Stops at 0xFFFFFFFF, as GetLength does; without the limit a position of 5 GiB would read as
    // 1 GiB.
    return static_cast<DWORD>(std::min<off_t>(at, 0xFFFFFFFF));
}

DWORD CFile::GetLength() const {
    struct stat st {};
    if (fstat(Descriptor(), &st) != 0) ThrowErrnoAsOsError(errno, m_strFileName);
    return static_cast<DWORD>(std::min<off_t>(st.st_size, 0xFFFFFFFF));
}

void CFile::SetLength(DWORD newLength) {
    int fd = Descriptor();
    FileObject* file = FileOf(m_hFile);
    if (!file->canWrite) {
        SetLastError(ERROR_ACCESS_DENIED);
        CFileException::ThrowOsError(ERROR_ACCESS_DENIED, m_strFileName);
    }
    struct stat st {};
    if (fstat(fd, &st) != 0) ThrowErrnoAsOsError(errno, m_strFileName);
    uint64_t oldLength = static_cast<uint64_t>(st.st_size);
    if (newLength == oldLength) return;
    if (newLength > oldLength) {
        if (int err = ExtendFileAllocated(fd, oldLength, newLength)) ThrowErrnoAsOsError(err, m_strFileName);
        return;
    }
    // A mapped view past the new end would fault when touched; Windows refuses the same.
    if (newLength < MappedExtent(file->device, file->inode)) {
        // With a view ending at 8192, a new length of 8192 passes and 8191 is refused.
        SetLastError(ERROR_USER_MAPPED_FILE);
        CFileException::ThrowOsError(ERROR_USER_MAPPED_FILE, m_strFileName);
    }
    int rc;
    do
        rc = ftruncate(fd, static_cast<off_t>(newLength));
    while (rc != 0 && errno == EINTR);
    if (rc != 0) ThrowErrnoAsOsError(errno, m_strFileName);
}

void CFile::Flush() {
    if (m_hFile == hFileNull) return;
    int fd = Descriptor();
    // Files opened without write access are skipped. fsync gives EINVAL for descriptors that
    // cannot be synced, such as some devices, and that counts as success.
    if (FileOf(m_hFile)->canWrite && fsync(fd) != 0 && errno != EINVAL)
        ThrowErrnoAsOsError(errno, m_strFileName);
}

void CFile::Close() {
    if (m_hFile == hFileNull) return;
    FileObject* file = FileOf(m_hFile);
    // Cleared before anything below can throw, so the object is closed either way and the
    // destructor does not close the handle again.
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    if (!file) return; // already closed through CloseHandle
    // Leave the registry first, then close ourselves to see the error.
    int fd = file->fd;
    // The FileObject destructor drops the result of its close, so a duplicate is kept to report
    // the error. If dup fails, closing goes on without that report. The duplicate shares the
    // flock, which lasts until both are closed.
    int duplicate = dup(fd);
    CloseHandle(file);
    if (duplicate >= 0 && ::close(duplicate) != 0 && errno != EINTR)
        ThrowErrnoAsOsError(errno, m_strFileName);
}

void CFile::Abort() {
    if (m_hFile != hFileNull) CloseHandle(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
}

CString CFile::GetFileName() const {
    int slash = m_strFileName.ReverseFind('/');
    return slash < 0 ? m_strFileName : m_strFileName.Mid(slash + 1);
}

CString CFile::GetFileTitle() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    // A dot in first place belongs to the name, so ".profile" stays whole, while "a.tar.gz" loses
    // only its last part and gives "a.tar".
    return dot > 0 ? name.Left(dot) : name;
}

namespace {
BOOL FillStatus(const struct stat& st, const std::string& fullPath, CFileStatus& status) {
    status.m_ctime = st.st_ctime;
    status.m_mtime = st.st_mtime;
    status.m_atime = st.st_atime;
    status.m_size = S_ISDIR(st.st_mode) ? 0 : static_cast<ULONGLONG>(st.st_size);
    BYTE attribute = 0;
    if (S_ISDIR(st.st_mode)) attribute |= CFile::directory;
    // Depends on the user running the process, not on the mode bits alone. A writable directory
    // named ".cache" ends up with 0x10 | 0x02, which is 0x12.
    if (access(fullPath.c_str(), W_OK) != 0) attribute |= CFile::readOnly;
    std::string name = std::filesystem::path(fullPath).filename().string();
    if (!name.empty() && name[0] == '.') attribute |= CFile::hidden;
    status.m_attribute = attribute;
    status.m_szFullName = fullPath;
    return TRUE;
}
} // namespace

BOOL CFile::GetStatus(CFileStatus& status) const {
    struct stat st {};
    if (fstat(Descriptor(), &st) != 0) {
        SetLastError(Win32ErrorFromErrno(errno));
        return FALSE;
    }
    return FillStatus(st, std::string(m_strFileName), status);
}

BOOL CFile::GetStatus(LPCSTR fileName, CFileStatus& status) {
    struct stat st {};
    if (!fileName || !*fileName || stat(fileName, &st) != 0) {
        SetLastError(fileName && *fileName ? Win32ErrorFromErrno(errno) : ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    return FillStatus(st, AbsolutePath(fileName), status);
}

void CFile::Remove(LPCSTR fileName) {
    struct stat st {};
    // lstat looks at a link itself, so a symbolic link to a directory can be removed.
    // IsFileOpenInProcess follows links, so a link to a file open here is refused.
    if (!fileName || lstat(fileName, &st) != 0) ThrowErrnoAsOsError(fileName ? errno : ENOENT, fileName);
    if (S_ISDIR(st.st_mode)) ThrowErrnoAsOsError(EACCES, fileName);
    if (IsFileOpenInProcess(fileName)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        CFileException::ThrowOsError(ERROR_SHARING_VIOLATION, fileName);
    }
    if (unlink(fileName) != 0) ThrowErrnoAsOsError(errno, fileName);
}

void CFile::Rename(LPCSTR oldName, LPCSTR newName) {
    if (!oldName || !newName) ThrowErrnoAsOsError(ENOENT, oldName);
    if (IsFileOpenInProcess(oldName)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        CFileException::ThrowOsError(ERROR_SHARING_VIOLATION, oldName);
    }
    // Windows never replaces an existing file here.
    if (renameat2(AT_FDCWD, oldName, AT_FDCWD, newName, RENAME_NOREPLACE) == 0) return;
    // EINVAL and ENOSYS can mean that the file system or kernel lacks RENAME_NOREPLACE, so a
    // lookup of newName and a plain rename take its place. Any other error is final, including
    // EEXIST for a taken name.
    if (errno != EINVAL && errno != ENOSYS) ThrowErrnoAsOsError(errno, oldName);
    struct stat st {};
    if (lstat(newName, &st) == 0) ThrowErrnoAsOsError(EEXIST, oldName);
    if (rename(oldName, newName) != 0) ThrowErrnoAsOsError(errno, oldName);
}
