/*
 * Exercises CGraphic through its stored record, creation by type code, resizing, fitting, turning,
 * cropping, hit testing, copying and drawing, and ends with the inert CSentinelGraphic. An object
 * carries bounds, an original rectangle, a crop window and a cropped flag, and many tests pin
 * which of these an operation moves and which it leaves alone. Expected values are whole pixels,
 * so truncation and integer halving are part of the contract. Several tests run calls in sequence
 * on one object, so later expectations depend on the state left by earlier calls.
 */
#include "objects/graphic.h"

#include <gtest/gtest.h>

#include "objects/sentinel_graphic.h"
#include "tests/objects/support.h"

namespace {

// No two sides within a rectangle are equal and the three rectangles differ, so a swapped field or
// side shows in the stored words.
std::unique_ptr<CGraphic> MakeCropped() {
    auto g = std::make_unique<CGraphic>(CRect(10, 20, 30, 40));
    g->SetOriginalRect(1, 2, 3, 4);
    g->SetCropRect(11, 21, 29, 39);
    g->SetCropped(TRUE);
    return g;
}

}  // namespace

TEST(GraphicRecord, StoresTypeFlagAndThreeRectanglesTopLeftBottomRight) {
    const std::vector<BYTE> bytes = Stored(*MakeCropped());
    ASSERT_EQ(bytes.size(), 56u);
    // Type and cropped flag come first, then original rectangle, bounds and crop window, four
    // words each. The original (1, 2, 3, 4) is therefore stored as 2, 1, 4, 3. Fourteen words of 4
    // bytes make the 56.
    EXPECT_EQ(Words(bytes), (std::vector<LONG>{3, 1, 2, 1, 4, 3, 20, 10, 40, 30, 21, 11, 39, 29}));

    std::unique_ptr<CGraphic> back = CGraphic::CreateByType(3);
    ASSERT_EQ(back->Load(bytes.data(), 56), 56);
    EXPECT_EQ(back->GetRect(), CRect(10, 20, 30, 40));
    EXPECT_EQ(back->GetOriginalRect(), CRect(1, 2, 3, 4));
    EXPECT_EQ(back->GetCropRect(), CRect(11, 21, 29, 39));
    EXPECT_TRUE(back->IsCropped());
    EXPECT_EQ(Stored(*back), bytes);
}

TEST(GraphicRecord, KeepsTheCropWindowWhenNotCropped) {
    CGraphic g(CRect(0, 0, 5, 5));
    g.SetCropRect(1, 1, 2, 2);
    const std::vector<LONG> words = Words(Stored(g));
    EXPECT_EQ(words[1], 0);
    // Words 10 to 13 hold the crop window, written even while the flag in word 1 is 0.
    EXPECT_EQ((std::vector<LONG>(words.begin() + 10, words.end())), (std::vector<LONG>{1, 1, 2, 2}));
}

TEST(GraphicRecord, RefusesShortRecordsAndOtherKindsAndChangesNothing) {
    CGraphic g(CRect(1, 1, 2, 2));
    std::vector<BYTE> bytes = Stored(*MakeCropped());
    // One missing byte is enough for a refusal. Bounds and flag are compared at the end, so Load
    // must not assign them before the record has passed its checks.
    EXPECT_EQ(g.Load(bytes.data(), 55), GRAPHIC_BAD_RECORD);
    EXPECT_EQ(g.Load(nullptr, 0), GRAPHIC_BAD_RECORD);
    // The type word is stored low byte first, so this turns type 3 into 4 and leaves the rest of
    // the record intact.
    bytes[0] = 4;  // a rectangle's record
    EXPECT_EQ(g.Load(bytes.data(), 56), GRAPHIC_BAD_RECORD);
    EXPECT_EQ(g.GetRect(), CRect(1, 1, 2, 2));
    EXPECT_FALSE(g.IsCropped());
}

TEST(GraphicFactory, MakesTheKindsBuiltSoFarAndNothingElse) {
    for (int code = 3; code <= 9; ++code) {
        std::unique_ptr<CGraphic> g = CGraphic::CreateByType(code);
        ASSERT_NE(g, nullptr) << code;
        EXPECT_EQ(g->GetType(), code);
    }
    // An unknown code yields a null pointer, so a caller has to test the result before using it.
    for (int code : {-1, 0, 1, 2, 14, 1000}) EXPECT_EQ(CGraphic::CreateByType(code), nullptr) << code;
}

