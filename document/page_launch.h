// Starting a browser or a listed program on an exported page. The command text is never given to a
// shell and the page's path is never split: it is one argument wherever it goes.
#pragma once

#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/types.h"

// The program and its arguments for the command text: the text is split by the Windows rules, "%1" in
// an argument after the program becomes the page's path there, and a text without "%1" gets the path
// as its last argument. A text without quotes that names an existing file as a whole (as the Launch
// With list's Add writes it, blanks and all) is that program alone. Empty when the text names nothing.
std::vector<CString> QyPageLaunchArguments(const CString& commandText, const CString& page);

// Starts the arguments' program; FALSE when there was none or it could not be started.
BOOL QyLaunchOnPage(const CString& commandText, const CString& page);
