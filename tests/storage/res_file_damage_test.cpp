// Damaged containers are refused with last error 1 and never read outside their bytes.
#include <gtest/gtest.h>

#include "container_fixture.h"

namespace {

// The 96-byte file of two records of type 36: records at 24 and 38, the map at 48 (type entry at 64,
// id entries at 80 and 88).
std::string TwoRecords() {
    // The header after the magic holds a 1, data offset 24, map offset 48, data length 24 and map
    // length 48. A record is an int32 byte count and its bytes, so 4 + 10 and 4 + 6 make 24. A
    // record lies at its type's base plus its own offset: 24 + 14 = 38.
    return "kzt&" + Ints({1, 24, 48, 24, 48}) + Ints({10}) + "0123456789" + Ints({6}) + "abcdef" +
           Ints({1, 0, 24, 24}) + Ints({36, 2, 24, 0}) + Ints({128, 0}) + Ints({129, 14});
}

// Overwrites one int32 field; offset + 4 must not exceed 96, because memcpy does not check.
std::string Patched(size_t offset, int32_t value) {
    std::string bytes = TwoRecords();
    memcpy(bytes.data() + offset, &value, 4);
    return bytes;
}

// Each case spoils one field or cuts the file. A record offset of 30 gives 24 + 30 = 54, past the
// data's end at 48. Sums near the int32 limit count too: base 0x7FFFFFF0 plus offset 14 plus the
// 4-byte count no longer fits.
TEST_F(ContainerTest, MapsRunningOutsideTheFileAreRefused) {
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"map offset past the end", Patched(12, 1000)},
        {"map offset inside the header", Patched(12, 10)},
        {"map length past the end", Patched(20, 4000)},
        {"map length below its head", Patched(20, 8)},
        {"negative map length", Patched(20, -48)},
        {"type count past the map", Patched(48, 1000)},
        {"negative type count", Patched(48, -1)},
        {"data length past the map", Patched(56, 1000)},
        {"negative data length", Patched(56, -1)},
        {"data offset inside the header", Patched(60, 0)},
        {"record count 0", Patched(68, 0)},
        {"record count past the map", Patched(68, 100)},
        {"negative record count", Patched(68, -2)},
        {"base offset before the data", Patched(72, 4)},
        {"base offset past the data", Patched(72, 0x7FFFFFF0)},
        {"record offset past the data", Patched(92, 30)},
        {"record offset before its base", Patched(92, -30)},
        {"records out of order", Patched(84, 20)},
        {"file cut short", TwoRecords().substr(0, 60)},
        {"header cut short", "kzt&"},
        {"no magic at all", "kz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string p = dir.Write("bad.qly", c.bytes);
        EXPECT_FALSE(file.OpenResFile(p.c_str(), CFile::modeReadWrite | CFile::shareExclusive));
        EXPECT_EQ(file.GetError(), RESFILE_IOERR);
        // A refused file must keep its bytes, although it was opened for writing.
        EXPECT_EQ(TempDir::Contents(p), c.bytes);
        // Closed again at once.
        CFile again;
        EXPECT_TRUE(again.Open(p.c_str(), CFile::modeReadWrite | CFile::shareExclusive));
    }
    // The untouched file opens.
    const std::string p = dir.Write("good.qly", TwoRecords());
    // Shows that the cases above fail because of their one change and not because of the common
    // layout.
    EXPECT_TRUE(file.OpenResFile(p.c_str(), CFile::modeRead | CFile::shareExclusive));
}

// A byte count that runs past the record's room is damage: nothing reads or moves by it.
TEST_F(ContainerTest, ByteCountsPastTheRecordAreRefused) {
    // The record at 38 has 48 - 38 - 4 = 6 bytes of room, so 7 is the smallest count that is too
    // large.
    for (const int32_t count : {1000, 7, -5}) {
        SCOPED_TRACE(count);
        // Lets go of the file from the previous round before it is rewritten.
        file.CloseResFile();
        const std::string bytes = Patched(38, count);
        path = dir.Write("bad.qly", bytes);
        // Opening succeeds because the map is intact; the bad count comes to light in the calls
        // below.
        ASSERT_TRUE(file.OpenResFile(path.c_str(), CFile::modeReadWrite | CFile::shareExclusive));
        EXPECT_EQ(Read(36, 128), "0123456789");
        EXPECT_EQ(file.ReadRecord(36, 129), nullptr);
        EXPECT_EQ(file.GetError(), RESFILE_IOERR);
        EXPECT_EQ(file.GetRecordSize(36, 129), 0);
        EXPECT_EQ(file.GetError(), RESFILE_IOERR);
        char part[4];
        EXPECT_EQ(file.ReadRecordPart(36, 129, 0, part, 1), RESFILE_IOERR);
        LONG size = 0;
        EXPECT_EQ(file.ReadExpandedRecord(36, 129, &size), nullptr);
        HANDLE mapping;
        void* view;
        LONG offset;
        EXPECT_FALSE(file.MapRecord(36, 129, &mapping, &view, &offset));
        EXPECT_EQ(file.GetError(), RESFILE_IOERR);
        // Even a new id is refused while another record's count is damaged.
        EXPECT_EQ(file.AddRecord(36, 130, "new", 3), RESFILE_IOERR);
        EXPECT_EQ(file.WriteRecord(36, 129, "new", 3), RESFILE_IOERR);
        EXPECT_EQ(file.SetRecordSize(36, 129, 2), RESFILE_IOERR);
        EXPECT_EQ(file.DeleteRecord(36, 129), RESFILE_IOERR);
        EXPECT_EQ(Bytes(), bytes);
    }
}

}  // namespace
