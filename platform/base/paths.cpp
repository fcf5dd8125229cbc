/*
 * Carries out Windows-style file and path calls on top of POSIX ones. A path arrives as CString
 * text and is turned into UTF-8 just before a system call; names read back from the system are
 * converted the other way. A failed system call usually ends in Fail, which maps errno to the last
 * error, so errno must be read before a clean-up call can change it. The module path override is
 * the only variable shared between calls, and a mutex guards it.
 */
#include "platform/base/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/base/last_error.h"
#include "platform/base/errors.h"
#include "platform/base/text_codec.h"

namespace {

// Returns FALSE so that a caller can set the error and return in one expression. Callers with
// another result type ignore the value and return their own.
BOOL Fail(int err) {
    SetLastError(Win32ErrorFromErrno(err));
    return FALSE;
}

// Copies text into a caller's buffer with the Windows length rules of GetCurrentDirectory and friends.
DWORD CopyOut(const CString& text, DWORD size, LPSTR buffer) {
    const DWORD length = static_cast<DWORD>(text.GetLength());
    // The size must leave room for the terminator. For "/tmp/", 5 characters long, a size of 5
    // copies nothing and returns 6, the size needed; a size of 6 copies the text and returns 5.
    if (!buffer || size <= length) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return length + 1;
    }
    std::memcpy(buffer, text.GetString(), length + 1);
    return length;
}

std::mutex g_moduleMutex;
CString g_moduleOverride;

// Cuts the part to fit and always terminates it. The size must be at least 1, because size - 1 is
// unsigned and would wrap at 0.
void CopyCut(const CString& part, char* out, size_t size) {
    if (!out) return;
    const size_t n = std::min(static_cast<size_t>(part.GetLength()), size - 1);
    std::memcpy(out, part.GetString(), n);
    out[n] = '\0';
}

// Names that differ only in case fall back to an exact comparison, so their order in a sorted list
// does not depend on the order they were read in.
bool NameLess(const CString& a, const CString& b) {
    const int c = a.CompareNoCase(b);
    return c != 0 ? c < 0 : a.Compare(b) < 0;
}

// Wildcard match over already lower-cased bytes; iterative, so long names cannot blow the stack.
bool Match(const char* p, const char* s) {
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*s) {
        // The star is excluded from the literal comparison, so a '*' in the pattern stays a
        // wildcard even where the name has a '*' too.
        if (*p == '?' || (*p != '*' && *p == *s)) {
            ++p, ++s;
        } else if (*p == '*') {
            star = p++;
            resume = s;
        } else if (star) {
            p = star + 1;
            s = ++resume;
        } else {
            return false;
        }
    }
    while (*p == '*') ++p;
    return *p == '\0';
}

}  // namespace

// Backslashes in the tail become slashes, those in dir are left alone. Leading separators of the
// tail are dropped, so "a" and "\b" give "a/b".
CString PathJoin(const CString& dir, const CString& tail) {
    std::string t = tail.str();
    std::replace(t.begin(), t.end(), '\\', '/');
    // Must come before PathWithSeparator, which turns an empty folder into "/" and would make a
    // relative tail absolute.
    if (dir.IsEmpty()) return CString(t);
    size_t skip = 0;
    while (skip < t.size() && t[skip] == '/') ++skip;
    return CString(PathWithSeparator(dir).str() + t.substr(skip));
}

CString PathWithSeparator(const CString& dir) {
    if (!dir.IsEmpty() && IsPathSeparator(dir[dir.GetLength() - 1])) return dir;
    return dir + "/";
}

// The parts put back together give the path again: "/tmp/x.tar.gz" splits into "/tmp/", "x.tar"
// and ".gz". The folder keeps its separator and the extension its dot. Any output may be nullptr,
// and the drive is always empty.
void SplitPath(const CString& path, CString* drive, CString* dir, CString* fname, CString* ext) {
    const std::string& s = path.str();
    size_t slash = std::string::npos;
    for (size_t i = s.size(); i-- > 0;)
        if (IsPathSeparator(s[i])) {
            slash = i;
            break;
        }
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = s.rfind('.');
    // A dot inside a folder name is no extension: in "/a.b/c" the last dot is at 2 but the name
    // starts at 5, so the extension is empty.
    if (dot == std::string::npos || dot < nameStart) dot = s.size();
    if (drive) drive->Empty();
    if (dir) *dir = CString(s.substr(0, nameStart));
    if (fname) *fname = CString(s.substr(nameStart, dot - nameStart));
    if (ext) *ext = CString(s.substr(dot));
}

