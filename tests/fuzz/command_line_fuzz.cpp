// Any text splits without fault, and any argument list survives BuildCommandLine and SplitCommandLine.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/winapi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    SplitCommandLine(text.c_str());

    // NUL-separated arguments; the program name can hold neither a quote nor be empty.
    std::vector<CString> argv;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\0') {
            argv.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    if (argv[0].IsEmpty() || argv[0].Find('"') >= 0) return 0;
    if (SplitCommandLine(BuildCommandLine(argv)) != argv) __builtin_trap();
    return 0;
}
