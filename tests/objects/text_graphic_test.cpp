// Text objects: the stored record and damaged ones, the height that follows the text, the font and
// the width, transparent drawing without prefix processing, hit tests with and without Shift, copies.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "objects/text_graphic.h"
#include "platform/framework.h"
#include "platform/framework/controls.h"
#include "platform/user/input.h"
#include "tests/objects/support.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

LOGFONT Font(int height) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    std::strcpy(lf.lfFaceName, "Arial");
    return lf;
}

// A text object of the given width at (10, 20), its text set as the editor's commit sets it.
std::unique_ptr<CTextGraphic> Text(const char* text, int width = 200, int height = -12) {
    auto g = std::make_unique<CTextGraphic>(RECT{10, 20, 10 + width, 21});
    const LOGFONT lf = Font(height);
    g->SetFont(&lf, RGB(200, 0, 0), nullptr);
    g->SetText(CString(text), nullptr);
    return g;
}

class KeyGuard {
public:
    ~KeyGuard() { QyResetKeyState(); }
};

}  // namespace

TEST(TextGraphic, NewTextTakesTheHostsFontAndColour) {
    class Host : public CTextGraphicHost {
    public:
        void GetDefaultFont(LOGFONT* font, COLORREF* color) override {
            *font = Font(-20);
            *color = RGB(1, 2, 3);
        }
    } host;
    QySetTextGraphicHost(&host);
    CTextGraphic g;
    QySetTextGraphicHost(nullptr);
    LOGFONT lf;
    COLORREF color = 0;
    EXPECT_TRUE(g.GetFont(&lf, &color));
    EXPECT_TRUE(g.GetFont(nullptr, nullptr));
    EXPECT_EQ(lf.lfHeight, -20);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    EXPECT_EQ(color, RGB(1, 2, 3));
    EXPECT_EQ(g.GetType(), GRAPHIC_TEXT);
    EXPECT_TRUE(g.GetText().IsEmpty());
    EXPECT_TRUE(g.AllowsActions());
    EXPECT_STREQ(g.GetTypeName(), "Text");
}

TEST(TextGraphic, RecordRoundTrip) {
    auto g = Text("Line one\r\nA & B");
    const std::vector<BYTE> bytes = Stored(*g);
    ASSERT_EQ(bytes.size(), 124u + 15u);
    const std::vector<LONG> words = Words(bytes);
    EXPECT_EQ(words[0], GRAPHIC_TEXT);
    EXPECT_EQ(words[14], static_cast<LONG>(RGB(200, 0, 0)));
    EXPECT_EQ(words[15], -12);  // the LOGFONT's height opens it
    EXPECT_EQ(words[30], 15);
    EXPECT_EQ(std::string(bytes.begin() + 124, bytes.end()), "Line one\r\nA & B");

    std::unique_ptr<CGraphic> read = CGraphic::CreateByType(GRAPHIC_TEXT);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Load(bytes.data(), static_cast<int>(bytes.size())), static_cast<int>(bytes.size()));
    auto* text = dynamic_cast<CTextGraphic*>(read.get());
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->GetText(), "Line one\r\nA & B");
    EXPECT_EQ(text->GetRect(), g->GetRect());
    EXPECT_EQ(Stored(*text), bytes);
}

TEST(TextGraphic, EmptyTextStoresTheBareRecord) {
    CTextGraphic g(RECT{0, 0, 50, 10});
    const std::vector<BYTE> bytes = Stored(g);
    ASSERT_EQ(bytes.size(), 124u);
    EXPECT_EQ(Words(bytes)[30], 0);
    auto read = Text("something");
    EXPECT_EQ(read->Load(bytes.data(), 124), 124);
    EXPECT_TRUE(read->GetText().IsEmpty());
}

