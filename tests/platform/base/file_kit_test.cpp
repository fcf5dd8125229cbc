/*
 * Exercises folder and path specs, file listing, and a small registry emulation that answers from
 * desktop entry files. The file cases work in a temporary folder and expect backslashes to come
 * out as slashes. The registry cases put a desktop entry under a private XDG_DATA_HOME and supply
 * the HTML handler's name through a hook, so the answers do not depend on the desktop of the
 * machine.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/winapi.h"
#include "tests/platform/base/env_guard.h"
#include "tests/platform/base/temp_dir.h"

namespace {

// Runs the body with the current directory moved into a folder, and moves back.
struct InFolder {
    char old[4096];
    explicit InFolder(const std::string& dir) {
        GetCurrentDirectory(sizeof old, old);
        SetCurrentDirectory(dir.c_str());
    }
    ~InFolder() { SetCurrentDirectory(old); }
};

}  // namespace

TEST(FileKit, DirSpecChecksMakesAbsoluteAndCreates) {
    TempDir dir;
    // Links are resolved so that the comparisons with the current directory below hold even when
    // the temporary folder is reached through one.
    const std::string root = std::filesystem::canonical(dir.Folder()).string();
    // Declared after dir, so the old current directory is restored before dir is destroyed.
    InFolder in(root);
    COXDirSpec folder;
    for (const char* bad : {"", "a*b", "what?", "x|y", "\"q\"", "a\tb"}) EXPECT_FALSE(folder.SetDirectory(bad)) << bad;
    EXPECT_TRUE(folder.IsEmpty());

    // Separators are unified and the trailing one dropped; the folder need not exist to be
    // accepted.
    ASSERT_TRUE(folder.SetDirectory("new\\deeper/still\\"));
    EXPECT_EQ(folder.GetDirectory(), "new/deeper/still");
    EXPECT_FALSE(folder.Exists());
    const COXDirSpec absolute = folder.GetAbsolute();
    EXPECT_EQ(absolute.GetDirectory(), (root + "/new/deeper/still").c_str());
    EXPECT_TRUE(absolute.Create());
    EXPECT_TRUE(folder.Exists());
    EXPECT_TRUE(absolute.Create());  // already there

    // The dots are resolved on the text: "new/deeper/.." becomes "new", though new/other does not
    // exist.
    ASSERT_TRUE(folder.SetDirectory("new/deeper/../other/./x"));
    EXPECT_EQ(folder.GetAbsolute().GetDirectory(), (root + "/new/other/x").c_str());
    ASSERT_TRUE(folder.SetToCurrentDirectory());
    EXPECT_EQ(folder.GetDirectory(), root.c_str());
    // The root keeps its slash although trailing separators are otherwise removed.
    ASSERT_TRUE(folder.SetDirectory("/"));
    EXPECT_EQ(folder.GetDirectory(), "/");

    // A file is in the way of the last level.
    dir.Write("file", "x");
    ASSERT_TRUE(folder.SetDirectory((root + "/file/sub").c_str()));
    EXPECT_FALSE(folder.Create());
}

TEST(FileKit, FileListOfAPattern) {
    TempDir dir;
    // The names are written out of order to show that the list is sorted. The dot file and the
    // folder are not listed, which leaves two entries.
    for (const char* name : {"b.gif", "a.BMP", ".x.gif"}) dir.Write(name, "x");
    std::filesystem::create_directory(dir.Path("folder"));
    COXFileList list;
    ASSERT_TRUE(list.Search(COXPathSpec((dir.Folder() + "\\*.*").c_str())));
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list.GetAt(0).GetFileName(), "a.BMP");
    EXPECT_EQ(list.GetAt(1).GetFileName(), "b.gif");
    EXPECT_EQ(list.GetPathAt(1), dir.Path("b.gif").c_str());
    // A failed search also clears the earlier results.
    EXPECT_FALSE(list.Search(COXPathSpec((dir.Folder() + "/missing/*.qyl").c_str())));
    EXPECT_EQ(list.GetSize(), 0);

    COXPathSpec folder("C:\\libs\\*.qyl");
    EXPECT_EQ(folder.GetDirectory(), "C:/libs");
    EXPECT_EQ(folder.GetFileSpec().GetFileName(), "*.qyl");
    EXPECT_EQ(folder.GetPath(), "C:/libs/*.qyl");
}

// Member order matters: m_data builds its value from m_dir, so m_dir must be declared first.
class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(m_dir.Path("data/applications"));
        // The file holds four backslashes in the title argument. Desktop entry strings are
        // unescaped once as a string and again inside the quoted argument, so four become two and
        // then one.
        m_dir.Write("data/applications/web.desktop",
                    "[Desktop Entry]\n"
                    "Name=Web Browser\n"
                    "Exec=\"/opt/web browser/run\" --new-window %u %i \"--title=a\\\\\\\\b\"\n"
                    "[Desktop Action private]\n"
                    "Exec=/opt/other %u\n");
        // The hook reads m_handler on each query, so a test can change the handler by assigning
        // the member.
        SetHtmlHandlerQueryForTesting([this] { return m_handler; });
    }
    // The lambda holds this, so it must be removed before the fixture goes away.
    void TearDown() override { SetHtmlHandlerQueryForTesting(nullptr); }
    TempDir m_dir;
    EnvGuard m_data{"XDG_DATA_HOME", (m_dir.Folder() + "/data").c_str()};
    CString m_handler = "web.desktop";
};

TEST_F(Registry, AnswersTheBrowserPreviewQuestions) {
    COXRegistryItem item("\\ClassesRoot\\.html\\");
    EXPECT_EQ(item.GetStringValue(), "web.desktop");
    item.SetFullRegistryItem("\\ClassesRoot\\" + item.GetStringValue() + "\\");
    EXPECT_EQ(item.GetStringValue(), "Web Browser");
    item.SetFullRegistryItem("\\ClassesRoot\\web.desktop\\shell\\open\\command\\");
    const CString command = item.GetStringValue();
    // The %u field turns into a quoted "%1", %i vanishes, and the Exec line of the later action
    // group is not used.
    EXPECT_EQ(command, "\"/opt/web browser/run\" --new-window \"%1\" \"--title=a\\b\"");
    EXPECT_EQ(SplitCommandLine(command),
              (std::vector<CString>{"/opt/web browser/run", "--new-window", "%1", "--title=a\\b"}));

    // Each path breaks one condition: the closing backslash, the extension, the root key, the
    // leading backslash, or the absence of a named value.
    for (const char* absent : {"\\ClassesRoot\\web.desktop", "\\ClassesRoot\\.htm\\", "\\LocalMachine\\.html\\",
                               "\\Nowhere\\.html\\", "ClassesRoot\\.html\\", "\\ClassesRoot\\.html\\Named", ""}) {
        item.SetFullRegistryItem(absent);
        EXPECT_EQ(item.GetStringValue(), "") << absent;
    }
    m_handler = "";
    item.SetFullRegistryItem("\\ClassesRoot\\.html\\");
    EXPECT_EQ(item.GetStringValue(), "");
    m_handler = "../data/applications/web.desktop";
    // The item was not set again: its value is looked up on each call. A handler name with path
    // parts counts as none.
    EXPECT_EQ(item.GetStringValue(), "");
}

TEST_F(Registry, KeysFollowTheWin32Contract) {
    HKEY key = nullptr;
    // Key names match without regard to case.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, ".HTML", 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD type = 0, size = 4;
    char small[4];
    EXPECT_EQ(RegQueryValueEx(key, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(small), &size), ERROR_MORE_DATA);
    // "web.desktop" is 11 characters and the terminator counts, so the call reports 12 needed
    // against the 4 offered.
    EXPECT_EQ(size, 12u);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(RegQueryValueEx(key, "Other", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueEx(key, nullptr, nullptr, &type, nullptr, &size), ERROR_INVALID_HANDLE);

    char value[64];
    LONG n = sizeof value;
    ASSERT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, "web.desktop\\shell", value, &n), ERROR_SUCCESS);
    EXPECT_STREQ(value, "");  // a key without a default value reads as empty
    // The length is both input and output, so it must be reset to the buffer size before each
    // call.
    n = sizeof value;
    ASSERT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, "web.desktop", value, &n), ERROR_SUCCESS);
    EXPECT_STREQ(value, "Web Browser");
    EXPECT_EQ(n, 12);
    EXPECT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software", &key), ERROR_FILE_NOT_FOUND);
    // A failed open clears the output, which still held the closed key.
    EXPECT_EQ(key, nullptr);
}
