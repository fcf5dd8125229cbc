/*
 * Tests file mappings and their views as Windows defines them. An open CFile supplies the handle,
 * CreateFileMapping checks access and size and may grow the file, and MapViewOfFile exposes a
 * range of it. A view has its own lifetime: it stays readable after the mapping and file are
 * closed, and while it lives the file cannot be cut beneath it. Failures are read from
 * GetLastError right after the call.
 */
#include "platform/base/file_mapping.h"

#include <cstring>

#include <gtest/gtest.h>

#include "platform/base/errors.h"
#include "platform/base/file.h"
#include "platform/base/last_error.h"
#include "temp_dir.h"

namespace {

// Fills n bytes so that views at different offsets look different. i * 7 alone repeats every 256
// bytes; the i / 251 term shifts it, so offset 0 holds 0 and offset 65536 holds 5 (261 modulo
// 256). A view mapped at the wrong multiple of the granularity would therefore fail the
// comparison.
std::string Pattern(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>(i * 7 + i / 251);
    return s;
}

TEST(FileMapping, SystemInfoGranularity) {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    EXPECT_EQ(info.dwAllocationGranularity, 65536u);
    // A granularity that is a multiple of the page size keeps permitted view offsets on page
    // boundaries.
    EXPECT_EQ(65536u % info.dwPageSize, 0u);
}

TEST(FileMapping, ViewOffsetsMustBeMultiplesOfTheGranularity) {
    TempDir dir;
    std::string bytes = Pattern(200000);
    std::string path = dir.Write("f", bytes);
    CFile file(path.c_str(), CFile::modeReadWrite | CFile::shareExclusive);
    HANDLE mapping = CreateFileMapping(file.m_hFile, nullptr, PAGE_READWRITE, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    // The file is 200000 bytes long. A size of 0 maps from the offset to the end, so 131072 gives
    // 68928 bytes. 196608 + 3393 is 200001, one byte too many, and 262144 starts beyond the end;
    // both are aligned and fail for their range alone.
    struct Case {
        DWORD offset;
        SIZE_T bytes;
        DWORD error; // 0: maps
    } cases[] = {
        {0, 0, 0},
        {4096, 16, ERROR_MAPPED_ALIGNMENT},
        {65535, 16, ERROR_MAPPED_ALIGNMENT},
        {65536, 100, 0},
        {131072, 0, 0},
        {196608, 3393, ERROR_ACCESS_DENIED},
        {262144, 1, ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        // Clears the code left by the previous case, so a match must come from this call.
        SetLastError(0);
        auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, c.offset, c.bytes));
        if (c.error) {
            EXPECT_EQ(view, nullptr) << c.offset;
            EXPECT_EQ(GetLastError(), c.error) << c.offset;
            continue;
        }
        ASSERT_NE(view, nullptr) << c.offset;
        EXPECT_EQ(std::memcmp(view, bytes.data() + c.offset, c.bytes ? c.bytes : bytes.size() - c.offset), 0);
        EXPECT_TRUE(UnmapViewOfFile(view));
    }

    // Writes through a view reach the file.
    auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 65536, 10));
    ASSERT_NE(view, nullptr);
    std::memcpy(view + 4, "MAPPED", 6);
    // Flushing accepts an address inside the view, while unmapping below demands its exact start.
    EXPECT_TRUE(FlushViewOfFile(view + 4, 6));
    EXPECT_FALSE(UnmapViewOfFile(view + 1));
    // Still succeeds, so the failed attempt left the view mapped.
    EXPECT_TRUE(UnmapViewOfFile(view));
    EXPECT_TRUE(CloseHandle(mapping));
    char back[6];
    // 65536 for the view plus 4 inside it.
    file.Seek(65540, CFile::begin);
    file.Read(back, 6);
    EXPECT_EQ(std::string(back, 6), "MAPPED");
}