TEST(TextGraphic, DamagedRecordsAreRefusedAndChangeNothing) {
    const std::vector<BYTE> good = Stored(*Text("Hello"));
    auto withLength = [&](LONG n) {
        std::vector<BYTE> b = good;
        for (int i = 0; i < 4; ++i) b[120 + i] = static_cast<BYTE>(static_cast<DWORD>(n) >> (8 * i));
        return b;
    };
    std::vector<BYTE> otherKind = good;
    otherKind[0] = GRAPHIC_RECT;
    const struct {
        const char* what;
        std::vector<BYTE> bytes;
        int length;
    } cases[] = {
        {"shorter than the fixed part", good, 123},
        {"text cut short", good, static_cast<int>(good.size()) - 1},
        {"length beyond the bytes", withLength(6), static_cast<int>(good.size())},
        {"huge length", withLength(0x7FFFFFFF), static_cast<int>(good.size())},
        {"negative length", withLength(-1), static_cast<int>(good.size())},
        {"another kind's record", otherKind, static_cast<int>(good.size())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The buffer holds exactly the bytes given, so a read past them is caught by the sanitizer.
        std::vector<BYTE> exact(c.bytes.begin(), c.bytes.begin() + c.length);
        auto g = Text("kept");
        const CRect before = g->GetRect();
        EXPECT_EQ(g->Load(exact.data(), c.length), GRAPHIC_BAD_RECORD);
        EXPECT_STREQ(g->GetText(), "kept");
        EXPECT_EQ(g->GetRect(), before);
    }
    CTextGraphic g;
    EXPECT_EQ(g.Load(nullptr, 200), GRAPHIC_BAD_RECORD);
}

TEST(TextGraphic, FaceNameWithoutTerminatorIsCutToItsField) {
    std::vector<BYTE> bytes = Stored(*Text("x"));
    std::memset(bytes.data() + 60 + 28, 'A', LF_FACESIZE);  // the face name fills its 32 bytes
    CTextGraphic g;
    ASSERT_EQ(g.Load(bytes.data(), static_cast<int>(bytes.size())), static_cast<int>(bytes.size()));
    LOGFONT lf;
    g.GetFont(&lf, nullptr);
    EXPECT_EQ(std::strlen(lf.lfFaceName), size_t(LF_FACESIZE - 1));
}

TEST(TextGraphic, HeightFollowsTheTextTheFontAndTheWidth) {
    auto g = Text("one");
    const CRect oneLine = g->GetRect();
    EXPECT_EQ(oneLine.left, 10);
    EXPECT_EQ(oneLine.top, 20);
    EXPECT_EQ(oneLine.right, 210);
    EXPECT_GT(oneLine.Height(), 5);

    g->SetText(CString("one two three four five six seven eight nine ten eleven twelve"), nullptr);
    const CRect wrapped = g->GetRect();
    EXPECT_EQ(wrapped.left, 10);
    EXPECT_EQ(wrapped.top, 20);
    EXPECT_EQ(wrapped.right, 210);
    EXPECT_GE(wrapped.Height(), 2 * oneLine.Height());

    // The same text again measures the same.
    g->SetText(g->GetText(), nullptr);
    EXPECT_EQ(g->GetRect(), wrapped);

    // A larger font: taller, as wide.
    const LOGFONT big = Font(-30);
    EXPECT_TRUE(g->SetFont(&big, RGB(0, 0, 0), nullptr));
    EXPECT_GT(g->GetRect().Height(), wrapped.Height());
    EXPECT_EQ(g->GetRect().Width(), 200);

    // A narrower object wraps into more lines once the text is set again.
    auto narrow = Text("one two three four five six seven eight nine ten eleven twelve", 80);
    EXPECT_GT(narrow->GetRect().Height(), wrapped.Height());
    EXPECT_EQ(narrow->GetRect().Width(), 80);

    // Explicit line breaks count as lines.
    EXPECT_GE(Text("a\r\nb\r\nc")->GetRect().Height(), 3 * oneLine.Height());
}

TEST(TextGraphic, DrawsOnTransparentBackgroundWithoutPrefixes) {
    Surface s(120, 40, 0x00FF00);
    auto g = Text("&&&", 100, -20);
    g->SetRect(0, 0, 100, 40);
    g->Draw(s.Dc());
    // Every ampersand is drawn as itself, in the text colour, and nothing else is touched.
    int ink = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            const uint32_t p = s.At(x, y);
            if (p == 0x00FF00) continue;
            ++ink;
            EXPECT_LT(x, 100);
        }
    EXPECT_GT(ink, 20);
    EXPECT_GT(s.Count(0xC80000), 0);  // RGB(200, 0, 0) in pixel order
    // The device context's font, mode and colour are back as they were.
    EXPECT_EQ(GetBkMode(s.dc), OPAQUE);
    EXPECT_EQ(GetTextColor(s.dc), COLORREF(0));
}

