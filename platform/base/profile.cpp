/*
 * Reads and writes INI profiles as lists of lines. Each call loads the whole file afresh, so
 * nothing is cached between calls and edits made by hand are seen at once. Readers take a copy of
 * the lines under g_mutex and search it unlocked; a write holds the mutex from load to save, so
 * that two threads cannot lose each other's changes. Lines that a change does not touch, comments
 * and blanks among them, are written back as they were read. The functions without a file name
 * pass null, which FileOf turns into the program's own profile.
 */
#include "platform/base/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/last_error.h"
#include "platform/base/paths.h"
#include "platform/base/errors.h"
#include "platform/base/text_codec.h"

namespace {

std::mutex g_mutex;  // one read-modify-write of a profile at a time
CString g_folder;

const char kProfileName[] = "Quillory.ini";

// Reads g_folder, so the caller must hold g_mutex. The same goes for FileOf.
std::string FolderUtf8() {
    if (!g_folder.IsEmpty()) return FileSystemPath(g_folder);
    return XdgUserFolder("XDG_CONFIG_HOME", ".config") + "/Quillory";
}

// A bare name lives in the profile folder; anything with a folder is taken as it stands.
std::string FileOf(LPCSTR fileName) {
    // A null or empty name means the program's own profile. "a.ini" lands in the profile folder,
    // but "./a.ini" holds a separator and so is relative to the current directory.
    const CString name = fileName && *fileName ? CString(fileName) : CString(kProfileName);
    if (name.FindOneOf("/\\") >= 0) return FileSystemPath(name);
    return FolderUtf8() + "/" + FileSystemPath(name);
}

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return std::string();
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

bool SameName(const std::string& a, const std::string& b) { return CString(a).CompareNoCase(b.c_str()) == 0; }

// The lines of one profile, in Windows-1252 as the callers speak it.
struct Ini {
    // Without line ends; Save adds them again.
    std::vector<std::string> lines;

    // Text after the "]" is ignored, and without a "]" the rest of the line is the name: "[ Main ]
    // x" and "[Main" both give "Main".
    static bool IsSection(const std::string& line, std::string* name) {
        const std::string t = Trim(line);
        if (t.empty() || t[0] != '[') return false;
        const size_t close = t.find(']');
        *name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
        return true;
    }
    // The first "=" divides the line, so "a=b=c" is the key "a" with the value "b=c". Quotes
    // around the value are still there; ReadValue takes them off.
    static bool IsEntry(const std::string& line, std::string* key, std::string* value) {
        const std::string t = Trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '[') return false;
        const size_t eq = t.find('=');
        if (eq == std::string::npos) return false;
        *key = Trim(t.substr(0, eq));
        *value = Trim(t.substr(eq + 1));
        return true;
    }
    // [first line after the header, end) of the first section of that name; false when absent.
    bool FindSection(const std::string& section, size_t* begin, size_t* end) const {
        // A second section of the same name is never reached. On success begin is at least 1 and
        // begin - 1 is the header, which WritePrivateProfileString relies on to remove a section.
        std::string name;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (!IsSection(lines[i], &name) || !SameName(name, Trim(section))) continue;
            *begin = i + 1;
            *end = *begin;
            while (*end < lines.size() && !IsSection(lines[*end], &name)) ++*end;
            return true;
        }
        return false;
    }
    // Searches a range that FindSection gave. The first match wins, and at and value are left
    // alone when there is none.
    bool FindKey(size_t begin, size_t end, const std::string& key, size_t* at, std::string* value) const {
        std::string k, v;
        for (size_t i = begin; i < end; ++i)
            if (IsEntry(lines[i], &k, &v) && SameName(k, Trim(key))) {
                *at = i;
                *value = v;
                return true;
            }
        return false;
    }
};

// False when the file cannot be opened, with ini left as it was. The callers ignore the result, so
// a missing profile reads as an empty one and the first write creates it.
bool Load(const std::string& file, Ini* ini) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::stringstream text(CStringFromUtf8(bytes.str()).str());
    std::string line;
    while (std::getline(text, line)) {
        // Files with CR LF line ends are accepted; once saved they have LF alone.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ini->lines.push_back(line);
    }
    return true;
}

