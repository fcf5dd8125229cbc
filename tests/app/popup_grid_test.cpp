// The pop-up grids as a person uses them: opened at the mouse, the highlight following the pointer,
// the command posted to the owner on release, and what the owner reads back.
#include "app/popup_grid.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "images/dib_surface.h"
#include "library/library_file.h"
#include "mouse_input.h"
#include "platform/framework.h"
#include "platform/framework/app.h"
#include "resources/resource_ids.h"
#include "storage/record_types.h"
#include "storage/res_file.h"
#include "tests/platform/base/temp_dir.h"

namespace {

// A window that keeps the commands posted to it.
class CommandOwner : public CWnd {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back(LOWORD(wParam));
        EXPECT_EQ(lParam, 0);
        return TRUE;
    }
    std::vector<UINT> commands;
};

class PopupGridTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_owner.CreateEx(0, nullptr, "Owner", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr));
    }
    void TearDown() override {
        ReleaseCapture();
        m_owner.DestroyWindow();
        // Not the application's main window any more: closing that one would quit the next test's loop.
        m_app.m_pMainWnd = nullptr;
        if (m_main) m_main->DestroyWindow();
        QyPumpMessages();
    }
    // The main window the grids keep to.
    void MakeMainWindow(const CRect& rect) {
        m_main = new CFrameWnd;
        ASSERT_TRUE(m_main->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect));
        m_app.m_pMainWnd = m_main;
    }
    // Every client pixel of the picture.
    static std::vector<COLORREF> Snapshot(PopupGrid& grid) {
        grid.UpdateWindow();
        CClientDC dc(&grid);
        const SIZE size = grid.GetPictureSize();
        std::vector<COLORREF> pixels;
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x) pixels.push_back(dc.GetPixel(x, y));
        return pixels;
    }
    static POINT CellCentre(const PopupGrid& grid, int cell) {
        const RECT r = grid.GetCellRect(cell);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void MoveTo(PopupGrid& grid, POINT client) {
        QtMouseAt(grid.m_hWnd, QEvent::MouseMove, ScreenOf(grid.m_hWnd, client));
    }

    CWinApp m_app{"GridTest"};
    CFrameWnd* m_main = nullptr;
    CommandOwner m_owner;
};

TEST(ColorPopupGrid, GetColorGivesTheCellsColourRedFirst) {
    CColorPopupGrid grid(nullptr, ID_PEN_COLOR_PICKED);
    EXPECT_EQ(grid.GetColorCount(), 217);
    const struct {
        int cell;
        BOOL has;
        COLORREF color;
    } cases[] = {
        {1, TRUE, RGB(0x33, 0x00, 0x99)},   // 0x330099
        {20, TRUE, RGB(0xCC, 0x33, 0xFF)},  // the table holds this one twice
        {21, TRUE, RGB(0xCC, 0x33, 0xFF)},
        {212, TRUE, RGB(0xFF, 0xFF, 0xFF)},
        {217, TRUE, RGB(0, 0, 0)},          // black is a colour of the table
        {218, FALSE, 0},                    // blank cells pick nothing
        {256, FALSE, 0},
        {0, FALSE, 0},
        {300, FALSE, 0},
        {-1, FALSE, 0},
    };
    for (const auto& c : cases) {
        COLORREF color = 0x12345678;
        EXPECT_EQ(grid.GetColor(&color, c.cell), c.has) << c.cell;
        EXPECT_EQ(color, c.color) << c.cell;
    }

    const DWORD two[] = {0x112233, 0x445566};
    grid.SetColors(2, two);
    COLORREF color = 0;
    EXPECT_TRUE(grid.GetColor(&color, 2));
    EXPECT_EQ(color, RGB(0x44, 0x55, 0x66));
    EXPECT_FALSE(grid.GetColor(&color, 3));
    grid.SetColors(0, two);
    EXPECT_FALSE(grid.GetColor(&color, 1));
}

