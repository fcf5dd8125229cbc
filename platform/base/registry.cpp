/*
 * Answers registry reads about the default web browser by asking the desktop when a key below the
 * classes root is opened. RegOpenKeyEx turns a handle and sub-key into a lower-case path, and
 * LookUp compares it with the handler's id, which HtmlHandlerId finds and FindBrowser completes
 * from the .desktop entry. The result is kept in an OpenKey, so later queries on that handle read
 * a snapshot and do not ask the desktop again. g_mutex guards the set of open keys and the test
 * query; it is not recursive, so no lookup may run while it is held.
 */
#include "platform/base/registry.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/paths.h"
#include "platform/base/process.h"
#include "platform/base/errors.h"
#include "platform/base/text_codec.h"

namespace {

struct OpenKey {
    std::string path;  // lower case, "\" between levels, "" for the root
    bool hasValue;
    CString value;
};

std::mutex g_mutex;
// A handle given out is the address of one of these objects, and it is accepted only while that
// address is in the set. The set owns them: RegCloseKey removes and deletes.
std::set<OpenKey*> g_openKeys;
std::function<CString()> g_htmlQuery;

// Changes ASCII letters only and ignores the locale, so bytes from 0x80 up pass through unchanged.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return std::string();
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// Empty pieces are dropped, so "a;;b;" gives a and b, and callers may read the first character of
// a piece without a check.
std::vector<std::string> SplitList(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::stringstream in(s);
    std::string part;
    while (std::getline(in, part, sep))
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// Ordered by precedence: the user's own folder comes first, and FindBrowser stops at the first
// folder that has the entry. An unset or empty XDG_DATA_DIRS means the two default folders, and
// relative paths in it are ignored.
std::vector<std::string> DataFolders() {
    std::vector<std::string> folders{XdgUserFolder("XDG_DATA_HOME", ".local/share")};
    const char* dirs = getenv("XDG_DATA_DIRS");
    for (const std::string& d : SplitList(dirs && *dirs ? dirs : "/usr/local/share:/usr/share", ':'))
        if (d[0] == '/') folders.push_back(d);
    return folders;
}

// The entries of one group of a desktop-style file, keys as written (case matters there).
std::map<std::string, std::string> ReadGroup(const std::string& path, const std::string& group) {
    std::map<std::string, std::string> entries;
    std::ifstream in(path);
    std::string line;
    bool inGroup = false;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            // The whole header must match, so a group such as "[Desktop Action new]" ends the
            // wanted one and its own Exec is not picked up.
            inGroup = line == "[" + group + "]";
            continue;
        }
        const size_t eq = line.find('=');
        // emplace keeps the first of duplicate keys. A translated "Name[de]" is a key of its own
        // and does not replace "Name".
        if (inGroup && eq != std::string::npos) entries.emplace(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
    }
    return entries;
}

// Goes through the files from the user's configuration to the system folders and takes the first
// id listed for text/html. A value "a.desktop;b.desktop;" yields "a.desktop"; an empty list lets
// the search go on to the next file.
std::string FirstHandlerFromMimeApps() {
    std::vector<std::string> files{XdgUserFolder("XDG_CONFIG_HOME", ".config") + "/mimeapps.list"};
    const char* dirs = getenv("XDG_CONFIG_DIRS");
    for (const std::string& d : SplitList(dirs && *dirs ? dirs : "/etc/xdg", ':')) files.push_back(d + "/mimeapps.list");
    for (const std::string& d : DataFolders()) files.push_back(d + "/applications/mimeapps.list");
    for (const std::string& f : files) {
        const auto group = ReadGroup(f, "Default Applications");
        const auto it = group.find("text/html");
        if (it == group.end()) continue;
        const auto ids = SplitList(it->second, ';');
        if (!ids.empty()) return ids.front();
    }
    return std::string();
}

std::string HtmlHandlerId() {
    // The query is copied under the lock but called after its release, so it may itself use
    // functions here that take g_mutex.
    std::function<CString()> query;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        query = g_htmlQuery;
    }
    // The answer of a replaced query is final: an empty one means no browser and does not fall
    // back to the desktop.
    if (query) return Utf8From1252(query());
    std::string out;
    if (RunAndCaptureOutput({"xdg-mime", "query", "default", "text/html"}, &out, 4096, 5000)) {
        const std::string id = Trim(out.substr(0, out.find('\n')));
        if (!id.empty()) return id;
    }
    return FirstHandlerFromMimeApps();
}

// The value escapes of desktop entries: \s \n \t \r \\.
std::string UnescapeValue(const std::string& v) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept. Before an unlisted
        // character the backslash goes and the character stays.
        if (v[i] != '\\' || i + 1 == v.size()) {
            out += v[i];
            continue;
        }
        const char c = v[++i];
        out += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
    }
    return out;
}

