// What a file brings into the program, chosen from its path alone: for files dropped on a view and
// for the Import command.
#pragma once

#include "platform/winapi.h"

enum ImportAction {
    IMPORT_IGNORE,
    IMPORT_NEW_LIBRARY,    // a folder: a new numbered library of its images
    IMPORT_OPEN_DOCUMENT,  // .qly
    IMPORT_IMAGE,          // .bmp .dib .gif .jpg jpeg
    IMPORT_LIBRARY,        // .qyl
    IMPORT_TEXT,           // .txt
    IMPORT_SOUND,          // .wav
};

// The action for one path; kind receives the path's last four characters, lower-cased, as four bytes
// (0 for a folder). Only the first folder of a drop makes a library, so a later folder is ignored.
ImportAction ClassifyImportPath(LPCSTR path, bool folderAlreadyUsed, DWORD* kind);