TEST_F(PopupGridTest, OpensAtThePointAndStaysInsideTheMainWindowAndTheScreen) {
    MakeMainWindow(CRect(100, 100, 700, 500));
    const struct {
        POINT at;
        POINT topLeft;
    } cases[] = {
        {{200, 150}, {200, 150}},  // room to the right and below
        {{650, 150}, {410, 150}},  // near the right edge: opens to the left of the point
        {{200, 450}, {200, 210}},  // near the bottom: opens above
        {{650, 450}, {410, 210}},
        {{20, 30}, {100, 100}},    // outside the main window: moved into it first
    };
    for (const auto& c : cases) {
        CColorPopupGrid grid(&m_owner, ID_PEN_COLOR_PICKED);
        ASSERT_TRUE(grid.PopUp(c.at));
        CRect r;
        grid.GetWindowRect(&r);
        EXPECT_EQ(r.TopLeft(), CPoint(c.topLeft)) << c.at.x << "," << c.at.y;
        EXPECT_EQ(r.Size(), CSize(246, 246));
        EXPECT_EQ(CWnd::GetCapture(), &grid);
        EXPECT_TRUE(grid.IsWindowVisible());
        EXPECT_TRUE(grid.GetExStyle() & WS_EX_TOPMOST);
        EXPECT_EQ(grid.GetCurrentCell(), 0);
    }
    EXPECT_EQ(CWnd::GetCapture(), nullptr);

    // A main window reaching past the screen: the grid is still all on the screen.
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    m_main->MoveWindow(screenWidth - 400, 0, 800, 400);
    CColorPopupGrid grid(&m_owner, ID_PEN_COLOR_PICKED);
    ASSERT_TRUE(grid.PopUp(POINT{screenWidth - 100, 10}));
    CRect r;
    grid.GetWindowRect(&r);
    EXPECT_EQ(r.right, screenWidth);
    EXPECT_EQ(r.top, 10);
}

TEST_F(PopupGridTest, ShowsTheColoursInsetWithBlankCellsWhite) {
    CColorPopupGrid grid(&m_owner, ID_PEN_COLOR_PICKED);
    ASSERT_TRUE(grid.PopUp(POINT{10, 10}));
    grid.UpdateWindow();
    CClientDC dc(&grid);
    const COLORREF white = RGB(255, 255, 255);
    // Cell 1 spans 0-14: a 2-pixel white ring around an 11 x 11 square.
    EXPECT_EQ(dc.GetPixel(1, 7), white);
    EXPECT_EQ(dc.GetPixel(2, 2), RGB(0x33, 0x00, 0x99));
    EXPECT_EQ(dc.GetPixel(12, 12), RGB(0x33, 0x00, 0x99));
    EXPECT_EQ(dc.GetPixel(13, 7), white);
    // Cell 17 starts the second row.
    EXPECT_EQ(dc.GetPixel(2, 17), RGB(0x66, 0x00, 0xFF));
    // Cell 217 (black) is row 14, column 9; cell 218 next to it is blank.
    EXPECT_EQ(dc.GetPixel(8 * 15 + 7, 13 * 15 + 7), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(9 * 15 + 7, 13 * 15 + 7), white);
    EXPECT_EQ(dc.GetPixel(239, 239), white);
}

TEST_F(PopupGridTest, TheHighlightFollowsThePointerOneCellAtATime) {
    CColorPopupGrid grid(&m_owner, ID_PEN_COLOR_PICKED);
    ASSERT_TRUE(grid.PopUp(POINT{10, 10}));
    const std::vector<COLORREF> plain = Snapshot(grid);

    auto changedOutside = [&](const std::vector<COLORREF>& now, int cell) {
        RECT allowed = grid.GetCellRect(cell);
        InflateRect(&allowed, 1, 1);  // a wide pen may reach a pixel past the cell
        int changed = 0, outside = 0;
        for (int i = 0; i < static_cast<int>(now.size()); ++i) {
            if (now[i] == plain[i]) continue;
            ++changed;
            if (!PtInRect(&allowed, POINT{i % 240, i / 240})) ++outside;
        }
        EXPECT_GT(changed, 0) << "cell " << cell;
        return outside;
    };
    MoveTo(grid, CellCentre(grid, 5));
    EXPECT_EQ(grid.GetCurrentCell(), 5);
    EXPECT_EQ(changedOutside(Snapshot(grid), 5), 0);
    MoveTo(grid, CellCentre(grid, 6));
    EXPECT_EQ(grid.GetCurrentCell(), 6);
    EXPECT_EQ(changedOutside(Snapshot(grid), 6), 0);
    // A repaint draws the same highlight.
    grid.Invalidate();
    EXPECT_EQ(changedOutside(Snapshot(grid), 6), 0);
    // Outside the picture (still in the window's frame) nothing is highlighted.
    MoveTo(grid, POINT{-2, 100});
    EXPECT_EQ(grid.GetCurrentCell(), 0);
    EXPECT_EQ(Snapshot(grid), plain);
    EXPECT_TRUE(m_owner.commands.empty());
}

