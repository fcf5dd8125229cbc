/*
 * Exercises the record container on real files and compares the results with hand-computed bytes,
 * a model held in memory, or a snapshot taken before the call. Records are addressed by type and
 * id; the same container object adds, changes, reads and maps them, and reports its last status
 * through GetError(). Hooks replace the memory, disk-space and allocation answers, and file-size
 * limits make real writes fail, so that refusals before a change and failures during one can be
 * told apart. The hooks are shared state and have to be cleared again before the next ordinary
 * operation. A file is reopened or read as raw bytes where the state on disk matters rather than
 * the state in memory.
 */
#include "storage/res_file.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <vector>

#include "container_fixture.h"
#include "storage/record_types.h"

namespace {

// The first four bytes of a container. Five 4-byte integers follow them, so the header takes 24
// bytes and the data starts at offset 24.
const std::string kHeaderMagic = "kzt&";

TEST_F(ContainerTest, WorkedExamplesAreByteExact) {
    Create();
    // In the header, the third integer is where the map starts, the fourth the length of the data
    // and the fifth the length of the map. With no records the map starts right behind the header,
    // at 24, and is 16 bytes long.
    EXPECT_EQ(Bytes(), kHeaderMagic + Ints({1, 24, 24, 0, 16}) + Ints({0, 0, 0, 24}));

    const std::string ten = "0123456789";
    ASSERT_EQ(Add(36, 128, ten), RESFILE_OK);
    // A record is stored as a 4-byte length followed by its bytes, so ten bytes take 14 and the
    // map moves from 24 to 38. The map grows from 16 to 40: 16 bytes for the new type's entry and
    // 8 for the record's id and its offset within the data.
    EXPECT_EQ(Bytes(), kHeaderMagic + Ints({1, 24, 38, 14, 40}) + Ints({10}) + ten + Ints({1, 0, 14, 24}) +
                           Ints({36, 1, 24, 0}) + Ints({128, 0}));

    const std::string six = "abcdef";
    ASSERT_EQ(Add(36, 129, six), RESFILE_OK);
    // The second record joins an existing type, so the map gains just 8 bytes. Its offset is 14,
    // right behind the first record, and the type's count becomes 2.
    const std::string expected = kHeaderMagic + Ints({1, 24, 48, 24, 48}) + Ints({10}) + ten + Ints({6}) + six +
                                 Ints({1, 0, 24, 24}) + Ints({36, 2, 24, 0}) + Ints({128, 0}) + Ints({129, 14});
    // 24 bytes of header, 14 + 10 of data and 48 of map.
    EXPECT_EQ(expected.size(), 96u);
    EXPECT_EQ(Bytes(), expected);
}

TEST_F(ContainerTest, FreshContainerHasNoTypes) {
    path = dir.Write("new.qly", std::string(500, 'z'));  // truncated by the creation
    // FALSE leaves the object closed after creating the file, which is why it can be opened below;
    // an object that already holds a container refuses OpenResFile(). Tests that pass TRUE go on
    // using the container directly.
    ASSERT_TRUE(file.CreateResFile(path.c_str(), FALSE));
    EXPECT_EQ(Bytes().size(), 40u);
    ASSERT_TRUE(file.OpenResFile(path.c_str(), CFile::modeReadWrite | CFile::shareExclusive));
    // A count of 0 comes with RESFILE_NOTFOUND, while asking for an unused id in an absent type
    // succeeds and gives 128, the lowest id handed out.
    EXPECT_EQ(file.CountRecords(RT_APPLET), 0);
    EXPECT_EQ(file.GetError(), RESFILE_NOTFOUND);
    EXPECT_EQ(file.GetUnusedId(RT_APPLET), 128);
    EXPECT_EQ(file.GetError(), RESFILE_OK);
    EXPECT_EQ(file.TestRecord(RT_APPLET, 128), RESFILE_NOTFOUND);
    EXPECT_EQ(file.ReadRecord(RT_APPLET, 128), nullptr);
    EXPECT_EQ(file.GetError(), RESFILE_NOTFOUND);
}

TEST_F(ContainerTest, IdsAndIndexesFollowInsertionOrder) {
    Create();
    for (LONG id : {200, 128, 129, 131})
        ASSERT_EQ(Add(RT_SOUND, id, "s" + std::to_string(id)), RESFILE_OK);
    // The search for a free id starts at 128 and takes the first gap: 128 and 129 are taken, so
    // 130 is next, although 131 and 200 are also in use.
    EXPECT_EQ(file.GetUnusedId(RT_SOUND), 130);
    EXPECT_EQ(file.CountRecords(RT_SOUND), 4);
    // Indexes are one-based and follow the order of adding, not the ids: index 1 is 200, which was
    // added first. The valid range here is 1 to 4, so 0 and 5 are refused below.
    EXPECT_EQ(file.GetIdByIndex(RT_SOUND, 1), 200);
    EXPECT_EQ(file.GetIdByIndex(RT_SOUND, 4), 131);
    EXPECT_EQ(file.GetError(), RESFILE_OK);
    for (LONG index : {0, 5}) {
        EXPECT_EQ(file.GetIdByIndex(RT_SOUND, index), 0);
        EXPECT_EQ(file.GetError(), RESFILE_NOTFOUND);
        EXPECT_EQ(file.ReadRecordByIndex(RT_SOUND, index), nullptr);
    }
    void* second = file.ReadRecordByIndex(RT_SOUND, 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(std::string(static_cast<char*>(second), 4), "s128");
    file.FreeRecord(second);

    ASSERT_EQ(file.DeleteRecord(RT_SOUND, 128), RESFILE_OK);
    // Deleting closes the gap in the index order, so 129 moves from index 3 to index 2, and the
    // freed id is the lowest one available again.
    EXPECT_EQ(file.GetIdByIndex(RT_SOUND, 2), 129);
    EXPECT_EQ(file.GetUnusedId(RT_SOUND), 128);
}

TEST_F(ContainerTest, ReadRecordPartStopsAtTheRecordEnd) {
    Create();
    ASSERT_EQ(Add(RT_PREFS, 128, "abcdefgh"), RESFILE_OK);
    // One byte more than the record, so that the text stays terminated for EXPECT_STREQ; the
    // memset below fills just the first eight.
    char part[9] = {};
    EXPECT_EQ(file.ReadRecordPart(RT_PREFS, 128, 5, part, 3), RESFILE_OK);
    EXPECT_STREQ(part, "fgh");
    // The record has 8 bytes. Offset 5 with length 3 ends exactly at the end and is allowed,
    // length 4 is one too many. Offset 0x7FFFFFFF with length 2 would wrap to a negative end in a
    // 32-bit sum and pass a plain comparison with the size. Reading nothing at offset 8 is still
    // valid.
    struct Case {
        LONG offset, length, result;
    } cases[] = {{5, 4, RESFILE_EOF}, {0, 9, RESFILE_EOF}, {-4, 4, RESFILE_EOF}, {2, -1, RESFILE_EOF},
                 {0x7FFFFFFF, 2, RESFILE_EOF}, {8, 0, RESFILE_OK}};
    for (const Case& c : cases) {
        memset(part, 'x', 8);
        EXPECT_EQ(file.ReadRecordPart(RT_PREFS, 128, c.offset, part, c.length), c.result) << c.offset;
        EXPECT_EQ(file.GetError(), c.result);
        // A refused read must not deliver the part that would have fitted: the caller's buffer
        // keeps its filler. The zero-length read leaves it alone too.
        EXPECT_EQ(std::string(part, 8), std::string(8, 'x'));
    }
    EXPECT_EQ(file.ReadRecordPart(RT_PREFS, 129, 0, part, 1), RESFILE_NOTFOUND);
}

// A record's size and first bytes are read once and kept until the next change: after every kind of
// change the same questions get the new answers, also when another record now lies where it was.
TEST_F(ContainerTest, SizesAndPartsReadAgainAfterEachChangeAreTheNewOnes) {
    // Each change alters the bytes, size or place of a record. Deleting 128, for example, frees 4
    // + 4 bytes, so record 130 moves from data offset 17 to 9, and an answer tied to the old place
    // would be wrong.
    const struct Case {
        const char* name;
        std::function<void(ContainerTest&)> change;
        LONG id;  // the record asked about again
        std::string expected;
    } cases[] = {
        {"rewritten", [](ContainerTest& t) { t.Write(RT_SOUND, 129, "longer bytes"); }, 129, "longer bytes"},
        {"resized", [](ContainerTest& t) { t.file.SetRecordSize(RT_SOUND, 129, 3); }, 129, "BBB"},
        {"the one before deleted", [](ContainerTest& t) { t.file.DeleteRecord(RT_SOUND, 128); }, 130, "CCCCCC"},
        {"deleted and added anew", [](ContainerTest& t) {
             t.file.DeleteRecord(RT_SOUND, 129);
             t.Add(RT_SOUND, 129, "new");
         }, 129, "new"},
        {"written through a view", [](ContainerTest& t) {
             HANDLE mapping;
             void* view;
             LONG offset;
             ASSERT_TRUE(t.file.MapRecord(RT_SOUND, 129, &mapping, &view, &offset));
             // No record call sees these bytes change and the size stays 5, so just the mapping
             // and unmapping can tell the container that the first bytes it keeps may be stale.
             std::memcpy(static_cast<char*>(view) + offset, "XY", 2);
             t.file.UnmapRecord(mapping, view);
         }, 129, "XYBBB"},
    };
    // Each change made in the container itself and in a working copy of it, which keeps the bytes it copied.
    for (const Case& c : cases) for (const bool copied : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + (copied ? " in a copy" : ""));
        Create();
        ASSERT_EQ(Add(RT_SOUND, 128, "AAAA"), RESFILE_OK);
        ASSERT_EQ(Add(RT_SOUND, 129, "BBBBB"), RESFILE_OK);
        ASSERT_EQ(Add(RT_SOUND, 130, "CCCCCC"), RESFILE_OK);
        // Declared outside the branch so that the source file stays open for the whole iteration,
        // while the container works on the copy.
        CFile source;
        if (copied) {
            // The container has to let go of the file before a second handle opens it.
            file.CloseResFile();
            ASSERT_TRUE(source.Open(path.c_str(), CFile::modeRead));
            const std::string copy = dir.Write("copy.tmp", "");
            ASSERT_TRUE(file.OpenCopyOf(&source, copy.c_str()));
        }
        // Asked first about the record at the place that changes.
        char first[2];
        // These two questions put the old size and first bytes of 129 into memory. Without them
        // the questions after the change would read the file for the first time and prove nothing.
        EXPECT_EQ(file.GetRecordSize(RT_SOUND, 129), 5);
        EXPECT_EQ(file.ReadRecordPart(RT_SOUND, 129, 0, first, 2), RESFILE_OK);
        c.change(*this);
        // The size is asked for on its own first, then a part and then the whole record, so each
        // way of reading is checked against the change.
        const LONG size = file.GetRecordSize(RT_SOUND, c.id);
        EXPECT_EQ(size, static_cast<LONG>(c.expected.size()));
        std::string part(c.expected.size(), '\0');
        EXPECT_EQ(file.ReadRecordPart(RT_SOUND, c.id, 0, part.data(), static_cast<LONG>(part.size())), RESFILE_OK);
        EXPECT_EQ(part, c.expected);
        EXPECT_EQ(Read(RT_SOUND, c.id), c.expected);
        file.CloseResFile();
    }
}

// Records of three types, each changed in the middle of the data; the others keep bytes, ids and order.
TEST_F(ContainerTest, ChangesInTheMiddleKeepEveryOtherRecord) {
    Create();
    std::map<std::pair<LONG, LONG>, std::string> model;
    for (LONG type : {RT_APPLET, RT_IMAGEBITS, RT_SOUND})
        for (LONG id = 128; id < 132; ++id)
            ASSERT_EQ(Add(type, id, model[{type, id}] = Pattern(20 + id % 7, type + id)), RESFILE_OK);

    // Compares the modelled records and then the index order: with 130 deleted, index 3 has to be
    // 131. An ASSERT in here ends just this lambda, not the test.
    auto check = [&] {
        for (const auto& [key, bytes] : model)
            ASSERT_EQ(Read(key.first, key.second), bytes) << key.first << "/" << key.second;
        EXPECT_EQ(file.GetIdByIndex(RT_IMAGEBITS, 1), 128);
        EXPECT_EQ(file.GetIdByIndex(RT_IMAGEBITS, 3), 131);
    };
    // RT_IMAGEBITS was added between the two other types, so its changes move data that lies
    // behind it. 129 grows from 23 bytes to 300, 130 shrinks from 24 to 1 before it is deleted,
    // and RT_APPLET's 129 is then cut from 23 to 5.
    ASSERT_EQ(Write(RT_IMAGEBITS, 129, model[{RT_IMAGEBITS, 129}] = Pattern(300, 1)), RESFILE_OK);
    ASSERT_EQ(Write(RT_IMAGEBITS, 130, model[{RT_IMAGEBITS, 130}] = "x"), RESFILE_OK);
    ASSERT_EQ(file.DeleteRecord(RT_IMAGEBITS, 130), RESFILE_OK);
    model.erase({RT_IMAGEBITS, 130});
    ASSERT_EQ(file.SetRecordSize(RT_APPLET, 129, 5), RESFILE_OK);
    model[{RT_APPLET, 129}].resize(5);
    check();
    // The first check may be answered from the map in memory; after reopening, the same answers
    // have to come from the file.
    Reopen();
    check();
}

// Deleting a type's only record removes the type: the file equals one that never held it.
TEST_F(ContainerTest, DeletingTheLastRecordOfATypeRemovesTheType) {
    Create();
    ASSERT_EQ(Add(RT_APPLET, 128, "applet"), RESFILE_OK);
    ASSERT_EQ(Add(RT_SOUND, 128, "sound"), RESFILE_OK);
    ASSERT_EQ(Add(RT_GRID, 128, "grid"), RESFILE_OK);
    ASSERT_EQ(file.DeleteRecord(RT_SOUND, 128), RESFILE_OK);
    EXPECT_EQ(file.CountRecords(RT_SOUND), 0);
    // Read while the container is still open, so the deletion must already be complete on disk.
    // The expected file has 24 bytes of header, 10 + 8 of data and 16 + 2 * 24 of map, 106 in all.
    const std::string after = Bytes();

    CResFile other;
    const std::string otherPath = dir.Path("other.qly");
    ASSERT_TRUE(other.CreateResFile(otherPath.c_str(), TRUE));
    other.AddRecord(RT_APPLET, 128, "applet", 6);
    other.AddRecord(RT_GRID, 128, "grid", 4);
    other.CloseResFile();
    EXPECT_EQ(after, TempDir::Contents(otherPath));
}

// A random run of changes against a model, once with plenty of memory and once each with the tail
// buffer refused down to the 32,767- and 4,096-byte pieces: all three files end byte-identical.
TEST_F(ContainerTest, TailMovesGiveTheSameFileWithEveryBufferSize) {
    // Plays the same sequence of changes under one allocation hook and returns the finished file's
    // bytes. The hook gets a requested size and answers whether that allocation may succeed. Since
    // this lambda returns a value, it has to use EXPECT: a failing ASSERT returns without one.
    auto run = [this](const char* name, std::function<bool(size_t)> hook) {
        SetResFileAllocHookForTest(std::move(hook));
        CResFile f;
        const std::string p = dir.Path(name);
        EXPECT_TRUE(f.CreateResFile(p.c_str(), TRUE));
        // What each record must hold: its first known bytes, then size - known.size() undefined ones.
        struct Expected {
            std::string known;
            size_t size;
        };
        std::map<std::pair<LONG, LONG>, Expected> model;
        // The fixed seed gives each run the same types, ids, sizes and actions. An extra draw made
        // in just one run would shift everything after it and make the files incomparable.
        std::mt19937 random(7);
        const LONG types[] = {RT_IMAGEBITS, RT_APPLET, RT_SOUND};
        for (int step = 0; step < 120; ++step) {
            const LONG type = types[random() % 3];
            const LONG id = 128 + static_cast<LONG>(random() % 6);
            // About a third of the sizes lie between 40,000 and 69,999, more than either limited
            // buffer holds, so moving what follows such a record takes several pieces. The others
            // are below 900 and may be 0.
            const size_t size = random() % 3 == 0 ? 40000 + random() % 30000 : random() % 900;
            const std::string data = Pattern(size, static_cast<unsigned>(step));
            switch (random() % 3) {
            case 0:
                // Writing a record that does not exist adds it, so this must succeed whether or
                // not the model has the key.
                EXPECT_EQ(f.WriteRecord(type, id, data.data(), static_cast<LONG>(size)), RESFILE_OK);
                model[{type, id}] = {data, size};
                break;
            case 1:
                // erase() returns 1 or 0, so one expression updates the model and tells which
                // result is due.
                EXPECT_EQ(f.DeleteRecord(type, id), model.erase({type, id}) ? RESFILE_OK : RESFILE_NOTFOUND);
                break;
            default:
                if (auto it = model.find({type, id}); it != model.end()) {
                    EXPECT_EQ(f.SetRecordSize(type, id, static_cast<LONG>(size)), RESFILE_OK);
                    // The known part can shrink but not grow. A record written with 500 bytes, cut
                    // to 300 and then set to 800 has 300 known bytes; the other 500 are left
                    // unchecked here, but the comparison of whole files below still covers them.
                    it->second.known.resize(std::min(it->second.known.size(), size));
                    it->second.size = size;
                }
            }
        }
        for (const auto& [key, expected] : model) {
            std::string got(expected.known.size(), '\0');
            EXPECT_EQ(f.GetRecordSize(key.first, key.second), static_cast<LONG>(expected.size));
            EXPECT_EQ(f.ReadRecordPart(key.first, key.second, 0, got.data(), static_cast<LONG>(got.size())),
                      RESFILE_OK);
            EXPECT_EQ(got, expected.known);
        }
        f.CloseResFile();
        // The hook outlives this container, so it is removed before the next run installs its own.
        SetResFileAllocHookForTest({});
        return TempDir::Contents(p);
    };
    const std::string whole = run("whole.qly", {});
    const std::string pieces = run("pieces.qly", [](size_t n) { return n <= 32767; });
    const std::string small = run("small.qly", [](size_t n) { return n <= 4096; });
    // Makes sure the final file is far larger than both limited buffers, so that the two
    // comparisons below mean something.
    EXPECT_GT(whole.size(), 100000u);
    EXPECT_EQ(pieces, whole);
    EXPECT_EQ(small, whole);
}

// Each refusal comes before any change: the file stays byte-identical and the container usable.
TEST_F(ContainerTest, RefusalsLeaveTheFileByteIdentical) {
    const std::string big = Pattern(50000, 3);
    // arrange sets up the shortage and act makes the one call that must be refused with result.
    // The two are separate because the records have to be added under normal conditions first.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::function<LONG(ContainerTest&)> act;
        LONG result;
    } cases[] = {
        {"duplicate id", [] {}, [](ContainerTest& t) { return t.Add(RT_IMAGEBITS, 129, "dup"); }, RESFILE_DUPID},
        {"low physical memory",
         [] { SetMemoryStatusHookForTest([](MEMORYSTATUSEX& s) { s.ullAvailPhys = 63; }); },
         [](ContainerTest& t) { return t.Add(RT_SOUND, 128, "new"); }, RESFILE_MEMFULL},
        {"no physical figure, low virtual memory",
         [] { SetMemoryStatusHookForTest([](MEMORYSTATUSEX& s) { s.ullAvailPhys = 0, s.ullAvailVirtual = 63; }); },
         [](ContainerTest& t) { return t.file.DeleteRecord(RT_IMAGEBITS, 128); }, RESFILE_MEMFULL},
        {"low memory on write",
         [] { SetMemoryStatusHookForTest([](MEMORYSTATUSEX& s) { s.ullAvailPhys = 10; }); },
         [](ContainerTest& t) { return t.Write(RT_IMAGEBITS, 128, "x"); }, RESFILE_MEMFULL},
        {"free space below length + 4",
         [] { SetFreeDiskSpaceHookForTest([](const std::string&) { return ULONGLONG{12}; }); },
         [](ContainerTest& t) { return t.Add(RT_SOUND, 128, "12345678x"); }, RESFILE_DISKFULL},
        {"free space below the growth",
         [] { SetFreeDiskSpaceHookForTest([](const std::string&) { return ULONGLONG{99}; }); },
         [](ContainerTest& t) { return t.Write(RT_IMAGEBITS, 129, std::string(200, 'g')); }, RESFILE_DISKFULL},
        {"absent delete", [] {}, [](ContainerTest& t) { return t.file.DeleteRecord(RT_IMAGEBITS, 999); },
         RESFILE_NOTFOUND},
        {"absent resize", [] {}, [](ContainerTest& t) { return t.file.SetRecordSize(RT_GRID, 128, 8); },
         RESFILE_NOTFOUND},
        {"past the end", [] {},
         [](ContainerTest& t) {
             // Record 129 is "second", 6 bytes long, so offset 1 with length 6 ends at 7, one past
             // the end.
             char b[8];
             return t.file.ReadRecordPart(RT_IMAGEBITS, 129, 1, b, 6);
         },
         RESFILE_EOF},
        {"no buffer to open a gap", [] { SetResFileAllocHookForTest([](size_t) { return false; }); },
         [](ContainerTest& t) { return t.Add(RT_IMAGEBITS, 140, "new"); }, RESFILE_MEMFULL},
        {"no buffer to grow", [] { SetResFileAllocHookForTest([](size_t) { return false; }); },
         [](ContainerTest& t) { return t.file.SetRecordSize(RT_IMAGEBITS, 128, 60000); }, RESFILE_MEMFULL},
        {"no buffer to delete", [] { SetResFileAllocHookForTest([](size_t) { return false; }); },
         [](ContainerTest& t) { return t.file.DeleteRecord(RT_IMAGEBITS, 128); }, RESFILE_MEMFULL},
        {"no table for a new type", [] { SetResFileAllocHookForTest([](size_t) { return false; }); },
         [](ContainerTest& t) { return t.Add(RT_SOUND, 128, "new"); }, RESFILE_MEMFULL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Create();
        ASSERT_EQ(Add(RT_IMAGEBITS, 128, big), RESFILE_OK);
        ASSERT_EQ(Add(RT_IMAGEBITS, 129, "second"), RESFILE_OK);
        ASSERT_EQ(Add(RT_APPLET, 128, "applet"), RESFILE_OK);
        // The reference is taken after the three records are in and before the shortage starts.
        const std::string before = Bytes();
        c.arrange();
        EXPECT_EQ(c.act(*this), c.result);
        EXPECT_EQ(file.GetError(), c.result);
        // The shortage has to be over before the next pass adds its records, and nothing else in
        // the loop ends it. The framework calls TearDown() again after the test, so it must bear
        // repeated calls, and it must leave the container open for the reads below.
        TearDown();
        EXPECT_EQ(Bytes(), before);
        EXPECT_EQ(Read(RT_IMAGEBITS, 128), big);
        // Commit, reopen and close each get a chance to write something left over from the refused
        // call; the last comparison shows that they wrote nothing.
        file.Commit();
        Reopen();
        EXPECT_EQ(Read(RT_IMAGEBITS, 129), "second");
        file.CloseResFile();
        EXPECT_EQ(Bytes(), before);
    }
}

TEST_F(ContainerTest, MemoryAndSpaceAtTheThresholdsAreEnough) {
    Create();
    // A physical figure of 0 counts as unknown and the virtual one decides instead. 64 is enough,
    // where the refusal cases use 63.
    SetMemoryStatusHookForTest([](MEMORYSTATUSEX& s) { s.ullAvailPhys = 0, s.ullAvailVirtual = 64; });
    // Exactly the ten bytes and their 4-byte length. In the refusal case nine bytes need 13 and
    // just 12 are free.
    SetFreeDiskSpaceHookForTest([](const std::string&) { return ULONGLONG{14}; });
    EXPECT_EQ(Add(RT_SOUND, 128, "0123456789"), RESFILE_OK);
    // A volume that cannot be asked refuses nothing.
    SetFreeDiskSpaceHookForTest([](const std::string&) { return std::nullopt; });
    EXPECT_EQ(Write(RT_SOUND, 128, std::string(100, 'w')), RESFILE_OK);
    EXPECT_EQ(Read(RT_SOUND, 128), std::string(100, 'w'));
}

TEST_F(ContainerTest, ManyRecordsAndLargeRecordsReadBackAfterReopening) {
    Create();
    std::vector<char> data(1);
    // The ids run from 128 to 4227, and each record holds the low byte of its id, so a mix-up
    // between neighbours shows in the content.
    for (LONG id = 128; id < 128 + 4100; ++id) {
        data[0] = static_cast<char>(id);
        ASSERT_EQ(file.AddRecord(RT_SOUND, id, data.data(), 1), RESFILE_OK);
    }
    // 70,000 does not fit in 16 bits and 40,000 does not fit in 15, so a length narrowed anywhere
    // along the way would show.
    const std::string large = Pattern(70000, 9);
    ASSERT_EQ(Add(RT_IMAGEBITS, 256, large), RESFILE_OK);
    ASSERT_EQ(Add(RT_IMAGEBITS, 257, large.substr(0, 40000)), RESFILE_OK);
    Reopen();
    // Offset 20 holds the map's length, the header's last integer. Here it is 16 + 2 * 16 + 4102 *
    // 8 = 32,864, just above 32 KB.
    EXPECT_GT(IntAt(Bytes(), 20), 32 * 1024);
    EXPECT_EQ(file.CountRecords(RT_SOUND), 4100);
    EXPECT_EQ(Read(RT_SOUND, 128 + 4099), std::string(1, static_cast<char>(128 + 4099)));
    void* byIndex = file.ReadRecordByIndex(RT_SOUND, 4000);
    ASSERT_NE(byIndex, nullptr);
    // Index 4000 is the 4000th record added, so its id is 128 + 3999.
    EXPECT_EQ(*static_cast<char*>(byIndex), static_cast<char>(128 + 3999));
    file.FreeRecord(byIndex);
    EXPECT_EQ(Read(RT_IMAGEBITS, 256), large);
    void* second = file.ReadRecordByIndex(RT_IMAGEBITS, 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(std::string(static_cast<char*>(second), 40000), large.substr(0, 40000));
    file.FreeRecord(second);
    EXPECT_EQ(file.GetError(), RESFILE_OK);
}

TEST_F(ContainerTest, EmptyRecordsReadAsEmptyBuffers) {
    Create();
    // The size is chosen so that the next record's data falls on 65,536: 24 of header, 4 of length
    // and 65,504 of data reach 65,532, and the empty record's own length takes the last four.
    ASSERT_EQ(Add(RT_IMAGEBITS, 128, std::string(65504, 'i')), RESFILE_OK);
    ASSERT_EQ(file.AddRecord(RT_SOUND, 128, nullptr, 0), RESFILE_OK);
    // Its data starts right at one granularity: the view still maps a byte.
    HANDLE mapping;
    void* view;
    // Starts at a value no successful mapping gives, so the 0 expected below must have been stored
    // by MapRecord().
    LONG offset = -1;
    ASSERT_TRUE(file.MapRecord(RT_SOUND, 128, &mapping, &view, &offset));
    EXPECT_EQ(offset, 0);
    file.UnmapRecord(mapping, view);
    void* buffer = file.ReadRecord(RT_SOUND, 128);
    // An empty record still gives a buffer, which the caller has to free; a null pointer would
    // look the same as a record that was not found.
    EXPECT_NE(buffer, nullptr);
    EXPECT_EQ(file.GetError(), RESFILE_OK);
    file.FreeRecord(buffer);
    EXPECT_EQ(file.GetRecordSize(RT_SOUND, 128), 0);
    EXPECT_EQ(file.AddRecord(RT_SOUND, 129, nullptr, -1), RESFILE_IOERR);
}

TEST_F(ContainerTest, SecondOpenOfAnOpenContainerFails) {
    Create();
    ASSERT_EQ(Add(RT_APPLET, 128, "mine"), RESFILE_OK);
    CResFile second;
    EXPECT_FALSE(second.OpenResFile(path.c_str(), CFile::modeRead | CFile::shareExclusive));
    EXPECT_EQ(second.GetError(), RESFILE_IOERR);
    // The refusal has to come before the file is truncated, otherwise the first container's record
    // would be gone; the read below checks that.
    EXPECT_FALSE(second.CreateResFile(path.c_str(), TRUE));
    EXPECT_EQ(Read(RT_APPLET, 128), "mine");
    // Neither can the same object open a second file over the first.
    EXPECT_FALSE(file.OpenResFile(dir.Path("x.qly").c_str(), CFile::modeRead | CFile::shareExclusive));
    EXPECT_EQ(Read(RT_APPLET, 128), "mine");
}

TEST_F(ContainerTest, WrongMagicIsClosedAtOnce) {
    // An otherwise correct empty container whose fourth byte alone differs, so just the comparison
    // of the magic can refuse it.
    path = dir.Write("fake.qly", "kzt%" + Ints({1, 24, 24, 0, 16}) + Ints({0, 0, 0, 24}));
    EXPECT_FALSE(file.OpenResFile(path.c_str(), CFile::modeReadWrite | CFile::shareExclusive));
    EXPECT_EQ(file.GetError(), RESFILE_IOERR);
    CFile again;
    // An exclusive open succeeds only if the failed attempt left no handle behind.
    EXPECT_TRUE(again.Open(path.c_str(), CFile::modeReadWrite | CFile::shareExclusive));
    again.Close();
    for (const std::string& other : {dir.Path("missing.qly"), dir.Path("")}) {
        EXPECT_FALSE(file.OpenResFile(other.c_str(), CFile::modeRead | CFile::shareExclusive));
        EXPECT_EQ(file.GetError(), RESFILE_IOERR);
    }
}

TEST_F(ContainerTest, ReadOnlyContainerReadsAndMapsButCannotChange) {
    Create();
    ASSERT_EQ(Add(RT_IMAGEBITS, 256, "sheet"), RESFILE_OK);
    file.CloseResFile();
    const std::string before = Bytes();
    ASSERT_TRUE(file.OpenResFile(path.c_str(), CFile::modeRead | CFile::shareExclusive));
    EXPECT_EQ(Read(RT_IMAGEBITS, 256), "sheet");
    HANDLE mapping;
    void* view;
    LONG offset;
    ASSERT_TRUE(file.MapRecord(RT_IMAGEBITS, 256, &mapping, &view, &offset));
    EXPECT_EQ(std::string(static_cast<char*>(view) + offset, 5), "sheet");
    file.UnmapRecord(mapping, view);
    // The file layer's refusal reaches the caller.
    bool thrown = false;
    try {
        Add(RT_IMAGEBITS, 257, "cell");
    } catch (CFileException* e) {
        // The failure arrives as an exception and not as a returned status, so callers that only
        // look at the result code would miss it. The handler owns the exception object and frees
        // it with Delete().
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    EXPECT_EQ(Bytes(), before);
}

// The in-place protocol: placeholder, size, map, write, unmap.
TEST_F(ContainerTest, RecordsAreSerialisedInPlaceThroughAMapping) {
    Create();
    ASSERT_EQ(Add(RT_APPLET, 128, std::string(70000, 'a')), RESFILE_OK);  // pushes the next one past 64 KB
    for (LONG id : {129, 130}) {
        ASSERT_EQ(file.TestRecord(RT_APPLET, id), RESFILE_NOTFOUND);
        // A 4-byte placeholder creates the record before the object's final size is set.
        const LONG zero = 0;
        ASSERT_EQ(file.AddRecord(RT_APPLET, id, &zero, 4), RESFILE_OK);
        const std::string object = Pattern(static_cast<size_t>(id) * 3, static_cast<unsigned>(id));
        // The size must be final before mapping: writing through the view cannot lengthen the
        // record or move what lies behind it.
        ASSERT_EQ(file.SetRecordSize(RT_APPLET, id, static_cast<LONG>(object.size())), RESFILE_OK);
        HANDLE mapping;
        void* view;
        LONG offset;
        ASSERT_TRUE(file.MapRecord(RT_APPLET, id, &mapping, &view, &offset));
        memcpy(static_cast<char*>(view) + offset, object.data(), object.size());
        EXPECT_TRUE(file.UnmapRecord(mapping, view));
        // Reads through the container again, so bytes written past it through the view must be
        // visible without reopening.
        EXPECT_EQ(Read(RT_APPLET, id), object);
    }
    // Data at 24 + 70004 + 4 lies past one granularity: the view starts at 65,536.
    HANDLE mapping;
    void* view;
    LONG offset;
    ASSERT_TRUE(file.MapRecord(RT_APPLET, 129, &mapping, &view, &offset));
    // A view can start only at a multiple of the granularity, so the caller gets the remainder as
    // an offset: 70,032 - 65,536 = 4,496. Record 128 starts at 28, in the first granule, and its
    // offset is its place in the file.
    EXPECT_EQ(offset, 24 + 70004 + 4 - 65536);
    file.UnmapRecord(mapping, view);
    ASSERT_TRUE(file.MapRecord(RT_APPLET, 128, &mapping, &view, &offset));
    EXPECT_EQ(offset, 28);
    file.UnmapRecord(mapping, view);
    EXPECT_FALSE(file.MapRecord(RT_APPLET, 131, &mapping, &view, &offset));
    EXPECT_EQ(file.GetError(), RESFILE_NOTFOUND);
    // Both variables still hold the values of the mapping just released, so null here shows that a
    // failed call clears them.
    EXPECT_EQ(mapping, nullptr);
    EXPECT_EQ(view, nullptr);
    Reopen();
    EXPECT_EQ(Read(RT_APPLET, 130), Pattern(390, 130));
}

// A write that the volume refuses raises the file layer's exception; the map still in memory is the
// one before the call, so closing puts the file back as it was.
TEST_F(ContainerTest, FullDiskRaisesAndClosingRestoresTheFile) {
    Create();
    ASSERT_EQ(Add(RT_APPLET, 128, "kept"), RESFILE_OK);
    // The container is opened for exclusive use, so the parent has to release it before the child
    // can open it.
    file.CloseResFile();
    const std::string before = Bytes();
    // The file-size limit applies to a whole process and would hinder the tests that follow, so a
    // child takes it. Its exit code is the verdict: 2 if the file did not open, 3 if the expected
    // exception did not come, 0 if it did.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CResFile f;
        if (!f.OpenResFile(path.c_str(), CFile::modeReadWrite | CFile::shareExclusive))
            _exit(2);
        // The file has 72 bytes, 24 of header, 8 of data and 40 of map, so the limit is 172:
        // writing can begin, but the 4,096-byte record cannot fit.
        rlimit limit = {static_cast<rlim_t>(before.size() + 100), RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        int cause = -1;
        const std::string big(4096, 'b');
        try {
            f.AddRecord(RT_SOUND, 128, big.data(), static_cast<LONG>(big.size()));
        } catch (CFileException* e) {
            cause = e->m_cause;
            e->Delete();
        }
        // Closing is what puts the old map back, and it has to be called here because _exit() runs
        // no destructors.
        f.CloseResFile();
        _exit(cause == CFileException::diskFull ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Bytes(), before);
}

}  // namespace

// A change the disk has no room for leaves the file as it was, whether the limit stops its data or
// lets the data through and stops only the longer map; the open container still reads the old
// records. Room for exactly the change lets it through.
TEST_F(ContainerTest, ChangesWithoutRoomLeaveTheOldRecordsAndMap) {
    const std::string longer = Pattern(30, 5);
    struct Change {
        const char* name;
        // A new record costs 4 + 20 bytes of data and 8 of map, and a new type 16 more of map.
        // Lengthening a record from 10 bytes to 30 costs 20 and leaves the map's size alone.
        LONG growth;  // of the file: data and map
        std::function<LONG(CResFile&)> apply;
    } changes[] = {
        {"add a new type", 24 + 24, [&](CResFile& f) { return f.AddRecord(RT_SOUND, 128, longer.data(), 20); }},
        {"add before a later type", 24 + 8,
         [&](CResFile& f) { return f.AddRecord(RT_APPLET, 130, longer.data(), 20); }},
        {"write a longer record", 20, [&](CResFile& f) { return f.WriteRecord(RT_APPLET, 128, longer.data(), 30); }},
        {"set a longer size", 20, [&](CResFile& f) { return f.SetRecordSize(RT_APPLET, 128, 30); }},
    };
    Create();
    ASSERT_EQ(Add(RT_APPLET, 128, "0123456789"), RESFILE_OK);
    ASSERT_EQ(Add(RT_APPLET, 129, "abcdef"), RESFILE_OK);
    ASSERT_EQ(Add(RT_IMAGEBITS, 128, "sheet"), RESFILE_OK);
    file.CloseResFile();
    const std::string before = Bytes();
    // Besides the old contents this checks that neither record the changes would add can be found,
    // so a half-finished addition does not pass.
    auto holdsTheOldRecords = [&] {
        return Read(RT_APPLET, 128) == "0123456789" && Read(RT_APPLET, 129) == "abcdef" &&
               Read(RT_IMAGEBITS, 128) == "sheet" && file.TestRecord(RT_SOUND, 128) == RESFILE_NOTFOUND &&
               file.TestRecord(RT_APPLET, 130) == RESFILE_NOTFOUND;
    };
    for (const Change& change : changes) {
        // No room at all, one byte too few, and exactly enough. The file has 129 bytes, so for a
        // growth of 48 the limits are 129, 176 and 177.
        for (const LONG room : {LONG{0}, change.growth - 1, change.growth}) {
            SCOPED_TRACE(std::string(change.name) + ", room " + std::to_string(room));
            const bool fits = room == change.growth;
            const std::string outcome = RunWithFileSizeLimit(before.size() + room, [&] {
                if (!file.OpenResFile(path.c_str(), CFile::modeReadWrite | CFile::shareExclusive))
                    return false;
                int cause = -1;
                LONG status = -1;
                try {
                    status = change.apply(file);
                } catch (CFileException* e) {
                    cause = e->m_cause;
                    e->Delete();
                }
                // Evaluated before closing, because the container that has just failed must itself
                // still answer with the old records, from its map in memory.
                const bool refused = !fits && cause == CFileException::diskFull && holdsTheOldRecords();
                // Closing may write as well, and an exception from it counts as a failure even
                // when the change itself behaved as expected.
                try {
                    file.CloseResFile();
                } catch (CFileException* e) {
                    e->Delete();
                    return false;
                }
                return fits ? status == RESFILE_OK : refused;
            });
            EXPECT_EQ(outcome, "");
            if (fits) {
                // The size must grow by exactly the computed amount, which also confirms the
                // growth figures in the table.
                EXPECT_EQ(Bytes().size(), before.size() + room);
            } else {
                EXPECT_EQ(Bytes(), before);
            }
            // A fresh open reads the map from disk, so this checks what a later session would
            // find.
            if (file.OpenResFile(path.c_str(), CFile::modeRead | CFile::shareExclusive)) {
                EXPECT_TRUE(fits || holdsTheOldRecords());
                file.CloseResFile();
            } else {
                ADD_FAILURE() << "the file no longer opens";
            }
            // Puts the original bytes back, so that each combination of change and room starts
            // from the same file.
            dir.Write("doc.qly", before);
        }
    }
}
