// The frame buffer: rebuilds, copies, previews and printing.
#include "doc_fixture.h"
#include "images/dib_surface.h"
#include "platform/gdi/device_context.h"

namespace {

// Draws a document's frame buffer onto memory surfaces and reads pixels back to check what was
// rebuilt, copied, previewed or printed. A typical test takes a new document of a chosen size,
// gives it rectangles or a background colour, marks the frame dirty and lets DrawFrame bring the
// buffer up to date. Target supplies the destination, prefilled so that untouched pixels can be
// told from copied ones. Order matters: printing uses the buffer as it stands, so a DrawFrame has
// to come before PrintFrame.
class FrameTest : public DocTest {
protected:
    CQlyDoc* Applet(int width, int height) {
        CQlyDoc* doc = Doc();
        EXPECT_TRUE(doc->OnNewDocument());
        // The size is set after OnNewDocument, so it replaces whatever size the new document
        // started with.
        doc->SetAppletSize(width, height);
        return doc;
    }
};

// A 32-bit surface of its own to draw into, as the view's window would be.
struct Target {
    Target(int w, int h) {
        surface.Create(w, h, 32, 1);
        // No test here draws with this colour, so a pixel that still has it was not written to.
        surface.Fill(RGB(7, 7, 7));
        dc = surface.GetDC(nullptr);
    }
    // The destructor body runs before the members are destroyed, so the DC is given back while its
    // surface still exists.
    ~Target() { surface.ReleaseDC(); }
    CDibSurface surface;
    CDC* dc = nullptr;
};

TEST_F(FrameTest, ARepaintWithoutAChangeOnlyCopiesTheBuffer) {
    CQlyDoc* doc = Applet(40, 30);
    doc->SetBackground(RGB(255, 255, 255));
    AddRect(doc, {5, 5, 15, 15}, RGB(255, 0, 0), TRUE);
    doc->SetFrameDirty(TRUE);
    Target view(40, 30);
    const CRect all(0, 0, 40, 30);
    // The counter is static and shared by the probe rectangles, so draws from earlier work must be
    // cleared before counting.
    ProbeRect::s_draws = 0;
    doc->DrawFrame(view.dc, &all, FALSE);
    EXPECT_EQ(ProbeRect::s_draws, 1);
    EXPECT_FALSE(doc->IsFrameDirty());
    EXPECT_EQ(view.surface.GetPixel(10, 10), RGB(255, 0, 0));
    EXPECT_EQ(view.surface.GetPixel(30, 20), RGB(255, 255, 255));

    // Only the asked-for part is copied, and nothing is drawn again.
    Target other(40, 30);
    // The part ends at 8 and the rectangle starts at 5: (6, 6) lies in both and turns red, while
    // (10, 10) lies in the rectangle but outside the part and keeps the fill.
    const CRect part(0, 0, 8, 8);
    doc->DrawFrame(other.dc, &part, FALSE);
    EXPECT_EQ(ProbeRect::s_draws, 1);
    EXPECT_EQ(other.surface.GetPixel(6, 6), RGB(255, 0, 0));
    EXPECT_EQ(other.surface.GetPixel(10, 10), RGB(7, 7, 7));
}

TEST_F(FrameTest, FrontObjectsCoverBackOnes) {
    CQlyDoc* doc = Applet(40, 30);
    AddRect(doc, {0, 0, 20, 20}, RGB(0, 0, 255));  // back
    AddRect(doc, {10, 10, 30, 30}, RGB(0, 255, 0));  // front
    doc->SetFrameDirty(TRUE);
    Target view(40, 30);
    const CRect all(0, 0, 40, 30);
    doc->DrawFrame(view.dc, &all, FALSE);
    // (15, 15) lies in both rectangles and shows which one was drawn last; (5, 5) lies in the back
    // one alone.
    EXPECT_EQ(view.surface.GetPixel(15, 15), RGB(0, 255, 0));
    EXPECT_EQ(view.surface.GetPixel(5, 5), RGB(0, 0, 255));
}

TEST_F(FrameTest, TheSelectionIsDrawnOverTheViewButNeverIntoTheBuffer) {
    CQlyDoc* doc = Applet(40, 30);
    doc->SetBackground(RGB(255, 255, 255));
    // White on a white background: the object itself is invisible, so a difference between the two
    // views can come only from the selection.
    CObjectNode* node = AddRect(doc, {10, 10, 30, 25}, RGB(255, 255, 255));
    node->SetSelected(TRUE);
    doc->SetFrameDirty(TRUE);
    Target plain(40, 30), selected(40, 30);
    const CRect all(0, 0, 40, 30);
    doc->DrawFrame(plain.dc, &all, FALSE);
    doc->DrawFrame(selected.dc, &all, TRUE);
    int handles = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // Compared after the selected draw, so selection marks that had leaked into the buffer
            // would show up here.
            EXPECT_EQ(doc->GetFrameBuffer()->GetPixel(x, y), plain.surface.GetPixel(x, y));
            handles += selected.surface.GetPixel(x, y) != plain.surface.GetPixel(x, y);
        }
    EXPECT_GT(handles, 0);
}

