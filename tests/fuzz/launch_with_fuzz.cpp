// Any bytes as "LaunchWith.txt": the items it gives stay within the list's bytes and limits.
#include <cstdint>
#include <cstdlib>

#include "app/launch_with.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<CString> items = QyParseLaunchWith(data, size);
    if (items.size() > QY_LAUNCH_WITH_MAX_ITEMS) std::abort();
    size_t total = 0;
    for (const CString& item : items) {
        if (item.GetLength() > QY_LAUNCH_WITH_MAX_TEXT) std::abort();
        total += static_cast<size_t>(item.GetLength()) + 2;
    }
    if (total > size + 1) std::abort();
    return 0;
}
