/*
 * Builds rectangle, round-rectangle and circle graphics and checks their stored records, setter
 * rules, drawing, hit tests and clones. The record tests store a shape, compare its 32-bit words
 * and load the bytes into a fresh object. The drawing tests paint onto a small white surface and
 * read pixels back at spots where a wrong outline, fill or clip would change the colour. What gets
 * drawn depends on a pen flag and a fill kind kept beside the pen and the brush, so the tests set
 * them both together and apart.
 */
#include "objects/shape_graphic.h"

#include <gtest/gtest.h>

#include "tests/objects/support.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000;

const LOGPEN kBlackPen{PS_INSIDEFRAME, {1, 1}, RGB(0, 0, 0)};
const LOGBRUSH kRedBrush{BS_SOLID, RGB(255, 0, 0), 0};

// Goes through SetLogPen and SetLogBrush, which switch on the pen flag and the fill kind along
// with the data; SetPen and SetBrush would store the data and leave the shape undrawn.
template <class T>
std::unique_ptr<T> Filled(const RECT& r) {
    auto shape = std::make_unique<T>(r);
    shape->SetLogPen(&kBlackPen);
    shape->SetLogBrush(&kRedBrush);
    return shape;
}

}  // namespace

TEST(ShapeRecord, StoresPenAndFillBehindTheBaseRecord) {
    CRectGraphic rect(CRect(1, 2, 3, 4));
    const LOGPEN pen{PS_INSIDEFRAME, {2, 3}, RGB(1, 2, 3)};
    const LOGBRUSH brush{BS_HATCHED, RGB(4, 5, 6), HS_CROSS};
    rect.SetLogPen(&pen);
    rect.SetLogBrush(&brush);
    const std::vector<BYTE> bytes = Stored(rect);
    // The base record takes 14 words, or 56 bytes, and the shape adds 9 more, or 36 bytes: 56 + 36
    // = 92.
    ASSERT_EQ(bytes.size(), 92u);
    const std::vector<LONG> words = Words(bytes);
    EXPECT_EQ(words[0], GRAPHIC_RECT);
    EXPECT_EQ((std::vector<LONG>(words.begin() + 14, words.end())),
              (std::vector<LONG>{1, 1, BS_HATCHED, 0x060504, HS_CROSS, PS_INSIDEFRAME, 2, 3, 0x030201}));

    std::unique_ptr<CGraphic> back = CGraphic::CreateByType(GRAPHIC_RECT);
    ASSERT_EQ(back->Load(bytes.data(), static_cast<int>(bytes.size())), 92);
    EXPECT_EQ(Stored(*back), bytes);
}

TEST(ShapeRecord, RoundRectanglesKeepTheirCorners) {
    CRoundRectGraphic round(CRect(0, 0, 50, 40), 20, 10);
    const std::vector<BYTE> bytes = Stored(round);
    ASSERT_EQ(bytes.size(), 100u);
    // The corners follow the 92 bytes shared with the other shapes, and 92 / 4 = 23 is the index
    // of the first extra word.
    EXPECT_EQ(Words(bytes)[23], 20);
    EXPECT_EQ(Words(bytes)[24], 10);
    CRoundRectGraphic back;
    // The default of 16 differs from the stored 20, so the 20 read after Load must come from the
    // record.
    EXPECT_EQ(back.GetCornerWidth(), 16);
    ASSERT_EQ(back.Load(bytes.data(), 100), 100);
    EXPECT_EQ(back.GetCornerWidth(), 20);
    EXPECT_EQ(back.GetCornerHeight(), 10);
    EXPECT_EQ(back.Load(bytes.data(), 99), GRAPHIC_BAD_RECORD);
}