TEST(GraphicResize, CarriesFractionsFromStepToStep) {
    CGraphic g(CRect(0, 0, 100, 50));
    // Height follows the ratio of the current whole-pixel bounds plus the carried fraction. Step 1
    // gives 101 * 50 / 100 = 50.5, kept as 50 with 0.5 carried; step 2 gives 102 * 50 / 101 + 0.5
    // = 50.995, still 50; step 3 gives 103 * 50 / 102 + 0.995 = 51.485, so 51.
    const SIZE expected[] = {{101, 50}, {102, 50}, {103, 51}, {104, 51}, {105, 52},
                             {106, 52}, {107, 53}, {108, 53}, {109, 54}, {110, 54}};
    for (const SIZE& size : expected) {
        g.ResizeByHandle(HANDLE_BOTTOM_RIGHT, 1);
        EXPECT_EQ(g.GetRect(), CRect(0, 0, size.cx, size.cy));
    }
    // One step of +10 from the start lands a pixel lower.
    CGraphic once(CRect(0, 0, 100, 50));
    // A single step takes its ratio from the untruncated start, and 110 * 50 / 100 is exactly 55.
    once.ResizeByHandle(HANDLE_BOTTOM_RIGHT, 10);
    EXPECT_EQ(once.GetRect(), CRect(0, 0, 110, 55));
}

TEST(GraphicResize, KeepsTheCornerOppositeTheHandle) {
    // A step of 20 widens 100 to 120 and, at 2:1, heightens 50 to 60. The handle only picks the
    // sides that move: top left takes left to 80 and top to 90. Code 7 is none of the four corners
    // and changes nothing.
    const struct {
        int handle;
        CRect want;
    } cases[] = {
        {HANDLE_TOP_LEFT, CRect(80, 90, 200, 150)},
        {HANDLE_TOP_RIGHT, CRect(100, 90, 220, 150)},
        {HANDLE_BOTTOM_LEFT, CRect(80, 100, 200, 160)},
        {HANDLE_BOTTOM_RIGHT, CRect(100, 100, 220, 160)},
        {7, CRect(100, 100, 200, 150)},
    };
    for (const auto& c : cases) {
        CGraphic g(CRect(100, 100, 200, 150));
        g.ResizeByHandle(c.handle, 20);
        EXPECT_EQ(g.GetRect(), c.want) << c.handle;
    }
}

TEST(GraphicResize, RefusesAWidthOfZeroOrLessButKeepsTheCarries) {
    CGraphic g(CRect(0, 0, 10, 5));
    // 10 - 10 leaves a width of exactly 0, refused like a negative one. The height is 0 as well,
    // so no fraction is carried.
    g.ResizeByHandle(HANDLE_BOTTOM_RIGHT, -10);
    EXPECT_EQ(g.GetRect(), CRect(0, 0, 10, 5));
    g.ResizeByHandle(HANDLE_BOTTOM_RIGHT, -13);  // W = -3, H = -1.5: the carries take -0.5
    EXPECT_EQ(g.GetRect(), CRect(0, 0, 10, 5));
    g.ResizeByHandle(HANDLE_BOTTOM_RIGHT, 1);  // H = 5.5 - 0.5
    EXPECT_EQ(g.GetRect(), CRect(0, 0, 11, 5));
}

TEST(GraphicResize, ZeroExtentsFromADamagedRecordChangeNothing) {
    // A width of 0 gives no ratio to scale the height by; the division would be by zero.
    CGraphic flat(CRect(5, 5, 5, 50));
    flat.ResizeByHandle(HANDLE_BOTTOM_RIGHT, 10);
    EXPECT_EQ(flat.GetRect(), CRect(5, 5, 5, 50));
    // Going from width 1 to 6 would need a height of 12,000,000,000, more than a 32-bit LONG
    // holds, so the whole step is dropped.
    CGraphic huge(CRect(0, 0, 1, 2000000000));
    huge.ResizeByHandle(HANDLE_BOTTOM_RIGHT, 5);
    EXPECT_EQ(huge.GetRect(), CRect(0, 0, 1, 2000000000));
}

TEST(GraphicFit, KeepsTheAspectInsideTheTarget) {
    // The margin m is halved with integer division and taken off both ends: (50 - 25) / 2 = 12
    // gives 12 to 38, which is 26 high and not 25. A zero width, or a scaled side of 10 * 1 / 1000
    // = 0, yields the whole target.
    const struct {
        CRect object, target, want;
    } cases[] = {
        {CRect(0, 0, 200, 100), CRect(0, 0, 50, 50), CRect(0, 12, 50, 38)},  // t = 25, m = 12
        {CRect(0, 0, 100, 200), CRect(10, 10, 60, 60), CRect(22, 10, 48, 60)},
        {CRect(7, 7, 37, 37), CRect(0, 0, 80, 20), CRect(0, 0, 80, 20)},
        {CRect(5, 5, 5, 50), CRect(0, 0, 50, 50), CRect(0, 0, 50, 50)},        // zero width
        {CRect(0, 0, 1000, 1), CRect(0, 0, 10, 10), CRect(0, 0, 10, 10)},      // rounds to nothing
    };
    for (const auto& c : cases) {
        CGraphic g(c.object);
        RECT bounds, visible;
        g.FitIntoRect(&c.target, &bounds, &visible);
        EXPECT_EQ(CRect(bounds), c.want) << c.object.right;
        EXPECT_EQ(CRect(visible), c.want);
    }
}

