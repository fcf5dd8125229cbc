// The colour grid of Ctrl + right button in a document window: the background over empty space, the
// object's colour over a shape, and nothing when the release chooses nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/editing_links.h"
#include "app/popup_grid.h"
#include "app/qly_app.h"
#include "app/view.h"
#include "app/view_link.h"
#include "document/doc_host.h"
#include "document/qly_doc.h"
#include "mouse_input.h"
#include "objects/object_node.h"
#include "objects/shape_graphic.h"
#include "platform/framework.h"
#include "resources/resource_tables.h"
#include "resources/window_resources.h"
#include "tests/support/recording_cmd_ui.h"
#include "view_window.h"

namespace {

// Drives the colour grid of a document window with synthetic mouse events and checks what the pick
// does to the document. The host below is what the document calls to open and close the grid, so
// it must be registered before the window opens and stay so until the document is gone. A test
// sends Ctrl + right click to the view, takes the open grid from the document, clicks a cell or a
// point outside, and then reads mode, colours and undo text. The fixture holds the application,
// frame, view and document that the helpers share.
class GridHost : public CQlyDocHost {
public:
    CString GetProgramDirectory() override { return m_dir; }
    CColorPopupGrid* OpenColorGrid(CWnd* owner, UINT commandId, POINT screen) override {
        return QyOpenColorGrid(owner, commandId, screen);
    }
    BOOL CloseColorGrid(CColorPopupGrid* grid, COLORREF* color) override { return QyCloseColorGrid(&grid, color); }
    CString m_dir;
};

// Cells of the built-in table used below.
constexpr int kRedCell = 74;    // 0xFF0000
constexpr int kGreenCell = 142;  // 0x00FF00

class ColorPopupViewTest : public testing::Test {
protected:
    static void SetUpTestSuite() { QyInstallResources(QuilloryResources()); }

    void SetUp() override {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/qy_popup_view_XXXXXX";
        m_dir = mkdtemp(pattern);
        m_host.m_dir = CString(m_dir.c_str());
        // The host comes first, then the application, then the editing links, and the window last,
        // so that all three are in place when the view gets its first messages.
        QySetDocHost(&m_host);
        m_app = std::make_unique<CQlyApp>();
        QyLinkEditingController();
        OpenViewWindow(&m_frame, &m_view, &m_doc);
    }
    void TearDown() override {
        ReleaseCapture();
        // The frame goes before the document, since its view works on that document. A test that
        // has destroyed the frame itself sets m_frame to null, which skips this step.
        if (m_frame && ::IsWindow(m_frame->m_hWnd)) m_frame->DestroyWindow();
        m_doc.reset();
        // Messages still queued are delivered while the host and the application exist; both are
        // taken away below.
        QyPumpMessages();
        // QyViewLinks() gives access to shared state, so it is set back to its default value and
        // the next test starts without these links.
        QyViewLinks() = QyViewCalls{};
        QySetDocHost(nullptr);
        m_app.reset();
        std::filesystem::remove_all(m_dir);
    }

    void CtrlRightClick(POINT client) {
        // Both events use one screen point, worked out before the press, so the click does not
        // drift if a window opens in between.
        const POINT screen = ScreenOf(m_view->m_hWnd, client);
        QtMouseAt(m_view->m_hWnd, QEvent::MouseButtonPress, screen, Qt::RightButton, Qt::RightButton,
                  Qt::ControlModifier);
        // Ctrl is let go with the button.
        QtMouseAt(m_view->m_hWnd, QEvent::MouseButtonRelease, screen, Qt::RightButton);
    }
    // A left click on a cell of the open grid, or at a point outside it for cell 0.
    void PickCell(int cell) {
        CColorPopupGrid* grid = m_doc->GetColorPopup();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(grid, nullptr);
        const RECT r = grid->GetCellRect(cell);
        // Cell 0 serves as the mark for "outside", so this helper can't pick cell 0 itself. Other
        // cells are hit 7 pixels in from their top left corner. The outside point is up and left
        // of the grid, yet the event still goes to the grid's window.
        const POINT client = cell ? POINT{r.left + 7, r.top + 7} : POINT{-40, -40};
        QtClickAt(grid->m_hWnd, ScreenOf(grid->m_hWnd, client));
    }
    CObjectNode* AddRectangle(const CRect& rect) {
        auto shape = std::make_unique<CRectGraphic>(rect);
        const LOGBRUSH fill{BS_SOLID, RGB(0, 0, 255), 0};
        shape->SetBrush(&fill);
        CObjectNode* node = m_doc->AddObject(std::move(shape));
        // Deselected here so that each test decides for itself what is selected before the click.
        node->SetSelected(FALSE);
        return node;
    }
    static COLORREF FillOf(CObjectNode* node) {
        // The cast is unchecked, so the node must hold a shape graphic, as those from AddRectangle
        // do.
        return static_cast<CShapeGraphic*>(node->GetGraphic())->GetLogBrush().lbColor;
    }
    CString UndoText() {
        // The document's update handler writes its menu text into this recorder, so the undo state
        // can be read without a menu.
        RecordingCmdUI item;
        m_doc->OnUpdateEditUndo(&item);
        return item.text;
    }

