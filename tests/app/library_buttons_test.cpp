// The library toolbar's buttons in a document window: the library's grid opened at the mouse, and the
// cell picked in it placed in the applet as a library image.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/app_doc_host.h"
#include "app/library_maker.h"
#include "app/popup_grid.h"
#include "app/qly_app.h"
#include "app/view.h"
#include "document/doc_host.h"
#include "document/qly_doc.h"
#include "images/dib_surface.h"
#include "library/library_file.h"
#include "mouse_input.h"
#include "objects/image_graphic.h"
#include "objects/object_node.h"
#include "platform/framework.h"
#include "platform/framework/responder.h"
#include "resources/resource_ids.h"
#include "resources/resource_tables.h"
#include "resources/window_resources.h"
#include "storage/res_file.h"
#include "tests/support/recording_cmd_ui.h"
#include "view_window.h"

namespace {

// The library's cells: 4 columns, 3 rows of 10 x 10 pixels on a 40 x 30 sheet.
constexpr int kMissingCell = 7;
// Each cell gets a size of its own, so a placed image can be traced to its cell: cell 6 is 16 x
// 11.
SIZE CellImageSize(int cell) { return SIZE{10 + cell, 5 + cell}; }

// Runs the real application with one small library on disk and a document window, so a button
// press goes through the view, the document and the grid as it does in use.
class LibraryButtonTest : public testing::Test {
protected:
    static void SetUpTestSuite() { QyInstallResources(QuilloryResources()); }

    void SetUp() override {
        char pattern[] = "/tmp/qy_lib_buttons_XXXXXX";
        m_dir = mkdtemp(pattern);
        QyResetResponders();
        m_app = std::make_unique<CQlyApp>();
        m_app->m_strProgramDir = CString(m_dir.c_str());
        // The host comes from the application, so the application has to exist first. The library
        // is then written and added before the window opens.
        QySetDocHost(m_app->m_docHost.get());
        const CString path((m_dir + "/Shapes.qyl").c_str());
        MakeLibrary(path);
        ASSERT_TRUE(m_app->AddLibrary(&path));
        OpenViewWindow(&m_frame, &m_view, &m_doc);
    }
    void TearDown() override {
        // A test may end with the grid still open and holding the mouse, so the capture is given
        // up first. The windows go next, then the document, and the application last, because
        // placed images refer to the library file it holds.
        ReleaseCapture();
        if (CLibraryMaker* maker = m_app->m_pLibraryMaker) maker->DestroyWindow();
        if (m_frame && ::IsWindow(m_frame->m_hWnd)) m_frame->DestroyWindow();
        m_doc.reset();
        QyPumpMessages();
        QyResetResponders();
        m_app.reset();
        std::filesystem::remove_all(m_dir);
    }

    // Every cell has an image of its own size, but one.
    static void MakeLibrary(const CString& path) {
        CResFile library;
        ASSERT_TRUE(library.CreateResFile(path, TRUE));
        // The numbers must agree: 3 rows of 4 columns make 12 images, and a 40 x 30 sheet divided
        // that way gives cells of 10 x 10.
        QyLibraryLayout layout;
        layout.sheetWidth = 40;
        layout.sheetHeight = 30;
        layout.imageCount = 12;
        layout.rows = 3;
        layout.columns = 4;
        ASSERT_EQ(QyWriteLibraryLayout(&library, layout), RESFILE_OK);
        CDibSurface sheet;
        ASSERT_EQ(sheet.Create(40, 30, 32, TRUE), 0);
        sheet.Fill(RGB(0, 0, 200));
        ASSERT_GT(QyWriteImageRecord(&library, QY_LIBRARY_SHEET_ID, sheet), 0);
        // Cells count from 1 and their records follow the sheet's, so cell n is stored under the
        // sheet's id plus n.
        for (int cell = 1; cell <= 12; ++cell) {
            // Cell 7 gets no record at all, which makes it the empty cell that a later test clicks
            // on.
            if (cell == kMissingCell) continue;
            const SIZE size = CellImageSize(cell);
            CDibSurface image;
            ASSERT_EQ(image.Create(size.cx, size.cy, 32, TRUE), 0);
            image.Fill(RGB(cell, 0, 0));
            ASSERT_GT(QyWriteImageRecord(&library, QY_LIBRARY_SHEET_ID + cell, image), 0);
        }
        // Closed here so that the file is finished before SetUp adds it to the application.
        library.CloseResFile();
    }

    // The button as the toolbar sends it, after the click that pressed it at the point of the view.
    void PressButton(int library, POINT client, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // The command message carries neither a position nor modifier keys. The mouse move
        // supplies both: where the grid opens and whether Ctrl is down.
        QtMouseAt(m_view->m_hWnd, QEvent::MouseMove, ScreenOf(m_view->m_hWnd, client), Qt::NoButton, Qt::NoButton,
                  mods);
        // Libraries count from 1, so library 1 has the id ID_LIBRARY_FIRST itself.
        m_view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_LIBRARY_FIRST + library - 1, 0));
    }
    // A click on a cell of the open grid, or outside it for cell 0.
    void PickCell(int cell) {
        CLibraryPopupGrid* grid = m_doc->GetLibraryPopup();
        ASSERT_NE(grid, nullptr);
        const RECT r = grid->GetCellRect(cell);
        // A cell is clicked at its centre. For cell 0 the rectangle is not used and the point lies
        // above and to the left of the grid.
        const POINT client = cell ? POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2} : POINT{-30, -30};
        QtClickAt(grid->m_hWnd, ScreenOf(grid->m_hWnd, client));
    }
    int ObjectCount() const { return m_doc->GetHead()->CountObjects(); }
    // The node after the head is the topmost object. The result is null if its graphic is not an
    // image, and the tests make sure that an object exists before they ask.
    CImageGraphic* TopImage() const {
        return dynamic_cast<CImageGraphic*>(m_doc->GetHead()->GetNext()->GetGraphic());
    }

    std::string m_dir;
    std::unique_ptr<CQlyApp> m_app;
    CFrameWnd* m_frame = nullptr;
    CQlyView* m_view = nullptr;
    std::unique_ptr<CQlyDoc> m_doc;
};

