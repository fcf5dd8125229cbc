// The profile: INI files of "[section]" and "key=value" lines. The program's own profile is Quillory.ini in
// the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config, then "Quillory"); a private profile
// named without a folder lives there too. Files are UTF-8; every change replaces the file in one rename.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/types.h"

// Copies the value (or default) into buffer and returns its length. A NULL section lists the sections,
// a NULL key the keys of the section, each name ended by a NUL and the list by another. A value that
// does not fit is cut (size - 1 bytes, size - 2 for lists).
DWORD GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size);
// A NULL value removes the key, a NULL key the whole section. FALSE (ERROR_INVALID_PARAMETER) for names
// or values that would break the file's lines: line breaks, "=" in a key or ";" or "[" at its start, "]" in a
// section name. Names are matched without case and without surrounding blanks.
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);
// The value read as a decimal number (an optional sign, then digits); the default when the key is absent.
UINT GetProfileInt(LPCSTR section, LPCSTR key, INT defaultValue);
BOOL WriteProfileInt(LPCSTR section, LPCSTR key, INT value);

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                              LPCSTR fileName);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);
BOOL WritePrivateProfileInt(LPCSTR section, LPCSTR key, INT value, LPCSTR fileName);

// The folder that holds the profile; tests point it at a folder of their own. Empty restores the default.
void SetProfileFolder(const CString& folder);
CString GetProfileFolder();