    std::string m_dir;
    GridHost m_host;
    std::unique_ptr<CQlyApp> m_app;
    // Frame and view are plain pointers that the fixture does not delete; the frame is ended with
    // DestroyWindow.
    CFrameWnd* m_frame = nullptr;
    CQlyView* m_view = nullptr;
    std::unique_ptr<CQlyDoc> m_doc;
};

TEST_F(ColorPopupViewTest, OverEmptySpaceTheGridSetsTheBackgroundWithoutAnUndoStep) {
    CtrlRightClick(POINT{200, 100});
    ASSERT_NE(m_doc->GetColorPopup(), nullptr);
    // The document is in mode 26 as long as the grid is open and returns to 0 when it closes,
    // whether or not a colour was picked.
    EXPECT_EQ(m_doc->GetMode(), 26);
    // The grid takes the mouse but not the keyboard: capture moves to it while the focus stays in
    // the view.
    EXPECT_EQ(CWnd::GetCapture(), m_doc->GetColorPopup());
    EXPECT_EQ(CWnd::GetFocus(), m_view);
    EXPECT_EQ(m_doc->GetColorPopup()->GetCommandId(), static_cast<UINT>(ID_BACKGROUND_COLOR_PICKED));

    PickCell(kRedCell);
    EXPECT_EQ(m_doc->GetColorPopup(), nullptr);
    EXPECT_EQ(m_doc->GetMode(), 0);
    EXPECT_EQ(m_doc->GetBackground(), RGB(255, 0, 0));
    EXPECT_STREQ(UndoText(), "Cant Undo");
    EXPECT_FALSE(m_doc->IsModified());
    // The frame shows it at the next paint.
    m_view->UpdateWindow();
    EXPECT_EQ(m_doc->GetFramePixel(5, 5), RGB(255, 0, 0));

    // Released outside the grid: the background stays.
    CtrlRightClick(POINT{200, 100});
    PickCell(0);
    EXPECT_EQ(m_doc->GetColorPopup(), nullptr);
    EXPECT_EQ(m_doc->GetMode(), 0);
    EXPECT_EQ(m_doc->GetBackground(), RGB(255, 0, 0));
}

TEST_F(ColorPopupViewTest, OverAShapeTheGridSelectsItAndColoursItWithUndo) {
    CObjectNode* other = AddRectangle(CRect(150, 20, 190, 60));
    CObjectNode* node = AddRectangle(CRect(20, 20, 80, 60));
    // The other shape is selected first, so the click at (40, 40), inside 20-80 x 20-60, must move
    // the selection and not just add to it.
    other->SetSelected(TRUE);
    CtrlRightClick(POINT{40, 40});
    EXPECT_TRUE(node->IsSelected());
    EXPECT_FALSE(other->IsSelected());
    ASSERT_NE(m_doc->GetColorPopup(), nullptr);
    EXPECT_EQ(m_doc->GetColorPopup()->GetCommandId(), static_cast<UINT>(ID_OBJECT_COLOR_PICKED));

    PickCell(kGreenCell);
    EXPECT_EQ(FillOf(node), RGB(0, 255, 0));
    // The deselected shape keeps its blue, which shows that the pick went to the selection alone.
    EXPECT_EQ(FillOf(other), RGB(0, 0, 255));
    EXPECT_EQ(m_doc->GetMode(), 0);
    EXPECT_STREQ(UndoText(), "Undo Change Color");
    m_doc->OnEditUndo();
    EXPECT_EQ(FillOf(node), RGB(0, 0, 255));

    // Nothing chosen: no change and the undo step stays what it was.
    CtrlRightClick(POINT{40, 40});
    PickCell(0);
    EXPECT_EQ(FillOf(node), RGB(0, 0, 255));
    // The undo above turned the one step into a redo; a grid closed without a choice must not
    // discard it.
    EXPECT_STREQ(UndoText(), "Redo Change Color");
    EXPECT_EQ(m_doc->GetColorPopup(), nullptr);
}

TEST_F(ColorPopupViewTest, ClosingTheDocumentTakesAnOpenGridAway) {
    CtrlRightClick(POINT{200, 100});
    ASSERT_NE(m_doc->GetColorPopup(), nullptr);
    // The handle is copied now because the grid object can't be asked for it once the document has
    // gone.
    const HWND grid = m_doc->GetColorPopup()->m_hWnd;
    m_frame->DestroyWindow();
    m_frame = nullptr;
    m_doc.reset();
    QyPumpMessages();
    EXPECT_FALSE(::IsWindow(grid));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

}  // namespace
