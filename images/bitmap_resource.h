// A bitmap resource of the program as a surface of its own.
#pragma once

#include "platform/winapi.h"

class CDibSurface;

// The bitmap resource copied into a new 32-bit surface of its size, which the caller owns; nullptr
// when there is no such resource or the surface cannot be made.
CDibSurface* QyLoadBitmapSurface(UINT id);
