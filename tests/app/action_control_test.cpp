// The Action Control over a document of its own: the list box rows, adding and moving actions, the
// guards, folding, action sets, the pop-up menus and what their items make, answered by scripts.
#include "app/action_control.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/doc_host.h"
#include "document/editing_modes.h"
#include "document/qly_doc.h"
#include "document/undo_manager.h"
#include "interactivity/action_list.h"
#include "interactivity/general_action.h"
#include "interactivity/named_value.h"
#include "interactivity/value.h"
#include "interactivity/value_action.h"
#include "objects/object_node.h"
#include "objects/shape_graphic.h"
#include "objects/text_field.h"
#include "platform/framework.h"
#include "scripted_dialog_test.h"
#include "platform/framework/app.h"
#include "platform/framework/responder.h"
#include "platform/user/menu.h"
#include "platform/user/message_queue.h"
#include "platform/user/widget_class.h"
#include "resources/resource_ids.h"
#include "resources/resource_tables.h"
#include "resources/window_resources.h"

#include <QListWidget>
#include <QScrollBar>

namespace {

// The document host for these tests. It borrows the control through m_control, which is null while
// the control is being built and torn down, so calls that arrive then do nothing.
class ScratchHost : public CQlyDocHost {
public:
    CString GetProgramDirectory() override { return m_dir; }
    void ResetToSelectTool() override { ++m_resets; }
    void RefreshActionControl(CQlyDoc*) override {
        if (m_control) m_control->SetDocument(nullptr);
    }
    // As the application does, when the test asks for it.
    void UpdateActionControl(CQlyDoc* doc) override {
        // With m_followEdits off, a change in the document reaches the control only when the test
        // calls OnSelectionChanged itself.
        if (m_control && m_followEdits) m_control->OnSelectionChanged(doc);
    }
    CString m_dir;
    CActionControl* m_control = nullptr;
    bool m_followEdits = false;
    int m_resets = 0;
};

// An object that shows two cells, as a two-cell image does.
class TwoCellRect : public CRectGraphic {
public:
    using CRectGraphic::CRectGraphic;
    // More than one cell is what makes HasSeveralCells true, and with it the Step submenu offers
    // the object.
    int GetCellCount() const override { return 2; }
};

// A square painted in one colour over its whole bounds.
class RedSquare : public CGraphic {
public:
    using CGraphic::CGraphic;
    // A COLORREF keeps red in its lowest byte, so 0x0000FF is pure red.
    void DrawShape(const RECT* bounds, CDC* dc) override { dc->FillSolidRect(bounds, 0x0000FF); }
};

// The Animation Settings dialog answered as the test says.
class TestControl : public CActionControl {
public:
    using CActionControl::CActionControl;
    // Returns at once, so a command that asks for the settings can be accepted or cancelled
    // without a dialog script.
    INT_PTR RunAnimationSettings(CObjectNode*, CWnd*) override { return m_animationAnswer; }
    INT_PTR m_animationAnswer = IDOK;
};

// "text" per item, "-" a separator, "(text)" grayed, "text*" checked, "text>" a submenu.
std::vector<std::string> MenuItems(HMENU menu) {
    std::vector<std::string> items;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        const BOOL popup = ::GetSubMenu(menu, i) != nullptr;
        // A pop-up's state carries its item count in the high byte.
        const UINT state = ::GetMenuState(menu, i, MF_BYPOSITION) & (popup ? 0xFF : ~0u);
        // Pop-ups are kept out of this check because their count shares bits with the flags: a
        // submenu of 8 items has 0x800 in its state, which is the value of MF_SEPARATOR.
        if (!popup && (state & MF_SEPARATOR)) {
            items.emplace_back("-");
            continue;
        }
        char text[300] = {};
        ::GetMenuString(menu, i, text, sizeof text, MF_BYPOSITION);
        std::string item = text;
        // The marks are added from the inside out, so a grayed submenu reads "(text)>".
        if (state & MF_GRAYED) item = "(" + item + ")";
        if (state & MF_CHECKED) item += "*";
        if (popup) item += ">";
        items.push_back(item);
    }
    return items;
}

// Looks through one level for the exact text. The result is null when no item has that text and
// also when the item that has it opens no submenu.
HMENU SubmenuNamed(HMENU menu, const std::string& text) {
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        char buffer[300] = {};
        ::GetMenuString(menu, i, buffer, sizeof buffer, MF_BYPOSITION);
        if (text == buffer) return ::GetSubMenu(menu, i);
    }
    return nullptr;
}

// Returns the base pointer because Append takes a std::unique_ptr<CAction> by reference; callers
// therefore need a named variable and cannot pass the result directly.
std::unique_ptr<CAction> General(LONG type, LONG target = 0) {
    auto action = std::make_unique<CGeneralAction>();
    action->m_nType = type;
    action->m_nTarget = target;
    return action;
}

