// Any bytes as a settings profile: every section, key and value it lists comes back within the
// buffer and ended; a value written into it reads back, and every other value reads as before.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/profile.h"
#include "tests/fuzz/run_folder.h"

namespace {

constexpr DWORD kBuffer = 512;
constexpr char kWrittenSection[] = "Fuzz Section";

// The names of a list the reader gave, checked for its ending.
std::vector<std::string> ListOf(LPCSTR section, const char* file) {
    char buffer[kBuffer];
    std::memset(buffer, 'x', sizeof buffer);
    const DWORD length = GetPrivateProfileString(section, nullptr, "", buffer, kBuffer, file);
    if (length > kBuffer - 2 || buffer[length] != '\0' || (length > 0 && buffer[length - 1] != '\0'))
        __builtin_trap();
    std::vector<std::string> names;
    for (DWORD at = 0; at < length; at += static_cast<DWORD>(names.back().size()) + 1)
        names.emplace_back(buffer + at);
    return names;
}

std::string ValueOf(const std::string& section, const std::string& key, const char* file) {
    char buffer[kBuffer];
    const DWORD length = GetPrivateProfileString(section.c_str(), key.c_str(), "none", buffer, kBuffer, file);
    if (length > kBuffer - 1 || buffer[length] != '\0') __builtin_trap();
    GetPrivateProfileInt(section.c_str(), key.c_str(), 7, file);
    return std::string(buffer, length);
}

struct Entry {
    std::string section, key, value;
};

std::vector<Entry> Everything(const char* file) {
    std::vector<Entry> all;
    for (const std::string& section : ListOf(nullptr, file))
        for (const std::string& key : ListOf(section.c_str(), file))
            all.push_back({section, key, ValueOf(section, key, file)});
    return all;
}

bool SameName(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), b) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = FuzzRunFile("fuzz.ini", data, size);
    const std::vector<Entry> before = Everything(path.c_str());
    if (!WritePrivateProfileString(kWrittenSection, "Key", "a value", path.c_str())) return 0;
    if (ValueOf(kWrittenSection, "Key", path.c_str()) != "a value") __builtin_trap();
    for (const Entry& e : before) {
        if (SameName(e.section, kWrittenSection)) continue;
        if (ValueOf(e.section, e.key, path.c_str()) != e.value) __builtin_trap();
    }
    return 0;
}
