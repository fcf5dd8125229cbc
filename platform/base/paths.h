// Paths, folders and temporary files. Paths are CStrings of Windows-1252 bytes; the file system gets UTF-8.
// The program's own joins use "/"; splitting accepts "\" as well, and there is never a drive.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/types.h"

#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256

#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu
#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u

struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

inline bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }

// dir + "/" + tail. One separator between them whatever either side holds; "\" inside tail (the
// program's own literals such as "\*.qyl") becomes "/". An empty dir gives tail as it stands.
CString PathJoin(const CString& dir, const CString& tail);
// The folder with a trailing "/" unless it already ends with a separator.
CString PathWithSeparator(const CString& dir);

// The run-time library's splitter: dir keeps its trailing separator, ext keeps its dot, drive is always empty.
void SplitPath(const CString& path, CString* drive, CString* dir, CString* fname, CString* ext);
// The C form; each part is cut to the size of its _MAX_ buffer. Any pointer may be null.
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);
// File name with its extension: the text after the last separator.
CString PathFileName(const CString& path);
// Everything before the last separator (no trailing separator); empty when there is none.
CString PathFolder(const CString& path);

// One file name made from text that a document holds (an object's name, a title): "/", "\", control
// characters and dots next to another dot become "_", trailing blanks and dots go, and an empty result or
// a device name of Windows (CON, NUL, COM1... with or without an extension) gets a leading "_". The
// result never names a folder above or below the one it is joined to.
CString FileNameFromText(const CString& text);
// TRUE when nothing is at the path or a plain file that is not a link: a write there lands at the path.
BOOL IsPlainFileOrAbsent(const CString& path);

// The UTF-8 name the file system takes for a program path.
std::string FileSystemPath(const CString& path);

BOOL IsDirectory(const CString& path);
// READONLY when the user cannot write it, HIDDEN for names beginning with ".", DIRECTORY, else NORMAL.
DWORD GetFileAttributes(LPCSTR path);
BOOL DeleteFile(LPCSTR path);
BOOL MoveFile(LPCSTR from, LPCSTR to);
BOOL CopyFile(LPCSTR from, LPCSTR to, BOOL failIfExists);
BOOL CreateDirectory(LPCSTR path, LPSECURITY_ATTRIBUTES security);
BOOL RemoveDirectory(LPCSTR path);

// Length copied without the terminator; when the buffer is too small, the size needed with it.
DWORD GetCurrentDirectory(DWORD size, LPSTR buffer);
BOOL SetCurrentDirectory(LPCSTR path);

// The executable's path (/proc/self/exe); the program directory is its folder. Same length rules as
// GetCurrentDirectory, except that a short buffer gets the cut path and the return value is its size.
DWORD GetModuleFileName(HMODULE module, LPSTR buffer, DWORD size);
// The executable's whole path, however long; empty when it cannot be had.
CString ModuleFileName();
// Tests point the module path somewhere else; an empty path restores the real one.
void SetModuleFileNameForTesting(const CString& path);

// Windows' wildcard match ("*", "?"), letters compared without case; "*.*" matches every name.
bool MatchFileName(const CString& pattern, const CString& name);
// The names of the plain files of a folder that match the pattern, sorted by name (case-insensitive,
// then byte order) so that every run lists them alike. Folders, names beginning with "." and names
// that Windows-1252 cannot hold are left out. FALSE when the folder cannot be read.
BOOL ListFolderFiles(const CString& folder, const CString& pattern, std::vector<CString>* names);
// The same for the folders inside a folder.
BOOL ListSubfolders(const CString& folder, std::vector<CString>* names);

// TMPDIR when it is an absolute path, else /tmp, with a trailing "/". Length rules as GetCurrentDirectory.
DWORD GetTempPath(DWORD size, LPSTR buffer);
// Creates "<dir>/<first 3 of prefix><XXXX>.TMP" with O_EXCL (never tested first and created after) and
// returns its number, 0 on failure. A non-zero unique only builds the name, as Windows does.
// buffer holds at least MAX_PATH bytes.
UINT GetTempFileName(LPCSTR dir, LPCSTR prefix, UINT unique, LPSTR buffer);
// Creates the first free stem + number + suffix for number = first .. last with O_EXCL; an existing file
// is skipped, never opened. With plainFirst, stem + suffix is tried before the numbers. Returns the number
// used (0 for the plain name) and its path; -1 when no name was free or the folder refuses new files.
int CreateNumberedFile(const CString& stem, const CString& suffix, int first, int last, BOOL plainFirst,
                       CString* path);

// Removes what runs of the program left behind in a folder: the plain files (never links) of this user
// whose names match and that no open file holds, since every file the program opens holds a lock.
// Without emptyToo an empty file stays: it may be a name just taken whose maker is about to open it.
// Returns how many went.
int RemoveLeftoverFiles(const CString& folder, const std::function<bool(const CString& name)>& matches,
                        BOOL emptyToo);

// A user folder of the desktop's base-directory rules, as UTF-8: the variable (XDG_CONFIG_HOME...) when it
// holds an absolute path, else homeRelative (".config"...) under the home folder.
std::string XdgUserFolder(const char* variable, const char* homeRelative);
