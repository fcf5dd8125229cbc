/*
 * Emulates the Windows memory calls on Linux and reports memory and disk figures. Virtual memory
 * is mmap plus a table of reservations that remembers the protection of each page, since the
 * kernel calls used here do not report it back. Global blocks are heap memory with a record each,
 * found through two tables that must change together. The status functions fill Windows structures
 * from sysinfo, /proc/meminfo and statvfs, and test hooks can alter or replace those figures. Each
 * of the three areas has its own mutex.
 */
#include "platform/base/memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/base/errors.h"
#include "platform/base/last_error.h"

namespace {

// A 32-bit program cannot hold more than this in one block.
constexpr SIZE_T kMaxBlock = 0x7FFE0000;

SIZE_T PageSize() {
    static const SIZE_T size = static_cast<SIZE_T>(sysconf(_SC_PAGESIZE));
    return size;
}

SIZE_T RoundUpToPages(SIZE_T n) {
    // With 4096-byte pages, 5000 becomes 8192 and 4096 stays 4096.
    return (n + PageSize() - 1) / PageSize() * PageSize();
}

// ---- virtual memory

struct Reservation {
    // Length in bytes, a whole number of pages, so pageProtect has exactly size / page entries.
    SIZE_T size;
    DWORD allocationProtect;
    std::vector<DWORD> pageProtect; // per page; 0 = reserved, not committed
};

std::mutex g_virtualMutex;
// Keyed by base address and ordered, which FindReservation and VirtualQuery need to find
// neighbours. Callers hold g_virtualMutex.
std::map<uintptr_t, Reservation>& Reservations() {
    static auto* r = new std::map<uintptr_t, Reservation>;
    return *r;
}

// Protections outside this list are refused. A protect value of 0 is among them, which keeps 0
// free to mark uncommitted pages in pageProtect.
bool ProtectionFlags(DWORD protect, int* prot) {
    switch (protect) {
    case PAGE_NOACCESS:
        *prot = PROT_NONE;
        return true;
    case PAGE_READONLY:
        *prot = PROT_READ;
        return true;
    case PAGE_READWRITE:
    case PAGE_WRITECOPY:
        *prot = PROT_READ | PROT_WRITE;
        return true;
    default:
        return false;
    }
}

// The reservation holding address, or end().
std::map<uintptr_t, Reservation>::iterator FindReservation(uintptr_t address) {
    auto& all = Reservations();
    // The first reservation beginning after the address; the one before it is the only one that
    // can contain it.
    auto it = all.upper_bound(address);
    if (it == all.begin()) return all.end();
    --it;
    return address < it->first + it->second.size ? it : all.end();
}

LPVOID Fail(DWORD error) {
    SetLastError(error);
    return nullptr;
}

// ---- global blocks

struct GlobalBlock {
    // As passed to GlobalAlloc. GMEM_MOVEABLE in here decides what the handle is, so changing it
    // on a live block would break its table key.
    UINT flags;
    SIZE_T size;
    void* data;
    // Counts GlobalLock calls on movable blocks; it stays 0 for fixed ones.
    UINT locks = 0;
};

std::mutex g_globalMutex;
// Keyed by handle: the block record for movable blocks, the data address for fixed ones.
std::unordered_map<const void*, GlobalBlock*>& GlobalHandles() {
    static auto* h = new std::unordered_map<const void*, GlobalBlock*>;
    return *h;
}
// Keyed by data address for both kinds of block, so GlobalHandle can get from a pointer back to
// its handle.
std::unordered_map<const void*, GlobalBlock*>& GlobalData() {
    static auto* d = new std::unordered_map<const void*, GlobalBlock*>;
    return *d;
}

HGLOBAL HandleOf(GlobalBlock* block) {
    // A movable block's handle is its record, which stays put when the data moves. A fixed block's
    // handle is the data pointer itself, so it changes with the data.
    return (block->flags & GMEM_MOVEABLE) ? static_cast<HGLOBAL>(block) : block->data;
}

// The live block of a handle; else nullptr with ERROR_INVALID_HANDLE.
GlobalBlock* FindGlobal(const void* handle) {
    // The caller must hold g_globalMutex, and must keep it while using the block.
    auto it = GlobalHandles().find(handle);
    if (it != GlobalHandles().end()) return it->second;
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

// ---- figures

std::mutex g_hookMutex;
std::function<void(MEMORYSTATUSEX&)> g_memoryHook;
std::function<std::optional<ULONGLONG>(const std::string&)> g_diskHook;

DWORD Clamp32(ULONGLONG v) {
    // Saturates instead of wrapping: 8 GB becomes 0xFFFFFFFF, where a plain cast would give 0.
    return static_cast<DWORD>(std::min<ULONGLONG>(v, 0xFFFFFFFFull));
}

// MemAvailable counts reclaimable cache, which sysinfo's free figure leaves out. The file stays open:
// each read gives the figures anew, for a third of what opening it again would cost.
std::optional<ULONGLONG> MemAvailableBytes() {
    // Opened on first use; if that fails, the failure is remembered and later calls return nullopt
    // at once.
    static const int fd = open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    char text[4096];
    // Reading at offset 0 leaves the shared file position alone, so threads can use the one
    // descriptor together. One byte is kept back for the terminator.
    const ssize_t n = pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return std::nullopt;
    text[n] = '\0';
    for (const char* line = text; line; line = std::strchr(line, '\n')) {
        // Every step but the first lands on the newline before a line, which has to be skipped for
        // the label to match. A last newline leads to an empty string, where the next strchr ends
        // the loop.
        if (*line == '\n') ++line;
        unsigned long long kb = 0;
        // The result 1 means the number was read. A line with 2048 kB gives 2097152 bytes.
        if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) return kb * 1024ull;
    }
    return std::nullopt;
}

struct VolumeFigures {
    // What an unprivileged process may use; totalFree also counts blocks the file system holds
    // back.
    ULONGLONG freeToCaller;
    ULONGLONG total;
    ULONGLONG totalFree;
    ULONGLONG blockSize;
};

std::optional<VolumeFigures> QueryVolume(const std::string& path) {
    std::function<std::optional<ULONGLONG>(const std::string&)> hook;
    {
        std::lock_guard lock(g_hookMutex);
        // Copied under the lock and called outside it, so a hook may set hooks itself without
        // deadlock.
        hook = g_diskHook;
    }
    if (hook) {
        std::optional<ULONGLONG> free = hook(path);
        if (!free) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return std::nullopt;
        }
        // The hook supplies one number, which stands for the free space and the total alike.
        return VolumeFigures{*free, *free, *free, 4096};
    }
    struct statvfs vfs;
    int rc;
    do
        rc = statvfs(path.c_str(), &vfs);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        SetLastError(Win32ErrorFromErrno(errno));
        return std::nullopt;
    }
    // Block counts from statvfs are in units of f_frsize; f_bsize steps in where that is zero.
    ULONGLONG unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
    return VolumeFigures{vfs.f_bavail * unit, vfs.f_blocks * unit, vfs.f_bfree * unit, unit};
}

} // namespace

LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect) {
    int prot;
    // The protection is checked even for a plain reservation. MEM_TOP_DOWN is accepted but has no
    // effect on where the block goes.
    if (size == 0 || !ProtectionFlags(protect, &prot) || !(allocationType & (MEM_COMMIT | MEM_RESERVE)) ||
        (allocationType & ~(MEM_COMMIT | MEM_RESERVE | MEM_TOP_DOWN)))
        return Fail(ERROR_INVALID_PARAMETER);
    if (size > kMaxBlock) return Fail(ERROR_NOT_ENOUGH_MEMORY);
    std::lock_guard lock(g_virtualMutex);
    const SIZE_T page = PageSize();

    // Committing pages inside an existing reservation.
    if (address && !(allocationType & MEM_RESERVE)) {
        // Every page the range touches is committed: 4096 bytes starting 100 bytes into a page
        // cover two pages, so first lies 100 bytes below the address given.
        uintptr_t first = reinterpret_cast<uintptr_t>(address) / page * page;
        uintptr_t last = RoundUpToPages(reinterpret_cast<uintptr_t>(address) + size);
        auto it = FindReservation(first);
        // The range must lie within one reservation, even if another follows directly after it.
        if (it == Reservations().end() || last > it->first + it->second.size)
            return Fail(ERROR_INVALID_ADDRESS);
        if (mprotect(reinterpret_cast<void*>(first), last - first, prot) != 0)
            return Fail(ERROR_NOT_ENOUGH_MEMORY);
        for (uintptr_t p = first; p < last; p += page)
            it->second.pageProtect[(p - it->first) / page] = protect;
        return reinterpret_cast<LPVOID>(first);
    }

    // A reservation starts on a 64 KB boundary, as on Windows.
    if (address) {
        uintptr_t at = reinterpret_cast<uintptr_t>(address);
        // Rounding the start down must not lose the end of the range, so the size grows by the
        // same amount: address 0x12345 moves to 0x10000 and the size gains 0x2345.
        size += at % 65536;
        address = reinterpret_cast<LPVOID>(at / 65536 * 65536);
    }
    SIZE_T bytes = RoundUpToPages(size);
    bool commit = allocationType & MEM_COMMIT;
    int flags = MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE;
    // Asks the kernel to fail rather than replace whatever is already mapped there.
    if (address) flags |= MAP_FIXED_NOREPLACE;
    // A reservation without commit gets PROT_NONE, so touching it faults until a later call
    // commits the pages.
    void* base = mmap(address, bytes, commit ? prot : PROT_NONE, flags, -1, 0);
    if (base == MAP_FAILED) return Fail(address ? ERROR_INVALID_ADDRESS : ERROR_NOT_ENOUGH_MEMORY);
    if (address && base != address) { // kernels without MAP_FIXED_NOREPLACE treat it as a hint
        munmap(base, bytes);
        return Fail(ERROR_INVALID_ADDRESS);
    }
    Reservation r{bytes, protect, std::vector<DWORD>(bytes / page, commit ? protect : 0)};
    Reservations().emplace(reinterpret_cast<uintptr_t>(base), std::move(r));
    return base;
}

BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD freeType) {
    std::lock_guard lock(g_virtualMutex);
    const SIZE_T page = PageSize();
    auto it = FindReservation(reinterpret_cast<uintptr_t>(address));
    if (it == Reservations().end()) {
        SetLastError(ERROR_INVALID_ADDRESS);
        return FALSE;
    }
    if (freeType == MEM_RELEASE) {
        // A release takes the whole reservation, named by its exact base address and a size of 0.
        if (size != 0 || it->first != reinterpret_cast<uintptr_t>(address)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        munmap(address, it->second.size);
        Reservations().erase(it);
        return TRUE;
    }
    if (freeType != MEM_DECOMMIT) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    uintptr_t first = reinterpret_cast<uintptr_t>(address) / page * page;
    uintptr_t last =
        size == 0 ? it->first + it->second.size : RoundUpToPages(reinterpret_cast<uintptr_t>(address) + size);
    // Size 0 means the whole reservation here too, so the address must lie in its first page.
    if (size == 0 && first != it->first) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (last > it->first + it->second.size) {
        SetLastError(ERROR_INVALID_ADDRESS);
        return FALSE;
    }
    // Dropping private anonymous pages makes them read as zero when committed again.
    void* start = reinterpret_cast<void*>(first);
    if (madvise(start, last - first, MADV_DONTNEED) != 0 || mprotect(start, last - first, PROT_NONE) != 0) {
        SetLastError(Win32ErrorFromErrno(errno));
        return FALSE;
    }
    // Recorded only after both kernel calls succeeded. The reservation itself remains, and its
    // pages can be committed again.
    for (uintptr_t p = first; p < last; p += page)
        it->second.pageProtect[(p - it->first) / page] = 0;
    return TRUE;
}

SIZE_T VirtualQuery(LPCVOID address, PMEMORY_BASIC_INFORMATION info, SIZE_T length) {
    if (!info || length < sizeof(MEMORY_BASIC_INFORMATION)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::lock_guard lock(g_virtualMutex);
    const SIZE_T page = PageSize();
    uintptr_t at = reinterpret_cast<uintptr_t>(address) / page * page;
    // Fields not set below stay zero, such as the allocation base of free space.
    std::memset(info, 0, sizeof *info);
    info->BaseAddress = reinterpret_cast<PVOID>(at);
    auto it = FindReservation(at);
    if (it == Reservations().end()) {
        // Free space up to the next reservation of ours (or one page when there is none).
        auto next = Reservations().upper_bound(at);
        info->RegionSize = next == Reservations().end() ? page : next->first - at;
        info->State = MEM_FREE;
        info->Protect = PAGE_NOACCESS;
        return sizeof *info;
    }
    const Reservation& r = it->second;
    SIZE_T index = (at - it->first) / page;
    DWORD protect = r.pageProtect[index];
    SIZE_T end = index;
    // The region runs forward from the queried page over pages with equal protection, and does not
    // look back. With two read-write pages followed by two reserved ones, asking about the second
    // page gives a region of one page.
    while (end < r.pageProtect.size() && r.pageProtect[end] == protect)
        ++end;
    info->AllocationBase = reinterpret_cast<PVOID>(it->first);
    info->AllocationProtect = r.allocationProtect;
    info->RegionSize = (end - index) * page;
    // Committed pages have a nonzero protection, so this one value tells the two states apart.
    info->State = protect ? MEM_COMMIT : MEM_RESERVE;
    info->Protect = protect;
    info->Type = MEM_PRIVATE;
    return sizeof *info;
}

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    if (bytes > kMaxBlock) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // One byte at least, so every block has its own address.
    void* data = (flags & GMEM_ZEROINIT) ? std::calloc(std::max<SIZE_T>(bytes, 1), 1)
                                         : std::malloc(std::max<SIZE_T>(bytes, 1));
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto* block = new GlobalBlock{flags, bytes, data};
    std::lock_guard lock(g_globalMutex);
    // Both tables are filled under one lock, so no other thread finds the block in only one of
    // them.
    GlobalHandles().emplace(HandleOf(block), block);
    GlobalData().emplace(data, block);
    return HandleOf(block);
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, SIZE_T bytes, UINT flags) {
    std::lock_guard lock(g_globalMutex);
    GlobalBlock* block = FindGlobal(handle);
    if (!block) return nullptr;
    if (flags & GMEM_MODIFY) return handle;
    if (bytes > kMaxBlock) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    bool movable = block->flags & GMEM_MOVEABLE;
    // A fixed block, or a locked movable one, may move only when the caller allows it.
    if (bytes > block->size && (!movable || block->locks) && !(flags & GMEM_MOVEABLE)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // If realloc fails, the old data is still valid and the tables are untouched, so the caller
    // keeps a working handle.
    void* data = std::realloc(block->data, std::max<SIZE_T>(bytes, 1));
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Clears only the added bytes, so it has to run before the size is updated: growing from 10 to
    // 16 clears bytes 10 to 15.
    if ((flags & GMEM_ZEROINIT) && bytes > block->size)
        std::memset(static_cast<char*>(data) + block->size, 0, bytes - block->size);
    // The data may have moved, so its old key is replaced. For a fixed block the address is also
    // the handle, and the caller must go on with the returned one.
    GlobalData().erase(block->data);
    if (!movable) GlobalHandles().erase(block->data);
    block->data = data;
    block->size = bytes;
    GlobalData().emplace(data, block);
    if (!movable) GlobalHandles().emplace(data, block);
    return HandleOf(block);
}

LPVOID GlobalLock(HGLOBAL handle) {
    std::lock_guard lock(g_globalMutex);
    GlobalBlock* block = FindGlobal(handle);
    if (!block) return nullptr;
    if (block->flags & GMEM_MOVEABLE) ++block->locks;
    return block->data;
}

BOOL GlobalUnlock(HGLOBAL handle) {
    std::lock_guard lock(g_globalMutex);
    GlobalBlock* block = FindGlobal(handle);
    if (!block) return FALSE;
    // Fixed blocks are not counted by GlobalLock, so unlocking one reports ERROR_NOT_LOCKED.
    if (!(block->flags & GMEM_MOVEABLE) || block->locks == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    // FALSE with NO_ERROR means the last lock is gone. After two locks, the first unlock returns
    // TRUE, the second FALSE with NO_ERROR, and a third FALSE with ERROR_NOT_LOCKED.
    if (--block->locks == 0) {
        SetLastError(NO_ERROR);
        return FALSE;
    }
    return TRUE;
}

SIZE_T GlobalSize(HGLOBAL handle) {
    std::lock_guard lock(g_globalMutex);
    GlobalBlock* block = FindGlobal(handle);
    if (!block) return 0;
    // The size asked for: a block of 0 bytes reports 0 although one byte was allocated.
    return block->size;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
    if (!handle) return nullptr;
    GlobalBlock* block;
    {
        std::lock_guard lock(g_globalMutex);
        block = FindGlobal(handle);
        // A returned handle signals failure; success and a null handle both give nullptr.
        if (!block) return handle;
        GlobalHandles().erase(handle);
        GlobalData().erase(block->data);
    }
    // Freed only after leaving both tables. Otherwise malloc could give the address to another
    // thread, whose new entry would collide with the old one.
    std::free(block->data);
    delete block;
    return nullptr;
}

HGLOBAL GlobalHandle(LPCVOID address) {
    std::lock_guard lock(g_globalMutex);
    // Only the start of a block's data matches; a pointer into its middle is not found.
    auto it = GlobalData().find(address);
    if (it == GlobalData().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return HandleOf(it->second);
}

BOOL GlobalMemoryStatusEx(LPMEMORYSTATUSEX status) {
    // The caller has to set dwLength beforehand.
    if (!status || status->dwLength != sizeof(MEMORYSTATUSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    MEMORYSTATUSEX s{};
    s.dwLength = sizeof s;
    struct sysinfo si {};
    if (sysinfo(&si) == 0) {
        ULONGLONG unit = si.mem_unit ? si.mem_unit : 1;
        ULONGLONG total = si.totalram * unit;
        // Free plus buffer memory is the fallback when /proc/meminfo gives no figure.
        ULONGLONG avail = MemAvailableBytes().value_or((si.freeram + si.bufferram) * unit);
        // The two figures come from different sources, and available above total would make the
        // load below wrap around.
        avail = std::min(avail, total);
        ULONGLONG swapTotal = si.totalswap * unit, swapFree = si.freeswap * unit;
        // With 8 GB in total and 2 GB available this gives 100 - 25 = 75.
        s.dwMemoryLoad = total ? static_cast<DWORD>(100 - avail * 100 / total) : 0;
        s.ullTotalPhys = total;
        s.ullAvailPhys = avail;
        s.ullTotalPageFile = total + swapTotal;
        s.ullAvailPageFile = avail + swapFree;
        s.ullTotalVirtual = kMaxBlock;
        s.ullAvailVirtual = std::min<ULONGLONG>(kMaxBlock, avail + swapFree);
    }
    std::function<void(MEMORYSTATUSEX&)> hook;
    {
        std::lock_guard lock(g_hookMutex);
        hook = g_memoryHook;
    }
    // Runs on a local copy after the real figures are in, so a hook can change single fields and
    // leave the rest.
    if (hook) hook(s);
    *status = s;
    return TRUE;
}

void GlobalMemoryStatus(LPMEMORYSTATUS status) {
    MEMORYSTATUSEX full{};
    full.dwLength = sizeof full;
    GlobalMemoryStatusEx(&full);
    if (!status) return;
    status->dwLength = sizeof(MEMORYSTATUS);
    status->dwMemoryLoad = full.dwMemoryLoad;
    status->dwTotalPhys = Clamp32(full.ullTotalPhys);
    status->dwAvailPhys = Clamp32(full.ullAvailPhys);
    status->dwTotalPageFile = Clamp32(full.ullTotalPageFile);
    status->dwAvailPageFile = Clamp32(full.ullAvailPageFile);
    status->dwTotalVirtual = Clamp32(full.ullTotalVirtual);
    status->dwAvailVirtual = Clamp32(full.ullAvailVirtual);
}

BOOL GetDiskFreeSpaceEx(LPCSTR path, PULARGE_INTEGER freeBytesAvailable, PULARGE_INTEGER totalBytes,
                        PULARGE_INTEGER totalFreeBytes) {
    // A null or empty path asks about the volume of the current directory.
    std::optional<VolumeFigures> v = QueryVolume(path && *path ? path : ".");
    if (!v) return FALSE;
    // Each output is optional; CreateFileMapping asks only for the first.
    if (freeBytesAvailable) freeBytesAvailable->QuadPart = v->freeToCaller;
    if (totalBytes) totalBytes->QuadPart = v->total;
    if (totalFreeBytes) totalFreeBytes->QuadPart = v->totalFree;
    return TRUE;
}

int _getdrive() {
    return 3;
}

unsigned _getdiskfree(unsigned drive, _diskfree_t* info) {
    // 0 stands for the current drive, the only other value accepted being what _getdrive returns.
    // Errors come back as errno-style codes.
    if (!info || (drive != 0 && drive != static_cast<unsigned>(_getdrive()))) return EINVAL;
    std::optional<VolumeFigures> v = QueryVolume(".");
    if (!v) return ENOENT;
    // 512-byte sectors; clusters of the volume's block size.
    ULONGLONG cluster = std::max<ULONGLONG>(v->blockSize / 512, 1) * 512;
    info->bytes_per_sector = 512;
    // A block size of 4096 gives 8 sectors per cluster; blocks smaller than a sector count as one
    // sector.
    info->sectors_per_cluster = static_cast<unsigned>(cluster / 512);
    info->total_clusters = Clamp32(v->total / cluster);
    info->avail_clusters = Clamp32(v->freeToCaller / cluster);
    return 0;
}

void SetMemoryStatusHookForTest(std::function<void(MEMORYSTATUSEX&)> hook) {
    // Takes effect from the next status call; an empty function removes the hook.
    std::lock_guard lock(g_hookMutex);
    g_memoryHook = std::move(hook);
}

void SetFreeDiskSpaceHookForTest(std::function<std::optional<ULONGLONG>(const std::string& path)> hook) {
    std::lock_guard lock(g_hookMutex);
    g_diskHook = std::move(hook);
}
