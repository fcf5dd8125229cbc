// Any bytes as the desktop entry of the program that opens web pages: the command line the registry
// gives for it starts a program with the page as one whole argument, never split or lost.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "document/page_launch.h"
#include "platform/base/file_kit.h"
#include "platform/base/registry.h"
#include "tests/fuzz/run_folder.h"

namespace {

// The data folders hold only the entry, which the desktop names as the program for pages.
void UseRunFolderForDesktopData() {
    static const bool once = [] {
        const std::string data = FuzzRunFolder();
        std::filesystem::create_directories(data + "/applications");
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        setenv("XDG_DATA_DIRS", (data + "/none").c_str(), 1);
        SetHtmlHandlerQueryForTesting([] { return CString("fuzz.desktop"); });
        return true;
    }();
    (void)once;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UseRunFolderForDesktopData();
    FuzzRunFile("applications/fuzz.desktop", data, size);
    COXRegistryItem item("\\ClassesRoot\\.html\\");
    const CString id = item.GetStringValue();
    if (id != "fuzz.desktop") __builtin_trap();
    item.SetFullRegistryItem("\\ClassesRoot\\" + id + "\\");
    item.GetStringValue();
    item.SetFullRegistryItem("\\ClassesRoot\\" + id + "\\shell\\open\\command\\");
    const CString command = item.GetStringValue();
    const CString page = "/tmp/my pages/a \"b\" %1 'c'.html";
    const std::vector<CString> args = QyPageLaunchArguments(command, page);
    if (args.empty()) return 0;
    bool whole = false;
    for (const CString& arg : args)
        whole = whole || arg.Find(page) >= 0;
    if (!whole || args.front() == page) __builtin_trap();
    return 0;
}