TEST_F(FrameTest, SettingTheSizeReplacesTheBufferOnlyOnAChange) {
    CQlyDoc* doc = Applet(40, 30);
    CDibSurface* buffer = doc->GetFrameBuffer();
    doc->SetFrameDirty(FALSE);
    // A mode other than 0 and a clean frame are set up first, because a real change of size
    // overwrites both.
    doc->SetMode(3);
    const int resets = m_host.m_resets;
    // The present size, a zero width and a negative height must each leave buffer, mode, dirty
    // flag and reset count alone.
    for (const SIZE s : {SIZE{40, 30}, SIZE{0, 30}, SIZE{40, -1}}) {
        doc->SetAppletSize(s.cx, s.cy);
        EXPECT_EQ(doc->GetFrameBuffer(), buffer);
        EXPECT_EQ(doc->GetMode(), 3);
        EXPECT_FALSE(doc->IsFrameDirty());
    }
    EXPECT_EQ(m_host.m_resets, resets);
    const int size[2] = {50, 20};
    doc->SetAppletSize(size);
    EXPECT_EQ(doc->GetMode(), 0);
    EXPECT_TRUE(doc->IsFrameDirty());
    SIZE now;
    doc->GetFrameBufferSize(&now);
    EXPECT_EQ(now.cx, 50);
    EXPECT_EQ(now.cy, 20);
}

TEST_F(FrameTest, SetClientSizeFitsTheWindowAroundTheApplet) {
    CQlyDoc* doc = DocWithView();
    ASSERT_TRUE(doc->OnNewDocument());
    auto applet = [doc] {
        SIZE size;
        doc->GetAppletSize(&size);
        return CSize(size.cx, size.cy);
    };
    doc->SetFrameDirty(FALSE);
    doc->SetAppletSize(200, 100);
    EXPECT_TRUE(doc->IsFrameDirty());
    // The size is read after the fit, which has to leave 200 x 100 as it was set.
    FitViewToFrame();
    EXPECT_EQ(applet(), CSize(200, 100));

    // A minimised window shows the new size when it is restored.
    m_frame.ShowWindow(SW_MINIMIZE);
    doc->SetAppletSize(150, 90);
    EXPECT_EQ(applet(), CSize(150, 90));
    m_frame.ShowWindow(SW_RESTORE);
    FitViewToFrame();
    EXPECT_EQ(applet(), CSize(150, 90));
}

TEST_F(FrameTest, PreviewKeepsTheAppletsShapeCentredInTheBox) {
    struct Case {
        int w, h;
        RECT box, expected;
    };
    // The longer side of the applet spans the box and the other is scaled: 200 x 100 in 100 x 100
    // gives a height of 50 and an inset of (100 - 50) / 2 = 25. If that height does not fit, the
    // roles swap: in a box 20 high the width becomes 40, inset by 30. A square applet is given the
    // whole box, even one of 80 x 30.
    const Case cases[] = {
        {200, 100, {0, 0, 100, 100}, {0, 25, 100, 75}},
        {100, 200, {0, 0, 100, 100}, {25, 0, 75, 100}},
        {50, 50, {10, 10, 90, 40}, {10, 10, 90, 40}},
        {300, 100, {0, 0, 101, 51}, {0, 9, 101, 42}},  // 33 high; the inset of 9 is truncated
        {1000, 1, {0, 0, 10, 10}, {0, 0, 10, 10}},      // nothing left: the whole box
        {200, 100, {0, 0, 100, 20}, {30, 0, 70, 20}},   // a flat box: the height spans it
        {100, 200, {0, 0, 20, 100}, {0, 30, 20, 70}},
    };
    for (const Case& c : cases) EXPECT_EQ(CQlyDoc::PreviewRect(&c.box, c.w, c.h), CRect(c.expected)) << c.w;

    CQlyDoc* doc = Applet(200, 100);
    doc->SetBackground(RGB(0, 0, 255));
    doc->SetFrameDirty(TRUE);
    Target box(100, 100);
    // The first case again, now in pixels: the picture covers rows 25 to 74, so rows 24 and 75
    // keep the fill.
    const CRect area(0, 0, 100, 100);
    doc->DrawFramePreview(&area, box.dc);
    EXPECT_EQ(box.surface.GetPixel(50, 24), RGB(7, 7, 7));
    EXPECT_EQ(box.surface.GetPixel(50, 25), RGB(0, 0, 255));
    EXPECT_EQ(box.surface.GetPixel(0, 74), RGB(0, 0, 255));
    EXPECT_EQ(box.surface.GetPixel(99, 75), RGB(7, 7, 7));
}

