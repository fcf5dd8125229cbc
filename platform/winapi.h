// The Windows API as this program uses it: types, kernel-style services, drawing, windows and messages.
#pragma once

#include "platform/base/types.h"
#include "platform/base/geometry.h"
#include "platform/base/cstring.h"
#include "platform/base/clock.h"
#include "platform/base/last_error.h"
