// The editing controller behind the view: the mouse and key messages a person would make, and the
// Undo item the view shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/qly_app.h"
#include "app/view.h"
#include "mouse_input.h"
#include "view_window.h"
#include "document/doc_host.h"
#include "document/qly_doc.h"
#include "document/undo_manager.h"
#include "objects/object_node.h"
#include "objects/shape_graphic.h"
#include "platform/framework.h"
#include "platform/framework/app.h"
#include "platform/user/input.h"
#include "resources/resource_ids.h"
#include "resources/resource_tables.h"
#include "resources/window_resources.h"
#include "tests/support/recording_cmd_ui.h"

namespace {

class ToolHost : public ScratchDirHost {
public:
    int GetCurrentTool() override { return m_tool; }
    int m_tool = ID_TOOL_SELECT;
};

class EditingViewTest : public ViewWindowTest<ToolHost> {
protected:
    void Mouse(UINT message, int x, int y, UINT flags = 0) { m_view->SendMessage(message, flags, MAKELPARAM(x, y)); }
    BOOL Captured() const { return CWnd::GetCapture() == m_view; }
    CString UndoText() {
        RecordingCmdUI item;
        m_view->OnUpdateEditUndo(&item);
        return item.text;
    }
    CObjectNode* Front() { return m_doc->GetHead()->GetNext(); }
};

// The Edit menu as the document window opens it: every item with a key shows it, also once the Undo
// item has been renamed for the step it holds.
TEST_F(EditingViewTest, TheEditMenuShowsTheKeysOfItsItems) {
    CMenu menu;
    ASSERT_TRUE(menu.Attach(::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_QLYTYPE))));
    CMenu* edit = menu.GetSubMenu(1);
    ASSERT_NE(edit, nullptr);
    auto shown = [&] {
        QyUpdateMenuCmdUI(edit, m_view, TRUE);
        std::vector<std::string> texts;
        for (UINT i = 0; i < edit->GetMenuItemCount(); ++i) {
            CString text;
            edit->GetMenuString(i, text, MF_BYPOSITION);
            if (!text.IsEmpty()) texts.push_back(text.GetString());
        }
        return texts;
    };
    const std::vector<std::string> fresh = {"Cant Undo\tCtrl+Z", "Cu&t\tCtrl+X", "&Copy\tCtrl+C",
                                            "&Paste\tCtrl+V", "Paste &Special", "&Delete",
                                            "Select &All\tCtrl+A", "Va&lues...\tCtrl+L"};
    EXPECT_EQ(shown(), fresh);
    m_host.m_tool = 32774;  // Rectangle
    Mouse(WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, 50, 40, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 50, 40);
    m_host.m_tool = ID_TOOL_SELECT;
    Mouse(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 20, 20);
    m_view->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(shown().front(), "Undo Offset\tCtrl+Z");
    m_doc->OnEditUndo();
    EXPECT_EQ(shown().front(), "Redo Offset\tCtrl+Z");
}

