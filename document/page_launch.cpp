/*
 * Builds an argument list from a command text and a page path, then starts the program it names.
 * The arguments stay separate until BuildCommandLine joins them for WinExec.
 */
#include "document/page_launch.h"

#include "platform/base/paths.h"
#include "platform/base/process.h"
#include "platform/base/show_commands.h"

std::vector<CString> QyPageLaunchArguments(const CString& commandText, const CString& page) {
    CString text = commandText;
    text.Trim();
    if (text.IsEmpty()) return {};
    std::vector<CString> arguments;
    const DWORD attributes = text.Find('"') < 0 ? GetFileAttributes(text) : INVALID_FILE_ATTRIBUTES;
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        arguments.push_back(text);
    else
        arguments = SplitCommandLine(text);
    if (arguments.empty() || arguments.front().IsEmpty()) return {};
    // Once in place of "%1"; appended again after it, the page would open twice.
    BOOL placed = FALSE;
    // Starts at 1 so that the program's own path is never altered: "view.exe /p %1" changes only
    // its last argument.
    for (size_t i = 1; i < arguments.size(); ++i)
        if (arguments[i].Replace("%1", page) > 0) placed = TRUE;
    if (!placed) arguments.push_back(page);
    return arguments;
}

BOOL QyLaunchOnPage(const CString& commandText, const CString& page) {
    const std::vector<CString> arguments = QyPageLaunchArguments(commandText, page);
    if (arguments.empty()) return FALSE;
    // WinExec reports success by a value above 31; lower values are error codes.
    return WinExec(BuildCommandLine(arguments), SW_RESTORE) > 31;
}
