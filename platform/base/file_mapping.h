// File mappings over mmap, with the Windows allocation granularity of 64 KB.
#pragma once

#include "platform/base/kernel_object.h"
#include "platform/base/memory.h"
#include "platform/base/types.h"

#define FILE_MAP_COPY 0x0001
#define FILE_MAP_WRITE 0x0002
#define FILE_MAP_READ 0x0004
#define FILE_MAP_ALL_ACCESS 0x000F001F

struct SYSTEM_INFO {
    WORD wProcessorArchitecture;
    WORD wReserved;
    DWORD dwPageSize;
    LPVOID lpMinimumApplicationAddress;
    LPVOID lpMaximumApplicationAddress;
    DWORD_PTR dwActiveProcessorMask;
    DWORD dwNumberOfProcessors;
    DWORD dwProcessorType;
    DWORD dwAllocationGranularity;
    WORD wProcessorLevel;
    WORD wProcessorRevision;
};
using LPSYSTEM_INFO = SYSTEM_INFO*;

void GetSystemInfo(LPSYSTEM_INFO info);

// A mapping of the file behind a file handle (a CFile's m_hFile). Size 0 maps the whole file; a larger
// size grows a file open for writing, with its blocks allocated (ERROR_DISK_FULL when they cannot be).
// NULL on failure; PAGE_READWRITE needs a file open for writing (else ERROR_ACCESS_DENIED).
HANDLE CreateFileMapping(HANDLE file, LPSECURITY_ATTRIBUTES attributes, DWORD protect, DWORD maximumSizeHigh,
                         DWORD maximumSizeLow, LPCSTR name);
// The offset must be a multiple of the allocation granularity (else ERROR_MAPPED_ALIGNMENT); 0 bytes
// maps up to the end of the mapping. Views stay valid after the mapping handle is closed.
LPVOID MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD fileOffsetHigh, DWORD fileOffsetLow,
                     SIZE_T numberOfBytesToMap);
// Takes the address MapViewOfFile returned.
BOOL UnmapViewOfFile(LPCVOID baseAddress);
// Writes the changed pages of the range (0 bytes: to the end of its view) to the file.
BOOL FlushViewOfFile(LPCVOID baseAddress, SIZE_T numberOfBytesToFlush);
