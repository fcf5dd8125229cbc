// Stored layouts of the document's own records and of the applet defaults record; all integers
// 32-bit little-endian, no padding.
#pragma once

#include <cstddef>

#include "platform/base/cstring.h"
#include "platform/base/types.h"
#include "storage/record_types.h"

// Record ids of RT_APPLET.
enum : LONG {
    APPLET_DETAILS_ID = 128,
    APPLET_START_ID = 129,
    APPLET_ENTER_ID = 130,
    APPLET_LEAVE_ID = 131,
    APPLET_VALUES_ID = 132,
    APPLET_OBJECTS_ID = 133,
};

constexpr int APPLET_URL_BYTES = 1024;
constexpr int SOUND_PATH_BYTES = 1024;
constexpr int ACTION_SET_NAME_BYTES = 256;

// Access values of the applet: 0 a local file, -1 online, a positive value the URL's length.
constexpr LONG ACCESS_LOCAL = 0;
constexpr LONG ACCESS_ONLINE = -1;

struct APPLETDETAILS {
    LONG reserved0;
    LONG width;
    LONG height;
    BOOL systemPalette;
    LONG reserved16;
    BOOL javaOnlyHtml;
    BOOL transparent;
    COLORREF background;
    BYTE reserved32[128];
    LONG nextId;
    LONG access;
    char url[APPLET_URL_BYTES];
};
static_assert(sizeof(APPLETDETAILS) == 1192);
static_assert(offsetof(APPLETDETAILS, background) == 28 && offsetof(APPLETDETAILS, nextId) == 160);
static_assert(offsetof(APPLETDETAILS, url) == 168);

struct SOUNDRECORD {
    DWORD format;  // 0x00010000
    LONG one;
    BYTE zero[68];
    LONG pathLength;
    char path[SOUND_PATH_BYTES];
};
static_assert(sizeof(SOUNDRECORD) == 1104 && offsetof(SOUNDRECORD, path) == 80);

// The record of new-document defaults kept in the program directory's defaults file.
struct APPLETDEFAULTS {
    LONG width;
    LONG height;
    LONG access;
    char url[APPLET_URL_BYTES];
    BOOL transparent;
    COLORREF background;
    BOOL javaOnlyHtml;
    BOOL systemPalette;
    DWORD format;
    BYTE reserved[128];
};
static_assert(sizeof(APPLETDEFAULTS) == 1184 && offsetof(APPLETDEFAULTS, transparent) == 1036);

// A zeroed sound record for the path; FALSE when the path does not fit with its terminator.
BOOL BuildSoundRecord(const CString& path, SOUNDRECORD* record);
// The text of a fixed, NUL-terminated field, never reading past it.
CString FixedFieldText(const char* field, size_t size);