TEST(GraphicFit, ScalesTheCropWindowWithTheObject) {
    CGraphic g(CRect(0, 0, 200, 100));
    g.SetCropRect(100, 0, 200, 100);
    g.SetCropped(TRUE);
    const RECT target{0, 0, 50, 50};
    RECT bounds, visible;
    g.FitIntoRect(&target, &bounds, &visible);
    EXPECT_EQ(CRect(bounds), CRect(0, 12, 50, 38));
    // The window is the right half of the object, so it lands on the right half of the fitted
    // bounds: 100 of 200 becomes 25 of 50.
    EXPECT_EQ(CRect(visible), CRect(25, 12, 50, 38));
}

TEST(GraphicRotate, TurnsBothWaysAndMakesTheResultTheOriginal) {
    CGraphic g(CRect(0, 0, 10, 20));
    g.SetCropRect(0, 0, 10, 10);
    g.SetCropped(TRUE);
    const POINT origin{0, 0};
    // With y pointing down, +90 is clockwise and maps (x, y) to (-y, x), so the 20 pixel height
    // becomes the span from -20 to 0.
    g.Rotate90(90, &origin);
    EXPECT_EQ(g.GetRect(), CRect(-20, 0, 0, 10));
    EXPECT_EQ(g.GetOriginalRect(), CRect(-20, 0, 0, 10));
    EXPECT_EQ(g.GetCropRect(), CRect(-10, 0, 0, 10));
    g.Rotate90(-90, &origin);
    EXPECT_EQ(g.GetRect(), CRect(0, 0, 10, 20));
    g.Rotate90(-90, &origin);
    EXPECT_EQ(g.GetRect(), CRect(0, -10, 20, 0));

    // No centre: the bounds' own, with integer halving; clockwise then back gives the bounds again.
    CGraphic h(CRect(10, 20, 110, 71));
    h.Rotate90(90, nullptr);
    EXPECT_EQ(h.GetRect(), CRect(34, -5, 85, 95));
    // This is the centre the first turn used: (10 + 110) / 2 = 60 and (20 + 71) / 2 = 45. The
    // turned bounds halve to x = 59, so passing null here would come back a pixel off.
    const POINT centre{60, 45};
    h.Rotate90(-90, &centre);
    EXPECT_EQ(h.GetRect(), CRect(10, 20, 110, 71));
}

TEST(GraphicFlip, MirrorsAboutTheAxisAndNeedsOne) {
    std::unique_ptr<CGraphic> p = MakeCropped();
    CGraphic& g = *p;
    // A vertical flip uses only y of the axis: 20 and 40 become 100 - 40 = 60 and 100 - 20 = 80.
    // The horizontal one uses x in the same way. Unlike a rotation, neither touches the original
    // rectangle.
    const POINT axis{0, 50};
    g.FlipVertical(&axis);
    EXPECT_EQ(g.GetRect(), CRect(10, 60, 30, 80));
    EXPECT_EQ(g.GetCropRect(), CRect(11, 61, 29, 79));
    EXPECT_EQ(g.GetOriginalRect(), CRect(1, 2, 3, 4));
    g.FlipHorizontal(&axis);
    EXPECT_EQ(g.GetRect(), CRect(-30, 60, -10, 80));
    g.FlipVertical(nullptr);
    g.FlipHorizontal(nullptr);
    EXPECT_EQ(g.GetRect(), CRect(-30, 60, -10, 80));
}

