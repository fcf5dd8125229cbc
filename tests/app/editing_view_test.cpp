// The editing controller behind the view: the mouse and key messages a person would make, and the
// Undo item the view shows.
#include <gtest/gtest.h>

#include "app/qly_app.h"
#include "app/view.h"
#include "view_window.h"
#include "document/doc_host.h"
#include "document/qly_doc.h"
#include "objects/object_node.h"
#include "platform/framework.h"
#include "platform/framework/app.h"
#include "platform/user/input.h"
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

}  // namespace