// Written beside the old file and renamed over it, so a crash leaves the old profile or the new one.
bool Save(const std::string& file, const Ini& ini) {
    const std::string folder = std::filesystem::path(file).parent_path().string();
    if (!folder.empty()) {
        std::error_code ec;
        // An error here is not reported by itself: if the folder is really missing, mkstemp fails
        // next and sets the last error.
        std::filesystem::create_directories(folder, ec);
    }
    std::string text;
    for (const std::string& line : ini.lines) text += line + "\n";
    const std::string bytes = Utf8From1252(CString(text));
    std::string temp = file + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        SetLastError(Win32ErrorFromErrno(errno));
        return false;
    }
    size_t done = 0;
    int err = 0;
    // write may take fewer bytes than asked, so the loop goes on from done. A result of 0 counts
    // as EIO, or the loop might never end.
    while (done < bytes.size()) {
        const ssize_t w = write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            err = w < 0 ? errno : EIO;
            break;
        }
        done += static_cast<size_t>(w);
    }
    // The bytes must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file. From here on the first error is the one kept, and close runs in either
    // case.
    if (!err && fsync(fd) != 0) err = errno;
    if (close(fd) != 0 && !err) err = errno;
    if (!err && rename(temp.c_str(), file.c_str()) != 0) err = errno;
    if (err) {
        // The rename did not happen, so the old profile is untouched and just the temporary file
        // has to go.
        unlink(temp.c_str());
        SetLastError(Win32ErrorFromErrno(err));
        return false;
    }
    return true;
}

// Returns the length without the NUL: "hello" into 4 bytes gives "hel" and 3. A null buffer or a
// size of 0 writes nothing.
DWORD CopyString(const std::string& s, LPSTR buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    const size_t n = std::min(s.size(), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, s.data(), n);
    buffer[n] = '\0';
    return static_cast<DWORD>(n);
}

// Names, each ended by a NUL, the list by one more; cut lists still end with two NULs.
DWORD CopyList(const std::vector<std::string>& names, LPSTR buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    if (size == 1) {
        buffer[0] = '\0';
        return 0;
    }
    std::string all;
    // The NUL is added as a char and so becomes part of the string; as a string literal it would
    // add nothing.
    for (const std::string& n : names) all += n + '\0';
    if (all.size() + 1 <= size) {
        std::memcpy(buffer, all.data(), all.size());
        buffer[all.size()] = '\0';
        return static_cast<DWORD>(all.size());
    }
    // "ab" and "cd" make 6 bytes and need a size of 7. With a size of 6, the first 4 bytes are
    // copied, two NULs follow, and 4 is returned.
    std::memcpy(buffer, all.data(), size - 2);
    buffer[size - 2] = buffer[size - 1] = '\0';
    return size - 2;
}

// Takes off one pair of equal quotes. This is how a value keeps its outer blanks, which IsEntry
// would otherwise trim; a lone quote character stays.
std::string Unquote(const std::string& v) {
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) return v.substr(1, v.size() - 2);
    return v;
}

bool BreaksLines(const char* s) { return s && std::strpbrk(s, "\r\n"); }

}  // namespace

// Takes effect with the next call; no file is moved.
void SetProfileFolder(const CString& folder) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_folder = folder;
}

CString GetProfileFolder() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return CStringFromUtf8(FolderUtf8());
}