TEST_F(PopupGridTest, ReleaseOverACellPostsTheCommandAndTheOwnerReadsItsColour) {
    CColorPopupGrid* grid = QyOpenColorGrid(&m_owner, ID_FILL_COLOR_PICKED, POINT{50, 50});
    ASSERT_NE(grid, nullptr);
    // The button that opened the grid comes up without a press inside: nothing is chosen yet.
    QtMouseAt(grid->m_hWnd, QEvent::MouseButtonRelease, ScreenOf(grid->m_hWnd, CellCentre(*grid, 3)), Qt::LeftButton);
    EXPECT_TRUE(m_owner.commands.empty());
    EXPECT_EQ(CWnd::GetCapture(), grid);

    // Cell 18 is the second row's second cell: 0x9933FF.
    QtClickAt(grid->m_hWnd, ScreenOf(grid->m_hWnd, CellCentre(*grid, 18)));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    ASSERT_EQ(m_owner.commands, std::vector<UINT>{ID_FILL_COLOR_PICKED});
    EXPECT_EQ(grid->GetCurrentCell(), 18);
    COLORREF color = 0;
    EXPECT_TRUE(QyCloseColorGrid(&grid, &color));
    EXPECT_EQ(grid, nullptr);
    EXPECT_EQ(color, RGB(0x99, 0x33, 0xFF));
}