// Gives each test a new document and a created control that is not yet bound to it. Tests call
// Bind when they are ready, since some check the unbound state and others fill the lists first.
class ActionControlTest : public ScriptedDialogTest {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/qy_actionctl_XXXXXX";
        m_dir = mkdtemp(pattern);
        m_host.m_dir = CString(m_dir.c_str());
        // The host has to be in place before the document and the control are made, as both may
        // call it.
        QySetDocHost(&m_host);
        m_app = std::make_unique<CWinApp>("Quillory");
        ScriptedDialogTest::SetUp();
        m_doc = new CQlyDoc;
        // The fixture deletes the document in TearDown, so the document must not delete itself
        // when it closes.
        m_doc->m_bAutoDelete = FALSE;
        ASSERT_TRUE(m_doc->OnNewDocument());
        m_control = std::make_unique<TestControl>(IDD_ACTION_CONTROL, nullptr);
        ASSERT_TRUE(m_control->Create());
        m_host.m_control = m_control.get();
    }
    void TearDown() override {
        // Taking the control out of the host first keeps calls made during the teardown from
        // reaching a control that is already gone. The control then goes before the document it
        // points to.
        m_host.m_control = nullptr;
        m_control.reset();
        delete m_doc;
        // Messages still queued are run while the host and the application exist.
        QyPumpMessages();
        ScriptedDialogTest::TearDown();
        QySetDocHost(nullptr);
        m_app.reset();
        std::filesystem::remove_all(m_dir);
    }

    void Bind() { m_control->SetDocument(m_doc); }
    void Unfold() {
        // Clicks only while the list is folded, so a test may call this repeatedly without
        // changing an open list.
        if (!m_control->IsListOpen()) Click(IDC_AC_OPEN_LIST);
        ASSERT_TRUE(m_control->IsListOpen());
    }
    void Click(int id) {
        // Sends what a real button click sends to its parent, with the button's handle in lParam,
        // then runs the queue so that posted work is done on return.
        m_control->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                               reinterpret_cast<LPARAM>(::GetDlgItem(m_control->m_hWnd, id)));
        QyPumpMessages();
    }
    // Opens the button's menu; the responder sees it and chooses the command.
    void Choose(int button, std::function<UINT(HMENU)> pick) {
        // The responder stands in for the user at the pop-up menu: its result is the chosen
        // command, and 0 chooses nothing. It is removed after the click, so a later menu is not
        // answered by an old choice.
        QySetMenuResponder([pick](HMENU menu, POINT, HWND) { return pick(menu); });
        Click(button);
        QySetMenuResponder(nullptr);
    }
    // Row 0 is the header, so the row number of an action equals its position in the action list,
    // which counts from 1.
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (int i = 0; i < m_control->m_listActions.GetCount(); ++i) {
            CString line;
            m_control->m_listActions.GetText(i, line);
            rows.emplace_back(line.GetString());
        }
        return rows;
    }
    void SelectRow(int row) { m_control->m_listActions.SetCurSel(row); }
    int SelectedRow() { return m_control->m_listActions.GetCurSel(); }
    CObjectNode* AddRect(const char* name) {
        // A new object becomes the selected one; tests that want the applet's own lists clear the
        // selection afterwards.
        CObjectNode* node = m_doc->AddObject(std::make_unique<CRectGraphic>(RECT{10, 10, 40, 40}));
        node->SetName(name);
        return node;
    }
    CNamedValue* AddValue(const char* name, LONG kind, const char* text) {
        CValue v;
        // The kind has to be set first, because FromText is given only the text and reads it as
        // the kind the value already has.
        v.Reset(kind);
        v.FromText(text);
        return m_doc->AddValue(name, v);
    }
    std::string Describe(CAction* action) {
        CString line;
        // The document is passed along because a description can contain the names of its values,
        // as in "Set t equal to 'No'".
        action->Describe(m_doc, line);
        return line.GetString();
    }
    CActionList* Start() { return m_doc->GetStartList(); }
    std::string Status() {
        CString text;
        QyDocHost()->GetStatusText(text);
        return text.GetString();
    }

    std::string m_dir;
    ScratchHost m_host;
    std::unique_ptr<CWinApp> m_app;
    CQlyDoc* m_doc = nullptr;
    std::unique_ptr<TestControl> m_control;
};

TEST_F(ActionControlTest, TheListShowsAHeaderOneRowPerActionAndEmptyRowsToTwentyWithIfBodiesIndentedOnce) {
    std::unique_ptr<CAction> actions[] = {std::make_unique<CValueAction>(), std::make_unique<CValueAction>(),
                                          General(ACT_STOP_NOTE), General(ACT_END_IF), General(ACT_STOP_EVERYTHING)};
    actions[0]->m_nType = ACT_IF_EQUAL;
    actions[1]->m_nType = ACT_IF_MORE;
    std::vector<std::string> lines;
    for (auto& action : actions) {
        // The text is taken before Append, which receives the pointer by reference and may leave
        // it empty.
        lines.push_back(Describe(action.get()));
        Start()->Append(action);
    }
    Bind();
    Unfold();
    const std::vector<std::string> rows = Rows();
    // One header and twenty rows for actions, filled or not.
    ASSERT_EQ(rows.size(), 21u);
    EXPECT_EQ(rows[0], "On Applet Start");
    // The first If stands at the margin. Rows 2 to 4, the End If included, get one indent of three
    // spaces, and row 5 is back at the margin.
    EXPECT_EQ(rows[1], lines[0]);
    EXPECT_EQ(rows[2], "   " + lines[1]);  // nested Ifs go no deeper
    EXPECT_EQ(rows[3], "   " + lines[2]);
    EXPECT_EQ(rows[4], "   " + lines[3]);
    EXPECT_EQ(rows[5], lines[4]);  // one End If closes both
    for (size_t i = 6; i < rows.size(); ++i) EXPECT_EQ(rows[i], "") << i;

    AddRect("Ball");
    // The host does not follow edits in this test, so the control has to be told of the new
    // selection.
    m_control->OnSelectionChanged(m_doc);
    EXPECT_EQ(Rows()[0], "On Mouse Click - Ball");
    m_doc->SelectNode(nullptr);
    m_control->OnSelectionChanged(m_doc);
    EXPECT_EQ(Rows()[0], "On Applet Start");
}

TEST_F(ActionControlTest, AListUnfoldedAfterAnActionWasAddedWhileFoldedShowsItsHeaderRow) {
    AddRect("Ball")->SetSelected(TRUE);
    Bind();
    m_control->AddAction(General(ACT_STOP_NOTE));  // selects the row below the action while hidden
    Unfold();
    auto* list = qobject_cast<QListWidget*>(QyWidgetOf(m_control->m_listActions.m_hWnd));
    ASSERT_NE(list, nullptr);
    // A value of 0 means the top row is in view. Had the hidden list scrolled to its selected row,
    // the header would be out of sight after unfolding.
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
    EXPECT_EQ(Rows()[0], "On Mouse Click - Ball");
}

TEST_F(ActionControlTest, AddingAppendsBelowAHeaderOrEmptyRowReplacesASelectedActionAndDropsTheTwentyFirst) {
    Bind();
    Unfold();
    SelectRow(0);
    m_control->AddAction(General(ACT_STOP_NOTE));
    // The action went to row 1 and the selection to the empty row below it, so the next action is
    // appended to row 2 instead of replacing the first.
    EXPECT_EQ(SelectedRow(), 2);
    m_control->AddAction(General(ACT_STOP_EVERYTHING));
    EXPECT_EQ(Start()->GetCount(), 2);
    EXPECT_EQ(SelectedRow(), 3);
    EXPECT_TRUE(m_doc->IsModified());

    // Row 1 now holds an action, so the new one takes its place: the count stays 2 and so does the
    // selected row.
    SelectRow(1);
    m_control->AddAction(General(ACT_UPDATE_VALUES));
    EXPECT_EQ(Start()->GetCount(), 2);
    EXPECT_EQ(Start()->Get(1)->m_nType, ACT_UPDATE_VALUES);
    EXPECT_EQ(SelectedRow(), 1);

    while (Start()->GetCount() < CActionList::MAX_ACTIONS) {
        std::unique_ptr<CAction> a = General(ACT_STOP_NOTE);
        Start()->Append(a);
    }
    // The actions were appended to the list directly, which the control does not notice; -1
    // reloads the rows with none selected.
    m_control->RefreshList(-1);
    SelectRow(20);  // the last row never counts as selected
    EXPECT_EQ(m_control->GetSelectedAction(), nullptr);
    m_control->AddAction(General(ACT_END_LIST));
    EXPECT_EQ(Start()->GetCount(), CActionList::MAX_ACTIONS);
    // Checked by type as well as by count, since replacing one of the twenty would leave the count
    // unchanged too.
    EXPECT_FALSE(Start()->ContainsType(ACT_END_LIST));
    EXPECT_EQ(SelectedRow(), -1);
}

