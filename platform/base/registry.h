// A read-only registry that knows one thing: the user's default web browser, taken from the desktop's
// settings (the handler of text/html and its .desktop entry). Under the classes root it answers
//   .html                              (default) = the handler's id, such as "firefox-esr.desktop"
//   <id>                               (default) = the handler's display name
//   <id>\shell\open\command            (default) = its command line, "%1" standing for the file
// and nothing else; every other key is absent.
#pragma once

#include <functional>

#include "platform/base/cstring.h"
#include "platform/base/types.h"

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000003u)))

using REGSAM = DWORD;
using PHKEY = HKEY*;
#define KEY_QUERY_VALUE 0x0001
#define KEY_READ 0x20019
#define REG_NONE 0
#define REG_SZ 1

LONG RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result);
LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
// The default value of key\subKey; size is the buffer's in bytes and returns the bytes with the terminator.
LONG RegQueryValue(HKEY key, LPCSTR subKey, LPSTR value, LONG* size);
// Only the default value (name NULL or "") exists. data may be NULL to learn the size.
LONG RegQueryValueEx(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
LONG RegCloseKey(HKEY key);

// Tests replace the question "which .desktop entry opens text/html?" (xdg-mime, then mimeapps.list);
// the entry itself is still read from the applications folders of XDG_DATA_HOME and XDG_DATA_DIRS.
// An empty function restores the real question.
void SetHtmlHandlerQueryForTesting(std::function<CString()> query);
