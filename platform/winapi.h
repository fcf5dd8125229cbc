// The Windows API as this program uses it: types, kernel-style services, drawing, windows and messages.
#pragma once

#include "platform/base/types.h"
#include "platform/base/geometry.h"
#include "platform/base/cstring.h"
#include "platform/base/clock.h"
#include "platform/base/last_error.h"
#include "platform/base/errors.h"
#include "platform/base/object.h"
#include "platform/base/kernel_object.h"
#include "platform/base/file.h"
#include "platform/base/memory.h"
#include "platform/base/file_mapping.h"
#include "platform/base/paths.h"
#include "platform/base/process.h"
#include "platform/base/profile.h"
#include "platform/base/registry.h"
#include "platform/base/file_kit.h"
