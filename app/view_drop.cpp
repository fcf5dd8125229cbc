#include "app/view_drop.h"

#include <cstring>

#include "images/utilities.h"
#include "platform/base/paths.h"

namespace {

DWORD Kind(const char (&tail)[5]) {
    DWORD k;
    std::memcpy(&k, tail, 4);
    return k;
}

}  // namespace

DropAction ClassifyDroppedPath(LPCSTR path, bool folderAlreadyUsed, DWORD* kind) {
    if (GetPathKind(path, kind)) return folderAlreadyUsed ? DROP_IGNORE : DROP_NEW_LIBRARY;
    const DWORD k = *kind;
    if (k == Kind(".qly")) return DROP_OPEN_DOCUMENT;
    if (k == Kind(".bmp") || k == Kind(".dib") || k == Kind(".gif") || k == Kind(".jpg") || k == Kind("jpeg"))
        return DROP_IMPORT_IMAGE;
    if (k == Kind(".qyl")) return DROP_ADD_LIBRARY;
    if (k == Kind(".txt")) return DROP_IMPORT_TEXT;
    if (k == Kind(".wav")) return DROP_ADD_SOUND;
    return DROP_IGNORE;
}

CString LibraryNameForFolder(const CString& folder) {
    CString path = folder;
    // A dropped folder may come with its trailing separator.
    while (path.GetLength() > 1 && IsPathSeparator(path.GetString()[path.GetLength() - 1]))
        path = path.Left(path.GetLength() - 1);
    CString name = PathFileName(path);
    int start = 0;
    while (start < name.GetLength() && name.GetString()[start] == '.') ++start;
    name = name.Mid(start);
    const int dot = name.Find('.');
    if (dot >= 0) name = name.Left(dot);
    if (name.IsEmpty()) name = "Library";
    return name + ".qyl";
}