TEST_F(ActionControlTest, MoveUpAndDownSwapWithAnUndoStepAndDoNothingAtTheEnds) {
    for (LONG type : {ACT_STOP_NOTE, ACT_STOP_EVERYTHING, ACT_UPDATE_VALUES}) {
        std::unique_ptr<CAction> a = General(type);
        Start()->Append(a);
    }
    Bind();
    Unfold();
    // Row 1 has no action above it and row 3 none below. Neither command may record an undo step
    // or mark the document as modified.
    SelectRow(1);
    m_control->SendMessage(WM_COMMAND, ID_ACTION_MOVE_UP);
    EXPECT_EQ(m_doc->GetUndoManager()->GetStep(), nullptr);
    SelectRow(3);
    m_control->SendMessage(WM_COMMAND, ID_ACTION_MOVE_DOWN);
    EXPECT_EQ(m_doc->GetUndoManager()->GetStep(), nullptr);
    EXPECT_FALSE(m_doc->IsModified());

    // Row 3 is still selected. It changes places with row 2, and the selection moves along with
    // the action.
    m_control->SendMessage(WM_COMMAND, ID_ACTION_MOVE_UP);
    EXPECT_EQ(Start()->Get(2)->m_nType, ACT_UPDATE_VALUES);
    EXPECT_EQ(SelectedRow(), 2);
    EXPECT_NE(m_doc->GetUndoManager()->GetStep(), nullptr);
    EXPECT_TRUE(m_doc->IsModified());

    m_doc->GetUndoManager()->Undo(m_doc);
    EXPECT_EQ(Start()->Get(2)->m_nType, ACT_STOP_EVERYTHING);
    EXPECT_EQ(Start()->Get(3)->m_nType, ACT_UPDATE_VALUES);
    EXPECT_EQ(Rows()[3], Describe(Start()->Get(3)));  // the list shows the undone order
}

TEST_F(ActionControlTest, TheShuffleMenuOpensForTheRowAlreadySelectedAndCutPasteMoveAnAction) {
    for (LONG type : {ACT_STOP_NOTE, ACT_STOP_EVERYTHING}) {
        std::unique_ptr<CAction> a = General(type);
        Start()->Append(a);
    }
    Bind();
    Unfold();
    int shown = 0;
    std::vector<std::string> items;
    // This one responder serves both right clicks; it counts the menus and chooses Cut whenever
    // one opens.
    QySetMenuResponder([&](HMENU menu, POINT, HWND) -> UINT {
        ++shown;
        items = MenuItems(menu);
        return ID_EDIT_CUT;
    });
    SelectRow(0);
    // Both clicks land on the same point, so the difference in the result comes from the selected
    // row alone: the header gets no menu and an action does.
    m_control->m_listActions.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 40));
    QyPumpMessages();
    EXPECT_EQ(shown, 0);
    SelectRow(1);
    m_control->m_listActions.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 40));
    QyPumpMessages();
    EXPECT_EQ(shown, 1);
    // Paste is grayed because no action has been cut or copied yet when the menu opens.
    EXPECT_EQ(items, (std::vector<std::string>{"Move Up", "Move Down", "-", "Cut Action", "Copy Action",
                                               "(Paste Action)", "Delete Action"}));
    ASSERT_EQ(Start()->GetCount(), 1);
    EXPECT_EQ(Start()->Get(1)->m_nType, ACT_STOP_EVERYTHING);
    QySetMenuResponder(nullptr);

    // Row 5 is empty, so the paste appends. The action that was first is now second, which makes
    // cut and paste a way to move it.
    SelectRow(5);
    m_control->SendMessage(WM_COMMAND, ID_EDIT_PASTE);
    ASSERT_EQ(Start()->GetCount(), 2);
    EXPECT_EQ(Start()->Get(2)->m_nType, ACT_STOP_NOTE);
}

TEST_F(ActionControlTest, GuardsTellWhyTheButtonsOpenNothing) {
    int menus = 0;
    QySetMenuResponder([&](HMENU, POINT, HWND) -> UINT {
        ++menus;
        return 0;
    });
    // The control is not bound yet: the click leaves a note in the status bar and opens no menu.
    Click(IDC_AC_PLAY);
    EXPECT_EQ(Status(), "Please select an applet document before using the Action Control.");
    Click(IDC_AC_LINK);
    EXPECT_EQ(menus, 0);

    Bind();
    m_doc->SetMode(MODE_RUN);
    Click(IDC_AC_IF);
    EXPECT_EQ(Status(), "Action Control unavailable while applet is in Run mode.");
    m_doc->SetMode(0);

    m_doc->AddObject(std::make_unique<CTextField>(RECT{0, 0, 70, 25}));
    m_control->OnSelectionChanged(m_doc);
    // The Link button is left out of this loop because its menu still opens for a text field, as
    // the check further down shows.
    for (int button : {IDC_AC_PLAY, IDC_AC_STOP, IDC_AC_IF, IDC_AC_SETS, IDC_AC_NUMBER, IDC_AC_DURATION, IDC_AC_PATH,
                       IDC_AC_OPEN_LIST})
        Click(button);
    EXPECT_EQ(menus, 0);
    // One message box for each of the eight buttons.
    EXPECT_EQ(m_boxes, std::vector<std::string>(8, "Actions are not permitted for this type of object."));
    EXPECT_FALSE(m_control->IsListOpen());

    std::vector<std::string> link;
    Choose(IDC_AC_LINK, [&](HMENU menu) {
        link = MenuItems(menu);
        return 0u;
    });
    // Add Field stays available because it makes a new object and adds no action to the text
    // field.
    EXPECT_EQ(link, (std::vector<std::string>{"(Link to URL...)", "(Link Special...)", "(Link to Applet...)", "-",
                                              "(Scroll Note...)", "(Append Note...)", "-", "Add Field>",
                                              "(Update Values)", "-", "(Call CGI Script...)",
                                              "(Call Quillory Ext...)"}));

    // Closing the bound document empties the list, header row included, and drops the pointer to
    // the document.
    m_control->OnDocumentClosed(m_doc);
    EXPECT_EQ(m_control->m_listActions.GetCount(), 0);
    EXPECT_EQ(m_control->GetDocument(), nullptr);
}

