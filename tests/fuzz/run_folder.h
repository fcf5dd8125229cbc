// Shared by the fuzz targets whose readers take files by path: a folder of the run's own under /tmp,
// made at the first call and removed when the run ends.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

inline const std::string& FuzzRunFolder() {
    // Never destroyed, so that the removal at exit still has the name.
    static const std::string* folder = [] {
        char pattern[] = "/tmp/qy_fuzz_XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) std::abort();
        auto* name = new std::string(made);
        std::atexit([] { std::filesystem::remove_all(FuzzRunFolder()); });
        return name;
    }();
    return *folder;
}

// The path, below the run's folder, of a file that now holds just these bytes.
inline std::string FuzzRunFile(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = FuzzRunFolder() + "/" + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}