TEST(GraphicCrop, WindowMovesStayInsideTheBounds) {
    CGraphic g(CRect(0, 0, 100, 100));
    const POINT right{10, 10}, away{200, 0};
    g.MoveCrop(&right);  // the first crop operation starts from the bounds
    EXPECT_TRUE(g.IsCropped());
    EXPECT_EQ(g.GetCropRect(), CRect(10, 10, 100, 100));
    // Moved by 200, the window would share nothing with the bounds, so the move is refused and the
    // old window stays.
    g.MoveCrop(&away);
    EXPECT_EQ(g.GetCropRect(), CRect(10, 10, 100, 100));

    // Each field is the amount its own side moves outward, so negative values shrink. The vanish
    // amounts would put left at 70 and right at 40, and such a window is refused.
    const RECT shrink{-10, -10, -10, -10}, vanish{-50, 0, -50, 0}, grow{30, 30, 30, 30};
    g.InflateCrop(&shrink);
    EXPECT_EQ(g.GetCropRect(), CRect(20, 20, 90, 90));
    g.InflateCrop(&vanish);
    EXPECT_EQ(g.GetCropRect(), CRect(20, 20, 90, 90));
    g.InflateCrop(&grow);
    EXPECT_EQ(g.GetCropRect(), CRect(0, 0, 100, 100));

    g.InflateCrop(&shrink);
    g.ResizeCropByHandle(HANDLE_CROP_BOTTOM_RIGHT, -20);
    EXPECT_EQ(g.GetCropRect(), CRect(10, 10, 70, 70));
    // Keeping the bottom right corner at 70, the window would grow from 60 to 160 and start at
    // -90; clipping brings it back to 0.
    g.ResizeCropByHandle(HANDLE_CROP_TOP_LEFT, 100);  // cut down to the bounds
    EXPECT_EQ(g.GetCropRect(), CRect(0, 0, 70, 70));
    EXPECT_EQ(g.GetRect(), CRect(0, 0, 100, 100));
}

TEST(GraphicCrop, CropOfAnInvertedBoundsStartsNormalised) {
    CGraphic g(CRect(50, 50, 10, 10));
    const POINT none{0, 0};
    // Even a zero move opens the crop window, and it starts from the bounds with their swapped
    // sides put in order.
    g.MoveCrop(&none);
    EXPECT_TRUE(g.IsCropped());
    EXPECT_EQ(g.GetCropRect(), CRect(10, 10, 50, 50));
}

TEST(GraphicInflate, GrowsBoundsAndCropWindowUnlessTheBoundsVanish) {
    std::unique_ptr<CGraphic> p = MakeCropped();
    CGraphic& g = *p;
    const RECT grow{1, 2, 3, 4}, vanish{-12, 0, -12, 0};
    g.Inflate(&grow);
    EXPECT_EQ(g.GetRect(), CRect(9, 18, 33, 44));
    EXPECT_EQ(g.GetCropRect(), CRect(10, 19, 32, 43));
    // Left would go to 9 + 12 = 21 and right to 33 - 12 = 21. Zero width is refused.
    g.Inflate(&vanish);
    EXPECT_EQ(g.GetRect(), CRect(9, 18, 33, 44));

    const POINT delta{5, -5};
    g.Offset(&delta);
    EXPECT_EQ(g.GetRect(), CRect(14, 13, 38, 39));
    EXPECT_EQ(g.GetCropRect(), CRect(15, 14, 37, 38));
    EXPECT_EQ(g.GetOriginalRect(), CRect(1, 2, 3, 4));
}

TEST(GraphicHandles, CornersReportTheirCodesFirstMatchWinning) {
    CGraphic g(CRect(10, 10, 30, 30));
    // The crop tool reports the same corner as its plain code plus 6.
    const struct {
        POINT at;
        int code, cropCode;
    } cases[] = {
        {{10, 10}, 3, 9}, {{8, 11}, 3, 9}, {{10, 30}, 5, 11}, {{31, 31}, 6, 12}, {{30, 10}, 4, 10}, {{20, 20}, 0, 0},
        {{12, 10}, 0, 0},  // handles reach 2 pixels left and up, 1 right and down
    };
    for (const auto& c : cases) {
        int code = 0, cropCode = 0;
        EXPECT_EQ(g.HitTestHandle(&c.at, &code, 0), c.code != 0);
        EXPECT_EQ(g.HitTestHandle(&c.at, &cropCode, ID_TOOL_CROP), c.code != 0);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(cropCode, c.cropCode);
    }
    // The point lies within reach of all four corners here, so the answer depends on the order in
    // which they are tried.
    CGraphic tiny(CRect(10, 10, 12, 12));
    const POINT inside{11, 11};
    int code = 0;
    EXPECT_TRUE(tiny.HitTestHandle(&inside, &code, 0));
    EXPECT_EQ(code, HANDLE_TOP_LEFT);
    CGraphic empty(CRect(10, 10, 10, 30));
    const POINT corner{10, 10};
    // A miss must leave the caller's code variable unwritten; -7 would reveal a store.
    code = -7;
    EXPECT_FALSE(empty.HitTestHandle(&corner, &code, 0));
    EXPECT_EQ(code, -7);
}