TEST_F(EditingViewTest, DrawMoveNudgeAndUndoThroughTheViewsMessages) {
    EXPECT_STREQ(UndoText(), "Cant Undo");
    m_host.m_tool = 32774;  // Rectangle
    Mouse(WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    EXPECT_TRUE(Captured());
    EXPECT_EQ(m_doc->GetMode(), 14);
    Mouse(WM_MOUSEMOVE, 30, 20, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, 50, 40, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 50, 40);
    EXPECT_FALSE(Captured());
    EXPECT_EQ(m_doc->GetMode(), 0);
    ASSERT_EQ(m_doc->GetHead()->CountObjects(), 1);
    CObjectNode* node = Front();
    EXPECT_EQ(node->GetRect(), CRect(10, 10, 50, 40));

    m_host.m_tool = ID_TOOL_SELECT;
    Mouse(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    EXPECT_EQ(m_doc->GetMode(), 2);
    Mouse(WM_MOUSEMOVE, 25, 30, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 25, 30);
    EXPECT_EQ(node->GetRect(), CRect(15, 20, 55, 50));
    EXPECT_STREQ(UndoText(), "Undo Reposition");
    m_doc->OnEditUndo();
    EXPECT_EQ(node->GetRect(), CRect(10, 10, 50, 40));
    EXPECT_STREQ(UndoText(), "Redo Reposition");

    m_view->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(node->GetRect(), CRect(10, 20, 50, 50));
    EXPECT_STREQ(UndoText(), "Undo Offset");

    // Tab through WM_CHAR: one object, so the selection stays on it.
    m_view->SendMessage(WM_CHAR, VK_TAB, 1);
    EXPECT_TRUE(node->IsSelected());

    // Losing the focus in the middle of a drag ends it.
    m_host.m_tool = 32775;  // Circle
    Mouse(WM_LBUTTONDOWN, 100, 100, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, 130, 120, MK_LBUTTON);
    m_doc->OnViewFocusChange(m_view, FALSE);
    EXPECT_EQ(m_doc->GetMode(), 0);
    EXPECT_FALSE(Captured());
    EXPECT_EQ(m_doc->GetHead()->CountObjects(), 1);
}

TEST_F(EditingViewTest, AToolChangeEndsTheInteraction) {
    m_host.m_tool = 32776;  // Polygon
    Mouse(WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 10, 10);
    Mouse(WM_MOUSEMOVE, 60, 10);
    Mouse(WM_LBUTTONDOWN, 60, 10, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, 60, 60);
    EXPECT_EQ(m_doc->GetMode(), 17);
    m_doc->OnToolChange(ID_TOOL_SELECT);
    EXPECT_EQ(m_doc->GetMode(), 0);
    EXPECT_FALSE(Captured());
    // The two points clicked make the polygon.
    ASSERT_EQ(m_doc->GetHead()->CountObjects(), 1);
}

TEST_F(EditingViewTest, ShiftDragOfAnyCornerKeepsTheProportionsAndFollowsThePointer) {
    // A 40 x 30 rectangle at (100,100)-(140,130); each corner is Shift-dragged 10 pixels to the left.
    struct Case {
        int tool;
        POINT corner;
        CRect expected;
    };
    const Case cases[] = {
        {ID_TOOL_SELECT, {100, 100}, CRect(90, 93, 140, 130)},   // top-left grows
        {ID_TOOL_SELECT, {100, 129}, CRect(90, 100, 140, 137)},  // bottom-left grows
        {ID_TOOL_SELECT, {139, 100}, CRect(100, 108, 130, 130)}, // top-right shrinks
        {ID_TOOL_SELECT, {139, 129}, CRect(100, 100, 130, 122)}, // bottom-right shrinks
        // The crop window cannot leave the bounds: its left corners are dragged inwards instead.
        {ID_TOOL_CROP, {100, 100}, CRect(110, 108, 140, 130)},
        {ID_TOOL_CROP, {100, 129}, CRect(110, 100, 140, 122)},
    };
    for (const Case& c : cases) {
        while (Front() != m_doc->GetTail()) {
            CObjectNode* old = Front();
            old->Unlink();
            delete old;
        }
        m_doc->GetUndoManager()->Clear();
        CObjectNode* node = m_doc->AddObject(std::make_unique<CRectGraphic>(RECT{100, 100, 140, 130}));
        m_host.m_tool = c.tool;
        const bool crop = c.tool == ID_TOOL_CROP;
        // The crop handles hold the crop window's corners; the left ones go inwards.
        const int dx = crop ? 10 : -10;
        const HWND view = m_view->m_hWnd;
        const POINT from = ScreenOf(view, c.corner), to = ScreenOf(view, {c.corner.x + dx, c.corner.y});
        QtMouseAt(view, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton, Qt::ShiftModifier);
        if (crop) {
            // The first press with the Crop tool selects the object for it.
            QtMouseAt(view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
            QtMouseAt(view, QEvent::MouseButtonRelease, from, Qt::LeftButton);
        }
        QtMouseAt(view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
        QtMouseAt(view, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
        QtMouseAt(view, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
        const CRect got = crop ? CRect(node->GetCropRect()) : CRect(node->GetRect());
        EXPECT_EQ(got, c.expected) << c.tool << " corner " << c.corner.x << "," << c.corner.y;
    }
}

}  // namespace
