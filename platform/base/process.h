// Starting other programs. A command line is split into arguments by the Windows rules and the program is
// started directly (posix_spawnp): no shell ever sees the text, so blanks, quotes and ";" stay arguments.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/show_commands.h"
#include "platform/base/types.h"


// The arguments of a command line as the Windows C runtime reads them: blanks and tabs separate them;
// inside "..." they do not; 2n backslashes before a quote give n and the quote counts, 2n+1 give n and a
// literal quote; other backslashes are literal; "" inside quotes is a literal quote. The first argument,
// the program, takes no backslash rules: a quoted one runs to the next quote.
std::vector<CString> SplitCommandLine(const char* commandLine);
// The command line that SplitCommandLine turns back into these arguments; every argument holding more
// than letters, digits and "_./:=,+-@" is quoted.
CString BuildCommandLine(const std::vector<CString>& arguments);

// Starts the command line's program with its arguments. Above 31 on success; otherwise 0 (no resources),
// ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_BAD_FORMAT or ERROR_ACCESS_DENIED. The show state is
// left to the started program. A program without "/" is looked up in PATH only.
UINT WinExec(LPCSTR commandLine, UINT show);

// What starts a program: gets the UTF-8 argv, returns 0 or an errno value. Tests install one that records
// the argv and starts nothing; an empty function restores the real one.
using SpawnFunction = std::function<int(const std::vector<std::string>& argv)>;
void SetSpawnFunctionForTesting(SpawnFunction spawn);

// Runs argv (no shell), collects up to maxOutput bytes of its standard output and waits for it to end,
// at most timeoutMs. FALSE when it could not start, timed out (it is killed then) or did not exit with 0.
BOOL RunAndCaptureOutput(const std::vector<std::string>& argv, std::string* output, size_t maxOutput,
                         int timeoutMs);