TEST_F(ActionControlTest, RunModeFoldsTheListAndStoppingUnfoldsIt) {
    Bind();
    CRect before;
    m_control->GetWindowRect(&before);
    Unfold();
    CRect open;
    m_control->GetWindowRect(&open);
    // Unfolding makes the window taller by exactly LIST_HEIGHT; the list itself takes one pixel
    // less.
    EXPECT_EQ(open.Height(), before.Height() + CActionControl::LIST_HEIGHT);
    CRect list;
    m_control->m_listActions.GetWindowRect(&list);
    EXPECT_EQ(list.Height(), CActionControl::LIST_HEIGHT - 1);

    m_doc->SetMode(MODE_RUN);
    // The mode is set on the document first and then announced to the control, on the way in and
    // on the way out.
    m_control->SetRunMode(TRUE);
    CRect folded;
    m_control->GetWindowRect(&folded);
    EXPECT_FALSE(m_control->IsListOpen());
    EXPECT_EQ(folded.Height(), before.Height());
    m_doc->SetMode(0);
    m_control->SetRunMode(FALSE);
    // The list opens again without a click because it was open when Run mode began.
    EXPECT_TRUE(m_control->IsListOpen());
}

TEST_F(ActionControlTest, ActionSetsAreSavedInsertedUpToTheListsRoomAndDeletedFromTheLastSelectedRow) {
    Bind();
    Unfold();
    for (LONG type : {ACT_STOP_NOTE, ACT_STOP_EVERYTHING, ACT_UPDATE_VALUES, ACT_END_IF, ACT_END_LIST}) {
        std::unique_ptr<CAction> a = General(type);
        Start()->Append(a);
    }
    // Each script presses OK without typing, so the proposed name is kept. The second save adds a
    // set beside the first and does not replace it.
    Script({[](CDialog&) { return static_cast<UINT>(IDOK); }, [](CDialog&) { return static_cast<UINT>(IDOK); }});
    m_control->SaveActionSet();
    m_control->SaveActionSet();
    ASSERT_EQ(m_doc->GetActionSetCount(), 2);
    CString name;
    m_doc->GetActionSetName(2, name);
    EXPECT_EQ(name, "My Action Set");

    while (Start()->GetCount() < 18) {
        std::unique_ptr<CAction> a = General(ACT_WAIT);
        Start()->Append(a);
    }
    m_control->RefreshList(3);
    // The set holds five actions but the list has room for two: 18 and 2 make 20. The first two of
    // the set go to the end and the other three are left out.
    m_control->InsertActionSet(1);
    ASSERT_EQ(Start()->GetCount(), 20);
    EXPECT_EQ(Start()->Get(19)->m_nType, ACT_STOP_NOTE);
    EXPECT_EQ(Start()->Get(20)->m_nType, ACT_STOP_EVERYTHING);
    EXPECT_EQ(Start()->Get(3)->m_nType, ACT_UPDATE_VALUES);  // the selection did not take it

    Start()->Clear();
    for (const char* set : {"two", "three", "four"}) {
        std::unique_ptr<CAction> a = General(ACT_STOP_NOTE);
        Start()->Append(a);
        m_doc->SaveActionSet(set, Start());
    }
    // Removes the second of the two sets saved at the start, so that every name left is different.
    m_doc->DeleteActionSet(2);  // sets: My Action Set, two, three, four
    std::vector<std::string> left;
    Script({[&](CDialog& d) {
        // Rows 0 and 2 are "My Action Set" and "three". If row 0 were deleted first, "three" would
        // move up to row 1 and row 2 would be "four", so the rows have to be deleted from the last
        // one up.
        d.SendDlgItemMessage(IDC_ACTION_SET_LIST, LB_SETSEL, TRUE, 0);
        d.SendDlgItemMessage(IDC_ACTION_SET_LIST, LB_SETSEL, TRUE, 2);
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ACTION_SET_DELETE, BN_CLICKED));
        for (int i = 0; i < d.SendDlgItemMessage(IDC_ACTION_SET_LIST, LB_GETCOUNT); ++i) {
            char text[300] = {};
            d.SendDlgItemMessage(IDC_ACTION_SET_LIST, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            left.emplace_back(text);
        }
        // Cancel only closes the dialog; the sets deleted before it stay deleted, as the count
        // below shows.
        return static_cast<UINT>(IDCANCEL);
    }});
    m_control->OpenDeleteActionSets();
    EXPECT_EQ(left, (std::vector<std::string>{"two", "four"}));
    EXPECT_EQ(m_doc->GetActionSetCount(), 2);
}

TEST_F(ActionControlTest, MenuItemsCarryTheirCharacterAndChoiceAndMakeTheirActions) {
    Bind();
    Unfold();
    UINT url = 0;
    Script({[](CDialog& d) {
        d.SetDlgItemText(IDC_PROMPT_TEXT_EDIT, "next.html");
        return static_cast<UINT>(IDOK);
    }});
    Choose(IDC_AC_LINK, [&](HMENU menu) {
        // The id is read from the menu and returned as the choice, so the check below ties the
        // number to the item that was really chosen.
        url = ::GetMenuItemID(menu, 0);
        return url;
    });
    EXPECT_EQ(url, 8449u);
    ASSERT_EQ(Start()->GetCount(), 1);
    // The list hands out base pointers, and the cast also proves which class of action the command
    // made.
    auto* link = dynamic_cast<CGeneralAction*>(Start()->Get(1));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->m_nType, ACT_LINK_URL);
    EXPECT_EQ(link->m_szText, "next.html");

    // Wait Duration > Half Second.
    Choose(IDC_AC_STOP, [](HMENU menu) { return ::GetMenuItemID(SubmenuNamed(menu, "Wait Duration"), 1); });
    // The first command left the empty row 2 selected, so this action was appended there.
    auto* wait = dynamic_cast<CGeneralAction*>(Start()->Get(2));
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->m_nType, ACT_WAIT);
    EXPECT_EQ(wait->m_nTime, 500);
    EXPECT_EQ(wait->m_nWhile, 0);

    // The count menu works on the selected action: Forever is 0.
    SelectRow(2);
    Choose(IDC_AC_NUMBER, [](HMENU) { return static_cast<UINT>(10241); });
    EXPECT_EQ(dynamic_cast<CGeneralAction*>(Start()->Get(2))->m_nLoops, 0);
    // The host must have been asked at least once to go back to the select tool; the exact number
    // is left open.
    EXPECT_GE(m_host.m_resets, 1);
}