TEST_F(FrameTest, PrintingScalesByWholeFactorsInsideAMargin) {
    CQlyDoc* doc = Applet(20, 10);
    doc->SetBackground(RGB(255, 0, 0));
    doc->SetFrameDirty(TRUE);
    const CRect all(0, 0, 20, 10);
    Target rebuild(20, 10);
    doc->DrawFrame(rebuild.dc, &all, FALSE);  // printing takes the buffer as it stands

    // The screen has 96 dpi: 600 gives 6 (not 6.25), 72 still prints pixel for pixel.
    struct Case {
        int dpi, scale;
    };
    for (const Case c : {Case{600, 6}, Case{72, 1}}) {
        // The page is declared before the printer DC, so the DC that draws on it is destroyed
        // first.
        std::unique_ptr<qy::gdi::Surface> page = qy::gdi::Surface::Create(800, 600, 32, false);
        qy::gdi::DeviceCaps caps;
        caps.technology = DT_RASPRINTER;
        caps.horzRes = 800;
        caps.vertRes = 600;
        caps.logPixelsX = caps.logPixelsY = c.dpi;
        CDC printer;
        printer.Attach(qy::gdi::DeviceContext::CreateOnSurface(page.get(), {0, 0},
                                                               qy::gdi::Region(RECT{0, 0, 800, 600}), caps)->Handle());
        printer.FillSolidRect(0, 0, 800, 600, RGB(255, 255, 255));
        doc->PrintFrame(&printer);
        // The page yields 0x00RRGGBB, so red is 0xFF0000 here, not the 0x0000FF of a COLORREF.
        auto at = [&](int x, int y) { return page->Get(x, y); };
        // The margin of 50 scales with the picture: at 600 dpi it covers 300 to 420 across and 300
        // to 360 down, at 72 dpi 50 to 70 and 50 to 60.
        const int left = 50 * c.scale, top = 50 * c.scale;
        const int right = left + 20 * c.scale, bottom = top + 10 * c.scale;
        const int midY = (top + bottom) / 2;
        EXPECT_EQ(at(left, top), 0xFF0000u) << c.dpi;
        EXPECT_EQ(at(right - 1, bottom - 1), 0xFF0000u) << c.dpi;
        // The right and bottom edges are exclusive, so x = right is the first pixel outside. It
        // stays white, and the frame is at right + 1, matching left - 1 and left - 2 on the other
        // side.
        EXPECT_EQ(at(right, midY), 0xFFFFFFu) << c.dpi;
        EXPECT_EQ(at(left - 1, midY), 0xFFFFFFu) << c.dpi;
        // The black frame two pixels outside the picture.
        EXPECT_EQ(at(left - 2, midY), 0x000000u) << c.dpi;
        EXPECT_EQ(at(right + 1, midY), 0x000000u) << c.dpi;
        EXPECT_EQ(at((left + right) / 2, top - 2), 0x000000u) << c.dpi;
        // The header with the file's path above it.
        int ink = 0;
        // Stops short of the frame's row at top - 2, so that the frame is not counted as header
        // ink.
        for (int y = 0; y < top - 3; ++y)
            for (int x = 0; x < 800; ++x) ink += at(x, y) != 0xFFFFFFu;
        EXPECT_GT(ink, 0) << c.dpi;
    }
}

}  // namespace

namespace {

TEST_F(FrameTest, FramePixelsInsideTheAppletAndAMarkOutsideIt) {
    CQlyDoc* doc = Applet(40, 30);
    AddRect(doc, {0, 0, 10, 10}, RGB(0, 0, 255));
    doc->SetBackgroundColor(RGB(200, 100, 0));
    Target view(40, 30);
    const CRect all(0, 0, 40, 30);
    doc->DrawFrame(view.dc, &all, FALSE);
    // (39, 29) is the last pixel inside and (40, 0) the first column beyond. The mark for outside
    // has its top byte set, which RGB() never does, so it cannot be mistaken for a colour.
    const struct {
        int x, y;
        COLORREF pixel;
    } cases[] = {
        {0, 0, RGB(0, 0, 255)},        {39, 29, RGB(200, 100, 0)}, {40, 0, 0xFF000000},
        {0, 30, 0xFF000000},           {-1, 5, 0xFF000000},        {5, -1, 0xFF000000},
    };
    for (const auto& c : cases) EXPECT_EQ(doc->GetFramePixel(c.x, c.y), c.pixel) << c.x << "," << c.y;
    // The background changes without the modified flag, and only when it differs.
    EXPECT_FALSE(doc->IsFrameDirty());
    doc->SetBackgroundColor(RGB(200, 100, 0));
    EXPECT_FALSE(doc->IsFrameDirty());
    doc->SetBackgroundColor(RGB(1, 2, 3));
    EXPECT_TRUE(doc->IsFrameDirty());
    EXPECT_EQ(doc->GetBackground(), RGB(1, 2, 3));
    EXPECT_FALSE(doc->IsModified());
}

}  // namespace
