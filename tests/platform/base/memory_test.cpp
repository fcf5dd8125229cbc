/*
 * Checks page-level memory, global memory handles, and the memory and disk figures a program can
 * ask for. Pages move between free, reserved and committed, and VirtualQuery reports the state
 * after each step. Global blocks are reached through a handle that is locked to get an address,
 * with a lock count behind it. The figures can be replaced through hooks, which stay in place
 * until cleared, so each test that sets one resets it with nullptr.
 */
#include "platform/base/memory.h"

#include <cstring>

#include <gtest/gtest.h>

#include "platform/base/errors.h"
#include "platform/base/last_error.h"

namespace {

const SIZE_T kPage = 4096;

bool AllZero(const void* p, SIZE_T n) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (SIZE_T i = 0; i < n; ++i)
        if (b[i]) return false;
    return true;
}

TEST(VirtualMemory, CommitsWholeZeroedPagesAndDescribesThem) {
    // 5000 bytes round up to two pages, so 8192 are usable and zeroed.
    auto* block = static_cast<char*>(VirtualAlloc(nullptr, 5000, MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(AllZero(block, 2 * kPage));
    MEMORY_BASIC_INFORMATION info;
    // An address inside a page is rounded down to the page start, and the return value is the
    // number of bytes filled in.
    ASSERT_EQ(VirtualQuery(block + 100, &info, sizeof info), sizeof info);
    EXPECT_EQ(info.BaseAddress, block);
    EXPECT_EQ(info.AllocationBase, block);
    EXPECT_EQ(info.RegionSize, 2 * kPage);
    EXPECT_EQ(info.State, static_cast<DWORD>(MEM_COMMIT));
    EXPECT_EQ(info.Protect, static_cast<DWORD>(PAGE_READWRITE));

    // A decommitted page reads as zero once committed again; its neighbour keeps its bytes.
    std::memset(block, 0xAB, 2 * kPage);
    ASSERT_TRUE(VirtualFree(block + kPage, kPage, MEM_DECOMMIT));
    ASSERT_EQ(VirtualQuery(block + kPage, &info, sizeof info), sizeof info);
    // Decommitting gives up the contents but keeps the address range reserved.
    EXPECT_EQ(info.State, static_cast<DWORD>(MEM_RESERVE));
    // Asking for one byte commits the whole page that contains it.
    ASSERT_EQ(VirtualAlloc(block + kPage, 1, MEM_COMMIT, PAGE_READWRITE), block + kPage);
    EXPECT_TRUE(AllZero(block + kPage, kPage));
    // This is the last byte before the decommitted page.
    EXPECT_EQ(static_cast<unsigned char>(block[kPage - 1]), 0xAB);

    EXPECT_FALSE(VirtualFree(block + kPage, 0, MEM_RELEASE)); // not the base
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(VirtualFree(block, 0, MEM_RELEASE));
    ASSERT_EQ(VirtualQuery(block, &info, sizeof info), sizeof info);
    EXPECT_EQ(info.State, static_cast<DWORD>(MEM_FREE));
}

TEST(VirtualMemory, ReserveThenCommitInside) {
    auto* base = static_cast<char*>(VirtualAlloc(nullptr, 3 * kPage, MEM_RESERVE, PAGE_READWRITE));
    ASSERT_NE(base, nullptr);
    // Commits just the middle page, with a protection different from that of the reservation.
    ASSERT_EQ(VirtualAlloc(base + kPage, kPage, MEM_COMMIT, PAGE_READONLY), base + kPage);
    MEMORY_BASIC_INFORMATION info;
    VirtualQuery(base, &info, sizeof info);
    EXPECT_EQ(info.State, static_cast<DWORD>(MEM_RESERVE));
    // A region ends where the state changes, so the first page is reported alone.
    EXPECT_EQ(info.RegionSize, kPage);
    VirtualQuery(base + kPage, &info, sizeof info);
    EXPECT_EQ(info.State, static_cast<DWORD>(MEM_COMMIT));
    EXPECT_EQ(info.Protect, static_cast<DWORD>(PAGE_READONLY));
    // AllocationProtect keeps the value given when the range was reserved, whatever the page has
    // now.
    EXPECT_EQ(info.AllocationProtect, static_cast<DWORD>(PAGE_READWRITE));
    EXPECT_EQ(VirtualAlloc(base + 3 * kPage, 1, MEM_COMMIT, PAGE_READWRITE), nullptr); // outside
    EXPECT_TRUE(VirtualFree(base, 0, MEM_RELEASE));
    EXPECT_EQ(VirtualAlloc(nullptr, 0, MEM_COMMIT, PAGE_READWRITE), nullptr);
}

TEST(GlobalMemory, MovableBlockLockSizeReallocFree) {
    HGLOBAL h = GlobalAlloc(GHND | GMEM_DDESHARE, 10);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 10u);
    auto* p = static_cast<char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(AllZero(p, 10));
    // A movable block's handle is not its address; GlobalHandle leads back from the address.
    EXPECT_NE(static_cast<void*>(p), h);
    EXPECT_EQ(GlobalHandle(p), h);
    std::memcpy(p, "abcdefghij", 10);
    // The inner lock raises the count to two, so unlocking once returns true.
    EXPECT_TRUE(GlobalLock(h) == p && GlobalUnlock(h)); // two locks, one left
    // Reaching zero also returns false; NO_ERROR tells that apart from unlocking a block that is
    // not locked.
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));

    ASSERT_EQ(GlobalReAlloc(h, 100000, GMEM_ZEROINIT), h); // movable: same handle
    EXPECT_EQ(GlobalSize(h), 100000u);
    // The block may have moved while growing, so the old address is replaced by locking again.
    p = static_cast<char*>(GlobalLock(h));
    EXPECT_EQ(std::string(p, 10), "abcdefghij");
    EXPECT_TRUE(AllZero(p + 10, 100000 - 10));
    GlobalUnlock(h);
    // Null means success; on failure the handle itself comes back.
    EXPECT_EQ(GlobalFree(h), nullptr);
    EXPECT_EQ(GlobalFree(h), h); // no longer a block
    EXPECT_EQ(GlobalSize(h), 0u);
}

