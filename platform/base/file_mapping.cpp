/*
 * Provides Windows-style file mappings on top of mmap. A mapping handle owns a duplicated
 * descriptor and a size, and a view is an mmap of that descriptor, recorded by start address in a
 * table so that unmapping and flushing can find its length. The mapping and each of its views
 * register separate extents of the file under its device and inode, and withdraw the same values
 * when they end, so a view still protects its range after the mapping handle is closed. One mutex
 * guards the view table, and failures leave their code in the thread's last error.
 */
#include "platform/base/file_mapping.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <string>

#include "platform/base/errors.h"
#include "platform/base/file_object.h"
#include "platform/base/last_error.h"
#include "platform/base/memory.h"

namespace {

constexpr DWORD kAllocationGranularity = 65536;

// The destructor withdraws the extent that CreateFileMapping added, so size, device and inode must
// stay as they were when the object was registered.
struct MappingObject : KernelObject {
    static constexpr Kind kKind = Kind::FileMapping;
    MappingObject() : KernelObject(kKind) {}
    ~MappingObject() override {
        RemoveMappedExtent(device, inode, size);
        if (fd >= 0) ::close(fd);
    }
    int fd = -1;
    bool writable = false;
    uint64_t size = 0;
    dev_t device = 0;
    ino_t inode = 0;
};

// Holds all that is needed to take a view down, because the mapping object it came from may
// already be destroyed.
struct View {
    size_t length;
    dev_t device;
    ino_t inode;
    uint64_t end; // file offset just past the view
};

std::mutex g_viewMutex;
// Allocated once and not deleted, so the table stays usable while static objects are destroyed at
// exit. Callers hold g_viewMutex.
std::map<uintptr_t, View>& Views() {
    static auto* views = new std::map<uintptr_t, View>;
    return *views;
}

HANDLE Fail(DWORD error) {
    SetLastError(error);
    return nullptr;
}

} // namespace

void GetSystemInfo(LPSYSTEM_INFO info) {
    if (!info) return;
    *info = SYSTEM_INFO{};
    info->dwPageSize = static_cast<DWORD>(sysconf(_SC_PAGESIZE));
    info->lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(static_cast<uintptr_t>(0x10000));
    info->lpMaximumApplicationAddress = reinterpret_cast<LPVOID>(static_cast<uintptr_t>(0x7FFEFFFF));
    // One processor is reported whatever the host has.
    info->dwActiveProcessorMask = 1;
    info->dwNumberOfProcessors = 1;
    info->dwProcessorType = 586;
    info->dwAllocationGranularity = kAllocationGranularity;
}

