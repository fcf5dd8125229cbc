// Virtual memory (whole pages, zero-filled), global blocks, and the memory and free-disk figures,
// which tests replace through hooks.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/base/types.h"

#define MEM_COMMIT 0x00001000
#define MEM_RESERVE 0x00002000
#define MEM_DECOMMIT 0x00004000
#define MEM_RELEASE 0x00008000
#define MEM_FREE 0x00010000
#define MEM_PRIVATE 0x00020000
#define MEM_MAPPED 0x00040000
#define MEM_TOP_DOWN 0x00100000

#define PAGE_NOACCESS 0x01
#define PAGE_READONLY 0x02
#define PAGE_READWRITE 0x04
#define PAGE_WRITECOPY 0x08

struct MEMORY_BASIC_INFORMATION {
    PVOID BaseAddress;
    PVOID AllocationBase;
    DWORD AllocationProtect;
    SIZE_T RegionSize;
    DWORD State;
    DWORD Protect;
    DWORD Type;
};
using PMEMORY_BASIC_INFORMATION = MEMORY_BASIC_INFORMATION*;

// Reserves and/or commits whole pages. Newly committed pages read as zero.
LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect);
// MEM_RELEASE takes the base of a reservation and size 0; MEM_DECOMMIT takes any page range of one.
BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD freeType);
// Describes the run of pages from the one holding address that share state and protection.
SIZE_T VirtualQuery(LPCVOID address, PMEMORY_BASIC_INFORMATION info, SIZE_T length);

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// A fixed block's handle is its address; a movable block's handle stays the same when it moves.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
HGLOBAL GlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags);
LPVOID GlobalLock(HGLOBAL block);
// TRUE while the block stays locked; FALSE when this call unlocked it (last error NO_ERROR) or it was
// not locked (ERROR_NOT_LOCKED).
BOOL GlobalUnlock(HGLOBAL block);
// The size asked for; 0 for an unknown handle.
SIZE_T GlobalSize(HGLOBAL block);
// NULL on success, the handle when it is not a live block.
HGLOBAL GlobalFree(HGLOBAL block);
HGLOBAL GlobalHandle(LPCVOID address);

struct MEMORYSTATUS {
    DWORD dwLength;
    DWORD dwMemoryLoad;
    DWORD dwTotalPhys;
    DWORD dwAvailPhys;
    DWORD dwTotalPageFile;
    DWORD dwAvailPageFile;
    DWORD dwTotalVirtual;
    DWORD dwAvailVirtual;
};
using LPMEMORYSTATUS = MEMORYSTATUS*;

struct MEMORYSTATUSEX {
    DWORD dwLength;
    DWORD dwMemoryLoad;
    ULONGLONG ullTotalPhys;
    ULONGLONG ullAvailPhys;
    ULONGLONG ullTotalPageFile;
    ULONGLONG ullAvailPageFile;
    ULONGLONG ullTotalVirtual;
    ULONGLONG ullAvailVirtual;
    ULONGLONG ullAvailExtendedVirtual;
};
using LPMEMORYSTATUSEX = MEMORYSTATUSEX*;

// The figures in full; the address space is a 32-bit program's 2 GB.
BOOL GlobalMemoryStatusEx(LPMEMORYSTATUSEX status);
// The same figures as a 32-bit program sees them: each clamped to 32 bits.
void GlobalMemoryStatus(LPMEMORYSTATUS status);

union ULARGE_INTEGER {
    struct {
        DWORD LowPart;
        DWORD HighPart;
    };
    ULONGLONG QuadPart;
};
using PULARGE_INTEGER = ULARGE_INTEGER*;

// Free and total bytes of the volume holding path (a folder or a file; nullptr is the current folder).
BOOL GetDiskFreeSpaceEx(LPCSTR path, PULARGE_INTEGER freeBytesAvailable, PULARGE_INTEGER totalBytes,
                        PULARGE_INTEGER totalFreeBytes);

// The C runtime's drive figures; the current folder's volume is drive 3 (C:), the only drive.
struct _diskfree_t {
    unsigned total_clusters;
    unsigned avail_clusters;
    unsigned sectors_per_cluster;
    unsigned bytes_per_sector;
};
int _getdrive();
// 0 on success, else an errno value. drive 0 is the current drive.
unsigned _getdiskfree(unsigned drive, _diskfree_t* info);

// Tests replace the system's figures. The memory hook edits the real figures (both calls give what it
// made of them); the disk hook answers the free bytes for a path, or nullopt to make the query fail.
// An empty function removes a hook.
void SetMemoryStatusHookForTest(std::function<void(MEMORYSTATUSEX&)> hook);
void SetFreeDiskSpaceHookForTest(std::function<std::optional<ULONGLONG>(const std::string& path)> hook);
