#pragma once
#include "platform/base/types.h"
HCURSOR QyLoadResourceCursor(HINSTANCE instance, LPCSTR name);
HICON QyLoadResourceIcon(HINSTANCE instance, LPCSTR name);
