/*
 * Keeps folder, file and registry names as text and turns them into file system or registry calls
 * only when asked. Folder text given by callers is stored with forward slashes and without a
 * trailing separator. A COXPathSpec holding a pattern feeds COXFileList::Search, whose results are
 * joined back to the same folder. Failures show as FALSE or an empty value, not as exceptions of
 * their own.
 */
#include "platform/base/file_kit.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/base/paths.h"
#include "platform/base/registry.h"
#include "platform/base/errors.h"
#include "platform/base/text_codec.h"

namespace fs = std::filesystem;

namespace {

CString WithoutTrailingSeparators(CString dir) {
    while (dir.GetLength() > 1 && IsPathSeparator(dir[dir.GetLength() - 1])) dir = dir.Left(dir.GetLength() - 1);
    return dir;
}

}  // namespace

BOOL COXDirSpec::SetDirectory(const CString& text) {
    if (text.IsEmpty()) return FALSE;
    // unsigned char keeps bytes of 128 and above from turning negative and being refused as
    // control characters.
    for (unsigned char c : text.str())
        if (c < 32 || std::strchr("*?\"<>|", c)) return FALSE;
    std::string s = text.str();
    std::replace(s.begin(), s.end(), '\\', '/');
    m_strDirectory = WithoutTrailingSeparators(CString(s));
    return TRUE;
}

BOOL COXDirSpec::SetToCurrentDirectory() {
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    if (ec) return FALSE;
    m_strDirectory = CStringFromUtf8(cwd.string());
    return TRUE;
}

COXDirSpec COXDirSpec::GetAbsolute() const {
    COXDirSpec result;
    if (IsEmpty()) return result;
    std::error_code ec;
    const fs::path p = fs::absolute(FileSystemPath(m_strDirectory), ec);
    if (ec) return result;
    std::string normal = p.lexically_normal().string();
    // Normalizing can leave a slash at the end: "/a/b/.." becomes "/a/" and is stored as "/a".
    result.m_strDirectory = WithoutTrailingSeparators(CStringFromUtf8(normal));
    return result;
}

BOOL COXDirSpec::Exists() const { return !IsEmpty() && IsDirectory(m_strDirectory); }

BOOL COXDirSpec::Create() const {
    if (IsEmpty()) return FALSE;
    std::error_code ec;
    fs::create_directories(FileSystemPath(m_strDirectory), ec);
    // create_directories also returns false for a folder that was already there, so Exists decides
    // the result.
    return Exists();
}

void COXPathSpec::SetPath(const CString& path) {
    CString dir, name, ext;
    SplitPath(path, nullptr, &dir, &name, &ext);
    std::string d = dir.str();
    std::replace(d.begin(), d.end(), '\\', '/');
    m_strDirectory = WithoutTrailingSeparators(CString(d));
    m_file.SetFileName(name + ext);
}

CString COXPathSpec::GetPath() const { return PathJoin(m_strDirectory, m_file.GetFileName()); }

BOOL COXFileList::Search(const COXPathSpec& pattern) {
    m_strDirectory = pattern.GetDirectory();
    // The old list goes before the listing is tried, so a failed search leaves the new folder with
    // no files.
    m_files.clear();
    std::vector<CString> names;
    if (!ListFolderFiles(m_strDirectory, pattern.GetFileSpec().GetFileName(), &names)) return FALSE;
    for (const CString& n : names) m_files.emplace_back(n);
    return TRUE;
}

CString COXFileList::GetPathAt(int i) const { return PathJoin(m_strDirectory, GetAt(i).GetFileName()); }

CString COXRegistryItem::GetStringValue() const {
    static const struct {
        const char* name;
        HKEY key;
    } roots[] = {{"ClassesRoot", HKEY_CLASSES_ROOT},
                 {"CurrentUser", HKEY_CURRENT_USER},
                 {"LocalMachine", HKEY_LOCAL_MACHINE},
                 {"Users", HKEY_USERS}};
    const CString& item = m_strFullItem;
    if (item.IsEmpty() || item[0] != '\\') return CString();
    const int rootEnd = item.Find('\\', 1);
    if (rootEnd < 0) return CString();
    const CString rootName = item.Mid(1, rootEnd - 1);
    HKEY root = nullptr;
    for (const auto& r : roots)
        if (rootName.CompareNoCase(r.name) == 0) root = r.key;
    if (!root) return CString();
    const int valueStart = item.ReverseFind('\\') + 1;
    // For "\ClassesRoot\.qyl\Icon", rootEnd is 12 and valueStart 18, so the key is the 4
    // characters from 13, ".qyl", and the value is "Icon". In "\Users\x" both separators are the
    // one at 6, so the key path is empty and the root itself is opened.
    const CString keyPath = valueStart - 1 > rootEnd ? item.Mid(rootEnd + 1, valueStart - 1 - rootEnd - 1) : CString();
    const CString valueName = item.Mid(valueStart);

    HKEY key = nullptr;
    if (RegOpenKeyEx(root, keyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return CString();
    CString value;
    DWORD type = REG_NONE, size = 0;
    // The first query gets type and size, the second fills the buffer; types other than REG_SZ
    // give an empty text. Building the value from c_str ends it at the first zero, which drops a
    // stored terminator.
    if (RegQueryValueEx(key, valueName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ && size > 0) {
        std::string buffer(size, '\0');
        if (RegQueryValueEx(key, valueName, nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()), &size) ==
            ERROR_SUCCESS)
            value = CString(buffer.c_str());
    }
    RegCloseKey(key);
    return value;
}