TEST(ShapeRecord, EachKindReadsOnlyItsOwnRecordAndWholeOnes) {
    const struct {
        int type, size;
    } kinds[] = {{GRAPHIC_RECT, 92}, {GRAPHIC_ROUNDRECT, 100}, {GRAPHIC_CIRCLE, 92}, {GRAPHIC_SHAPE, 92}};
    for (const auto& k : kinds) {
        std::unique_ptr<CGraphic> g = CGraphic::CreateByType(k.type);
        EXPECT_EQ(g->GetStoredSize(), k.size);
        g->SetRect(1, 2, 3, 4);
        const std::vector<BYTE> bytes = Stored(*g);
        std::unique_ptr<CGraphic> back = CGraphic::CreateByType(k.type);
        EXPECT_EQ(back->Load(bytes.data(), k.size - 1), GRAPHIC_BAD_RECORD) << k.type;
        // A length with 8 bytes to spare is accepted, and the result is the record's own size, not
        // the length passed in.
        EXPECT_EQ(back->Load(bytes.data(), k.size + 8), k.size) << k.type;
        std::unique_ptr<CGraphic> other = CGraphic::CreateByType(k.type == GRAPHIC_CIRCLE ? GRAPHIC_RECT : GRAPHIC_CIRCLE);
        // A length of 100 is enough for either kind tried here, so the refusal comes from the type
        // word. The rectangle then stays at its zeros instead of taking 1, 2, 3, 4.
        EXPECT_EQ(other->Load(bytes.data(), 100), GRAPHIC_BAD_RECORD) << k.type;
        EXPECT_EQ(other->GetRect(), CRect(0, 0, 0, 0));
    }
}

TEST(ShapeSetters, FlagsAndKindsFollowTheirOwnRules) {
    CShapeGraphic s;
    EXPECT_FALSE(s.HasPen());
    EXPECT_FALSE(s.HasFill());
    s.SetPen(&kBlackPen);  // the flag stays off
    EXPECT_FALSE(s.HasPen());
    s.SetPenFlag(1);
    EXPECT_EQ(s.GetLogPen().lopnWidth.x, 1);
    // Switching the flag off also zeroes both width fields of the stored pen, so the earlier width
    // is lost.
    s.SetPenFlag(0);
    EXPECT_EQ(s.GetLogPen().lopnWidth.x, 0);
    EXPECT_EQ(s.GetLogPen().lopnWidth.y, 0);

    const LOGBRUSH hatch{BS_HATCHED, RGB(9, 9, 9), HS_CROSS};
    s.SetBrush(&hatch);  // the kind stays none
    EXPECT_FALSE(s.HasFill());
    // A colour makes the fill solid but leaves lbStyle at the hatch set before, so the fill kind
    // and the brush style can disagree.
    s.SetFillColor(RGB(0, 0, 255));
    EXPECT_EQ(s.GetFillKind(), FILL_SOLID);
    EXPECT_EQ(s.GetLogBrush().lbColor, RGB(0, 0, 255));
    EXPECT_EQ(s.GetLogBrush().lbStyle, static_cast<UINT>(BS_HATCHED));
    s.SetFillPattern(nullptr);
    EXPECT_EQ(s.GetFillKind(), FILL_NONE);
    EXPECT_TRUE(s.IsShape());
    EXPECT_TRUE(s.AllowsActions());
}

