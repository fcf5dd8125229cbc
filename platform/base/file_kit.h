// The file, folder and path specifications, the folder listing and the registry item of the class kit.
#pragma once

#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/types.h"

// A file name without its folder.
class COXFileSpec {
public:
    COXFileSpec() = default;
    explicit COXFileSpec(const CString& name) : m_strFileName(name) {}
    const CString& GetFileName() const { return m_strFileName; }
    void SetFileName(const CString& name) { m_strFileName = name; }

private:
    CString m_strFileName;
};

// A folder. Its text never ends with a separator, except the root "/".
class COXDirSpec {
public:
    COXDirSpec() = default;
    const CString& GetDirectory() const { return m_strDirectory; }
    BOOL IsEmpty() const { return m_strDirectory.IsEmpty(); }
    // FALSE, and the folder unchanged, for text that cannot name a folder (empty, or holding a wildcard,
    // a quote, "<", ">", "|" or a control character). Both separators are accepted.
    BOOL SetDirectory(const CString& text);
    // The process's current directory.
    BOOL SetToCurrentDirectory();
    // The absolute form: a relative folder is taken from the current directory; "." and ".." resolved.
    COXDirSpec GetAbsolute() const;
    BOOL Exists() const;
    // Creates the folder with every missing level above it; TRUE when it exists afterwards.
    BOOL Create() const;

private:
    CString m_strDirectory;
};

// A folder and a file name (which may be a pattern such as "*.qyl").
class COXPathSpec {
public:
    COXPathSpec() = default;
    // Splits at the last separator ("/" or "\"); no separator means the current folder.
    explicit COXPathSpec(const CString& path) { SetPath(path); }
    void SetPath(const CString& path);
    const CString& GetDirectory() const { return m_strDirectory; }
    const COXFileSpec& GetFileSpec() const { return m_file; }
    CString GetPath() const;

private:
    CString m_strDirectory;
    COXFileSpec m_file;
};

// The plain files of a folder that match a pattern ("folder\*.qyl"), sorted by name; folders and names
// beginning with "." are not listed (see ListFolderFiles).
class COXFileList {
public:
    BOOL Search(const COXPathSpec& pattern);
    int GetSize() const { return static_cast<int>(m_files.size()); }
    const COXFileSpec& GetAt(int i) const { return m_files.at(static_cast<size_t>(i)); }
    const CString& GetDirectory() const { return m_strDirectory; }
    // The folder joined with the i-th name.
    CString GetPathAt(int i) const;

private:
    CString m_strDirectory;
    std::vector<COXFileSpec> m_files;
};

// One value of the registry, named by its full text: "\ClassesRoot\<key>\...\<value name>". The text
// after the last "\" is the value's name, so a trailing "\" names the key's default value. The roots
// are ClassesRoot, CurrentUser, LocalMachine and Users.
class COXRegistryItem {
public:
    COXRegistryItem() = default;
    explicit COXRegistryItem(const CString& fullItem) : m_strFullItem(fullItem) {}
    void SetFullRegistryItem(const CString& fullItem) { m_strFullItem = fullItem; }
    const CString& GetFullRegistryItem() const { return m_strFullItem; }
    // The value as text; empty when the item, its key or its root does not exist.
    CString GetStringValue() const;

private:
    CString m_strFullItem;
};
