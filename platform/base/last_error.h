// The thread's last-error value.
#pragma once

#include "platform/base/types.h"

void SetLastError(DWORD code);
DWORD GetLastError();