TEST(FileMapping, ReadOnlyFileGivesOnlyReadOnlyMappings) {
    TempDir dir;
    std::string path = dir.Write("lib.qyl", "library");
    CFile file(path.c_str(), CFile::modeRead | CFile::shareExclusive);
    // A mapping may not grant more than the file was opened with; the view below is held to the
    // mapping's access in the same way.
    EXPECT_EQ(CreateFileMapping(file.m_hFile, nullptr, PAGE_READWRITE, 0, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    HANDLE mapping = CreateFileMapping(file.m_hFile, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0), nullptr);
    auto* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    // The view outlives both handles, as on Windows.
    EXPECT_TRUE(CloseHandle(mapping));
    file.Close();
    EXPECT_EQ(std::string(view, 7), "library");
    EXPECT_TRUE(UnmapViewOfFile(view));
}

TEST(FileMapping, LargerMappingGrowsTheFileWhenSpaceAllows) {
    TempDir dir;
    std::string path = dir.Write("f", "abc");
    CFile file(path.c_str(), CFile::modeReadWrite | CFile::shareDenyNone);

    // Growing from 3 to 5000 bytes needs 4997 more, beyond the 1000 the hook reports. The refusal
    // must come before the file changes.
    SetFreeDiskSpaceHookForTest([](const std::string&) { return std::optional<ULONGLONG>(1000); });
    EXPECT_EQ(CreateFileMapping(file.m_hFile, nullptr, PAGE_READWRITE, 0, 5000, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_EQ(file.GetLength(), 3u);
    // From here the real free space counts again.
    SetFreeDiskSpaceHookForTest(nullptr);

    HANDLE mapping = CreateFileMapping(file.m_hFile, nullptr, PAGE_READWRITE, 0, 5000, nullptr);
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(file.GetLength(), 5000u);
    auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    // The added part of the file reads as zeros.
    EXPECT_EQ(std::string(view, 4), std::string("abc\0", 4));
    // The last byte of the mapping is writable, so the growth is real up to its end.
    view[4999] = 'z';
    // The file cannot be cut below a live view.
    try {
        file.SetLength(100);
        ADD_FAILURE() << "SetLength below a view succeeded";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_lOsError, ERROR_USER_MAPPED_FILE);
        e->Delete();
    }
    CFile other;
    // Both opens deny nothing, so it is the live view that blocks this one: modeCreate would
    // truncate the file.
    EXPECT_FALSE(other.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareDenyNone));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_USER_MAPPED_FILE));
    EXPECT_TRUE(UnmapViewOfFile(view));
    EXPECT_TRUE(CloseHandle(mapping));
    // The same cut works once the view and the mapping are gone.
    file.SetLength(100);
    EXPECT_EQ(file.GetLength(), 100u);
}

// A mapping that would grow the file past what it can hold fails at once, never with SIGBUS later.
TEST(FileMapping, GrowthPastTheSizeLimitFails) {
    TempDir dir;
    std::string path = dir.Write("f", "abc");
    EXPECT_EQ(RunWithFileSizeLimit(4096,
                                   [&] {
                                       CFile file(path.c_str(), CFile::modeReadWrite);
                                       HANDLE mapping = CreateFileMapping(file.m_hFile, nullptr,
                                                                          PAGE_READWRITE, 0, 100000, nullptr);
                                       // The failed growth must also leave the original three
                                       // bytes as the length.
                                       return mapping == nullptr && GetLastError() == ERROR_DISK_FULL &&
                                              file.GetLength() == 3;
                                   }),
              "");
}

TEST(FileMapping, BadHandlesAndEmptyFiles) {
    TempDir dir;
    std::string path = dir.Write("empty", "");
    CFile file(path.c_str(), CFile::modeReadWrite);
    // A size of 0 means the file's own length, and an empty file has nothing to map.
    EXPECT_EQ(CreateFileMapping(file.m_hFile, nullptr, PAGE_READWRITE, 0, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_INVALID));
    EXPECT_EQ(CreateFileMapping(CFile::hFileNull, nullptr, PAGE_READONLY, 0, 1, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    int notAHandle = 0;
    // The address of a local variable is no handle; it must be recognised as unknown and rejected
    // with an error.
    EXPECT_FALSE(CloseHandle(&notAHandle));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(MapViewOfFile(file.m_hFile, FILE_MAP_READ, 0, 0, 0), nullptr); // a file is not a mapping
}

} // namespace