TEST_F(ActionControlTest, TheValueMenuIsBuiltAroundTheOperandAndDivideChangesTheChosenValue) {
    // The values are added as b, a, t because the menus list the newest first; the ids and places
    // used below depend on this order.
    AddValue("b", CValue::KIND_NUMBER, "4");
    CNamedValue* a = AddValue("a", CValue::KIND_NUMBER, "8");
    AddValue("t", CValue::KIND_TEXT, "x");
    Bind();
    Unfold();
    std::vector<std::string> items;
    Choose(IDC_AC_IF, [&](HMENU menu) {
        items = MenuItems(menu);
        return 0u;
    });
    ASSERT_GE(items.size(), 15u);
    EXPECT_EQ(items[1], "Set value 'Yes' to>");
    EXPECT_EQ(items[3], "If 'Yes' is equal to>");
    EXPECT_EQ(items[9], "Subract 'Yes' from>");
    // The operand is still the literal 'Yes', which is not a number, so the two arithmetic
    // submenus are replaced by grayed items.
    EXPECT_EQ(items[10], "(Multiply)");
    EXPECT_EQ(items[11], "(Divide)");

    // Use value > a (after the eight constant choices, the values newest first: t, a, b).
    Choose(IDC_AC_IF, [](HMENU) { return static_cast<UINT>(17920 + 8 + 2); });
    EXPECT_EQ(m_control->m_nOperandId, a->m_nId);
    // With the number a as operand, the grayed Divide item has become a submenu that carries the
    // name of the operand.
    std::vector<std::string> divide;
    Choose(IDC_AC_IF, [&](HMENU menu) {
        HMENU sub = SubmenuNamed(menu, "Divide 'a' and");
        divide = MenuItems(sub);
        return ::GetMenuItemID(sub, static_cast<int>(divide.size()) - 1);  // b, the last number value
    });
    EXPECT_EQ(divide.front(), "Other Value");
    EXPECT_EQ(divide[2], "'Pi'");
    EXPECT_EQ(divide.back(), "b");
    ASSERT_EQ(Start()->GetCount(), 1);
    auto* action = dynamic_cast<CValueAction*>(Start()->Get(1));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->m_nType, ACT_DIVIDE);
    // The operand a comes first and the chosen value b second; the extra id repeats b, the value
    // that the division changes.
    EXPECT_EQ(action->m_nFirstId, a->m_nId);
    EXPECT_EQ(action->m_nSecondId, m_doc->FindValueByName("b")->m_nId);
    EXPECT_EQ(action->m_nExtra, action->m_nSecondId);
}

TEST_F(ActionControlTest, StepWithTheAnimationSettingsCancelledLeavesNoActionAndNoUndoStep) {
    CObjectNode* node = m_doc->AddObject(std::make_unique<TwoCellRect>(RECT{0, 0, 20, 20}));
    ASSERT_TRUE(node->HasSeveralCells());
    Bind();
    Unfold();
    // The settings are asked for while the action is being added, so Cancel has to take back both
    // the action and its undo step.
    m_control->m_animationAnswer = IDCANCEL;
    Choose(IDC_AC_PLAY, [](HMENU menu) { return ::GetMenuItemID(SubmenuNamed(menu, "Step"), 0); });
    EXPECT_EQ(node->GetClickList()->GetCount(), 0);
    EXPECT_EQ(m_doc->GetUndoManager()->GetStep(), nullptr);

    m_control->m_animationAnswer = IDOK;
    Choose(IDC_AC_PLAY, [](HMENU menu) { return ::GetMenuItemID(SubmenuNamed(menu, "Step"), 0); });
    ASSERT_EQ(node->GetClickList()->GetCount(), 1);
    EXPECT_EQ(node->GetClickList()->Get(1)->m_nType, ACT_STEP);
    // The first item of the submenu is stored as target -1, not as the id of the object.
    EXPECT_EQ(node->GetClickList()->Get(1)->m_nTarget, -1);
}

TEST_F(ActionControlTest, ObjectSubmenusWithoutMatchingObjectsOfferAGrayedThisObject) {
    // A plain rectangle has a single cell and so is no animation, while Hide takes any object and
    // can offer this one.
    AddRect("Box");
    Bind();
    std::vector<std::string> animations, objects;
    Choose(IDC_AC_PLAY, [&](HMENU menu) {
        animations = MenuItems(SubmenuNamed(menu, "Play Animation"));
        objects = MenuItems(SubmenuNamed(menu, "Hide"));
        return 0u;
    });
    EXPECT_EQ(animations, (std::vector<std::string>{"(this object)", "-", "(No Animations)"}));
    EXPECT_EQ(objects, (std::vector<std::string>{"this object", "-", "Box"}));
}

TEST_F(ActionControlTest, ThePreviewClickChoosesTheEventAndGraysObjectEventsForAnObjectWithoutActions) {
    CObjectNode* field = m_doc->AddObject(std::make_unique<CTextField>(RECT{0, 0, 70, 25}));
    Bind();
    Click(IDC_AC_OPEN_LIST);  // refused: a text field takes no actions
    EXPECT_FALSE(m_control->IsListOpen());
    // The refused click left a message box in the record; clearing it makes the later check speak
    // for the preview click alone.
    m_boxes.clear();
    std::vector<std::string> items;
    auto clickPreview = [&](std::function<UINT(HMENU)> pick) {
        QySetMenuResponder([&](HMENU menu, POINT, HWND) {
            items = MenuItems(menu);
            return pick(menu);
        });
        // The preview is part of the control's own window and not a button, so the mouse message
        // goes to the window itself, at a point inside the square.
        m_control->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
        QyPumpMessages();
        QySetMenuResponder(nullptr);
    };
    // Choosing nothing still records the items. A text field takes no actions, so its three object
    // events are grayed and the applet's events are not.
    clickPreview([](HMENU) { return 0u; });
    EXPECT_EQ(items, (std::vector<std::string>{"Applet Start", "Mouse Enter Applet", "Mouse Leave Applet", "-",
                                               "(Click Object)", "(Mouse Enter Object)", "(Mouse Leave Object)"}));
    EXPECT_TRUE(m_boxes.empty());

    // Nothing is selected when the menu opens, so the control has to find an object by itself. It
    // takes the ball, although the field was added before it, and selects it.
    m_doc->SelectNode(nullptr);
    CObjectNode* ball = AddRect("Ball");
    m_doc->SelectNode(nullptr);
    m_control->OnSelectionChanged(m_doc);
    clickPreview([](HMENU) { return static_cast<UINT>(10757); });  // Mouse Enter Object
    EXPECT_EQ(m_control->GetObjectId(), ball->GetId());  // the first object, with nothing selected
    EXPECT_EQ(m_control->GetEvent(), CActionControl::EVENT_ENTER);
    EXPECT_TRUE(ball->IsSelected());
    Unfold();
    EXPECT_EQ(Rows()[0], "On Mouse Enter Object - Ball");
    m_control->AddAction(General(ACT_STOP_NOTE));
    // The action goes to the list of the chosen event, not to the click list.
    EXPECT_EQ(ball->GetEnterList()->GetCount(), 1);

    clickPreview([](HMENU) { return static_cast<UINT>(10755); });  // Mouse Leave Applet
    // The items were read while the menu was open, so the check mark is on the event in force
    // before this choice.
    EXPECT_EQ(items[5], "Mouse Enter Object*");
    EXPECT_EQ(Rows()[0], "On Mouse Leave Applet");
    (void)field;
}

