// What the view does with each file dropped on it, chosen from the path alone.
#pragma once

#include "platform/winapi.h"

enum DropAction {
    DROP_IGNORE,
    DROP_NEW_LIBRARY,     // a folder: a new numbered library of its images
    DROP_OPEN_DOCUMENT,   // .qly
    DROP_IMPORT_IMAGE,    // .bmp .dib .gif .jpg jpeg
    DROP_ADD_LIBRARY,     // .qyl
    DROP_IMPORT_TEXT,     // .txt
    DROP_ADD_SOUND,       // .wav
};

// The action for one path; kind receives the path's last four characters, lower-cased, as four bytes
// (0 for a folder). Only the first folder of a drop makes a library, so a later folder is ignored.
DropAction ClassifyDroppedPath(LPCSTR path, bool folderAlreadyUsed, DWORD* kind);
// The library file name a dropped folder gives: its name up to the first dot, then ".qyl". Leading
// dots are passed over so that ".icons" does not become a hidden ".qyl" no listing would show.
CString LibraryNameForFolder(const CString& folder);
