// The kernel object behind a file handle, shared by CFile and file mappings.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "platform/base/kernel_object.h"

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002

struct FileObject : KernelObject {
    static constexpr Kind kKind = Kind::File;
    FileObject() : KernelObject(kKind) {}
    ~FileObject() override; // leaves the open-file registry and closes the descriptor

    int fd = -1;
    bool canRead = false;
    bool canWrite = false;
    DWORD shareMode = 0;
    dev_t device = 0;
    ino_t inode = 0;
    std::string path; // as opened; the volume's free space is asked for it
};

enum class FileDisposition { OpenExisting, OpenAlways, CreateAlways };

// Opens as Windows does: a second open whose access or sharing conflicts with an open one (in this
// process, or locked by another) fails with ERROR_SHARING_VIOLATION, before anything is truncated.
// Returns the file handle, or nullptr with *error set to a Windows error code.
HANDLE OpenFileObject(const std::string& path, DWORD access, DWORD shareMode, FileDisposition disposition,
                      DWORD* error);
// TRUE when the file at path is open through a FileObject of this process.
bool IsFileOpenInProcess(const std::string& path);

// Grows the file from oldLength to newLength with its blocks allocated, so a full disk shows now and
// not later as SIGBUS in a mapping. 0, or an errno value with the length left at oldLength.
int ExtendFileAllocated(int fd, uint64_t oldLength, uint64_t newLength);

// Ranges of files that mappings and views cover; a file is never cut below them.
void AddMappedExtent(dev_t device, ino_t inode, uint64_t end);
void RemoveMappedExtent(dev_t device, ino_t inode, uint64_t end);
uint64_t MappedExtent(dev_t device, ino_t inode);