TEST_F(LibraryButtonTest, APickedCellBecomesALibraryImageCentredInTheApplet) {
    PressButton(1, POINT{60, 40});
    CLibraryPopupGrid* grid = m_doc->GetLibraryPopup();
    ASSERT_NE(grid, nullptr);
    // Mode 26 lasts as long as the grid is open, and the pick brings the document back to 0.
    EXPECT_EQ(m_doc->GetMode(), 26);
    EXPECT_EQ(CWnd::GetCapture(), grid);
    EXPECT_EQ(grid->GetColumns(), 4);
    EXPECT_EQ(grid->GetRows(), 3);
    // Opened where the button was clicked.
    CRect placed;
    grid->GetWindowRect(&placed);
    // GetWindowRect answers in screen coordinates, so the view's point is converted before
    // comparing.
    EXPECT_EQ(placed.TopLeft(), CPoint(ScreenOf(m_view->m_hWnd, POINT{60, 40})));

    PickCell(6);
    EXPECT_EQ(m_doc->GetLibraryPopup(), nullptr);
    EXPECT_EQ(m_doc->GetMode(), 0);
    ASSERT_EQ(ObjectCount(), 1);
    CImageGraphic* image = TopImage();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->IsFromLibrary());
    // The sheet's id is 256, so cell 6 is 256 + 6 = 262. Cell 12 gives 268 further down.
    EXPECT_EQ(image->GetImageId(), 262);
    EXPECT_EQ(image->GetContainer(), m_app->GetLibrary(1));
    SIZE applet;
    m_doc->GetAppletSize(&applet);
    const SIZE size = CellImageSize(6);
    // Applet and image are halved separately in whole numbers. For the 16 x 11 image the corner is
    // 8 left of and 5 above the middle, and halving the difference instead could be one pixel off.
    const CPoint corner(applet.cx / 2 - size.cx / 2, applet.cy / 2 - size.cy / 2);
    EXPECT_EQ(image->GetRect(), CRect(corner, CSize(size)));
    EXPECT_TRUE(m_doc->GetHead()->GetNext()->IsSelected());
    EXPECT_EQ(m_doc->GetHead()->GetNext()->GetId(), 1);
    // Adding objects is not an undo step.
    RecordingCmdUI undo;
    m_doc->OnUpdateEditUndo(&undo);
    EXPECT_STREQ(undo.text, "Cant Undo");

    // The next pick goes on top with the next id.
    PressButton(1, POINT{60, 40});
    PickCell(12);
    ASSERT_EQ(ObjectCount(), 2);
    EXPECT_EQ(TopImage()->GetImageId(), 268);
    EXPECT_EQ(m_doc->GetHead()->GetNext()->GetId(), 2);
}

TEST_F(LibraryButtonTest, ReleasingOutsideTheCellsOrOnAnEmptyCellAddsNothing) {
    // 0 clicks outside the grid and 7 hits the cell without an image. The second round also shows
    // that the grid opens again after a pick that added nothing.
    for (int cell : {0, kMissingCell}) {
        PressButton(1, POINT{60, 40});
        PickCell(cell);
        EXPECT_EQ(m_doc->GetLibraryPopup(), nullptr) << cell;
        EXPECT_EQ(m_doc->GetMode(), 0) << cell;
        EXPECT_EQ(ObjectCount(), 0) << cell;
    }
}

TEST_F(LibraryButtonTest, WithCtrlDownTheButtonOpensTheLibraryForEditing) {
    PressButton(1, POINT{60, 40}, Qt::ControlModifier);
    EXPECT_EQ(m_doc->GetLibraryPopup(), nullptr);
    EXPECT_EQ(m_doc->GetMode(), 0);
    ASSERT_NE(m_app->m_pLibraryMaker, nullptr);
    // The library maker must hold the very file the application has open, not a second one opened
    // from the same path.
    EXPECT_EQ(m_app->m_pLibraryMaker->GetLibraryFile(), m_app->GetLibrary(1));
}

TEST_F(LibraryButtonTest, AButtonWithoutALibraryOrASecondPressOpensNoOtherGrid) {
    // Only one library was added, so the second button has nothing to open.
    PressButton(2, POINT{60, 40});
    EXPECT_EQ(m_doc->GetLibraryPopup(), nullptr);
    EXPECT_EQ(m_doc->GetMode(), 0);

    PressButton(1, POINT{60, 40});
    CLibraryPopupGrid* first = m_doc->GetLibraryPopup();
    ASSERT_NE(first, nullptr);
    // The second press is at another point, yet the same grid must remain: it is neither replaced
    // nor joined by another.
    PressButton(1, POINT{100, 80});
    EXPECT_EQ(m_doc->GetLibraryPopup(), first);
    // The document still open with its grid takes the grid with it.
}

}  // namespace