// Each buffer that is not null must hold its full _MAX_ size, since the parts are cut to those
// sizes and not to anything the caller passes.
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext) {
    CString d, n, e;
    SplitPath(CString(path), nullptr, &d, &n, &e);
    CopyCut(CString(), drive, _MAX_DRIVE);
    CopyCut(d, dir, _MAX_DIR);
    CopyCut(n, fname, _MAX_FNAME);
    CopyCut(e, ext, _MAX_EXT);
}

CString PathFileName(const CString& path) {
    CString name, ext;
    SplitPath(path, nullptr, nullptr, &name, &ext);
    return name + ext;
}

// Drops the separator that SplitPath leaves on the folder, except when the separator is all there
// is: "/a" has the folder "/", not "".
CString PathFolder(const CString& path) {
    CString dir;
    SplitPath(path, nullptr, &dir, nullptr, nullptr);
    if (dir.GetLength() > 1) return dir.Left(dir.GetLength() - 1);
    return dir;  // "" or the root "/"
}

std::string FileSystemPath(const CString& path) { return Utf8From1252(path); }

// Makes one file name out of free text: the result is never empty and has no separators, control
// characters or neighbouring dots.
CString FileNameFromText(const CString& text) {
    const std::string& original = text.str();
    std::string name = original;
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(original[i]);
        // Looks at the original text, not at the name being changed. Otherwise the first dot of
        // "a..b" would already be '_' when the second is tested, and the second would stay; as it
        // is, the result is "a__b".
        const bool dotPair =
            c == '.' && ((i > 0 && original[i - 1] == '.') || (i + 1 < original.size() && original[i + 1] == '.'));
        if (IsPathSeparator(static_cast<char>(c)) || c < 0x20 || c == 0x7F || dotPair) name[i] = '_';
    }
    while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
    // Windows opens its devices under these names whatever follows the first dot.
    std::string stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    for (char& c : stem) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    const bool numbered = stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
                          stem[3] >= '1' && stem[3] <= '9';
    const bool device = numbered || stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL";
    // Runs after the trimming, which can empty the name. The prefix also takes the stem off the
    // device list: "con.txt" becomes "_con.txt", while "COM0" is left as it is.
    if (name.empty() || device) name.insert(0, "_");
    return CString(name.data(), static_cast<int>(name.size()));
}

