// Selected objects written as GIF files of their own into a folder that a stand-in prompt chooses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "images/dib_surface.h"
#include "images/gif_decoder.h"
#include "images/gif_writer.h"
#include "tests/objects/nodes.h"
#include "tests/platform/base/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A circle whose background colour is its key colour, as an image object's transparent colour is.
class KeyedCircle : public CCircleGraphic {
public:
    KeyedCircle(const RECT& r, COLORREF key) : CCircleGraphic(r), m_key(key) {}
    BOOL HasKeyColor() const override { return TRUE; }
    COLORREF GetKeyColor() const override { return m_key; }
    COLORREF m_key;
};

CObjectNode* Node(int id, std::unique_ptr<CGraphic> graphic, const char* name) {
    auto* node = new CObjectNode;
    node->SetGraphic(std::move(graphic));
    node->SetId(id);
    node->SetName(name);
    return node;
}

// Returns the base type, so the result can be passed straight to Node.
std::unique_ptr<CGraphic> Circle(const RECT& r, COLORREF fill) {
    auto circle = std::make_unique<CCircleGraphic>(r);
    circle->SetFillColor(fill);
    return circle;
}

struct Decoded {
    int width = 0, height = 0;
    BOOL transparent = FALSE;
    uint32_t transparentColour = 0;
    // 0x00RRGGBB, y from the top.
    std::function<uint32_t(int, int)> pixel;
    // The pixel function holds only a raw pointer to the surface that the decoder handed out, so
    // the decoder is kept for as long as any copy of the result.
    std::shared_ptr<CGifDecoder> decoder;
};

Decoded Decode(const std::string& path) {
    Decoded d;
    d.decoder = std::make_shared<CGifDecoder>(path.c_str());
    EXPECT_EQ(d.decoder->Decode(1), 0) << path;
    CDibSurface* s = d.decoder->GetSurface();
    // Without a surface the pixel function stays empty, and calling it would throw; the sizes stay
    // 0.
    if (!s) return d;
    SIZE size;
    s->GetSize(&size);
    d.width = size.cx;
    d.height = size.cy;
    d.transparent = d.decoder->m_bTransparent;
    d.transparentColour = static_cast<uint32_t>(d.decoder->m_crTransparent) & 0xFFFFFF;
    d.pixel = [s](int x, int y) {
        const COLORREF c = s->GetPixel(x, y);
        // A COLORREF has blue in its high byte, so the channels are put together anew: RGB(0, 0,
        // 255) becomes 0x0000FF.
        return static_cast<uint32_t>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c);
    };
    return d;
}

class GifExportTest : public testing::Test {
protected:
    // The selected objects into the chosen folder.
    int Export() { return m_list.head.ExportSelectionToGif(CString(m_folder.c_str()), &m_writer); }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_dir.Folder())) names.push_back(e.path().filename().string());
        // A directory iterator promises no order, so the names are sorted before they are compared
        // with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Must stay above m_folder, whose initialiser calls Folder() on it; members are initialised in
    // the order of declaration.
    TempDir m_dir;
    ObjectList m_list;
    CGifWriter m_writer{FALSE};
    std::string m_folder = m_dir.Folder();
};

TEST_F(GifExportTest, NothingSelectedWritesNothing) {
    m_list.Add(RectNode(1, {0, 0, 10, 10}));
    // An empty selection is a success, not an error.
    EXPECT_EQ(Export(), 0);
    EXPECT_TRUE(Files().empty());
}

