// The Launch With list: "LaunchWith.txt", one program per line, ended by CR and one more byte.
// Its lines become command lines, so it is read only from places the user controls: the program
// directory and the user's own config folder, never the shared temporary folder.
#pragma once

#include <string>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/winapi.h"

constexpr int QY_LAUNCH_WITH_MAX_ITEMS = 16;
// Menu texts are read back with at most 255 characters; a longer path would start another program.
constexpr int QY_LAUNCH_WITH_MAX_TEXT = 255;

// The items of the list's bytes: at most 16; a last line without CR and over-long lines are left out.
std::vector<CString> QyParseLaunchWith(const BYTE* data, size_t size);

// The pop-up for the list's bytes (null: no file): the items from 33004, a separator when the file
// held any byte, "Default Browser" and "Add...".
HMENU QyMakeLaunchWithPopup(const BYTE* data, size_t size);

// The user's own folder for the list: the desktop's config folder + "/Quillory".
CString QyUserConfigFolder();

// Reads the list from the first of the folders that has a trustworthy one (a regular file, no link,
// owned by the user or by root, writable by nobody else). FALSE when none has.
BOOL QyReadLaunchWith(const std::vector<CString>& folders, std::string* bytes);

// Whether the list can hold the path as one item: no line break, at most 255 characters.
BOOL QyFitsLaunchWith(const CString& path);

// Appends the line to the list in the first folder where it can be opened or made. FALSE when none.
BOOL QyAppendLaunchWith(const std::vector<CString>& folders, const CString& line);
