/*
 * Tests the INI-style profile functions by writing through the API and comparing the bytes of the
 * file, and by reading files written by hand. The fixture directs the process-wide profile folder
 * to a scratch folder and resets it after each test. Callers see Windows-1252 text while the file
 * holds UTF-8, so the two sides are compared in different encodings.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/winapi.h"
#include "tests/platform/base/env_guard.h"
#include "tests/platform/base/temp_dir.h"

namespace {

class Profile : public ::testing::Test {
protected:
    void SetUp() override { SetProfileFolder(m_dir.Folder().c_str()); }
    void TearDown() override { SetProfileFolder(""); }
    // The default "-" lets a test tell a missing key from one with an empty value.
    std::string Get(const char* section, const char* key, const char* fallback = "-") {
        char buffer[256];
        GetProfileString(section, key, fallback, buffer, sizeof buffer);
        return buffer;
    }
    std::string List(const char* section) {
        char buffer[256];
        // Without a key the call returns the key names of the section, and without a section the
        // section names, each ended by a NUL. The string is therefore built from the returned
        // count, as it would otherwise stop after the first name.
        const DWORD n = GetProfileString(section, nullptr, "", buffer, sizeof buffer);
        return std::string(buffer, n);
    }
    TempDir m_dir;
};

}  // namespace

TEST_F(Profile, RoundTrip) {
    EXPECT_EQ(Get("Recent File List", "File1"), "-");
    EXPECT_TRUE(WriteProfileString("Recent File List", "File1", "/home/a b/Applet1.qly"));
    EXPECT_TRUE(WriteProfileString("Recent File List", "File2", "/home/caf\xE9.qly"));
    EXPECT_TRUE(WriteProfileInt("Settings", "Count", -7));
    EXPECT_EQ(TempDir::Contents(m_dir.Path("Quillory.ini")),
              "[Recent File List]\nFile1=/home/a b/Applet1.qly\nFile2=/home/caf\xC3\xA9.qly\n[Settings]\nCount=-7\n");

    // Names are matched without case; values come back in Windows-1252.
    EXPECT_EQ(Get(" recent file list ", "FILE1 "), "/home/a b/Applet1.qly");
    EXPECT_EQ(Get("Recent File List", "File2"), "/home/caf\xE9.qly");
    // The number is stored as the text "-7" and comes back unsigned, so it is compared with the
    // converted value.
    EXPECT_EQ(GetProfileInt("SETTINGS", "count", 5), static_cast<UINT>(-7));
    EXPECT_EQ(GetProfileInt("Settings", "Missing", 5), 5u);
    // 16 letters and a NUL plus 8 letters and a NUL make 26; the extra NUL that closes the list is
    // not counted.
    EXPECT_EQ(List(nullptr), std::string("Recent File List\0Settings\0", 26));
    EXPECT_EQ(List("Recent File List"), std::string("File1\0File2\0", 12));

    EXPECT_TRUE(WriteProfileString("Recent File List", "File1", "/x.qly"));
    // A null value removes the key, and a null key, as two lines below, removes the section with
    // its heading.
    EXPECT_TRUE(WriteProfileString("Recent File List", "File2", nullptr));
    EXPECT_TRUE(WriteProfileString("Recent File List", "File3", "/y.qly"));
    EXPECT_TRUE(WriteProfileString("Settings", nullptr, nullptr));
    EXPECT_EQ(TempDir::Contents(m_dir.Path("Quillory.ini")), "[Recent File List]\nFile1=/x.qly\nFile3=/y.qly\n");
    // Only the profile itself is left: every write went through a renamed temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.Folder()), {}), 1);
}

TEST_F(Profile, ReadsWhatPeopleWriteByHand) {
    m_dir.Write("Quillory.ini", "; kept\r\n[ Options ]\r\n  Name = \"  quoted  \"  \r\nNumber=12abc\r\nEmpty=\r\n\r\n[Other]\r\nx=1\r\n");
    // The outer quotes are dropped and protect the blanks inside them; blanks outside the quotes
    // are trimmed.
    EXPECT_EQ(Get("Options", "Name"), "  quoted  ");
    // Reading stops at the first character that is not a digit, so "12abc" gives 12. An empty
    // value gives 0 and not the default, because the key does exist.
    EXPECT_EQ(GetProfileInt("Options", "Number", 0), 12u);
    EXPECT_EQ(GetProfileInt("Options", "Empty", 9), 0u);
    EXPECT_EQ(Get("Options", "Missing", "def  "), "def");
    char small[4];
    // Four bytes hold three characters and the terminator, and the result counts only the three.
    EXPECT_EQ(GetProfileString("Options", "Name", "", small, sizeof small), 3u);
    EXPECT_STREQ(small, "  q");
    // A new key goes to the end of its section, before the blank line; comments stay.
    EXPECT_TRUE(WriteProfileString("Options", "Added", "1"));
    // Writing turns the CRLF line ends into plain LF; apart from that, the old lines keep their
    // text, inner blanks included.
    EXPECT_EQ(TempDir::Contents(m_dir.Path("Quillory.ini")),
              "; kept\n[ Options ]\n  Name = \"  quoted  \"  \nNumber=12abc\nEmpty=\nAdded=1\n\n[Other]\nx=1\n");
}

TEST_F(Profile, RefusesTextThatWouldBreakTheFile) {
    EXPECT_TRUE(WriteProfileString("S", "K", "v"));
    const std::string before = TempDir::Contents(m_dir.Path("Quillory.ini"));
    // Written as it stands, this value would add a section of its own to the file. For the same
    // reason a key may not contain "=" or start like a comment, and a section may not contain "]".
    EXPECT_FALSE(WriteProfileString("S", "K", "v\n[Evil]\nx=1"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(WriteProfileString("S", "K=2", "v"));
    EXPECT_FALSE(WriteProfileString("S", "; K", "v"));
    EXPECT_FALSE(WriteProfileString("   ", "K", "v"));
    EXPECT_FALSE(WriteProfileString("S]x", "K", "v"));
    EXPECT_FALSE(WriteProfileString("", "K", "v"));
    EXPECT_EQ(TempDir::Contents(m_dir.Path("Quillory.ini")), before);
}

TEST_F(Profile, PrivateProfilesAndTheDefaultFolder) {
    EXPECT_TRUE(WritePrivateProfileInt("S", "K", 3, "other.ini"));
    EXPECT_EQ(TempDir::Contents(m_dir.Path("other.ini")), "[S]\nK=3\n");
    // A bare file name lands in the profile folder, but a name with a path is used as given, and
    // its missing folder "sub" is created by the write.
    const std::string elsewhere = m_dir.Path("sub/explicit.ini");
    EXPECT_TRUE(WritePrivateProfileString("S", "K", "v", elsewhere.c_str()));
    EXPECT_EQ(GetPrivateProfileInt("S", "K", 0, "other.ini"), 3u);
    char buffer[8];
    GetPrivateProfileString("S", "K", "", buffer, sizeof buffer, elsewhere.c_str());
    EXPECT_STREQ(buffer, "v");

    SetProfileFolder("");
    EnvGuard config("XDG_CONFIG_HOME", "/somewhere/config");
    EXPECT_EQ(GetProfileFolder(), "/somewhere/config/Quillory");
    EnvGuard relative("XDG_CONFIG_HOME", "relative");  // not absolute, so ignored
    EnvGuard home("HOME", "/home/u");
    EXPECT_EQ(GetProfileFolder(), "/home/u/.config/Quillory");
}
