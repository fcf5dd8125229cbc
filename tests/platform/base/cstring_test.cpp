/*
 * Pins down the string class and the text conversions behind it. The CString cases run from
 * formatting through slicing, searching, case mapping and editing to direct buffer access, and the
 * codec case sends bytes to Unicode and back. Text is treated as Windows-1252, one byte per
 * character, so lengths and indexes count bytes.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/base/text_codec.h"
#include "platform/winapi.h"

namespace {

// Sets a process locale with a decimal comma for the life of a test.
class GermanLocale {
public:
    // The name is copied because a later setlocale call may overwrite the storage it returned.
    GermanLocale() : m_previous(std::setlocale(LC_ALL, nullptr)) {
        // A null result means the locale is not installed, and the current one stays in force.
        m_active = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    ~GermanLocale() { std::setlocale(LC_ALL, m_previous.c_str()); }
    bool Active() const { return m_active; }

private:
    std::string m_previous;
    bool m_active = false;
};

}  // namespace

TEST(CString, FormatIgnoresTheProcessLocale) {
    GermanLocale german;
    ASSERT_TRUE(german.Active()) << "de_DE.UTF-8 missing: scripts/setup makes it";
    // Without this check the test could pass with the locale never applied: the C library itself
    // must print a comma first.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5") << "the locale did not take";
    CString s;
    s.Format("%g|%.2f|%d|%s", 2.5, 3.25, -7, "x");
    EXPECT_STREQ(s, "2.5|3.25|-7|x");
    s.AppendFormat("%e", 1.0);
    EXPECT_STREQ(s, "2.5|3.25|-7|x1.000000e+00");
}

TEST(CString, FormatOfLongTextIsWhole) {
    std::string big(1000, 'a');
    CString s;
    s.Format("<%s>", big.c_str());
    EXPECT_EQ(s.GetLength(), 1002);
}

TEST(CString, SlicesClampAsTheClassLibraryDoes) {
    CString s("Quillory");
    EXPECT_STREQ(s.Mid(4), "lory");
    EXPECT_STREQ(s.Mid(4, 100), "lory");
    EXPECT_STREQ(s.Mid(100), "");
    // A negative start becomes 0 while the count stays 2, hence "Qu".
    EXPECT_STREQ(s.Mid(-3, 2), "Qu");
    EXPECT_STREQ(s.Left(-1), "");
    EXPECT_STREQ(s.Right(3), "ory");
    EXPECT_STREQ(s.Right(99), "Quillory");
    EXPECT_EQ(s.Find('l'), 3);
    // The start index is included in the search: the two l's sit at 3 and 4.
    EXPECT_EQ(s.Find('l', 4), 4);
    EXPECT_EQ(s.Find('l', 5), -1);
    EXPECT_EQ(s.Find("ory"), 5);
    EXPECT_EQ(s.Find('z'), -1);
    EXPECT_EQ(s.ReverseFind('l'), 4);
}

TEST(CString, CaseOperationsCoverWindows1252Letters) {
    // The gap between cases differs by letter (E9 to C9, 9A to 8A, FF to 9F), so subtracting 0x20
    // would not do.
    CString s("abc\xE9\x9A\xFF");  // e acute, s caron, y diaeresis
    s.MakeUpper();
    EXPECT_STREQ(s, "ABC\xC9\x8A\x9F");
    EXPECT_EQ(s.CompareNoCase("abc\xE9\x9A\xFF"), 0);
    s.MakeLower();
    EXPECT_STREQ(s, "abc\xE9\x9A\xFF");
    EXPECT_LT(CString("apple").CompareNoCase("BANANA"), 0);
}

TEST(CString, TrimReplaceRemove) {
    CString s("  a.b.c \r\n");
    s.Trim();
    EXPECT_STREQ(s, "a.b.c");
    EXPECT_EQ(s.Replace('.', '\\'), 2);
    EXPECT_STREQ(s, "a\\b\\c");
    EXPECT_EQ(s.Replace("\\", "/"), 2);
    EXPECT_STREQ(s, "a/b/c");
    EXPECT_EQ(s.Remove('/'), 2);
    EXPECT_STREQ(s, "abc");
}

TEST(CString, BufferRoundTrip) {
    CString s;
    char* p = s.GetBuffer(10);
    // GetBuffer(10) leaves room for ten characters plus the terminator, hence 11.
    std::snprintf(p, 11, "%s", "hello");
    // Without a length the new size is measured up to the terminator, so this must precede
    // GetLength.
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 5);
    EXPECT_STREQ(s, "hello");
}

TEST(TextCodec, Windows1252RoundTripsThroughUnicode) {
    std::string all;
    // Zero is left out as the terminator, so byte b lands at index b - 1.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    CString bytes(all);
    QString unicode = ToQString(bytes);
    EXPECT_EQ(unicode.size(), 255);
    EXPECT_EQ(unicode.at(0x80 - 1).unicode(), 0x20AC);  // euro sign
    EXPECT_EQ(CStringFromQString(unicode), bytes);
    EXPECT_EQ(CStringFromUtf8(Utf8From1252(bytes)), bytes);
    EXPECT_STREQ(CStringFromQString(QString::fromUtf8("\xE2\x98\x83")), "?");  // snowman
}