HANDLE CreateFileMapping(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD maximumSizeHigh,
                         DWORD maximumSizeLow, LPCSTR) {
    FileObject* source = LookupKernelObjectAs<FileObject>(file);
    if (!source) return Fail(ERROR_INVALID_HANDLE);
    bool writable;
    switch (protect) {
    case PAGE_READONLY:
    case PAGE_WRITECOPY:
        writable = false;
        break;
    case PAGE_READWRITE:
        writable = true;
        break;
    default:
        return Fail(ERROR_INVALID_PARAMETER);
    }
    if (!source->canRead || (writable && !source->canWrite)) return Fail(ERROR_ACCESS_DENIED);
    struct stat st {};
    if (fstat(source->fd, &st) != 0) return Fail(Win32ErrorFromErrno(errno));
    uint64_t fileSize = static_cast<uint64_t>(st.st_size);
    uint64_t size = (static_cast<uint64_t>(maximumSizeHigh) << 32) | maximumSizeLow;
    // Zero is replaced before the next test, so asking for the whole of an empty file ends in
    // ERROR_FILE_INVALID; mmap cannot map zero bytes.
    if (size == 0) size = fileSize;
    if (size == 0) return Fail(ERROR_FILE_INVALID);
    if (size > fileSize && !writable) return Fail(ERROR_ACCESS_DENIED);

    // A descriptor of our own: the mapping outlives the file handle, as on Windows.
    int fd = fcntl(source->fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return Fail(Win32ErrorFromErrno(errno));
    if (writable) {
        // Every page the mapping covers gets its blocks now, so that touching one later can never
        // raise SIGBUS on a full disk.
        if (size > fileSize) {
            ULARGE_INTEGER free{};
            if (!GetDiskFreeSpaceEx(source->path.c_str(), &free, nullptr, nullptr) ||
                free.QuadPart < size - fileSize) {
                ::close(fd);
                return Fail(ERROR_DISK_FULL);
            }
        }
        // posix_fallocate returns its error code instead of setting errno. Taking the larger size
        // also fills holes in the part of the file beyond the mapping.
        int err = posix_fallocate(fd, 0, static_cast<off_t>(std::max(size, fileSize)));
        if (err == EOPNOTSUPP || err == EINVAL) err = ExtendFileAllocated(fd, fileSize, size);
        if (err) {
            // A failed allocation may already have lengthened the file, so its old length is put
            // back. A file that was not meant to grow is left alone.
            if (fileSize < size) {
                int rc = ftruncate(fd, static_cast<off_t>(fileSize));
                (void)rc; // the disk error below is what the caller needs
            }
            ::close(fd);
            return Fail(Win32ErrorFromErrno(err));
        }
    }
    auto mapping = std::make_unique<MappingObject>();
    mapping->fd = fd;
    mapping->writable = writable;
    mapping->size = size;
    mapping->device = st.st_dev;
    mapping->inode = st.st_ino;
    // Balances the removal in the destructor, so it has to run before the handle can be closed.
    AddMappedExtent(st.st_dev, st.st_ino, size);
    return RegisterKernelObject(std::move(mapping));
}

LPVOID MapViewOfFile(HANDLE handle, DWORD desiredAccess, DWORD fileOffsetHigh, DWORD fileOffsetLow,
                     SIZE_T numberOfBytesToMap) {
    MappingObject* mapping = LookupKernelObjectAs<MappingObject>(handle);
    if (!mapping) return Fail(ERROR_INVALID_HANDLE);
    uint64_t offset = (static_cast<uint64_t>(fileOffsetHigh) << 32) | fileOffsetLow;
    // Offsets 0, 65536 and 131072 pass; 4096 is refused even where the host's page size would
    // allow it.
    if (offset % kAllocationGranularity != 0) return Fail(ERROR_MAPPED_ALIGNMENT);
    bool write = desiredAccess & FILE_MAP_WRITE;
    // Compared as a whole value, not as a bit: FILE_MAP_ALL_ACCESS also contains the copy bit, and
    // a bit test would turn such a view private and lose its writes.
    bool copy = desiredAccess == FILE_MAP_COPY;
    if (write && !mapping->writable) return Fail(ERROR_ACCESS_DENIED);
    // Keeps the subtractions below from wrapping around, as both values are unsigned.
    if (offset >= mapping->size) return Fail(ERROR_ACCESS_DENIED);
    // With a mapping of 100000 bytes and offset 65536, a request for 0 bytes gives a view of
    // 34464.
    uint64_t length = numberOfBytesToMap ? numberOfBytesToMap : mapping->size - offset;
    if (length > mapping->size - offset) return Fail(ERROR_ACCESS_DENIED);
    int prot = (write || copy) ? PROT_READ | PROT_WRITE : PROT_READ;
    void* view = mmap(nullptr, static_cast<size_t>(length), prot, copy ? MAP_PRIVATE : MAP_SHARED,
                      mapping->fd, static_cast<off_t>(offset));
    if (view == MAP_FAILED) return Fail(Win32ErrorFromErrno(errno));
    // The end is counted from the start of the file, not of the view: offset 65536 with length
    // 34464 registers 100000.
    AddMappedExtent(mapping->device, mapping->inode, offset + length);
    std::lock_guard lock(g_viewMutex);
    Views().emplace(reinterpret_cast<uintptr_t>(view),
                    View{static_cast<size_t>(length), mapping->device, mapping->inode, offset + length});
    return view;
}

BOOL UnmapViewOfFile(LPCVOID baseAddress) {
    View view;
    {
        std::lock_guard lock(g_viewMutex);
        auto it = Views().find(reinterpret_cast<uintptr_t>(baseAddress));
        if (it == Views().end()) {
            SetLastError(ERROR_INVALID_ADDRESS);
            return FALSE;
        }
        view = it->second;
        // The entry goes before munmap releases the address. In the other order another thread's
        // mmap could get the same address while the old entry still held the key, and emplace
        // would not replace it.
        Views().erase(it);
    }
    munmap(const_cast<void*>(baseAddress), view.length);
    RemoveMappedExtent(view.device, view.inode, view.end);
    return TRUE;
}

BOOL FlushViewOfFile(LPCVOID baseAddress, SIZE_T numberOfBytesToFlush) {
    uintptr_t at = reinterpret_cast<uintptr_t>(baseAddress);
    uintptr_t viewBase;
    size_t viewLength;
    {
        std::lock_guard lock(g_viewMutex);
        auto it = Views().upper_bound(at);
        // upper_bound gives the first view starting after the address, so the candidate is the one
        // before it; the test for begin() must come first, as there may be none.
        if (it == Views().begin() || at >= std::prev(it)->first + std::prev(it)->second.length) {
            SetLastError(ERROR_INVALID_ADDRESS);
            return FALSE;
        }
        --it;
        viewBase = it->first;
        viewLength = it->second.length;
    }
    uintptr_t viewEnd = viewBase + viewLength;
    uintptr_t end = numberOfBytesToFlush ? std::min<uintptr_t>(viewEnd, at + numberOfBytesToFlush) : viewEnd;
    uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    // msync needs a page-aligned start. With 4096-byte pages, an address 5000 bytes into a view is
    // moved back to 4096, and the length grows by the same 904 bytes.
    uintptr_t start = at / page * page;
    if (msync(reinterpret_cast<void*>(start), end - start, MS_SYNC) != 0) {
        SetLastError(Win32ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}