TEST(GraphicHitTest, ACroppedObjectIsHitOnlyNearItsCropWindow) {
    CGraphic g(CRect(0, 0, 100, 100));
    g.SetCropRect(40, 40, 60, 60);
    g.SetCropped(TRUE);
    // The hit area reaches 2 pixels beyond the crop window, inclusive: 38 and 62 count, 63 does
    // not.
    const POINT far{10, 10}, margin{38, 50}, edge{62, 62}, out{63, 50};
    EXPECT_FALSE(g.HitTest(&far));
    EXPECT_TRUE(g.HitTest(&margin));
    EXPECT_TRUE(g.HitTest(&edge));
    EXPECT_FALSE(g.HitTest(&out));
    int code = 0;
    // Handles sit on the crop window's corners once the object is cropped, not on those of the
    // bounds.
    const POINT cropCorner{60, 40};
    EXPECT_TRUE(g.HitTestHandle(&cropCorner, &code, 0));
    EXPECT_EQ(code, HANDLE_TOP_RIGHT);
}

TEST(GraphicCopy, CloneKeepsTypeRectanglesAndCropFlag) {
    std::unique_ptr<CGraphic> g = MakeCropped();
    std::unique_ptr<CGraphic> copy = g->Clone();
    EXPECT_EQ(Stored(*copy), Stored(*g));
    // The area to repaint is the bounds plus 2 pixels on every side, even though the object is
    // cropped.
    EXPECT_EQ(copy->GetInvalidRect(), CRect(8, 18, 32, 42));
}

TEST(GraphicMinSize, GivesEmptyBoundsOnePixel) {
    CGraphic g(CRect(5, 5, 5, 3));
    // Right and bottom are set to left + 1 and top + 1, which also repairs the negative height of
    // -2. The original rectangle is left as it was.
    g.EnsureMinSize();
    EXPECT_EQ(g.GetRect(), CRect(5, 5, 6, 6));
    EXPECT_EQ(g.GetOriginalRect(), CRect(5, 5, 5, 3));
}

TEST(SentinelGraphic, IsInertAndWritesNothing) {
    CSentinelGraphic s;
    EXPECT_EQ(s.GetType(), GRAPHIC_SENTINEL);
    EXPECT_EQ(s.GetStoredSize(), 0);
    // A null buffer is acceptable because nothing is written.
    EXPECT_EQ(s.Store(nullptr), 0);
    EXPECT_EQ(s.GetCellCount(), 0);
    const POINT origin{0, 0}, delta{5, 5};
    EXPECT_FALSE(s.HitTest(&origin));
    EXPECT_EQ(s.CreateRegion(), nullptr);
    s.Offset(&delta);
    s.Rotate90(90, &delta);
    EXPECT_EQ(s.GetRect(), CRect(0, 0, 0, 0));
    EXPECT_EQ(s.Clone()->GetType(), GRAPHIC_SENTINEL);
}

namespace {

// Draws itself red; the first time, it is drawn once more elsewhere meanwhile, as the Action Control
// paints the object while a question of its drawing is up.
class DrawnElsewhereMeanwhile : public CGraphic {
public:
    using CGraphic::CGraphic;
    void DrawShape(const RECT* bounds, CDC* dc) override {
        if (m_pElsewhere) {
            CDC* other = m_pElsewhere;
            // Cleared before the nested call, because DrawInRect comes back into DrawShape and
            // would otherwise recurse without end.
            m_pElsewhere = nullptr;
            DrawInRect(&kPreview, other);
        }
        dc->FillSolidRect(bounds, RGB(255, 0, 0));
    }
    static constexpr RECT kPreview{0, 0, 10, 10};
    // Not owned; null means a plain red fill with no nested drawing.
    CDC* m_pElsewhere = nullptr;
};

} // namespace

TEST(GraphicDrawing, ADrawingNestedOnAnotherDeviceContextLeavesEachItsOwnClip) {
    DrawnElsewhereMeanwhile graphic(CRect(10, 10, 20, 20));
    Surface frame(40, 40), preview(20, 20);
    graphic.m_pElsewhere = preview.Dc();
    graphic.Draw(frame.Dc());
    // Both come back without a clip: what is drawn next anywhere on them shows.
    const RECT elsewhere{30, 30, 35, 35}, corner{15, 15, 19, 19};
    EXPECT_TRUE(frame.Dc()->RectVisible(&elsewhere));
    EXPECT_TRUE(preview.Dc()->RectVisible(&corner));
    EXPECT_EQ(frame.At(15, 15), 0xFF0000u);
    EXPECT_EQ(preview.At(5, 5), 0xFF0000u);
}
