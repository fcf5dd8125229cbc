// Where selected objects are exported to: the application installs its folder picker; without one the
// question counts as cancelled.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/types.h"

// TRUE with the chosen folder; FALSE when cancelled.
using QyExportFolderPrompt = BOOL (*)(LPCSTR title, CString* folder);
void QySetExportFolderPrompt(QyExportFolderPrompt prompt);
BOOL QyAskExportFolder(LPCSTR title, CString* folder);
