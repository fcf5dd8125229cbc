// Shared by the fuzz targets whose readers open a file by path: the input written to a memory file.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

// The path of a memory file holding just these bytes, made once and rewritten on every run;
// nullptr when it cannot be made or written.
inline const char* InputAsFile(const uint8_t* data, size_t size) {
    static int fd = memfd_create("fuzz_input", 0);
    static char path[64];
    if (fd < 0) return nullptr;
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) return nullptr;
    return path;
}