// Sizes come from the visible part: the ball is 30 - 10 = 20 by 26 - 10 = 16, and the cropped
// object takes its crop window, 62 - 50 = 12 by 52 - 45 = 7. The unselected object 2 gets no file.
TEST_F(GifExportTest, EachSelectedObjectIsAFileOfItsVisibleSize) {
    m_list.Add(Node(1, Circle({10, 10, 30, 26}, RGB(255, 0, 0)), "Ball"))->SetSelected(TRUE);
    m_list.Add(RectNode(2, {0, 0, 8, 8}));
    auto cropped = std::make_unique<CRectGraphic>(CRect(40, 40, 100, 90));
    cropped->SetFillColor(RGB(0, 0, 255));
    cropped->SetCropRect(50, 45, 62, 52);
    cropped->SetCropped(TRUE);
    m_list.Add(Node(3, std::move(cropped), "Cropped"))->SetSelected(TRUE);

    EXPECT_EQ(Export(), 0);
    EXPECT_EQ(Files(), (std::vector<std::string>{"Ball.gif", "Cropped.gif"}));
    const Decoded ball = Decode(m_dir.Path("Ball.gif"));
    EXPECT_EQ(ball.width, 20);
    EXPECT_EQ(ball.height, 16);
    const Decoded crop = Decode(m_dir.Path("Cropped.gif"));
    EXPECT_EQ(crop.width, 12);
    EXPECT_EQ(crop.height, 7);
    EXPECT_EQ(crop.pixel(6, 3), 0x0000FFu);
}

TEST_F(GifExportTest, WhatAnObjectDoesNotDrawIsTransparent) {
    // Without a key colour: the corners outside the circle, whatever the circle's colours.
    m_list.Add(Node(1, Circle({0, 0, 21, 21}, RGB(255, 255, 255)), "White"))->SetSelected(TRUE);
    // With one: the key colour itself is the transparent colour.
    auto keyed = std::make_unique<KeyedCircle>(CRect(0, 0, 21, 21), RGB(0, 255, 0));
    keyed->SetFillColor(RGB(255, 0, 0));
    m_list.Add(Node(2, std::move(keyed), "Keyed"))->SetSelected(TRUE);
    ASSERT_EQ(Export(), 0);

    const Decoded white = Decode(m_dir.Path("White.gif"));
    ASSERT_TRUE(white.transparent);
    EXPECT_EQ(white.pixel(0, 0), white.transparentColour);
    EXPECT_EQ(white.pixel(10, 10), 0xFFFFFFu);
    // The transparent colour has to differ from those the object draws with; if white were chosen
    // here, the circle itself would vanish along with its corners.
    EXPECT_NE(white.transparentColour, 0xFFFFFFu);

    const Decoded keyedGif = Decode(m_dir.Path("Keyed.gif"));
    ASSERT_TRUE(keyedGif.transparent);
    EXPECT_EQ(keyedGif.transparentColour, 0x00FF00u);
    // The corner lies outside the circle, so it shows the key colour as the background.
    EXPECT_EQ(keyedGif.pixel(0, 0), 0x00FF00u);
    EXPECT_EQ(keyedGif.pixel(10, 10), 0xFF0000u);
}

// Equal names share one file, unlike different names that only clean to the same one, which the
// next test covers. The width of 30 shows that the second object was written last.
TEST_F(GifExportTest, TwoObjectsOfOneNameWriteOneFileTheLastWins) {
    m_list.Add(Node(1, Circle({0, 0, 10, 10}, RGB(255, 0, 0)), "Untitled"))->SetSelected(TRUE);
    m_list.Add(Node(2, Circle({0, 0, 30, 20}, RGB(0, 0, 255)), "Untitled"))->SetSelected(TRUE);
    ASSERT_EQ(Export(), 0);
    EXPECT_EQ(Files(), std::vector<std::string>{"Untitled.gif"});
    EXPECT_EQ(Decode(m_dir.Path("Untitled.gif")).width, 30);
}