namespace {

// Takes the lock itself, so it must not be called with g_mutex held: a std::mutex cannot be locked
// twice by one thread.
Ini LoadLocked(LPCSTR fileName) {
    Ini ini;
    std::lock_guard<std::mutex> lock(g_mutex);
    Load(FileOf(fileName), &ini);
    return ini;
}

// section and key must not be null; both callers deal with that first.
bool ReadValue(const Ini& ini, LPCSTR section, LPCSTR key, std::string* value) {
    size_t begin = 0, end = 0, at = 0;
    if (!ini.FindSection(section, &begin, &end) || !ini.FindKey(begin, end, key, &at, value)) return false;
    *value = Unquote(*value);
    return true;
}

}  // namespace

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                              LPCSTR fileName) {
    const Ini ini = LoadLocked(fileName);
    std::string name, k, v;
    if (!section) {
        std::vector<std::string> names;
        for (const std::string& line : ini.lines)
            if (Ini::IsSection(line, &name)) {
                bool seen = false;
                // A repeated section is listed once, in its first spelling, since a lookup finds
                // only the first one anyway.
                for (const std::string& n : names) seen = seen || SameName(n, name);
                if (!seen) names.push_back(name);
            }
        return CopyList(names, buffer, size);
    }
    if (!key) {
        std::vector<std::string> keys;
        size_t begin = 0, end = 0;
        // An absent section gives an empty list; the default value plays no part in lists.
        if (ini.FindSection(section, &begin, &end))
            for (size_t i = begin; i < end; ++i)
                if (Ini::IsEntry(ini.lines[i], &k, &v)) keys.push_back(k);
        return CopyList(keys, buffer, size);
    }
    // A key with nothing after its "=" counts as present and gives an empty string, not the
    // default.
    if (ReadValue(ini, section, key, &v)) return CopyString(v, buffer, size);
    std::string fallback = defaultValue ? defaultValue : "";
    // For a default of blanks alone, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole string is erased.
    fallback.erase(fallback.find_last_not_of(' ') + 1);  // Windows drops a default's trailing blanks
    return CopyString(fallback, buffer, size);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    if (!section && !key && !value) return TRUE;  // a cache flush: nothing is cached
    // A key that starts like a comment or a section line would be written but never read back.
    const bool badKey = key && (Trim(key).empty() || std::strchr(key, '=') || BreaksLines(key) ||
                                Trim(key)[0] == ';' || Trim(key)[0] == '[');
    // The null test has to come first, because Trim would build a string from the pointer.
    // BreaksLines accepts a null value, which is a request to remove.
    if (!section || Trim(section).empty() || BreaksLines(section) || std::strchr(section, ']') || badKey ||
        BreaksLines(value)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    const std::string file = FileOf(fileName);
    Ini ini;
    Load(file, &ini);
    size_t begin = 0, end = 0, at = 0;
    std::string old;
    const bool hasSection = ini.FindSection(section, &begin, &end);
    if (!key) {
        // Removing what is not there succeeds without writing the file, here and in the two
        // similar cases below.
        if (!hasSection) return TRUE;
        ini.lines.erase(ini.lines.begin() + static_cast<long>(begin - 1), ini.lines.begin() + static_cast<long>(end));
    } else if (!hasSection) {
        if (!value) return TRUE;
        ini.lines.push_back("[" + Trim(section) + "]");
        ini.lines.push_back(Trim(key) + "=" + value);
    } else if (ini.FindKey(begin, end, key, &at, &old)) {
        if (value)
            ini.lines[at] = Trim(key) + "=" + value;
        else
            ini.lines.erase(ini.lines.begin() + static_cast<long>(at));
    } else {
        if (!value) return TRUE;
        // Steps back over blank lines so that the new entry joins the others and the gap before
        // the next section stays. With begin 1, one entry, one blank line and end 3, it goes in at
        // 2.
        size_t insert = end;
        while (insert > begin && Trim(ini.lines[insert - 1]).empty()) --insert;
        ini.lines.insert(ini.lines.begin() + static_cast<long>(insert), Trim(key) + "=" + value);
    }
    return Save(file, ini) ? TRUE : FALSE;
}

// The default serves for an absent key only; a value without leading digits gives 0, and "12ab"
// gives 12.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName) {
    if (!section || !key) return static_cast<UINT>(defaultValue);
    std::string text;
    if (!ReadValue(LoadLocked(fileName), section, key, &text)) return static_cast<UINT>(defaultValue);
    const char* p = text.c_str();
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    // Unsigned, so a number that is too large wraps modulo 2^32 with a defined result. "-5"
    // becomes 4294967291, which is -5 again when the caller converts it to INT.
    uint32_t n = 0;
    for (; *p >= '0' && *p <= '9'; ++p) n = n * 10 + static_cast<uint32_t>(*p - '0');
    return negative ? 0u - n : n;
}

BOOL WritePrivateProfileInt(LPCSTR section, LPCSTR key, INT value, LPCSTR fileName) {
    CString text;
    text.Format("%d", value);
    return WritePrivateProfileString(section, key, text, fileName);
}

DWORD GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size) {
    return GetPrivateProfileString(section, key, defaultValue, buffer, size, nullptr);
}
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
    return WritePrivateProfileString(section, key, value, nullptr);
}
UINT GetProfileInt(LPCSTR section, LPCSTR key, INT defaultValue) {
    return GetPrivateProfileInt(section, key, defaultValue, nullptr);
}
BOOL WriteProfileInt(LPCSTR section, LPCSTR key, INT value) {
    return WritePrivateProfileInt(section, key, value, nullptr);
}
