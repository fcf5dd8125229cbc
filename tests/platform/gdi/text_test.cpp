/*
 * Checks font creation, text measuring and text drawing against each other on small in-memory
 * canvases. Each test creates a font, selects it, compares measured sizes or inked pixels with
 * what the format flags ask for, then selects the old font back before deleting its own. The
 * expected family names need the Liberation fonts to be installed.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <cstring>

#include "canvas.h"
#include "platform/gdi/objects.h"

namespace {

// A negative height asks for the character height, a positive one for the whole cell. The
// structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so a long face name
// still ends in a null.
HFONT Font(const char* face, int height, int weight = FW_NORMAL, bool italic = false) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

}  // namespace

TEST(Fonts, WindowsFacesFindMetricCompatibleInstalledFaces) {
    const struct {
        const char* face;
        const char* family;
    } cases[] = {{"Arial", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"}, {"courier new", "Liberation Mono"}};
    for (const auto& t : cases) {
        HFONT f = Font(t.face, -16);
        // This reference points into the font object, so the object may be deleted only after the
        // last use of q.
        const QFont& q = qy::gdi::LookupFont(f)->Font();
        // QFontInfo reports the font really in use, whereas QFont::family would just repeat the
        // request.
        EXPECT_EQ(QFontInfo(q).family(), t.family) << t.face;
        EXPECT_EQ(q.pixelSize(), 16);
        DeleteObject(f);
    }
    LOGFONT back{};
    HFONT f = Font("Arial", -12, FW_BOLD, true);
    EXPECT_EQ(GetObject(f, sizeof back, &back), static_cast<int>(sizeof(LOGFONT)));
    EXPECT_EQ(back.lfWeight, FW_BOLD);
    // The caller gets back the face it asked for, not the name of the substitute.
    EXPECT_STREQ(back.lfFaceName, "Arial");
    DeleteObject(f);
}

TEST(Fonts, HeightsAreCharacterOrCellPixels) {
    Canvas c(4, 4);
    TEXTMETRIC tm{};
    HFONT em = Font("Arial", -20);
    HGDIOBJ old = SelectObject(c.dc, em);
    ASSERT_TRUE(GetTextMetrics(c.dc, &tm));
    // Internal leading is the part of the cell above the character height, so taking it off must
    // give back the 20 that was requested.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    HFONT cell = Font("Arial", 20);
    SelectObject(c.dc, cell);
    GetTextMetrics(c.dc, &tm);
    EXPECT_NEAR(tm.tmHeight, 20, 1);
    SIZE ab, a;
    GetTextExtentPoint32(c.dc, "AB", 2, &ab);
    GetTextExtentPoint32(c.dc, "A", 1, &a);
    EXPECT_GT(ab.cx, a.cx);
    // The extent's height is that of the line, whatever the characters.
    EXPECT_EQ(ab.cy, tm.tmHeight);
    SelectObject(c.dc, old);
    DeleteObject(em);
    DeleteObject(cell);
}

TEST(Text, TextOutDrawsInTheTextColourWithoutGrey) {
    Canvas c(60, 30);
    HFONT f = Font("Arial", -18);
    HGDIOBJ old = SelectObject(c.dc, f);
    SetTextColor(c.dc, RGB(255, 0, 0));
    SetBkMode(c.dc, TRANSPARENT);
    SetROP2(c.dc, R2_XORPEN);  // text ignores the ROP2
    TextOut(c.dc, 5, 5, "Hw", 2);
    // Count takes 0xRRGGBB while RGB() packs red lowest, so RGB(255, 0, 0) is looked up as
    // 0xFF0000. An XOR with the white ground would have left 0x00FFFF instead.
    EXPECT_GT(c.Count(0xFF0000), 10);
    EXPECT_EQ(c.Count(0xFF0000) + c.Count(0xFFFFFF), 60 * 30);  // no antialiasing
    SIZE ext;
    GetTextExtentPoint32(c.dc, "Hw", 2, &ext);
    const RECT ch = c.Changed(0xFFFFFF);
    EXPECT_GE(ch.left, 5);
    EXPECT_GE(ch.top, 5);
    EXPECT_LE(ch.bottom, 5 + ext.cy);

    // Opaque fills the whole cell with the background colour first.
    c.Fill(0);
    SetBkMode(c.dc, OPAQUE);
    SetBkColor(c.dc, RGB(0, 0, 255));
    TextOut(c.dc, 5, 5, "Hw", 2);
    // On a black canvas each pixel of the cell must have become blue ground or red ink, so the two
    // counts add up to the cell's area.
    EXPECT_EQ(c.Count(0x0000FF) + c.Count(0xFF0000), ext.cx * ext.cy);
    EXPECT_EQ(c.Changed(0), (RECT{5, 5, 5 + ext.cx, 5 + ext.cy}));
    SelectObject(c.dc, old);
    DeleteObject(f);
}

TEST(Text, CalcRectPredictsWhereTextLands) {
    const struct {
        const char* text;
        UINT format;
    } cases[] = {
        {"one two three four five six", DT_WORDBREAK | DT_NOCLIP | DT_NOPREFIX},
        {"first\r\nsecond\rthird\nfourth", DT_NOPREFIX},
        {"centred text here", DT_CENTER | DT_WORDBREAK},
        {"right", DT_RIGHT | DT_SINGLELINE},
        {"&Prefix", DT_SINGLELINE | DT_VCENTER},
    };
    for (const auto& t : cases) {
        Canvas c(120, 120);
        HFONT f = Font("Arial", -14);
        HGDIOBJ old = SelectObject(c.dc, f);
        SetBkMode(c.dc, TRANSPARENT);
        // The box is 60 pixels wide and has no height, so the bottom can come only from the
        // measurement.
        RECT calc{10, 10, 70, 10};
        const int h = DrawText(c.dc, t.text, -1, &calc, t.format | DT_CALCRECT);
        EXPECT_EQ(c.Count(0xFFFFFF), 120 * 120) << "measuring draws nothing";
        EXPECT_EQ(calc.bottom - calc.top, h);
        // With the height exactly h, vertical centring has no spare room and the text must land
        // where it was measured.
        RECT draw{10, 10, 70, 10 + h};
        EXPECT_EQ(DrawText(c.dc, t.text, -1, &draw, t.format), h);
        const RECT ch = c.Changed(0xFFFFFF);
        EXPECT_GE(ch.top, calc.top) << t.text;
        EXPECT_LE(ch.bottom, calc.bottom) << t.text;
        EXPECT_GE(ch.left, calc.left - 1) << t.text;
        // Centred and right-aligned text is placed against the drawing box, which ends at 70, even
        // if the measured box is narrower. The extra pixel allows for glyphs that overhang their
        // advance width.
        EXPECT_LE(ch.right, std::max<LONG>(calc.right, 70) + 1) << t.text;
        TEXTMETRIC tm;
        GetTextMetrics(c.dc, &tm);
        // The last line holds ink: the measurement is not taller than the text.
        bool inkInLastLine = false;
        // Looks for pure black, which is enough because text is drawn without grey levels.
        for (int y = calc.bottom - tm.tmHeight; y < calc.bottom; ++y)
            for (int x = 0; x < 120; ++x) inkInLastLine |= c.At(x, y) == 0;
        EXPECT_TRUE(inkInLastLine) << t.text;
        SelectObject(c.dc, old);
        DeleteObject(f);
    }
}

TEST(Text, LineBreaksAndWordBreakCountLines) {
    Canvas c(10, 10);
    HFONT f = Font("Arial", -12);
    HGDIOBJ old = SelectObject(c.dc, f);
    TEXTMETRIC tm;
    GetTextMetrics(c.dc, &tm);
    const struct {
        const char* text;
        UINT format;
        // A CR LF pair is one break, while a lone CR or LF is one each, so the first case gives 4
        // lines. An empty line counts, an empty string still measures one line, and DT_SINGLELINE
        // ignores breaks.
        int lines;
    } cases[] = {
        {"a\r\nb\rc\nd", 0, 4}, {"a\r\n\r\nb", 0, 3}, {"a\r\nb", DT_SINGLELINE, 1}, {"", 0, 1},
        {"aaaa bbbb cccc", DT_WORDBREAK, 3}, {"aaaa bbbb cccc", 0, 1},
    };
    for (const auto& t : cases) {
        RECT r{0, 0, 1, 0};  // too narrow for two words on a line
        EXPECT_EQ(DrawText(c.dc, t.text, -1, &r, t.format | DT_CALCRECT), t.lines * tm.tmHeight) << t.text;
    }
    // Word-broken text keeps its width and lets the bottom follow the lines.
    RECT wide{0, 0, 400, 0};
    DrawText(c.dc, "short", -1, &wide, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(wide.right, 400);
    EXPECT_EQ(wide.bottom, tm.tmHeight);
    RECT narrow{0, 0, 5, 0};
    DrawText(c.dc, "unbreakable", -1, &narrow, DT_WORDBREAK | DT_CALCRECT);
    // A word that is wider than the box is neither split nor allowed to widen it when word
    // breaking is on.
    EXPECT_EQ(narrow.right, 5);
    RECT own{0, 0, 400, 0};
    DrawText(c.dc, "short\nlonger line", -1, &own, DT_CALCRECT);
    SIZE longer;
    GetTextExtentPoint32(c.dc, "longer line", 11, &longer);
    EXPECT_EQ(own.right, longer.cx);  // without word breaks the widest line sets the width
    EXPECT_EQ(own.bottom, 2 * tm.tmHeight);
    SelectObject(c.dc, old);
    DeleteObject(f);
}

TEST(Text, ClippedToTheRectangleUnlessNoClip) {
    Canvas c(80, 40);
    HFONT f = Font("Arial", -24);
    HGDIOBJ old = SelectObject(c.dc, f);
    SetBkMode(c.dc, TRANSPARENT);
    RECT r{0, 0, 12, 12};
    DrawText(c.dc, "WWW", -1, &r, DT_SINGLELINE);
    EXPECT_LE(c.Changed(0xFFFFFF).right, 12);
    EXPECT_LE(c.Changed(0xFFFFFF).bottom, 12);
    // Wiping the first drawing makes Changed report the second one alone.
    c.Fill(0xFFFFFF);
    DrawText(c.dc, "WWW", -1, &r, DT_SINGLELINE | DT_NOCLIP);
    // The same text and box now spill over, which proves that the clipping above did the cutting.
    EXPECT_GT(c.Changed(0xFFFFFF).right, 12);
    SelectObject(c.dc, old);
    DeleteObject(f);
}
