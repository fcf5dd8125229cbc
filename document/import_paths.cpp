/*
 * Maps a path to the action it calls for: a folder is settled first, then the four-character tail
 * is compared with the known kinds.
 */
#include "document/import_paths.h"

#include "images/utilities.h"

ImportAction ClassifyImportPath(LPCSTR path, bool folderAlreadyUsed, DWORD* kind) {
    if (GetPathKind(path, kind)) return folderAlreadyUsed ? IMPORT_IGNORE : IMPORT_NEW_LIBRARY;
    const DWORD k = *kind;
    if (k == PathKind(".qly")) return IMPORT_OPEN_DOCUMENT;
    // "photo.jpeg" ends in "jpeg", so that kind carries no dot.
    if (k == PathKind(".bmp") || k == PathKind(".dib") || k == PathKind(".gif") || k == PathKind(".jpg") || k == PathKind("jpeg"))
        return IMPORT_IMAGE;
    if (k == PathKind(".qyl")) return IMPORT_LIBRARY;
    if (k == PathKind(".txt")) return IMPORT_TEXT;
    if (k == PathKind(".wav")) return IMPORT_SOUND;
    return IMPORT_IGNORE;
}
