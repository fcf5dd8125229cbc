/*
 * Keeps one error code per thread, so threads cannot overwrite each other's.
 */
#include "platform/base/last_error.h"

namespace {
thread_local DWORD t_lastError = 0;
}

void SetLastError(DWORD code) { t_lastError = code; }
DWORD GetLastError() { return t_lastError; }