// An Exec line into arguments: blanks separate them, "..." groups with \" \` \$ \\ escapes. The file
// codes %f %F %u %U become "%1"; %% is a percent sign; other codes (%i %c %k, the deprecated ones) go.
std::vector<CString> ExecArguments(const std::string& exec) {
    std::vector<CString> args;
    std::string arg;
    // onlyCodes stays true while an argument has consisted of nothing but dropped codes. A lone %i
    // therefore leaves no empty argument behind, while a written "" does count as one.
    bool inArg = false, quoted = false, onlyCodes = true;
    auto finish = [&] {
        if (inArg && !(arg.empty() && onlyCodes)) args.push_back(CStringFromUtf8(arg));
        arg.clear();
        inArg = false;
        onlyCodes = true;
    };
    for (size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (!quoted && (c == ' ' || c == '\t')) {
            finish();
            continue;
        }
        inArg = true;
        if (c == '"') {
            quoted = !quoted;
            onlyCodes = false;
        } else if (quoted && c == '\\' && i + 1 < exec.size()) {
            // This is the second level of escapes, since FindBrowser has already undone those of
            // the value. Four backslashes inside quotes in the file arrive here as two and end as
            // one.
            arg += exec[++i];
        } else if (c == '%' && i + 1 < exec.size()) {
            const char code = exec[++i];
            if (code == '%') arg += '%', onlyCodes = false;
            // For example, "app --new %u" becomes the arguments app, --new and %1.
            if (std::strchr("fFuU", code)) arg += "%1", onlyCodes = false;
        } else {
            arg += c;
            onlyCodes = false;
        }
    }
    finish();
    return args;
}

struct Browser {
    std::string id;
    CString name;
    CString command;
};

bool FindBrowser(Browser* browser) {
    const std::string id = HtmlHandlerId();
    // The id is appended to a folder path, so it must be a plain file name; a slash or a dot name
    // would lead out of the applications folder.
    if (id.empty() || id.find('/') != std::string::npos || id == "." || id == "..") return false;
    for (const std::string& folder : DataFolders()) {
        const std::string file = folder + "/applications/" + id;
        std::ifstream probe(file);
        if (!probe) continue;
        const auto entry = ReadGroup(file, "Desktop Entry");
        browser->id = id;
        const auto name = entry.find("Name");
        browser->name = name == entry.end() ? CString() : CStringFromUtf8(UnescapeValue(name->second));
        const auto exec = entry.find("Exec");
        // Without a usable Exec the command stays empty and the browser still counts as found;
        // LookUp then reports the command key as absent.
        if (exec != entry.end()) {
            const std::vector<CString> args = ExecArguments(UnescapeValue(exec->second));
            if (!args.empty()) browser->command = BuildCommandLine(args);
        }
        return true;
    }
    return false;
}

// What the classes root holds at a path: whether the key exists and its default value.
bool LookUp(const std::string& path, bool* hasValue, CString* value) {
    *hasValue = false;
    if (path.empty()) return true;
    Browser b;
    if (!FindBrowser(&b)) return false;
    // Paths arrive in lower case and in Windows-1252, so the id is brought to the same form for
    // comparing. The value of .html keeps the spelling of the id as found.
    const std::string id = Lower(CStringFromUtf8(b.id).str());
    if (path == ".html") {
        *hasValue = true;
        *value = CStringFromUtf8(b.id);
        return true;
    }
    if (path == id) {
        *hasValue = true;
        *value = b.name;
        return true;
    }
    // The levels in between exist but have no default value, so that a caller can open the path
    // step by step.
    if (path == id + "\\shell" || path == id + "\\shell\\open") return true;
    if (path == id + "\\shell\\open\\command" && !b.command.IsEmpty()) {
        *hasValue = true;
        *value = b.command;
        return true;
    }
    return false;
}

bool IsRoot(HKEY key) {
    const uintptr_t k = reinterpret_cast<uintptr_t>(key);
    return k >= 0x80000000u && k <= 0x80000003u;
}

// The key's path under the classes root, or false for an unknown handle or another root.
bool PathOf(HKEY key, std::string* path, bool* classesRoot) {
    if (IsRoot(key)) {
        *classesRoot = key == HKEY_CLASSES_ROOT;
        path->clear();
        return true;
    }
    // The pointer is only compared with the set until it is found there, so an unknown handle is
    // never dereferenced.
    std::lock_guard<std::mutex> lock(g_mutex);
    OpenKey* k = reinterpret_cast<OpenKey*>(key);
    if (!g_openKeys.count(k)) return false;
    *classesRoot = true;
    *path = k->path;
    return true;
}

