/*
 * Checks the file class against Windows rules on a POSIX system: sharing between opens, error
 * causes, seeking, growth and status. Failures surface in two ways, which the tests keep apart:
 * Open returns false and fills an optional exception object, while the constructor and the other
 * operations throw a CFileException pointer. CauseOf turns the thrown kind into a comparable
 * number. Most cases then read the file back through TempDir, since a refused operation must also
 * leave the contents alone.
 */
#include "platform/base/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/base/errors.h"
#include "platform/base/last_error.h"
#include "temp_dir.h"

namespace {

// Runs f; returns the cause of the CFileException it throws, or -1 when it throws none.
template <class F> int CauseOf(F&& f) {
    try {
        f();
    } catch (CFileException* e) {
        // The cause is copied out first because Delete ends the object's life.
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

TEST(File, ExclusiveOpenRefusesSecondOpenAndLeavesFileUntouched) {
    TempDir dir;
    std::string path = dir.Write("doc.qly", "hello");
    CFile first;
    ASSERT_TRUE(first.Open(path.c_str(), CFile::modeReadWrite | CFile::shareExclusive));

    // Another spelling of the same path, asking to create (truncate) it.
    std::string other = dir.Path("./sub/../doc.qly");
    CFile second;
    CFileException error;
    // The refusal has to come before the truncation that modeCreate asks for, or "hello" would be
    // lost. It also has to see through the different spelling, so the identity of the file counts
    // and not its path text.
    EXPECT_FALSE(
        second.Open(other.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    EXPECT_EQ(error.m_lOsError, ERROR_SHARING_VIOLATION);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // The first open shares nothing, so even a reader that denies nothing is turned away.
    EXPECT_FALSE(second.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone));
    EXPECT_EQ(TempDir::Contents(path), "hello");
    // Removal obeys the same sharing rule while the file is open.
    EXPECT_EQ(CauseOf([&] { CFile::Remove(path.c_str()); }), CFileException::sharingViolation);

    first.Close();
    EXPECT_TRUE(second.Open(path.c_str(), CFile::modeRead | CFile::shareExclusive));
}

TEST(File, SharingModesFollowWindowsRules) {
    // Both directions must agree: the first open's sharing must permit the second's access, and
    // the second's sharing must permit access the first already has. So a read/write open that
    // denies nothing still blocks a later reader that denies writing. In the last row shareCompat
    // refuses even a second reader.
    struct Case {
        UINT first, second;
        bool allowed;
    } cases[] = {
        {CFile::modeRead | CFile::shareDenyWrite, CFile::modeRead | CFile::shareDenyWrite, true},
        {CFile::modeRead | CFile::shareDenyWrite, CFile::modeReadWrite | CFile::shareDenyNone, false},
        {CFile::modeRead | CFile::shareDenyNone, CFile::modeWrite | CFile::shareDenyNone, true},
        {CFile::modeReadWrite | CFile::shareDenyNone, CFile::modeRead | CFile::shareDenyWrite, false},
        {CFile::modeRead | CFile::shareCompat, CFile::modeRead | CFile::shareDenyNone, false},
    };
    TempDir dir;
    std::string path = dir.Write("f", "x");
    for (const Case& c : cases) {
        // Both files go out of scope on each pass, so no case inherits an open from the one
        // before.
        CFile a, b;
        ASSERT_TRUE(a.Open(path.c_str(), c.first));
        EXPECT_EQ(b.Open(path.c_str(), c.second), c.allowed) << c.first << " then " << c.second;
    }
}

TEST(File, LockHeldElsewhereRefusesExclusiveOpen) {
    TempDir dir;
    std::string path = dir.Write("lib.qyl", "data");
    // A lock on another open file description is what another process's exclusive open leaves.
    int fd = ::open(path.c_str(), O_RDONLY);
    // flock belongs to the open file description, so this lock conflicts with the one CFile takes
    // although both are in one process.
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    CFile file;
    CFileException error;
    EXPECT_FALSE(
        file.Open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    // The lock is tested before modeCreate truncates, so the data survives.
    EXPECT_EQ(TempDir::Contents(path), "data");
    ::close(fd);
}

TEST(File, OpenFailuresReportTheirCause) {
    TempDir dir;
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(dir.Path("missing").c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(error.m_lOsError, ERROR_FILE_NOT_FOUND);
    // An empty name gives the path of the folder itself.
    EXPECT_FALSE(file.Open(dir.Path("").c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied); // a folder
    // A plain read-only open of a FIFO blocks until a writer comes, which would hang the test
    // here.
    ASSERT_EQ(mkfifo(dir.Path("fifo").c_str(), 0600), 0);
    EXPECT_FALSE(
        file.Open(dir.Path("fifo").c_str(), CFile::modeRead, &error)); // at once, not waiting for a writer
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    // The constructor has no return value to report through, so it throws.
    EXPECT_EQ(CauseOf([&] { CFile f(dir.Path("missing").c_str(), CFile::modeRead); }),
              CFileException::fileNotFound);
}

TEST(File, ReadWriteSeekAndLength) {
    TempDir dir;
    std::string path = dir.Path("a.b.txt");
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
    file.Write("0123456789", 10);
    EXPECT_EQ(file.GetLength(), 10u);
    // The result is the new absolute position: 10 - 4 = 6.
    EXPECT_EQ(file.Seek(-4, CFile::end), 6);
    char buf[16] = {};
    EXPECT_EQ(file.Read(buf, sizeof buf), 4u); // short at the end of the file
    EXPECT_EQ(std::string(buf, 4), "6789");
    EXPECT_EQ(file.Read(buf, sizeof buf), 0u);

    // 10 - 11 would land at -1; the failed seek must leave the pointer at 10, where the reads
    // ended.
    EXPECT_EQ(CauseOf([&] { file.Seek(-11, CFile::end); }), CFileException::badSeek);
    EXPECT_EQ(file.GetPosition(), 10u);

    // Growing from 10 to 14 adds four zero bytes, which the next read shows.
    file.SetLength(14);
    file.SeekToBegin();
    EXPECT_EQ(file.Read(buf, sizeof buf), 14u);
    EXPECT_EQ(std::string(buf, 14), std::string("0123456789\0\0\0\0", 14));
    // The pointer is at 14 when the file shrinks to 3, and SeekToEnd brings it back to the new
    // end.
    file.SetLength(3);
    EXPECT_EQ(file.SeekToEnd(), 3u);

    EXPECT_EQ(file.GetFileName(), "a.b.txt");
    // The title drops just the last extension.
    EXPECT_EQ(file.GetFileTitle(), "a.b");
    EXPECT_EQ(file.GetFilePath(), path);
    file.Close();
    EXPECT_EQ(TempDir::Contents(path), "012");
    // Using a closed file throws invalidFile.
    EXPECT_EQ(CauseOf([&] { file.Read(buf, 1); }), CFileException::invalidFile);
}

// Holes have no blocks; a mapping that touched one on a full disk would fault instead of failing.
TEST(File, GrowingLeavesNoHoles) {
    TempDir dir;
    std::string path = dir.Path("f");
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
    // The seek alone leaves the length as it is; the one-byte write at 100000 makes the gap that
    // has to be filled. SetLength then grows the file by a second route.
    file.Seek(100000, CFile::begin);
    file.Write("x", 1);
    file.SetLength(300000);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 300000);
    // st_blocks counts 512-byte units, so 300000 bytes need at least 586 of them; a sparse file
    // would show far fewer.
    EXPECT_GE(st.st_blocks * 512, 300000);
}

// Reads and writes at a position keep the file pointer; one past the end fills the gap with zeros.
TEST(File, PositionedReadsAndWritesKeepTheFilePointer) {
    TempDir dir;
    std::string path = dir.Path("f");
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
    // This leaves the pointer at 3, which the positioned calls must preserve.
    file.Write("abc", 3);
    file.WriteAt(1, "XY", 2);
    // The file is "aXY" by now, so writing at 6 fills offsets 3 to 5 with zeros and makes the
    // length 7.
    file.WriteAt(6, "z", 1);
    char buf[8] = {};
    // Eight bytes are asked for, but from offset 2 only 7 - 2 = 5 remain.
    EXPECT_EQ(file.ReadAt(2, buf, sizeof buf), 5u);
    EXPECT_EQ(std::string(buf, 5), std::string("Y\0\0\0z", 5));
    EXPECT_EQ(file.GetPosition(), 3u);
    // The ordinary write goes to offset 3, over the first filler zero.
    file.Write("d", 1);
    file.Close();
    EXPECT_EQ(TempDir::Contents(path), std::string("aXYd\0\0z", 7));
}

TEST(File, ModeCreateTruncatesUnlessNoTruncate) {
    TempDir dir;
    std::string path = dir.Write("f", "keep");
    { CFile f(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite); }
    EXPECT_EQ(TempDir::Contents(path), "keep");
    { CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite); }
    EXPECT_EQ(TempDir::Contents(path), "");
}

TEST(File, WriteOnReadOnlyFileThrowsAccessDenied) {
    TempDir dir;
    std::string path = dir.Write("f", "x");
    CFile file(path.c_str(), CFile::modeRead);
    // The open succeeds; the missing write access shows at the first change, for growth and
    // truncation alike.
    EXPECT_EQ(CauseOf([&] { file.Write("y", 1); }), CFileException::accessDenied);
    EXPECT_EQ(CauseOf([&] { file.SetLength(0); }), CFileException::accessDenied);
    EXPECT_EQ(TempDir::Contents(path), "x");
}

// Past RLIMIT_FSIZE writes and growth fail as a full disk would, in a child so the limit stays there.
TEST(File, FullDiskThrowsDiskFullAndKeepsLength) {
    TempDir dir;
    std::string path = dir.Path("full");
    // An empty string is the passing result of the helper.
    EXPECT_EQ(
        RunWithFileSizeLimit(4096,
                             [&] {
                                 CFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
                                 static char block[4096];
                                 // Fills the file exactly to the limit, so the next single byte
                                 // crosses it. Neither that write nor the failed growth to 8192
                                 // may change the length.
                                 file.Write(block, sizeof block);
                                 return CauseOf([&] { file.Write("x", 1); }) == CFileException::diskFull &&
                                        CauseOf([&] { file.SetLength(8192); }) == CFileException::diskFull &&
                                        file.GetLength() == 4096;
                             }),
        "");
}

TEST(File, WriteToDevFullThrowsDiskFull) {
    CFile file;
    // On Linux, writes to this device fail with "no space left", which gives a real disk-full
    // error without filling a disk.
    if (!file.Open("/dev/full", CFile::modeWrite | CFile::shareDenyNone)) GTEST_SKIP() << "no /dev/full";
    EXPECT_EQ(CauseOf([&] { file.Write("abc", 3); }), CFileException::diskFull);
}

TEST(File, StatusRemoveAndRename) {
    TempDir dir;
    std::string a = dir.Write("a.txt", "12345"), b = dir.Write("b.txt", "b");
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(a.c_str(), status));
    EXPECT_EQ(status.m_size, 5u);
    EXPECT_EQ(status.m_szFullName, a);
    EXPECT_FALSE(status.m_attribute & CFile::directory);
    EXPECT_FALSE(CFile::GetStatus(dir.Path("none").c_str(), status));

    // Rename never replaces a file.
    EXPECT_EQ(CauseOf([&] { CFile::Rename(a.c_str(), b.c_str()); }), CFileException::accessDenied);
    EXPECT_EQ(TempDir::Contents(b), "b");
    // The same source moves once the target name is free, so the refusal above was due to b.txt.
    CFile::Rename(a.c_str(), dir.Path("c.txt").c_str());
    EXPECT_EQ(TempDir::Contents(dir.Path("c.txt")), "12345");
    CFile::Remove(b.c_str());
    EXPECT_FALSE(CFile::GetStatus(b.c_str(), status));
    EXPECT_EQ(CauseOf([&] { CFile::Remove(b.c_str()); }), CFileException::fileNotFound);
}

} // namespace
