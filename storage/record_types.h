// Record types of the system's container files. Ids of records start at 128.
#pragma once

#include "platform/base/types.h"

// Documents (.qly).
constexpr LONG RT_APPLET = 0x07290000;         // 128 details, 129-131 applet lists, 132 values, 133 objects
constexpr LONG RT_SOUND = 0x07290001;          // one sound each
constexpr LONG RT_ACTIONSET = 0x07290002;      // a saved action list
constexpr LONG RT_ACTIONSETNAME = 0x07290003;  // its name, under the same id
constexpr LONG RT_PARAMETERS = 0x07290004;     // one parameter list each

// Documents and image libraries: one packed DIB each.
constexpr LONG RT_IMAGEBITS = 36;

// Image libraries (.qyl): the layout record; its four bytes in the file read "dirg".
constexpr LONG RT_GRID = 0x67726964;

// The applet defaults file.
constexpr LONG RT_PREFS = 0x72972962;