// lstat looks at the name itself, so a symbolic link gives FALSE even when it leads to a plain
// file. Errors other than ENOENT give FALSE too, as they do not show that the name is free.
BOOL IsPlainFileOrAbsent(const CString& path) {
    struct stat st;
    if (lstat(FileSystemPath(path).c_str(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

// stat follows links, so a link to a folder counts as a folder. The last error is not set.
BOOL IsDirectory(const CString& path) {
    struct stat st;
    return stat(FileSystemPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

DWORD GetFileAttributes(LPCSTR path) {
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    const std::string fs = FileSystemPath(path);
    struct stat st;
    if (stat(fs.c_str(), &st) != 0) {
        Fail(errno);
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD attributes = 0;
    if (S_ISDIR(st.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
    // Any reason that stops this process from writing, such as a read-only mount, shows up as
    // read-only.
    if (access(fs.c_str(), W_OK) != 0) attributes |= FILE_ATTRIBUTE_READONLY;
    const CString name = PathFileName(path);
    if (name.GetLength() > 0 && name[0] == '.' && name != "." && name != "..") attributes |= FILE_ATTRIBUTE_HIDDEN;
    // The normal attribute is used only when no other one applies.
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

BOOL DeleteFile(LPCSTR path) {
    if (!path) return Fail(EINVAL);
    // Windows refuses folders here; unlink would too, but with a less telling code.
    if (IsDirectory(path)) return Fail(EACCES);
    return unlink(FileSystemPath(path).c_str()) == 0 ? TRUE : Fail(errno);
}

BOOL MoveFile(LPCSTR from, LPCSTR to) {
    if (!from || !to) return Fail(EINVAL);
    const std::string src = FileSystemPath(from), dst = FileSystemPath(to);
    // MoveFile never replaces an existing target.
    if (renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0) return TRUE;
    // EINVAL is the one error that leads to the fallback; an existing target or a missing source
    // is reported at once.
    if (errno != EINVAL) return Fail(errno);
    // A file system without the no-replace flag: link fails on an existing target too.
    if (link(src.c_str(), dst.c_str()) != 0) return Fail(errno);
    // The new name exists before the old one goes, so stopping between the two steps leaves the
    // file under both names and not under none. If unlink fails, the call reports failure with
    // both names in place.
    return unlink(src.c_str()) == 0 ? TRUE : Fail(errno);
}

BOOL CopyFile(LPCSTR from, LPCSTR to, BOOL failIfExists) {
    if (!from || !to) return Fail(EINVAL);
    const int in = open(FileSystemPath(from).c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return Fail(errno);
    struct stat st;
    // Opening a folder for reading succeeds, so the file type has to be tested here.
    const int statErr = fstat(in, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : EACCES;
    if (statErr) {
        close(in);
        return Fail(statErr);
    }
    // O_TRUNC is left out on purpose of the later check: the target keeps its contents until it is
    // known to differ from the source.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : 0);
    const int out = open(FileSystemPath(to).c_str(), flags, st.st_mode & 0777);
    if (out < 0) {
        // Saved first, because close may change errno.
        const int err = errno;
        close(in);
        return Fail(err);
    }
    // Truncated only once known to be another file: a copy onto itself would otherwise empty it.
    struct stat target;
    int err = 0;
    if (fstat(out, &target) != 0)
        err = errno;
    else if (target.st_dev == st.st_dev && target.st_ino == st.st_ino)
        err = EACCES;  // Windows refuses it as a sharing violation
    else if (ftruncate(out, 0) != 0)
        err = errno;
    if (err) {
        close(in);
        close(out);
        return Fail(err);
    }
    char block[65536];
    for (;;) {
        const ssize_t n = read(in, block, sizeof block);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        // write may take fewer bytes than offered: if 40000 of 65536 are taken, the next turn
        // offers the other 25536. An interrupted write changes neither done nor err and is simply
        // tried again; a write of 0 bytes becomes an error so that the loop cannot run forever.
        for (ssize_t done = 0; done < n && !err;) {
            const ssize_t w = write(out, block + done, static_cast<size_t>(n - done));
            if (w < 0 && errno != EINTR) err = errno;
            if (w == 0) err = EIO;
            if (w > 0) done += w;
        }
        if (err) break;
    }
    close(in);
    // Some file systems report a failed write only at close. An earlier error is kept, since it is
    // nearer the cause.
    if (close(out) != 0 && !err) err = errno;
    return err ? Fail(err) : TRUE;
}

BOOL CreateDirectory(LPCSTR path, LPSECURITY_ATTRIBUTES) {
    if (!path) return Fail(EINVAL);
    if (mkdir(FileSystemPath(path).c_str(), 0777) == 0) return TRUE;
    // mkdir gives this for any existing name, so the caller cannot conclude from the error that a
    // folder is there.
    if (errno == EEXIST) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    return Fail(errno == ENOENT ? ENOTDIR : errno);  // a missing parent is a path not found
}

BOOL RemoveDirectory(LPCSTR path) {
    if (!path) return Fail(EINVAL);
    return rmdir(FileSystemPath(path).c_str()) == 0 ? TRUE : Fail(errno);
}

DWORD GetCurrentDirectory(DWORD size, LPSTR buffer) {
    // With a null buffer the C library allocates one of the right size, which has to be freed
    // here.
    char* cwd = getcwd(nullptr, 0);
    if (!cwd) {
        Fail(errno);
        return 0;
    }
    const CString dir = CStringFromUtf8(cwd);
    free(cwd);
    return CopyOut(dir, size, buffer);
}

BOOL SetCurrentDirectory(LPCSTR path) {
    if (!path) return Fail(EINVAL);
    return chdir(FileSystemPath(path).c_str()) == 0 ? TRUE : Fail(errno == ENOENT ? ENOENT : errno);
}

// An empty path removes the override and brings back the real lookup.
void SetModuleFileNameForTesting(const CString& path) {
    std::lock_guard<std::mutex> lock(g_moduleMutex);
    g_moduleOverride = path;
}

CString ModuleFileName() {
    {
        std::lock_guard<std::mutex> lock(g_moduleMutex);
        // The returned copy is made while the lock is still held.
        if (!g_moduleOverride.IsEmpty()) return g_moduleOverride;
    }
    std::string exe(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size());
    // readlink adds no terminator and cuts a long path without an error, so a completely filled
    // buffer is treated as too long.
    if (n <= 0 || static_cast<size_t>(n) >= exe.size()) {
        Fail(n <= 0 ? errno : ENAMETOOLONG);
        return CString();
    }
    exe.resize(static_cast<size_t>(n));
    return CStringFromUtf8(exe);
}

DWORD GetModuleFileName(HMODULE, LPSTR buffer, DWORD size) {
    const CString path = ModuleFileName();
    if (path.IsEmpty()) return 0;
    if (!buffer || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const DWORD length = static_cast<DWORD>(path.GetLength());
    // Unlike CopyOut, this fills the buffer with a cut, terminated path and returns the size. A
    // 10-character path with size 8 gives 7 characters and returns 8; size 11 is the smallest that
    // holds it all.
    if (length >= size) {
        std::memcpy(buffer, path.GetString(), size - 1);
        buffer[size - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(buffer, path.GetString(), length + 1);
    return length;
}

bool MatchFileName(const CString& pattern, const CString& name) {
    CString p = pattern, s = name;
    // Only this exact pattern is special; "a*.*" still asks for a dot.
    if (p == "*.*") p = "*";  // Windows lets "*.*" match names without a dot
    p.MakeLower();
    s.MakeLower();
    return Match(p.GetString(), s.GetString());
}

namespace {

// The list is cleared first, so a folder that cannot be opened leaves it empty. Names starting
// with a dot are skipped, "." and ".." among them.
BOOL ListFolderEntries(const CString& folder, bool folders, const CString& pattern, std::vector<CString>* names) {
    names->clear();
    const std::string fsFolder = FileSystemPath(folder.IsEmpty() ? CString(".") : folder);
    DIR* d = opendir(fsFolder.c_str());
    if (!d) return Fail(errno);
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        const CString name = CStringFromUtf8(e->d_name);
        if (Utf8From1252(name) != e->d_name) continue;  // not openable again through a CString path
        if (!MatchFileName(pattern, name)) continue;
        struct stat st;
        // The flag 0 follows links, so a link to a folder is listed as a folder and a dangling
        // link is left out. When files are asked for, anything that is not a folder passes.
        if (fstatat(dirfd(d), e->d_name, &st, 0) != 0 || S_ISDIR(st.st_mode) != folders) continue;
        names->push_back(name);
    }
    closedir(d);
    std::sort(names->begin(), names->end(), NameLess);
    return TRUE;
}

}  // namespace

BOOL ListFolderFiles(const CString& folder, const CString& pattern, std::vector<CString>* names) {
    return ListFolderEntries(folder, false, pattern, names);
}

BOOL ListSubfolders(const CString& folder, std::vector<CString>* names) {
    return ListFolderEntries(folder, true, "*", names);
}

DWORD GetTempPath(DWORD size, LPSTR buffer) {
    const char* env = getenv("TMPDIR");
    // A relative or empty TMPDIR is ignored, because its meaning would shift with the current
    // folder.
    const CString dir = env && env[0] == '/' ? CStringFromUtf8(env) : CString("/tmp");
    return CopyOut(PathWithSeparator(dir), size, buffer);
}

UINT GetTempFileName(LPCSTR dir, LPCSTR prefix, UINT unique, LPSTR buffer) {
    if (!dir || !buffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    CString pre = CString(prefix ? prefix : "").Left(3);
    // A separator in the prefix would put the file in a folder other than dir.
    if (pre.FindOneOf("/\\") >= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const CString stem = PathJoin(CString(dir), pre);
    auto nameOf = [&](UINT n) {
        CString name;
        name.Format("%s%04X.TMP", stem.GetString(), n & 0xFFFF);
        return name;
    };
    // The number always prints as four digits, so one check covers every name tried below. The
    // buffer must hold MAX_PATH characters.
    if (nameOf(0).GetLength() >= MAX_PATH) {
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return 0;
    }
    // With a number given by the caller, the name is only built: no file is created and none is
    // looked for.
    if (unique != 0) {
        const CString name = nameOf(unique);
        std::memcpy(buffer, name.GetString(), static_cast<size_t>(name.GetLength()) + 1);
        return unique;
    }
    // A random start keeps other users of a shared folder from guessing and squatting the names.
    uint16_t start = 0;
    if (getrandom(&start, sizeof start, 0) != sizeof start) start = static_cast<uint16_t>(getpid());
    for (UINT i = 0; i < 0xFFFF; ++i) {
        // Keeps n in 1 to 0xFFFF, since 0 means failure to the caller. A start of 5 tries 6 first,
        // a start of 0xFFFF tries 1, and the loop visits each number once.
        const UINT n = (start + i) % 0xFFFF + 1;
        const CString name = nameOf(n);
        // O_EXCL makes the test for an existing file and the creation one step. The empty file
        // stays behind to hold the name.
        const int fd = open(FileSystemPath(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            close(fd);
            std::memcpy(buffer, name.GetString(), static_cast<size_t>(name.GetLength()) + 1);
            return n;
        }
        if (errno != EEXIST) break;
    }
    Fail(errno);
    return 0;
}

// Returns 0 for the plain name, the number used otherwise, and -1 on failure. With "log", ".txt",
// numbers from 2 and plainFirst set, an existing log.txt leads to log2.txt and a result of 2.
int CreateNumberedFile(const CString& stem, const CString& suffix, int first, int last, BOOL plainFirst,
                       CString* path) {
    auto tryCreate = [&](const CString& candidate) {
        const int fd = open(FileSystemPath(candidate).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) return errno;
        close(fd);
        if (path) *path = candidate;
        return 0;
    };
    // Starting from "already exists" lets the loop run when the plain name is not tried, and is
    // the error reported for an empty range.
    int err = EEXIST;
    if (plainFirst) {
        err = tryCreate(stem + suffix);
        if (err == 0) return 0;
    }
    for (int n = first; n <= last && err == EEXIST; ++n) {
        CString number;
        number.Format("%d", n);
        err = tryCreate(stem + number + suffix);
        if (err == 0) return n;
        if (n == last) break;  // last may be INT_MAX
    }
    Fail(err);
    return -1;
}

// Returns how many files were removed; a folder that cannot be opened counts as 0. matches also
// sees names starting with a dot.
int RemoveLeftoverFiles(const CString& folder, const std::function<bool(const CString& name)>& matches,
                        BOOL emptyToo) {
    DIR* d = opendir(FileSystemPath(folder.IsEmpty() ? CString(".") : folder).c_str());
    if (!d) return 0;
    int removed = 0;
    while (dirent* e = readdir(d)) {
        const CString name = CStringFromUtf8(e->d_name);
        if (Utf8From1252(name) != e->d_name || !matches(name)) continue;
        struct stat seen;
        // Only plain files of the effective user go further. Empty ones are left alone unless
        // emptyToo is set.
        if (fstatat(dirfd(d), e->d_name, &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(seen.st_mode) ||
            seen.st_uid != geteuid() || (seen.st_size == 0 && !emptyToo))
            continue;
        // The name may have changed hands since fstatat, so links are refused, a pipe cannot block
        // the open, and the device and inode are compared below. A file that another process holds
        // locked with flock is skipped.
        const int fd = openat(dirfd(d), e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat opened;
        // The lock is taken on the file looked at, and kept until its name is gone.
        if (fstat(fd, &opened) == 0 && opened.st_dev == seen.st_dev && opened.st_ino == seen.st_ino &&
            flock(fd, LOCK_EX | LOCK_NB) == 0 && unlinkat(dirfd(d), e->d_name, 0) == 0)
            ++removed;
        close(fd);
    }
    closedir(d);
    return removed;
}

// The variable's value is returned as it is; homeRelative is added only to the home folder. With
// the variable unset and HOME at "/home/u", ".config" gives "/home/u/.config".
std::string XdgUserFolder(const char* variable, const char* homeRelative) {
    const char* value = getenv(variable);
    if (value && value[0] == '/') return value;
    const char* home = getenv("HOME");
    std::string base = home && *home ? home : "";
    if (base.empty()) {
        // Used when HOME is unset or empty. If this finds nothing either, the result starts at the
        // root.
        if (const passwd* pw = getpwuid(getuid())) base = pw->pw_dir ? pw->pw_dir : "";
    }
    return base + "/" + homeRelative;
}