TEST(TextGraphic, HitTestsTheAreaOrWithShiftTheInk) {
    KeyGuard keys;
    auto g = Text("Il", 200, -30);
    g->SetRect(0, 0, 200, 40);
    // Where the letters are: the ink drawn on white.
    Surface s(200, 40);
    g->Draw(s.Dc());
    POINT onInk{-1, -1};
    for (int y = 0; y < 40 && onInk.x < 0; ++y)
        for (int x = 0; x < 200; ++x)
            if (s.At(x, y) != kWhite) {
                onInk = POINT{x, y};
                break;
            }
    ASSERT_GE(onInk.x, 0);
    const POINT blank{150, 20};
    const POINT margin{201, 20};

    EXPECT_TRUE(g->HitTest(&onInk));
    EXPECT_TRUE(g->HitTest(&blank));
    EXPECT_TRUE(g->HitTest(&margin));
    QySetKeyState(VK_SHIFT, true);
    EXPECT_TRUE(g->HitTest(&onInk));
    EXPECT_FALSE(g->HitTest(&blank));
    EXPECT_FALSE(g->HitTest(&margin));
    // White letters have ink to hit as well.
    LOGFONT lf;
    g->GetFont(&lf, nullptr);
    g->SetFont(&lf, RGB(255, 255, 255), nullptr);
    g->SetRect(0, 0, 200, 40);
    EXPECT_TRUE(g->HitTest(&onInk));
    // A huge object is tested at the point alone, never through a picture of its whole size.
    g->SetRect(0, 0, 1 << 20, 1 << 20);
    EXPECT_TRUE(g->HitTest(&onInk));
    const POINT far{1 << 19, 1 << 19};
    EXPECT_FALSE(g->HitTest(&far));
}

TEST(TextGraphic, CloneCopiesTextFontAndColour) {
    auto g = Text("copy me", 150, -16);
    std::unique_ptr<CGraphic> copy = g->Clone();
    auto* text = dynamic_cast<CTextGraphic*>(copy.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Stored(*text), Stored(*g));
}

TEST(TextGraphic, EditorSitsOverTheObjectDownToTheBottom) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                nullptr));
    auto g = Text("edit me");
    std::unique_ptr<CEdit> edit(g->CreateEditor(&parent, 250));
    ASSERT_NE(edit, nullptr);
    CRect r;
    edit->GetWindowRect(&r);
    parent.ScreenToClient(&r);
    EXPECT_EQ(r, CRect(10, 20, 210, 250));
    CString text;
    edit->GetWindowText(text);
    EXPECT_STREQ(text, "edit me");
    EXPECT_EQ(edit->GetDlgCtrlID(), 1);
    EXPECT_EQ(static_cast<DWORD>(edit->GetStyle()) & ES_MULTILINE, DWORD(ES_MULTILINE));
    EXPECT_NE(edit->SendMessage(WM_GETFONT), 0);
    edit->DestroyWindow();
    parent.DestroyWindow();
}
