/*
 * Turns command lines into argument lists and back, and starts programs without a shell. WinExec
 * splits its text, converts the arguments to UTF-8 and hands them to an installed spawn function
 * or to RealSpawn, then maps the errno value it gets back to a Windows code. RunAndCaptureOutput
 * takes a ready argv and waits for the child while reading its output through a pipe. Both real
 * routes go through SpawnSetup, so their children start with the same signal, session and
 * descriptor state. SplitCommandLine and BuildCommandLine must keep to the same quoting rules,
 * since each undoes the other.
 */
#include "platform/base/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/base/paths.h"
#include "platform/base/errors.h"
#include "platform/base/text_codec.h"

extern char** environ;

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Guards g_spawn, and is held just long enough to set or copy it, never while a program is being
// started.
std::mutex g_spawnMutex;
SpawnFunction g_spawn;

// Spawn attributes every child gets: default signal handling, an empty signal mask, its own session
// (so the terminal's Ctrl+C does not reach it), and none of our descriptors beyond 0-2.
struct SpawnSetup {
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    SpawnSetup() {
        posix_spawnattr_init(&attr);
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setsigdefault(&attr, &all);
        // The mask and the default set given above count for nothing unless their flags are set
        // here.
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
        posix_spawn_file_actions_init(&actions);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
    // Returns an errno value instead of setting errno. argv must not be empty, because cargv[0]
    // names the program; the pointers borrow the strings of argv, which outlive the call.
    int Spawn(const std::vector<std::string>& argv, pid_t* pid) {
        // File actions run in the order they were added, so this one goes in last: a caller's dup2
        // from a pipe end above 2 has to happen before that end is closed.
        posix_spawn_file_actions_addclosefrom_np(&actions, 3);
        std::vector<char*> cargv;
        for (const std::string& a : argv) cargv.push_back(const_cast<char*>(a.c_str()));
        cargv.push_back(nullptr);
        return posix_spawnp(pid, cargv[0], &actions, &attr, cargv.data(), environ);
    }
};

int RealSpawn(const std::vector<std::string>& argv) {
    SpawnSetup setup;
    pid_t pid = 0;
    const int err = setup.Spawn(argv, &pid);
    if (err != 0) return err;
    // The started program outlives the call; someone must collect its exit so no zombie stays behind.
    std::thread([pid] {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return 0;
}

// ENOENT alone does not tell a missing program from a missing folder, so the folder is looked up.
// With "/opt/x/tool", a missing /opt/x gives ERROR_PATH_NOT_FOUND, an existing one
// ERROR_FILE_NOT_FOUND. "tool" and "/tool" have no folder to test.
UINT WinExecError(int err, const std::string& program) {
    switch (err) {
    case ENOENT: {
        const size_t slash = program.rfind('/');
        if (slash == std::string::npos || slash == 0) return ERROR_FILE_NOT_FOUND;
        struct stat st;
        const std::string folder = program.substr(0, slash);
        return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    }
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case ENOEXEC: return ERROR_BAD_FORMAT;
    case EACCES:
    case EPERM: return ERROR_ACCESS_DENIED;
    default: return 0;
    }
}

// A clock that setting the system time does not move, so a deadline built on it neither jumps nor
// stretches.
long MonotonicMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

}  // namespace

// Null or blank text gives no arguments at all, while a pair of quotes alone gives one empty
// argument.
std::vector<CString> SplitCommandLine(const char* commandLine) {
    std::vector<CString> args;
    if (!commandLine) return args;
    const std::string s = commandLine;
    const size_t n = s.size();
    size_t i = 0;
    while (i < n && IsBlank(s[i])) ++i;
    if (i == n) return args;

    // The program: quotes group, backslashes are plain characters.
    std::string arg;
    bool quoted = false;
    // Quotes may open and close in mid-word: "/opt/My App"/run is the single program /opt/My
    // App/run.
    for (; i < n && (quoted || !IsBlank(s[i])); ++i) {
        if (s[i] == '"')
            quoted = !quoted;
        else
            arg += s[i];
    }
    args.emplace_back(arg);

    for (;;) {
        while (i < n && IsBlank(s[i])) ++i;
        if (i == n) break;
        arg.clear();
        quoted = false;
        while (i < n && (quoted || !IsBlank(s[i]))) {
            if (s[i] == '\\') {
                // The run is counted first because its meaning depends on what follows. Three
                // backslashes and a quote give one backslash and a literal quote; two and a quote
                // give one backslash, and the quote is left for the next turn to open or close the
                // group.
                size_t k = 0;
                while (i < n && s[i] == '\\') ++k, ++i;
                if (i < n && s[i] == '"') {
                    arg.append(k / 2, '\\');
                    if (k % 2) arg += '"', ++i;  // an escaped quote; an even run leaves the quote to count
                } else {
                    arg.append(k, '\\');
                }
            } else if (s[i] == '"') {
                // Inside a group, "a""b" gives a"b and the group stays open. Outside one, "" opens
                // and closes at once, which is how an empty argument is written.
                if (quoted && i + 1 < n && s[i + 1] == '"') {
                    arg += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg += s[i++];
            }
        }
        args.emplace_back(arg);
    }
    return args;
}

CString BuildCommandLine(const std::vector<CString>& arguments) {
    auto plain = [](const std::string& a) {
        // An empty argument must be quoted, or it would vanish between two blanks.
        if (a.empty()) return false;
        for (unsigned char c : a)
            if (!(std::isalnum(c) || std::strchr("_./:=,+-@", c))) return false;
        return true;
    };
    std::string line;
    for (size_t k = 0; k < arguments.size(); ++k) {
        const std::string& a = arguments[k].str();
        if (k) line += ' ';
        if (plain(a)) {
            line += a;
        } else if (k == 0) {
            line += '"' + a + '"';  // the program takes no backslash rules; it cannot hold a quote
        } else {
            line += '"';
            // Backslashes are held back until the next character is known. Before a quote, n
            // become 2n+1, so one backslash and a quote are written as three backslashes and a
            // quote; before anything else they stay n.
            size_t backslashes = 0;
            for (char c : a) {
                if (c == '\\') {
                    ++backslashes;
                    continue;
                }
                line.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
                backslashes = 0;
                line += c;
            }
            // The closing quote comes next, so a trailing run is doubled to keep that quote from
            // being read as a literal one.
            line.append(backslashes * 2, '\\');
            line += '"';
        }
    }
    return CString(line);
}

void SetSpawnFunctionForTesting(SpawnFunction spawn) {
    std::lock_guard<std::mutex> lock(g_spawnMutex);
    g_spawn = std::move(spawn);
}

UINT WinExec(LPCSTR commandLine, UINT) {
    const std::vector<CString> args = SplitCommandLine(commandLine);
    if (args.empty() || args[0].IsEmpty()) return ERROR_FILE_NOT_FOUND;
    std::vector<std::string> argv;
    for (const CString& a : args) argv.push_back(FileSystemPath(a));
    SpawnFunction spawn;
    {
        // Works on a copy, so the function runs outside the lock and may itself call
        // SetSpawnFunctionForTesting.
        std::lock_guard<std::mutex> lock(g_spawnMutex);
        spawn = g_spawn;
    }
    const int err = spawn ? spawn(argv) : RealSpawn(argv);
    return err == 0 ? 33 : WinExecError(err, argv[0]);
}

// output is emptied first and keeps what was collected even when the result is FALSE, for example
// after a non-zero exit.
BOOL RunAndCaptureOutput(const std::vector<std::string>& argv, std::string* output, size_t maxOutput,
                         int timeoutMs) {
    output->clear();
    if (argv.empty()) return FALSE;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return FALSE;
    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&setup.actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&setup.actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int err = setup.Spawn(argv, &pid);
    // Our copy of the write end has to go, or read would never report the end of the output after
    // the child has closed its own.
    close(fds[1]);
    if (err != 0) {
        close(fds[0]);
        return FALSE;
    }
    // Fixed once, so a child that keeps trickling output gains no time. A timeoutMs of 0 or less
    // times out on the first pass.
    const long deadline = MonotonicMs() + timeoutMs;
    bool timedOut = false;
    char block[4096];
    for (;;) {
        const long left = deadline - MonotonicMs();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int r = poll(&p, 1, static_cast<int>(left));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            timedOut = r == 0;
            break;
        }
        const ssize_t got = read(fds[0], block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        // Output beyond the limit is still read but dropped, since a full pipe would block the
        // child. With maxOutput 5000 and two reads of 4096, the second adds 904 bytes.
        output->append(block, std::min(static_cast<size_t>(got), maxOutput - std::min(maxOutput, output->size())));
    }
    close(fds[0]);
    // The child has not been waited for yet, so pid cannot have passed to another process. The
    // wait below then collects it, killed or not.
    if (timedOut) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return !timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