TEST(ShapeDrawing, DrawsPenAndFillInsideTheClipAndRestoresTheDc) {
    Surface surface(40, 40);
    // The green pen and the white brush differ from the shape's own, so a selection left behind by
    // Draw would show in the checks below.
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
    HGDIOBJ oldPen = SelectObject(surface.dc, pen);
    HGDIOBJ oldBrush = SelectObject(surface.dc, GetStockObject(WHITE_BRUSH));
    // A clip region of two pieces must come back whole, not as its box.
    HRGN twoPieces = CreateRectRgn(0, 0, 40, 18);
    // Rows 18 to 21 stay outside both pieces, which is why the pixel in row 20 must remain white
    // although the rectangle covers it.
    HRGN lower = CreateRectRgn(0, 22, 40, 40);
    CombineRgn(twoPieces, twoPieces, lower, RGN_OR);
    // The DC takes a copy of the region, so twoPieces stays ours to compare with later and to
    // delete.
    SelectClipRgn(surface.dc, twoPieces);

    std::unique_ptr<CRectGraphic> rect = Filled<CRectGraphic>(CRect(5, 5, 25, 25));
    rect->Draw(surface.Dc());
    EXPECT_EQ(surface.At(5, 5), kBlack);
    EXPECT_EQ(surface.At(15, 10), kRed);
    EXPECT_EQ(surface.At(15, 20), kWhite);  // the gap of the DC's own clip
    // Right and bottom are exclusive: a rectangle ending at 25 paints its last pixel at 24.
    EXPECT_EQ(surface.At(25, 25), kWhite);

    EXPECT_EQ(GetCurrentObject(surface.dc, OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(surface.dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    HRGN after = CreateRectRgn(0, 0, 0, 0);
    ASSERT_EQ(GetClipRgn(surface.dc, after), 1);
    EXPECT_TRUE(EqualRgn(after, twoPieces));

    // The old objects go back first because GDI does not delete a pen that is still selected into
    // a DC.
    SelectObject(surface.dc, oldPen);
    SelectObject(surface.dc, oldBrush);
    for (HGDIOBJ o : {HGDIOBJ(pen), HGDIOBJ(twoPieces), HGDIOBJ(lower), HGDIOBJ(after)}) DeleteObject(o);
}

TEST(ShapeDrawing, ACroppedShapeIsCutByItsCropWindow) {
    Surface surface(40, 40);
    std::unique_ptr<CRectGraphic> rect = Filled<CRectGraphic>(CRect(5, 5, 35, 35));
    rect->SetCropRect(10, 10, 20, 20);
    rect->SetCropped(TRUE);
    rect->Draw(surface.Dc());
    // The bounds run from 5 to 35, yet the painted area must be exactly the crop window.
    EXPECT_EQ(CRect(surface.Changed(kWhite)), CRect(10, 10, 20, 20));
    EXPECT_EQ(surface.At(15, 15), kRed);
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(surface.dc, clip), 0);  // a DC without a clip region is left without one
    DeleteObject(clip);
}

TEST(ShapeDrawing, WithoutThePenFlagNoOutlineIsDrawn) {
    Surface surface(40, 40);
    std::unique_ptr<CCircleGraphic> circle = Filled<CCircleGraphic>(CRect(5, 5, 35, 35));
    circle->SetPenFlag(0);
    // Clearing the flag zeroed the pen's width, and this call puts a one-pixel black pen back. The
    // missing outline therefore shows that drawing goes by the flag, not by the width.
    circle->SetPen(&kBlackPen);
    circle->Draw(surface.Dc());
    EXPECT_EQ(surface.Count(kBlack), 0);
    EXPECT_EQ(surface.At(20, 20), kRed);
    EXPECT_EQ(surface.At(6, 6), kWhite);
}

TEST(ShapeDrawing, APatternFillReadFromARecordFillsNothing) {
    CRectGraphic stored(CRect(5, 5, 35, 35));
    stored.SetLogPen(&kBlackPen);
    // Sets the kind without a bitmap. The 92-byte record has no room for one either, so the loaded
    // shape knows its fill is a pattern but has nothing to paint with.
    stored.SetFillKind(FILL_PATTERN);
    const std::vector<BYTE> bytes = Stored(stored);
    CRectGraphic rect;
    ASSERT_EQ(rect.Load(bytes.data(), 92), 92);
    Surface surface(40, 40);
    rect.Draw(surface.Dc());
    EXPECT_EQ(surface.At(5, 20), kBlack);
    EXPECT_EQ(surface.At(20, 20), kWhite);
}

TEST(ShapeDrawing, EachKindDrawsItsOwnOutline) {
    const struct {
        std::unique_ptr<CShapeGraphic> shape;
        uint32_t corner;
    } cases[] = {
        {Filled<CRectGraphic>(CRect(0, 0, 40, 40)), kBlack},
        {Filled<CCircleGraphic>(CRect(0, 0, 40, 40)), kWhite},  // the bounds' corner lies outside
    };
    for (const auto& c : cases) {
        Surface surface(40, 40);
        c.shape->Draw(surface.Dc());
        EXPECT_EQ(surface.At(0, 0), c.corner) << c.shape->GetType();
        EXPECT_EQ(surface.At(20, 20), kRed);
    }
    Surface surface(40, 40);
    CRoundRectGraphic round(CRect(0, 0, 40, 40), 30, 30);
    round.SetLogBrush(&kRedBrush);
    round.Draw(surface.Dc());
    // A corner ellipse of 30 by 30 has its centre at (15, 15) and a radius of 15. The point (1, 1)
    // is about 19.8 away and so outside, while (20, 1) lies below the straight part of the top
    // edge.
    EXPECT_EQ(surface.At(1, 1), kWhite);
    EXPECT_EQ(surface.At(20, 1), kRed);
}

TEST(ShapeHitTest, CurvesAreHitOnlyInsideThemselves) {
    // None of the three is given a pen or a fill, so a hit depends on the geometry alone.
    CRectGraphic rect(CRect(0, 0, 100, 100));
    CCircleGraphic circle(CRect(0, 0, 100, 100));
    CRoundRectGraphic round(CRect(0, 0, 100, 100), 40, 40);
    // For (3, 3) the circle's centre is about 66 away against a radius of 50, and the round
    // corner's centre (20, 20) about 24 away against 20. The margin widens the rectangle alone,
    // and 104 lies beyond it.
    const struct {
        POINT at;
        bool rect, circle, round;
    } cases[] = {
        {{50, 50}, true, true, true},
        {{3, 3}, true, false, false},       // a corner of the bounds, outside both curves
        {{-2, 50}, true, false, false},     // the 3-pixel margin
        {{50, 2}, true, true, true},
        {{104, 50}, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rect.HitTest(&c.at), c.rect) << c.at.x << "," << c.at.y;
        EXPECT_EQ(circle.HitTest(&c.at), c.circle) << c.at.x << "," << c.at.y;
        EXPECT_EQ(round.HitTest(&c.at), c.round) << c.at.x << "," << c.at.y;
    }
}

TEST(ShapeCopy, ACloneOwnsItsOwnPatternAndTheSameFields) {
    auto source = std::make_unique<CRectGraphic>(CRect(0, 0, 16, 16));
    auto pattern = std::make_unique<CBitmap>();
    // Rows of a CreateBitmap image are padded to 16 bits, so 8 one-bit pixels take two bytes and 8
    // rows take 16.
    const BYTE rows[16] = {0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0};
    pattern->Attach(CreateBitmap(8, 8, 1, 1, rows));
    source->SetFillPattern(std::move(pattern));
    source->SetLogPen(&kBlackPen);
    std::unique_ptr<CGraphic> clone = source->Clone();
    auto* copy = dynamic_cast<CRectGraphic*>(clone.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetFillPattern(), nullptr);
    EXPECT_NE(copy->GetFillPattern(), source->GetFillPattern());
    // A new CBitmap around the same GDI handle would pass the pointer check above, so the handles
    // are compared too.
    EXPECT_NE(copy->GetFillPattern()->GetSafeHandle(), source->GetFillPattern()->GetSafeHandle());
    EXPECT_EQ(Stored(*copy), Stored(*source));
    EXPECT_EQ(copy->GetTypeName(), CString("Rectangle"));

    Surface before(16, 16), after(16, 16);
    source->Draw(before.Dc());
    // The source and its bitmap go before the copy draws, so a clone that borrowed the pattern
    // could not paint the same picture.
    source.reset();
    copy->Draw(after.Dc());
    EXPECT_EQ(after.Snapshot(), before.Snapshot());
    EXPECT_EQ(after.At(4, 2) == after.At(5, 2), false);  // a pattern, not a solid fill
}

TEST(ShapeCopy, RoundRectanglesAndCirclesCloneAsThemselves) {
    // The two corner sizes differ, so a clone that swapped them or fell back to the defaults would
    // give another record.
    CRoundRectGraphic round(CRect(0, 0, 9, 9), 4, 6);
    std::unique_ptr<CGraphic> copy = round.Clone();
    EXPECT_EQ(Stored(*copy), Stored(round));
    EXPECT_EQ(copy->GetTypeName(), CString("RoundRect"));
    CCircleGraphic circle(CRect(0, 0, 9, 9));
    EXPECT_EQ(circle.Clone()->GetTypeName(), CString("Circle"));
}
