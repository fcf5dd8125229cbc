/*
 * Reduces a folder path to its last component and turns that into a library file name.
 */
#include "app/view_drop.h"

#include "platform/base/paths.h"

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
    // A name made only of dots is empty by now, while "..icons.v2" went to "icons.v2" and then
    // "icons".
    if (name.IsEmpty()) name = "Library";
    return name + ".qyl";
}