TEST_F(ActionControlTest, LinkSpecialTakesAStoredPageLongerThanItsFieldAndCountCancelChangesNothing) {
    auto stored = std::make_unique<CGeneralAction>();
    stored->m_nType = ACT_LINK_PAGE;
    stored->m_szText = CString(std::string(1500, 'p').c_str());
    stored->m_nLoops = 3;
    // Append takes a reference to a base pointer, so the action has to be moved into one after its
    // fields are set.
    std::unique_ptr<CAction> action = std::move(stored);
    Start()->Append(action);
    Bind();
    Unfold();
    SelectRow(1);
    std::string shownPage;
    Script({[&](CDialog& d) {
        CString page;
        d.GetDlgItemText(IDC_LINK_PAGE, page);
        shownPage = page.GetString();
        d.SetDlgItemText(IDC_LINK_PAGE, "page.html");
        // The row chosen in the target list is stored as a frame name: row 2 becomes "_top".
        d.SendDlgItemMessage(IDC_LINK_TARGET, LB_SETCURSEL, 2);  // Top Window
        return static_cast<UINT>(IDOK);
    }});
    Choose(IDC_AC_LINK, [](HMENU) { return static_cast<UINT>(8450); });
    // The stored page has 1500 characters and the field shows the first 1023 of them.
    EXPECT_EQ(shownPage, std::string(1023, 'p'));
    // Fetched again from the list because the edited link may be a new object in the same place.
    auto* link = dynamic_cast<CGeneralAction*>(Start()->Get(1));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->m_szText, "page.html");
    EXPECT_EQ(link->m_szTargetFrame, "_top");

    // The action is turned into an animation in place, so that the count menu has a loop number to
    // work on.
    link->m_nType = ACT_PLAY_ANIMATION;
    link->m_nLoops = 3;
    Script({[](CDialog&) { return static_cast<UINT>(IDCANCEL); }});
    Choose(IDC_AC_NUMBER, [](HMENU) { return static_cast<UINT>(10252); });  // Other Number
    EXPECT_EQ(link->m_nLoops, 3);
}

TEST_F(ActionControlTest, PlaySoundImportCancelledMakesNothingAndAnImportedSoundIsTheOnePlayed) {
    Bind();
    Unfold();
    // FALSE stands for a cancelled file dialog; no action may be left that would play a missing
    // sound.
    QySetFileDialogResponder([](CFileDialog&) { return FALSE; });
    Choose(IDC_AC_PLAY, [](HMENU menu) { return ::GetMenuItemID(SubmenuNamed(menu, "Play Sound"), 0); });
    EXPECT_EQ(Start()->GetCount(), 0);

    const std::string tune = m_dir + "/tune.wav";
    FILE* file = fopen(tune.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // Four bytes are enough for the import below to succeed.
    fputs("RIFF", file);
    fclose(file);
    // The path is captured by value because the responder stays set after this test's local
    // variables are gone.
    QySetFileDialogResponder([tune](CFileDialog& d) {
        d.QySetChosen({CString(tune.c_str())});
        return TRUE;
    });
    Choose(IDC_AC_PLAY, [](HMENU menu) { return ::GetMenuItemID(SubmenuNamed(menu, "Play Sound"), 0); });
    ASSERT_EQ(Start()->GetCount(), 1);
    auto* play = dynamic_cast<CGeneralAction*>(Start()->Get(1));
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->m_nType, ACT_PLAY_SOUND);
    // Sounds are numbered from 1, so the number of the one just imported equals the count.
    EXPECT_EQ(play->m_nTarget, m_doc->GetSoundCount());
    CString path;
    m_doc->GetSoundPath(m_doc->GetSoundCount(), path);
    EXPECT_EQ(play->m_szText, path);
}

TEST_F(ActionControlTest, ThePreviewSquareShowsTheShownObjectInsideAWhiteSquare) {
    m_doc->AddObject(std::make_unique<RedSquare>(RECT{10, 10, 40, 40}));
    Bind();
    m_control->ShowWindow(SW_SHOW);
    m_control->Invalidate();
    // Paints at once, so the pixels read below are those of this drawing.
    m_control->UpdateWindow();
    CClientDC dc(m_control.get());
    // The mask keeps the three colour bytes and drops the highest one before the comparison.
    EXPECT_EQ(dc.GetPixel(10, 11) & 0xFFFFFF, 0xFFFFFFu);  // the white border of the square
    EXPECT_EQ(dc.GetPixel(31, 32) & 0xFFFFFF, 0x0000FFu);  // the red box in its middle
}