TEST(GlobalMemory, FixedBlockHandleIsItsAddress) {
    HGLOBAL h = GlobalAlloc(GPTR, 16);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalLock(h), h);
    EXPECT_TRUE(AllZero(h, 16));
    // A fixed block's address is its handle, so growth that needs a move fails without
    // GMEM_MOVEABLE. The old block stays valid and still has to be freed.
    EXPECT_EQ(GlobalReAlloc(h, 1 << 20, 0), nullptr); // may not move
    EXPECT_EQ(GlobalFree(h), nullptr);
    // One terabyte is refused with null.
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, SIZE_T(1) << 40), nullptr);
}

TEST(MemoryFigures, StatusIsClampedAndHookable) {
    MEMORYSTATUS status{};
    GlobalMemoryStatus(&status);
    // This call sets the length itself, whereas the Ex form below demands it from the caller.
    EXPECT_EQ(status.dwLength, sizeof status);
    EXPECT_GT(status.dwTotalPhys, 0u);
    EXPECT_LE(status.dwAvailPhys, status.dwTotalPhys);
    EXPECT_LE(status.dwTotalVirtual, 0x80000000u);

    // The hook edits the figures in place.
    SetMemoryStatusHookForTest([](MEMORYSTATUSEX& s) { s.ullAvailPhys = 0, s.ullAvailVirtual = 63; });
    GlobalMemoryStatus(&status);
    EXPECT_EQ(status.dwAvailPhys, 0u);
    EXPECT_EQ(status.dwAvailVirtual, 63u);
    SetMemoryStatusHookForTest(nullptr);
    GlobalMemoryStatus(&status);
    EXPECT_GT(status.dwAvailVirtual, 63u);

    // The full figures past 4 GB; the 32-bit ones stop there.
    SetMemoryStatusHookForTest([](MEMORYSTATUSEX& s) { s.ullTotalPhys = 6ull << 30; });
    MEMORYSTATUSEX full{};
    EXPECT_FALSE(GlobalMemoryStatusEx(&full));  // no length given
    full.dwLength = sizeof full;
    ASSERT_TRUE(GlobalMemoryStatusEx(&full));
    EXPECT_EQ(full.ullTotalPhys, 6ull << 30);
    GlobalMemoryStatus(&status);
    EXPECT_EQ(status.dwTotalPhys, 0xFFFFFFFFu);
    SetMemoryStatusHookForTest(nullptr);
}

TEST(MemoryFigures, FreeDiskSpaceIsHookable) {
    ULARGE_INTEGER free{}, total{};
    ASSERT_TRUE(GetDiskFreeSpaceEx("/tmp", &free, &total, nullptr));
    EXPECT_GT(total.QuadPart, 0u);
    EXPECT_FALSE(GetDiskFreeSpaceEx("/no/such/folder", &free, nullptr, nullptr));

    std::string asked;
    // The lambda refers to the local asked, so the hook must be cleared before this test returns.
    // An empty optional stands for a failed query.
    SetFreeDiskSpaceHookForTest([&](const std::string& path) -> std::optional<ULONGLONG> {
        asked = path;
        return path == "/fails" ? std::nullopt : std::optional<ULONGLONG>(5000003584ull); // past 4 GB
    });
    // The path reaches the hook unchanged.
    ASSERT_TRUE(GetDiskFreeSpaceEx("/data/doc.qly", &free, nullptr, nullptr));
    EXPECT_EQ(asked, "/data/doc.qly");
    EXPECT_EQ(free.QuadPart, 5000003584ull);
    EXPECT_FALSE(GetDiskFreeSpaceEx("/fails", &free, nullptr, nullptr));
    _diskfree_t drive{};
    ASSERT_EQ(_getdiskfree(_getdrive(), &drive), 0u);
    // The first factor is widened so that the product can pass 4 GB. The figure is 1220704 * 4096,
    // so clusters of 4096 bytes divide it with nothing lost.
    EXPECT_EQ(ULONGLONG(drive.avail_clusters) * drive.sectors_per_cluster * drive.bytes_per_sector,
              5000003584ull);
    SetFreeDiskSpaceHookForTest(nullptr);
}

} // namespace