TEST_F(PopupGridTest, ReleaseOutsideEveryCellPostsTheCommandWithNoChoice) {
    const struct {
        const char* where;
        POINT client;
    } cases[] = {
        {"beyond the window", {300, 20}},
        {"on a blank cell", {9 * 15 + 7, 15 * 15 + 7}},
    };
    for (const auto& c : cases) {
        m_owner.commands.clear();
        CColorPopupGrid* grid = QyOpenColorGrid(&m_owner, ID_OBJECT_COLOR_PICKED, POINT{50, 50});
        ASSERT_NE(grid, nullptr);
        const POINT inside = ScreenOf(grid->m_hWnd, CellCentre(*grid, 1));
        const POINT release = ScreenOf(grid->m_hWnd, c.client);
        // Press on a cell, drag away, let go.
        QtMouseAt(grid->m_hWnd, QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
        QtMouseAt(grid->m_hWnd, QEvent::MouseMove, release, Qt::NoButton, Qt::LeftButton);
        QtMouseAt(grid->m_hWnd, QEvent::MouseButtonRelease, release, Qt::LeftButton);
        EXPECT_EQ(m_owner.commands, std::vector<UINT>{ID_OBJECT_COLOR_PICKED}) << c.where;
        COLORREF color = 0x777777;
        EXPECT_FALSE(QyCloseColorGrid(&grid, &color)) << c.where;
        EXPECT_EQ(color, 0u) << c.where;
    }
    COLORREF color = 1;
    CColorPopupGrid* none = nullptr;
    EXPECT_FALSE(QyCloseColorGrid(&none, &color));
}

TEST_F(PopupGridTest, AnOwnerGoneBeforeTheReleaseGetsNothingAndNothingBreaks) {
    auto owner = std::make_unique<CommandOwner>();
    ASSERT_TRUE(owner->CreateEx(0, nullptr, "Gone", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    CColorPopupGrid grid(owner.get(), ID_PEN_COLOR_PICKED);
    ASSERT_TRUE(grid.PopUp(POINT{50, 50}));
    owner.reset();
    QtClickAt(grid.m_hWnd, ScreenOf(grid.m_hWnd, CellCentre(grid, 2)));
    EXPECT_EQ(grid.GetCurrentCell(), 2);
}

// ---- the library grid ----

class LibraryGridTest : public PopupGridTest {
protected:
    void SetUp() override {
        PopupGridTest::SetUp();
        ASSERT_TRUE(m_library.CreateResFile(m_dir.Path("grid.qyl").c_str(), TRUE));
    }
    void TearDown() override {
        m_library.CloseResFile();
        PopupGridTest::TearDown();
    }
    // A sheet of the size, each pixel's colour telling its column.
    void WriteSheet(int width, int height) {
        CDibSurface sheet;
        ASSERT_EQ(sheet.Create(width, height, 32, TRUE), 0);
        sheet.Fill(RGB(0, 0, 200));
        ASSERT_GT(QyWriteImageRecord(&m_library, QY_LIBRARY_SHEET_ID, sheet), 0);
    }
    void WriteLayout(LONG rows, LONG columns) {
        QyLibraryLayout layout;
        layout.rows = rows;
        layout.columns = columns;
        ASSERT_EQ(QyWriteLibraryLayout(&m_library, layout), RESFILE_OK);
    }

    TempDir m_dir;
    CResFile m_library;
};

TEST_F(LibraryGridTest, TheLayoutRecordCutsTheSheetAndAClickPicksTheCell) {
    WriteSheet(40, 30);
    WriteLayout(3, 4);
    CLibraryPopupGrid grid(&m_library, &m_owner);
    EXPECT_EQ(grid.GetColumns(), 4);
    EXPECT_EQ(grid.GetRows(), 3);
    EXPECT_EQ(grid.GetCommandId(), static_cast<UINT>(ID_LIBRARY_POPUP_FINISHED));
    const RECT cell6 = grid.GetCellRect(6);
    EXPECT_EQ(CRect(cell6), CRect(10, 10, 20, 20));
    ASSERT_TRUE(grid.PopUp(POINT{30, 30}));
    CRect r;
    grid.GetWindowRect(&r);
    EXPECT_EQ(r.Size(), CSize(46, 36));
    grid.UpdateWindow();
    {
        CClientDC dc(&grid);
        EXPECT_EQ(dc.GetPixel(15, 15), RGB(0, 0, 200));
    }
    // The current cell is shown inverted.
    QtClickAt(grid.m_hWnd, ScreenOf(grid.m_hWnd, POINT{15, 15}));
    {
        CClientDC dc(&grid);
        EXPECT_EQ(dc.GetPixel(15, 15), RGB(255, 255, 55));
        EXPECT_EQ(dc.GetPixel(25, 15), RGB(0, 0, 200));
    }
    EXPECT_EQ(m_owner.commands, std::vector<UINT>{ID_LIBRARY_POPUP_FINISHED});
    EXPECT_EQ(grid.GetCurrentCell(), 6);
}

TEST_F(LibraryGridTest, DamagedOrMissingRecordsNeverCrashTheGrid) {
    const struct {
        const char* what;
        LONG rows, columns;  // 0, 0: no layout record
        int width, height;   // 0, 0: no sheet
        int expectColumns, expectRows;
        POINT probe;
        int expectCell;
    } cases[] = {
        {"no layout record", 0, 0, 160, 300, 8, 15, {159, 299}, 120},
        {"zero columns", 15, 0, 160, 300, 8, 15, {25, 5}, 2},
        {"negative rows", -3, 8, 160, 300, 8, 15, {5, 25}, 9},
        {"a sheet narrower than its columns", 2, 8, 4, 10, 4, 2, {3, 9}, 8},
        {"a strip past the last whole cell", 1, 4, 45, 10, 4, 1, {44, 5}, 0},
        {"no sheet", 15, 8, 0, 0, 8, 15, {5, 5}, 0},
    };
    for (const auto& c : cases) {
        m_library.CloseResFile();
        ASSERT_TRUE(m_library.CreateResFile(m_dir.Path("grid.qyl").c_str(), TRUE));
        if (c.width) WriteSheet(c.width, c.height);
        if (c.rows || c.columns) WriteLayout(c.rows, c.columns);
        m_owner.commands.clear();
        CLibraryPopupGrid grid(&m_library, &m_owner);
        EXPECT_EQ(grid.GetColumns(), c.expectColumns) << c.what;
        EXPECT_EQ(grid.GetRows(), c.expectRows) << c.what;
        ASSERT_TRUE(grid.PopUp(POINT{30, 30})) << c.what;
        QtClickAt(grid.m_hWnd, ScreenOf(grid.m_hWnd, c.probe));
        EXPECT_EQ(grid.GetCurrentCell(), c.expectCell) << c.what;
        EXPECT_EQ(m_owner.commands.size(), 1u) << c.what;
    }
}

}  // namespace