TEST_F(ActionControlTest, ThePreviewShowsTheObjectOrAppletAsItIsAfterAnEdit) {
    // From here on, changes made through the document reach the control through the host, without
    // a call from the test.
    m_host.m_followEdits = true;
    auto square = std::make_unique<CRectGraphic>(RECT{10, 10, 40, 40});
    // The fill is set before the graphic is moved into the document, which owns it afterwards.
    square->SetFillColor(RGB(255, 0, 0));
    m_doc->AddObject(std::move(square));
    Bind();
    m_control->ShowWindow(SW_SHOW);
    m_control->UpdateWindow();
    auto middle = [this] {
        // This paints only what has been invalidated. If an edit failed to invalidate the preview,
        // the old colour would still be read here.
        m_control->UpdateWindow();
        CClientDC dc(m_control.get());
        return dc.GetPixel(31, 32) & 0xFFFFFF;
    };
    EXPECT_EQ(middle(), RGB(255, 0, 0));
    m_doc->SetSelectionFill(LOGBRUSH{BS_SOLID, RGB(0, 0, 255), 0});
    EXPECT_EQ(middle(), RGB(0, 0, 255));
    // With nothing selected the applet is shown, in its new background too.
    CObjectNode* node = m_doc->GetHead()->GetNext();
    // The node leaves the list before it is deleted, so the document keeps no pointer to freed
    // memory. The control is told by hand, because this bypasses the host.
    node->Unlink();
    delete node;
    m_control->OnSelectionChanged(m_doc);
    EXPECT_EQ(middle(), m_doc->GetBackground());
    m_doc->SetBackgroundColor(RGB(0, 255, 0));
    EXPECT_EQ(middle(), RGB(0, 255, 0));
}

TEST_F(ActionControlTest, DateConstantsKeepTheirMeaningInTheOperandsOrder) {
    Bind();
    m_control->m_pOperand->Reset(CValue::KIND_DATE);
    const struct {
        LONG subtype;
        int index;
        const char* shown;
    } cases[] = {{0, 1, "00/01/00"}, {1, 1, "01/00/00"}, {1, 5, "00/06/00"}, {1, 4, "15/00/00"}};
    // Constant 1 is the same amount in the first two cases and only its place changes: subtype 0
    // puts it in the middle field, subtype 1 in the first. The other two cases show constants that
    // fill the middle and the first field under subtype 1.
    for (const auto& c : cases) {
        m_control->m_pOperand->m_nSubtype = c.subtype;
        CValue value;
        m_control->ApplyConstant(c.index, &value);
        // The constant takes over the order of the operand, so both can be compared field by
        // field.
        EXPECT_EQ(value.m_nSubtype, c.subtype);
        EXPECT_EQ(std::string(value.GetText().GetString()), c.shown) << c.subtype << " " << c.index;
    }
    CValue now;
    m_control->ApplyConstant(7, &now);
    // The operand still has subtype 1 from the last case; this constant ignores it and brings its
    // own.
    EXPECT_EQ(now.m_nSubtype, -1);  // System Date
}

TEST_F(ActionControlTest, AHeldActionThatNamesThingsOfItsDocumentIsNotPastedIntoAnother) {
    CObjectNode* ball = AddRect("Ball");
    m_doc->SelectNode(nullptr);
    for (LONG type : {ACT_SEND_CLICK, ACT_STOP_NOTE}) {
        // Both actions get the id of the ball as target, so the difference below comes from the
        // type: only one of the types uses its target as an object.
        std::unique_ptr<CAction> action = General(type, ball->GetId());
        Start()->Append(action);
    }
    CQlyDoc other;
    other.m_bAutoDelete = FALSE;
    ASSERT_TRUE(other.OnNewDocument());
    for (int row : {1, 2}) {
        // The previous round left the control bound to the other document, so each round starts by
        // binding the first one again.
        Bind();
        Unfold();
        SelectRow(row);
        m_control->SendMessage(WM_COMMAND, ID_EDIT_COPY);
        ASSERT_NE(m_control->m_pClipAction, nullptr);
        m_control->SetDocument(&other);
        // A click sent to an object of the first document would reach whatever has its id here.
        EXPECT_EQ(m_control->m_pClipAction != nullptr, row == 2) << row;
    }
    // Releases the other document before it goes out of scope, so that the control does not keep a
    // pointer to it.
    m_control->OnDocumentClosed(&other);
}

TEST_F(ActionControlTest, AddFieldMakesATextFieldOfTheChosenValueAndPathItemsWorkOnTheShownObject) {
    CNamedValue* score = AddValue("Score", CValue::KIND_NUMBER, "0");
    Bind();
    UINT item = 0;
    Choose(IDC_AC_LINK, [&](HMENU menu) {
        item = ::GetMenuItemID(SubmenuNamed(menu, "Add Field"), 0);
        return item;
    });
    // The commands of this submenu count from 1 above a base of 17408, in the order of the values.
    EXPECT_EQ(item, 17408u + 1);
    CObjectNode* node = m_doc->GetHead()->GetNext();
    // The node after the head need not be an object, so this is checked before its graphic is
    // used.
    ASSERT_TRUE(node && node->IsObject());
    auto* field = dynamic_cast<CTextField*>(node->GetGraphic());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetValueId(), score->m_nId);
    // The field is an object on the applet; the list of actions stays empty.
    EXPECT_EQ(Start()->GetCount(), 0);

    CObjectNode* box = AddRect("Box");
    m_control->OnSelectionChanged(m_doc);
    std::vector<std::string> path;
    Choose(IDC_AC_PATH, [&](HMENU menu) {
        path = MenuItems(menu);
        return ::GetMenuItemID(menu, 0);  // Make New Path
    });
    // The box has no path yet, so every item that works on an existing one is grayed.
    EXPECT_EQ(path, (std::vector<std::string>{"Make New Path", "(Edit Path)", "(Clear Path)", "-", "(Center Path)",
                                              "(Reverse Path)", "(Flatten Path)", "(Bounce Path)"}));
    EXPECT_EQ(m_doc->GetMode(), MODE_PATH_DRAW);  // a new path is drawn
    // The command only enters the drawing mode; the box has no path until one has been drawn.
    EXPECT_EQ(box->GetPathCount(), 0);
}

TEST_F(ActionControlTest, OtherDurationTakesSecondsToTheNearestMillisecond) {
    Bind();
    Unfold();
    std::string shown;
    // The field is read before it is changed, to see the duration it proposes.
    Script({[&](CDialog& d) {
        CString text;
        d.GetDlgItemText(IDC_PROMPT_NUMBER_EDIT, text);
        shown = text.GetString();
        d.SetDlgItemText(IDC_PROMPT_NUMBER_EDIT, "2.3");
        return static_cast<UINT>(IDOK);
    }});
    Choose(IDC_AC_STOP, [](HMENU menu) { return ::GetMenuItemID(SubmenuNamed(menu, "Wait Duration"), 4); });
    EXPECT_EQ(shown, "2");  // from 2000 ms
    auto* wait = dynamic_cast<CGeneralAction*>(Start()->Get(1));
    ASSERT_NE(wait, nullptr);
    // 2.3 has no exact binary form, so cutting off the fraction after multiplying by 1000 could
    // give 2299; rounding gives 2300.
    EXPECT_EQ(wait->m_nTime, 2300);

    // 65.535 s would be the stored "forever" of a Wait.
    Script({[&](CDialog& d) {
        d.SetDlgItemText(IDC_PROMPT_NUMBER_EDIT, "65.535");
        return static_cast<UINT>(IDOK);
    }});
    Choose(IDC_AC_STOP, [](HMENU menu) { return ::GetMenuItemID(SubmenuNamed(menu, "Wait Duration"), 4); });
    wait = dynamic_cast<CGeneralAction*>(Start()->Get(2));
    ASSERT_NE(wait, nullptr);
    // The typed time comes to 65535 ms, which is reserved, so it is stored one millisecond longer
    // and described with that time.
    EXPECT_EQ(wait->m_nTime, 65536);
    EXPECT_EQ(Describe(wait), "Wait, 65.536000 sec(s)");
}

