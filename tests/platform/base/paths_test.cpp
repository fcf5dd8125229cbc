/*
 * Pins down the Windows-style path and file functions as they behave on a POSIX file system: pure
 * text work first (splitting, joining, pattern matching), then listing folders, creating numbered
 * and temporary files, moving, copying and deleting. The tests that touch the disk work in a
 * TempDir of their own and check the files afterwards, not just the return values. The current
 * directory, the module path and the environment belong to the whole process, so a test that
 * changes one of them puts it back.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

#include "platform/winapi.h"
#include "tests/platform/base/env_guard.h"
#include "tests/platform/base/temp_dir.h"


// The name is cut at its last dot, so "y.z.qyl" gives "y.z" and ".qyl", and ".profile" is all
// extension. Dots in folder names do not count: "a.b/c" has no extension. A "C:" stays in the
// folder part.
TEST(Paths, SplitAcceptsBothSeparatorsAndNeverADrive) {
    struct Case {
        const char *path, *dir, *fname, *ext;
    } cases[] = {
        {"/a/b/c.txt", "/a/b/", "c", ".txt"},
        {"C:\\x\\y.z.qyl", "C:\\x\\", "y.z", ".qyl"},
        {"dir\\sub/file", "dir\\sub/", "file", ""},
        {"a.b/c", "a.b/", "c", ""},
        {".profile", "", "", ".profile"},
        {"name.", "", "name", "."},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        // Starting with "junk" proves that the drive is really cleared and not just left alone.
        CString drive = "junk", dir, fname, ext;
        SplitPath(c.path, &drive, &dir, &fname, &ext);
        EXPECT_EQ(drive, "") << c.path;
        EXPECT_EQ(dir, c.dir) << c.path;
        EXPECT_EQ(fname, c.fname) << c.path;
        EXPECT_EQ(ext, c.ext) << c.path;
    }
    EXPECT_EQ(PathFileName("C:\\sounds\\Beep.wav"), "Beep.wav");
    EXPECT_EQ(PathFolder("/prog/quillory"), "/prog");
    EXPECT_EQ(PathFolder("/quillory"), "/");

    // The C form cuts each part to its buffer instead of running past it.
    const std::string longName = "/d/" + std::string(300, 'n') + ".ext";
    char drive[_MAX_DRIVE] = "z", dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
    _splitpath(longName.c_str(), drive, dir, fname, ext);
    EXPECT_STREQ(drive, "");
    EXPECT_STREQ(dir, "/d/");
    // The 300 letters do not fit; the terminator takes one place of the buffer, so _MAX_FNAME - 1
    // of them remain. The extension is still found at the end of the full name.
    EXPECT_EQ(std::string(fname), std::string(_MAX_FNAME - 1, 'n'));
    EXPECT_STREQ(ext, ".ext");
}

TEST(Paths, JoinUsesOneSlash) {
    struct Case {
        const char *dir, *tail, *joined;
    } cases[] = {
        {"/prog", "\\qy_prefs", "/prog/qy_prefs"},
        {"/prog/", "\\*.qyl", "/prog/*.qyl"},
        {"/prog", "Applet1.qly", "/prog/Applet1.qly"},
        {"/", "x", "/x"},
        {"", "a\\b", "a/b"},
        {"rel", "sub\\file.gif", "rel/sub/file.gif"},
    };
    // A separator at the start of the tail merges with the one being added, and backslashes inside
    // the tail become slashes. An empty folder adds no slash, otherwise "a\b" would turn into an
    // absolute path.
    for (const Case& c : cases) EXPECT_EQ(PathJoin(c.dir, c.tail), c.joined) << c.dir << " + " << c.tail;
    EXPECT_EQ(PathWithSeparator("/tmp"), "/tmp/");
    EXPECT_EQ(PathWithSeparator("/tmp/"), "/tmp/");
    // A closing backslash already counts as a separator, so nothing is added.
    EXPECT_EQ(PathWithSeparator("C:\\temp\\"), "C:\\temp\\");
}

// A pattern has to cover the whole name: "*a*b*c" refuses "xaybzcd" because of the last letter.
// "?" stands for exactly one character, letter case is ignored, and "*.*" also takes names without
// a dot, such as "README".
TEST(Paths, PatternsMatchAsOnWindows) {
    struct Case {
        const char *pattern, *name;
        bool match;
    } cases[] = {
        {"*.qyl", "A.qyl", true},     {"*.qyl", "B.QYL", true},     {"*.qyl", "c.qyl.bak", false},
        {"*.*", "README", true},      {"*.*", "a.b.c", true},       {"*.wav", "x.wave", false},
        {"a?c.*", "abc.txt", true},   {"a?c.*", "ac.txt", false},   {"*.WAV", "\xC9t\xE9.wav", true},
        {"*a*b*c", "xaybzc", true},   {"*a*b*c", "xaybzcd", false}, {"*", "anything", true},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchFileName(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(Paths, FolderListingIsSortedFilesOnly) {
    TempDir dir;
    for (const char* name : {"b.wav", "A.WAV", "c.txt", ".hidden.wav", "noext"}) dir.Write(name, "x");
    // A folder whose name fits the pattern, to show that only files are listed. The dot file above
    // is left out as well, even for "*.*".
    std::filesystem::create_directory(dir.Path("folder.wav"));
    std::vector<CString> names;
    ASSERT_TRUE(ListFolderFiles(dir.Folder().c_str(), "*.wav", &names));
    EXPECT_EQ(names, (std::vector<CString>{"A.WAV", "b.wav"}));
    // The same vector is passed again on purpose: a call replaces the old names instead of adding
    // to them, and the failing call further down leaves it empty.
    ASSERT_TRUE(ListFolderFiles(dir.Folder().c_str(), "*.*", &names));
    EXPECT_EQ(names, (std::vector<CString>{"A.WAV", "b.wav", "c.txt", "noext"}));
    EXPECT_FALSE(ListFolderFiles(dir.Path("missing").c_str(), "*.*", &names));
    EXPECT_TRUE(names.empty());
}

TEST(Paths, NumberedFilesAreCreatedNeverReused) {
    TempDir dir;
    dir.Write("Applet1.qly", "keep");
    // A planted link must not make us create or open its target.
    ASSERT_EQ(symlink(dir.Path("target").c_str(), dir.Path("Applet2.qly").c_str()), 0);
    CString path;
    const CString stem = PathJoin(dir.Folder().c_str(), "Applet");
    // Applet1 exists and Applet2 is a link without a target, which still counts as taken, so 3 is
    // the first free number. The result is the number used, 0 for the plain name, or -1 when
    // nothing could be created.
    EXPECT_EQ(CreateNumberedFile(stem, ".qly", 1, INT_MAX, FALSE, &path), 3);
    EXPECT_EQ(path, dir.Path("Applet3.qly").c_str());
    EXPECT_EQ(TempDir::Contents(dir.Path("Applet1.qly")), "keep");
    EXPECT_FALSE(std::filesystem::exists(dir.Path("target")));
    // The call before left Applet3 on disk, so the same request now moves on to 4.
    EXPECT_EQ(CreateNumberedFile(stem, ".qly", 1, INT_MAX, FALSE, &path), 4);

    // The library form: the plain name first, then Name2 .. Name<last>.
    const CString lib = PathJoin(dir.Folder().c_str(), "Images");
    EXPECT_EQ(CreateNumberedFile(lib, ".qyl", 2, 3, TRUE, &path), 0);
    EXPECT_EQ(path, dir.Path("Images.qyl").c_str());
    EXPECT_EQ(CreateNumberedFile(lib, ".qyl", 2, 3, TRUE, &path), 2);
    EXPECT_EQ(CreateNumberedFile(lib, ".qyl", 2, 3, TRUE, &path), 3);
    // Images, Images2 and Images3 all exist by now and 3 is the last number allowed, so the range
    // is used up.
    EXPECT_EQ(CreateNumberedFile(lib, ".qyl", 2, 3, TRUE, &path), -1);

    // A folder that refuses new files ends the search at once.
    EXPECT_EQ(CreateNumberedFile(PathJoin(dir.Path("missing").c_str(), "Applet"), ".qly", 1, INT_MAX, FALSE, &path), -1);
}

TEST(Paths, TempFilesAreCreatedAtomically) {
    TempDir dir;
    {
        EnvGuard tmp("TMPDIR", dir.Folder().c_str());
        char buffer[1024];
        // On success the length leaves out the terminator: the folder plus the one slash that was
        // added.
        ASSERT_EQ(GetTempPath(sizeof buffer, buffer), dir.Folder().size() + 1);
        EXPECT_EQ(std::string(buffer), dir.Folder() + "/");
        EXPECT_EQ(GetTempPath(3, buffer), dir.Folder().size() + 2);  // the size needed, terminator included
    }
    {
        EnvGuard tmp("TMPDIR", nullptr);
        char buffer[16];
        EXPECT_EQ(GetTempPath(sizeof buffer, buffer), 5u);
        EXPECT_STREQ(buffer, "/tmp/");
    }

    char first[MAX_PATH], second[MAX_PATH];
    // Number 0 asks for a fresh number and creates the file, so the second call cannot get the
    // same name. Only the first three letters of the prefix are used, followed by the number in at
    // least four hex digits.
    const UINT a = GetTempFileName(dir.Folder().c_str(), "Quillory", 0, first);
    const UINT b = GetTempFileName(dir.Folder().c_str(), "Quillory", 0, second);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    CString expected;
    expected.Format("%s/Qui%04X.TMP", dir.Folder().c_str(), a);
    EXPECT_EQ(CString(first), expected);
    struct stat st;
    ASSERT_EQ(stat(first, &st), 0);
    EXPECT_EQ(st.st_size, 0);
    // Only the owner may read or write the new file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A given number only names the file.
    char named[MAX_PATH];
    EXPECT_EQ(GetTempFileName(dir.Folder().c_str(), "Q", 0x1234, named), 0x1234u);
    EXPECT_EQ(CString(named), PathJoin(dir.Folder().c_str(), "Q1234.TMP"));
    EXPECT_FALSE(std::filesystem::exists(named));
    // 0 means failure here, which is why the numbers above are first checked against it.
    EXPECT_EQ(GetTempFileName(dir.Path("missing").c_str(), "Q", 0, named), 0u);
}

TEST(Paths, CurrentDirectoryAndModulePath) {
    TempDir dir;
    // The directory is shared by the whole process. It is restored before TempDir removes the
    // folder, so later tests do not start in a directory that is gone.
    char old[4096];
    ASSERT_GT(GetCurrentDirectory(sizeof old, old), 0u);
    ASSERT_TRUE(SetCurrentDirectory(dir.Folder().c_str()));
    char now[4096];
    const DWORD n = GetCurrentDirectory(sizeof now, now);
    // The system reports the directory with links resolved, so the expected path has to be
    // resolved too; /tmp may itself be a link.
    EXPECT_EQ(std::string(now), std::filesystem::canonical(dir.Folder()).string());
    // With too little room the result is the size needed, terminator included, hence one more than
    // the length n.
    EXPECT_EQ(GetCurrentDirectory(2, now), n + 1);
    EXPECT_FALSE(SetCurrentDirectory(dir.Path("missing").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    ASSERT_TRUE(SetCurrentDirectory(old));

    char module[MAX_PATH];
    ASSERT_GT(GetModuleFileName(nullptr, module, sizeof module), 0u);
    // This is the file name of the running test program, so renaming the test binary means
    // changing this line.
    EXPECT_EQ(PathFileName(module), "test_platform_base");
    SetModuleFileNameForTesting("/opt/quillory/quillory");
    EXPECT_EQ(GetModuleFileName(nullptr, module, sizeof module), 22u);
    EXPECT_EQ(PathFolder(module), "/opt/quillory");
    // Five bytes hold "/opt" and the terminator. A result equal to the buffer size is how a caller
    // recognises a cut path; a complete one gives a smaller number, like the 22 above.
    EXPECT_EQ(GetModuleFileName(nullptr, module, 5), 5u);  // cut, and told so
    EXPECT_STREQ(module, "/opt");
    SetModuleFileNameForTesting("");
}

TEST(Paths, FileOperationsNeverReplaceSilently) {
    TempDir dir;
    const std::string a = dir.Write("a.qly", "A"), b = dir.Write("b.qly", "B");
    EXPECT_FALSE(MoveFile(a.c_str(), b.c_str()));
    EXPECT_EQ(TempDir::Contents(dir.Path("b.qly")), "B");
    EXPECT_TRUE(MoveFile(a.c_str(), dir.Path("c.qly").c_str()));
    EXPECT_EQ(TempDir::Contents(dir.Path("c.qly")), "A");
    EXPECT_FALSE(std::filesystem::exists(a));

    // The last argument decides about an existing target: TRUE refuses and leaves it alone, FALSE
    // overwrites it.
    EXPECT_FALSE(CopyFile(dir.Path("c.qly").c_str(), b.c_str(), TRUE));
    EXPECT_EQ(TempDir::Contents(dir.Path("b.qly")), "B");
    EXPECT_TRUE(CopyFile(dir.Path("c.qly").c_str(), b.c_str(), FALSE));
    EXPECT_EQ(TempDir::Contents(dir.Path("b.qly")), "A");
    // Onto itself, through another spelling of the path: refused, and the file keeps its bytes.
    EXPECT_FALSE(CopyFile(b.c_str(), (dir.Folder() + "/./b.qly").c_str(), FALSE));
    EXPECT_EQ(TempDir::Contents(b), "A");

    const std::string sub = dir.Path("sub");
    EXPECT_TRUE(CreateDirectory(sub.c_str(), nullptr));
    EXPECT_FALSE(CreateDirectory(sub.c_str(), nullptr));
    // GetLastError belongs to the latest failure, so it is read before any other call can change
    // it.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(GetFileAttributes(sub.c_str()) & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_TRUE(IsDirectory(sub.c_str()));
    EXPECT_FALSE(IsDirectory(b.c_str()));
    // DeleteFile takes files only; the folder survives for RemoveDirectory.
    EXPECT_FALSE(DeleteFile(sub.c_str()));
    EXPECT_TRUE(RemoveDirectory(sub.c_str()));
    EXPECT_TRUE(DeleteFile(b.c_str()));
    EXPECT_EQ(GetFileAttributes(b.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// Separators, control characters and both dots of a ".." become underscores, so "../up" gives
// three of them, while a single dot inside a name stays. Blanks and dots at the end are dropped.
// Windows device names get a leading underscore in any letter case and with any extension, but
// "COM0" and "CONSOLE" are not device names.
TEST(Paths, FileNamesFromTextStayOneNameInTheFolder) {
    const struct {
        const char* text;
        const char* name;
    } cases[] = {
        {"Rectangle3", "Rectangle3"},
        {"My Ball", "My Ball"},
        {"a.b", "a.b"},
        {"../up", "___up"},
        {"..", "__"},
        {".", "_"},
        {"a..b", "a__b"},
        {"sub/name", "sub_name"},
        {"back\\slash", "back_slash"},
        {"tab\there\x7f", "tab_here_"},
        {"trailing. .", "trailing"},
        {"", "_"},
        {"con", "_con"},
        {"NUL.txt", "_NUL.txt"},
        {"Com7", "_Com7"},
        {"lpt1 .x", "_lpt1 .x"},
        {"COM0", "COM0"},
        {"CONSOLE", "CONSOLE"},
    };
    for (const auto& c : cases) EXPECT_STREQ(FileNameFromText(c.text), c.name) << c.text;
    // The explicit length keeps the NUL inside the string; without it the text would end at "nul",
    // a device name.
    EXPECT_STREQ(FileNameFromText(CString("nul\0byte", 8)), "nul_byte");
}

TEST(Paths, OnlyAPlainFileOrNothingTakesAWrite) {
    TempDir dir;
    const std::string file = dir.Write("file", "x");
    std::filesystem::create_symlink(file, dir.Path("link"));
    std::filesystem::create_directory(dir.Path("folder"));
    EXPECT_TRUE(IsPlainFileOrAbsent(dir.Path("absent").c_str()));
    EXPECT_TRUE(IsPlainFileOrAbsent(file.c_str()));
    // The link is refused although it points to a plain file: the path itself is judged, not its
    // target.
    EXPECT_FALSE(IsPlainFileOrAbsent(dir.Path("link").c_str()));
    EXPECT_FALSE(IsPlainFileOrAbsent(dir.Path("folder").c_str()));
    // Nothing can exist below a plain file, yet this does not count as absent, since no file could
    // be created there either.
    EXPECT_FALSE(IsPlainFileOrAbsent(dir.Path("file/below").c_str()));
}