// The empty name and "." both clean to "_", while the tab with the carriage return and ".." both
// clean to "__". The second of each pair gets " (2)" added. Object 5 then finds "_ (2)" taken by
// object 2 and becomes "_ (2) (2)".
TEST_F(GifExportTest, NamesThatMakeTheSameFileNameGetFilesOfTheirOwn) {
    // Each pair cleans to one file name; the width tells which object a file holds.
    m_list.Add(Node(1, Circle({0, 0, 11, 5}, 0), ""))->SetSelected(TRUE);
    m_list.Add(Node(2, Circle({0, 0, 12, 5}, 0), "."))->SetSelected(TRUE);
    m_list.Add(Node(3, Circle({0, 0, 13, 5}, 0), "\t\r"))->SetSelected(TRUE);
    m_list.Add(Node(4, Circle({0, 0, 14, 5}, 0), ".."))->SetSelected(TRUE);
    // A name that is itself a numbered one does not take another name's file either.
    m_list.Add(Node(5, Circle({0, 0, 15, 5}, 0), "_ (2)"))->SetSelected(TRUE);
    ASSERT_EQ(Export(), 0);
    // This is byte order, in which a space sorts before a dot and a dot before an underscore.
    EXPECT_EQ(Files(), (std::vector<std::string>{"_ (2) (2).gif", "_ (2).gif", "_.gif", "__ (2).gif", "__.gif"}));
    // The list is walked front to back: the frontmost object keeps the plain name.
    EXPECT_EQ(Decode(m_dir.Path("_.gif")).width, 11);
    EXPECT_EQ(Decode(m_dir.Path("_ (2).gif")).width, 12);
    EXPECT_EQ(Decode(m_dir.Path("__.gif")).width, 13);
    EXPECT_EQ(Decode(m_dir.Path("__ (2).gif")).width, 14);
    EXPECT_EQ(Decode(m_dir.Path("_ (2) (2).gif")).width, 15);
}

// Separators of both kinds become underscores, and so do the leading dots: the three characters of
// "../" turn into "___". What would have been a path is then a plain name inside the folder.
TEST_F(GifExportTest, NamesNeverLeaveTheChosenFolder) {
    fs::create_directory(m_dir.Path("inner"));
    m_folder = m_dir.Path("inner");
    m_list.Add(Node(1, Circle({0, 0, 10, 10}, 0), "../escape"))->SetSelected(TRUE);
    m_list.Add(Node(2, Circle({0, 0, 10, 10}, 0), "/tmp/abs\\x"))->SetSelected(TRUE);
    ASSERT_EQ(Export(), 0);
    // The parent holds nothing but the inner folder, so "../escape" did not climb out.
    EXPECT_EQ(Files(), std::vector<std::string>{"inner"});
    std::vector<std::string> inner;
    for (const auto& e : fs::directory_iterator(m_dir.Path("inner"))) inner.push_back(e.path().filename().string());
    std::sort(inner.begin(), inner.end());
    EXPECT_EQ(inner, (std::vector<std::string>{"___escape.gif", "_tmp_abs_x.gif"}));
}

// Opening the link for writing would overwrite the file it points to. The export returns -36
// instead, the target keeps its text, and the second object is not reached.
TEST_F(GifExportTest, ALinkUnderTheNameStopsTheExportAndItsTargetStays) {
    const std::string outside = m_dir.Path("outside.txt");
    std::ofstream(outside) << "keep";
    fs::create_directory(m_dir.Path("out"));
    fs::create_symlink(outside, m_dir.Path("out/First.gif"));
    m_folder = m_dir.Path("out");
    m_list.Add(Node(1, Circle({0, 0, 10, 10}, 0), "First"))->SetSelected(TRUE);
    m_list.Add(Node(2, Circle({0, 0, 10, 10}, 0), "Second"))->SetSelected(TRUE);
    EXPECT_EQ(Export(), -36);
    EXPECT_EQ(TempDir::Contents(outside), "keep");
    EXPECT_FALSE(fs::exists(m_dir.Path("out/Second.gif")));
}

TEST_F(GifExportTest, TheFirstFailureStopsTheRestAndEarlierFilesStay) {
    m_list.Add(Node(1, Circle({0, 0, 10, 10}, 0), "Kept"))->SetSelected(TRUE);
    // Longer than a file name may be.
    m_list.Add(Node(2, Circle({0, 0, 10, 10}, 0), std::string(300, 'n').c_str()))->SetSelected(TRUE);
    // This object could be written without trouble; its missing file shows that the loop ends at
    // the failure and does not skip to the next object.
    m_list.Add(Node(3, Circle({0, 0, 10, 10}, 0), "Never"))->SetSelected(TRUE);
    EXPECT_EQ(Export(), -36);
    // Files finished before the failure are not removed, so a caller that gets an error may still
    // find part of the selection in the folder.
    EXPECT_EQ(Files(), std::vector<std::string>{"Kept.gif"});
}

}  // namespace