TEST_F(ActionControlTest, TheFirstOperandTakesTheTextConstantOrOtherValueChosenForIt) {
    AddValue("t", CValue::KIND_TEXT, "x");
    Bind();
    Unfold();
    // Use value > 'No': the operand is the literal that every new window starts with.
    Choose(IDC_AC_IF, [](HMENU) { return static_cast<UINT>(17920 + 3); });
    // Id 0 means that the operand is no value of the document; the literal itself is kept in
    // m_pOperand.
    EXPECT_EQ(m_control->m_nOperandId, 0);
    EXPECT_EQ(std::string(m_control->m_pOperand->GetText().GetString()), "No");

    // Set value 'No' to > t makes t "No" in Run mode.
    Choose(IDC_AC_IF, [&](HMENU menu) {
        // The submenu is found by a name that contains the operand, so this also shows that the
        // menu took over 'No'.
        HMENU sub = SubmenuNamed(menu, "Set value 'No' to");
        return ::GetMenuItemID(sub, ::GetMenuItemCount(sub) - 1);
    });
    ASSERT_EQ(Start()->GetCount(), 1);
    // The value chosen in the submenu is the one that changes, and the operand supplies the new
    // content.
    EXPECT_EQ(Describe(Start()->Get(1)), "Set t equal to 'No'");

    // Use value > Other Value typed in.
    m_control->m_pOperand->Reset(CValue::KIND_NONE);
    Script({[](CDialog& d) {
        d.SetDlgItemText(IDC_OTHER_VALUE_TEXT, "Hello");
        return static_cast<UINT>(IDOK);
    }});
    Choose(IDC_AC_IF, [](HMENU) { return static_cast<UINT>(17920 + 1); });
    // The typed text replaces the operand, which was emptied above so that the earlier 'No' cannot
    // satisfy this check.
    EXPECT_EQ(std::string(m_control->m_pOperand->GetText().GetString()), "Hello");
}

}  // namespace

TEST_F(ActionControlTest, OnlyTheBitmapButtonsShowAndTheyLieWhereTheTemplateSays) {
    m_control->ShowWindow(SW_SHOW);
    QyPumpMessages();
    for (int id : {IDC_AC_LINK, IDC_AC_PLAY, IDC_AC_STOP, IDC_AC_IF, IDC_AC_SETS, IDC_AC_NUMBER, IDC_AC_DURATION,
                   IDC_AC_PATH, IDC_AC_OPEN_LIST, IDC_AC_RUN})
        EXPECT_TRUE(QyWidgetOf(::GetDlgItem(m_control->m_hWnd, id))->isVisible()) << id;
    // What the screen shows, not only the window's style.
    for (int id : {IDCANCEL, IDC_AC_OBJECT_NAME, IDC_AC_ACTION_LIST}) {
        // The window and the Qt widget behind it are both asked, as one could be hidden while the
        // other still shows.
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(m_control->m_hWnd, id))) << id;
        EXPECT_FALSE(QyWidgetOf(::GetDlgItem(m_control->m_hWnd, id))->isVisible()) << id;
    }

    // Window rectangles are in screen coordinates; converting them to client coordinates makes the
    // result independent of where the control stands.
    auto at = [&](int id) {
        CRect r;
        ::GetWindowRect(::GetDlgItem(m_control->m_hWnd, id), &r);
        m_control->ScreenToClient(&r);
        return r;
    };
    // The place is given in dialog units, which depend on the dialog's font, and has to be mapped
    // to pixels before it is compared. Only the left and top edges are used.
    RECT dlu{137, 7, 0, 0};
    m_control->MapDialogRect(&dlu);
    const CRect ifButton = at(IDC_AC_IF);
    EXPECT_EQ(ifButton.TopLeft(), CPoint(dlu.left, dlu.top));
    // The size, unlike the place, is fixed in pixels.
    EXPECT_EQ(ifButton.Size(), CSize(43, 44));
    m_control->ShowWindow(SW_HIDE);
}

TEST_F(ActionControlTest, TheObjectNameFollowsTheBoundDocumentAndItsShownObject) {
    auto label = [&] {
        CString text;
        m_control->GetDlgItemText(IDC_AC_OBJECT_NAME, text);
        return std::string(text.GetString());
    };
    AddRect("Ball");
    Bind();
    EXPECT_EQ(label(), "Ball");

    CQlyDoc empty;
    empty.m_bAutoDelete = FALSE;
    ASSERT_TRUE(empty.OnNewDocument());
    m_control->SetDocument(&empty);
    // Id 0 stands for the applet itself. The id of the ball must not be carried over into a
    // document that has no such object.
    EXPECT_EQ(m_control->GetObjectId(), 0);
    EXPECT_EQ(label(), "Applet");
    // The document is a local variable, so the control has to let go of it before the test ends;
    // the label then stays at "Applet" with no document bound.
    m_control->OnDocumentClosed(&empty);
    EXPECT_EQ(label(), "Applet");
}

TEST_F(ActionControlTest, TheAskForADocumentNoteGoesWhenADocumentIsBound) {
    Click(IDC_AC_PLAY);
    EXPECT_EQ(Status(), "Please select an applet document before using the Action Control.");
    Bind();
    // Binding answers the request in the note, so the status bar goes back to its resting text.
    EXPECT_EQ(Status(), "Ready");

    // A note of its own, such as a scrolling note, is not the window's to clear.
    const CString note("Hello");
    QyDocHost()->SetStatusText(&note, FALSE);
    // Closing and binding again runs the same clearing step, this time with a text in the status
    // bar that the control did not put there.
    m_control->OnDocumentClosed(m_doc);
    Bind();
    EXPECT_EQ(Status(), "Hello");
}