// size holds the room on entry and the needed bytes on return, also on failure. "abc" needs 4:
// with room for 3 nothing is written, the result is ERROR_MORE_DATA and size becomes 4.
LONG CopyValue(const CString& value, LPBYTE data, DWORD* size) {
    const DWORD needed = static_cast<DWORD>(value.GetLength()) + 1;
    const DWORD room = *size;
    *size = needed;
    if (!data) return ERROR_SUCCESS;
    if (room < needed) return ERROR_MORE_DATA;
    std::memcpy(data, value.GetString(), needed);
    return ERROR_SUCCESS;
}

}  // namespace

LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD, REGSAM, PHKEY result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::string path;
    bool classesRoot = false;
    if (!PathOf(key, &path, &classesRoot)) return ERROR_INVALID_HANDLE;
    std::string sub = subKey ? Lower(subKey) : std::string();
    while (!sub.empty() && sub.back() == '\\') sub.pop_back();
    // A root opened without a sub-key is its own handle; no OpenKey is made, and RegCloseKey has
    // nothing to free for it.
    if (sub.empty() && IsRoot(key)) {
        *result = key;
        return ERROR_SUCCESS;
    }
    if (!sub.empty()) path = path.empty() ? sub : path + "\\" + sub;
    auto* k = new OpenKey{path, false, CString()};
    // Runs without g_mutex, because HtmlHandlerId takes that lock itself. The key enters the set
    // only once the lookup has succeeded.
    if (!classesRoot || !LookUp(path, &k->hasValue, &k->value)) {
        delete k;
        return ERROR_FILE_NOT_FOUND;
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    g_openKeys.insert(k);
    *result = reinterpret_cast<HKEY>(k);
    return ERROR_SUCCESS;
}

LONG RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result) { return RegOpenKeyEx(key, subKey, 0, KEY_READ, result); }

LONG RegQueryValueEx(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
    if (data && !size) return ERROR_INVALID_PARAMETER;
    bool hasValue = false;
    CString value;
    std::string path;
    bool classesRoot = false;
    if (!PathOf(key, &path, &classesRoot)) return ERROR_INVALID_HANDLE;
    if (!IsRoot(key)) {
        std::lock_guard<std::mutex> lock(g_mutex);
        const OpenKey* k = reinterpret_cast<OpenKey*>(key);
        hasValue = k->hasValue;
        value = k->value;
    }
    // The roots have no default value, so they too end here unless the caller handles it, as
    // RegQueryValue does.
    if (!hasValue || (valueName && *valueName)) return ERROR_FILE_NOT_FOUND;
    if (type) *type = REG_SZ;
    DWORD dummy = 0;
    return CopyValue(value, data, size ? size : &dummy);
}

LONG RegQueryValue(HKEY key, LPCSTR subKey, LPSTR value, LONG* size) {
    if (value && !size) return ERROR_INVALID_PARAMETER;
    HKEY sub = nullptr;
    LONG rc = RegOpenKeyEx(key, subKey, 0, KEY_QUERY_VALUE, &sub);
    if (rc != ERROR_SUCCESS) return rc;
    DWORD n = size ? static_cast<DWORD>(*size) : 0;
    // A key without a default value reads as an empty string here, as Windows does.
    rc = RegQueryValueEx(sub, nullptr, nullptr, nullptr, reinterpret_cast<LPBYTE>(value), &n);
    if (rc == ERROR_FILE_NOT_FOUND) {
        // The caller's room is loaded again so that the empty string is checked against the real
        // buffer size; it needs one byte for the terminator.
        n = size ? static_cast<DWORD>(*size) : 0;
        rc = CopyValue(CString(), reinterpret_cast<LPBYTE>(value), &n);
    }
    if (size) *size = static_cast<LONG>(n);
    RegCloseKey(sub);
    return rc;
}

LONG RegCloseKey(HKEY key) {
    if (IsRoot(key)) return ERROR_SUCCESS;
    std::lock_guard<std::mutex> lock(g_mutex);
    OpenKey* k = reinterpret_cast<OpenKey*>(key);
    // Erasing first shows whether the handle is one of ours, and only then is it deleted.
    if (!g_openKeys.erase(k)) return ERROR_INVALID_HANDLE;
    delete k;
    return ERROR_SUCCESS;
}

void SetHtmlHandlerQueryForTesting(std::function<CString()> query) {
    // Keys already open keep the values they were opened with; the new query takes effect at the
    // next lookup.
    std::lock_guard<std::mutex> lock(g_mutex);
    g_htmlQuery = std::move(query);
}
