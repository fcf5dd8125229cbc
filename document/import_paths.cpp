#include "document/import_paths.h"

#include <cstring>

#include "images/utilities.h"

namespace {

DWORD Kind(const char (&tail)[5]) {
    DWORD k;
    std::memcpy(&k, tail, 4);
    return k;
}

}  // namespace

ImportAction ClassifyImportPath(LPCSTR path, bool folderAlreadyUsed, DWORD* kind) {
    if (GetPathKind(path, kind)) return folderAlreadyUsed ? IMPORT_IGNORE : IMPORT_NEW_LIBRARY;
    const DWORD k = *kind;
    if (k == Kind(".qly")) return IMPORT_OPEN_DOCUMENT;
    if (k == Kind(".bmp") || k == Kind(".dib") || k == Kind(".gif") || k == Kind(".jpg") || k == Kind("jpeg"))
        return IMPORT_IMAGE;
    if (k == Kind(".qyl")) return IMPORT_LIBRARY;
    if (k == Kind(".txt")) return IMPORT_TEXT;
    if (k == Kind(".wav")) return IMPORT_SOUND;
    return IMPORT_IGNORE;
}
