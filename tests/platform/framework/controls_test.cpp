// The controls on a plain parent window: their messages and the notifications they send.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QListWidget>
#include <QMouseEvent>
#include <QSlider>
#include <QToolButton>
#include <QApplication>
#include <cstring>

#include "platform/framework.h"
#include "platform/user/widget_class.h"
#include "platform/user/window_widget.h"

namespace {

// One message as the parent received it. For WM_COMMAND and WM_NOTIFY the id names the control and
// code is the notification; for a scroll message id is 0 and code is the scroll request, so the
// sender shows only in lParam.
struct Heard {
    UINT message;
    UINT id;
    int code;
    LPARAM lParam;
};

// A parent that records the WM_COMMAND, WM_NOTIFY and scroll messages its controls send.
class Parent : public CWnd {
public:
    std::vector<Heard> heard;
    // The answer to WM_NOTIFY. Nonzero makes a spin control give up the step it announced.
    LRESULT answerDeltaPos = 0;
    int lastDelta = 0;

protected:
    // Records first and passes on afterwards, so the list keeps the order of arrival. WM_NOTIFY
    // never reaches CWnd, because its return value is the answer a test has chosen.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The high word goes through short so that a negative code keeps its sign: 0xFFFF is
        // recorded as -1, not 65535.
        if (message == WM_COMMAND) heard.push_back({message, LOWORD(wParam), static_cast<short>(HIWORD(wParam)), lParam});
        if (message == WM_HSCROLL || message == WM_VSCROLL) heard.push_back({message, 0, LOWORD(wParam), lParam});
        if (message == WM_NOTIFY) {
            // The cast fits UDN_DELTAPOS, whose lParam points at an NMUPDOWN. That structure
            // belongs to the sender and lasts only for the message, so the delta is copied out now
            // and the recorded lParam must not be followed later.
            auto* nm = reinterpret_cast<NMUPDOWN*>(lParam);
            heard.push_back({message, static_cast<UINT>(nm->hdr.idFrom), static_cast<int>(nm->hdr.code), lParam});
            lastDelta = nm->iDelta;
            return answerDeltaPos;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Each test gets its own fixture and therefore a new parent with an empty list, so counts start at
// zero.
class ControlsTest : public testing::Test {
protected:
    // The class setup comes before any window, since the tests make controls by class name. A
    // failed assertion here keeps the test body from running.
    void SetUp() override {
        QyEnsureControlClasses();
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPEDWINDOW, 10, 10, 400, 300, nullptr, nullptr));
    }
    void TearDown() override { m_parent.DestroyWindow(); }
    // The rectangle holds edges while CreateWindowEx wants a size, so the default {10, 10, 110,
    // 34} gives a control 100 wide and 24 high. The id travels in the menu argument, as Win32 has
    // it for child windows.
    HWND Make(const char* cls, DWORD style, UINT id, const char* text = "", RECT r = {10, 10, 110, 34}) {
        return CreateWindowEx(0, cls, text, style | WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, m_parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                              nullptr, nullptr);
    }
    // Compares the code alone, whatever the message or control. BN_CLICKED, STN_CLICKED and
    // TB_LINEUP are all 0, so a test that mixes such controls has to look at message or id as
    // well.
    int Count(int code) const {
        int n = 0;
        for (const Heard& h : m_parent.heard) n += h.code == code;
        return n;
    }
    Parent m_parent;
};

// Returns at most 255 characters; a longer window text comes back cut.
CString Text(HWND h) {
    char buffer[256] = {};
    GetWindowText(h, buffer, sizeof buffer);
    return CString(buffer);
}

}  // namespace

TEST_F(ControlsTest, EditSelectionUndoAndClipboard) {
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_BORDER | ES_AUTOHSCROLL, CRect(10, 10, 200, 34), &m_parent, 100));
    edit.SetWindowText("hello world");
    // Unlike a list box or slider, an edit also reports changes made by the program.
    EXPECT_EQ(Count(EN_CHANGE), 1);
    // An end of -1 stands for the end of the text: "hello world" has 11 characters, so this
    // selects 6 to 11, "world".
    edit.SetSel(6, -1);
    int start = 0, end = 0;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 6);
    EXPECT_EQ(end, 11);
    EXPECT_EQ(edit.GetSel(), static_cast<DWORD>(MAKELONG(6, 11)));
    edit.Copy();
    // Clear deletes without touching the clipboard, so the copied "world" is still there for Paste
    // below.
    edit.Clear();
    EXPECT_EQ(Text(edit.m_hWnd), "hello ");
    // An empty selection at the front makes Paste insert; with text selected it would replace it.
    edit.SetSel(0, 0);
    edit.Paste();
    EXPECT_EQ(Text(edit.m_hWnd), "worldhello ");
    EXPECT_TRUE(edit.CanUndo());
    // Only the paste is taken back. The earlier Clear stays, which leaves "hello " and not "hello
    // world".
    edit.Undo();
    EXPECT_EQ(Text(edit.m_hWnd), "hello ");
    edit.SetSel(0, 5);
    edit.Cut();
    EXPECT_EQ(Text(edit.m_hWnd), " ");
    edit.SetSel(-1, 0);  // -1 drops the selection
    edit.GetSel(start, end);
    EXPECT_EQ(start, end);

    // The limit holds typing, not texts the program sets.
    edit.LimitText(3);
    edit.SetWindowText("longer than three");
    EXPECT_EQ(Text(edit.m_hWnd), "longer than three");
    EXPECT_EQ(edit.SendMessage(EM_GETLIMITTEXT), 3);
    edit.DestroyWindow();
}

TEST_F(ControlsTest, MultiLineEditCountsWindowsLineBreaks) {
    HWND h = Make("EDIT", ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL, 101, "", {10, 10, 200, 100});
    SetWindowText(h, "ab\r\ncd");
    EXPECT_EQ(Text(h), "ab\r\ncd");
    EXPECT_EQ(GetWindowTextLength(h), 6);
    EXPECT_EQ(SendMessage(h, EM_GETLINECOUNT, 0, 0), 2);
    // Positions count a line break as two characters. In "ab\r\ncd" the break takes 2 and 3, so 4
    // to 6 is "cd", and the replacement below puts "x\r\ny" in its place.
    SendMessage(h, EM_SETSEL, 4, 6);
    DWORD s = 0, e = 0;
    SendMessage(h, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    EXPECT_EQ(s, 4u);
    EXPECT_EQ(e, 6u);
    SendMessage(h, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("x\r\ny"));
    EXPECT_EQ(Text(h), "ab\r\nx\r\ny");
    SendMessage(h, EM_SCROLLCARET, 0, 0);
    DestroyWindow(h);
}

TEST_F(ControlsTest, AnEditShowsItsTextInTheFontItIsGiven) {
    HWND h = Make("EDIT", ES_MULTILINE, 102, "big", {10, 10, 200, 100});
    LOGFONT lf{};
    // A negative height gives the character height in pixels, hence the pixel size of 32 expected
    // below; a positive one would mean the cell height.
    lf.lfHeight = -32;
    lf.lfItalic = TRUE;
    lf.lfWeight = FW_BOLD;
    std::strcpy(lf.lfFaceName, "Arial");
    HFONT font = CreateFontIndirect(&lf);
    SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(h, WM_GETFONT, 0, 0)), font);
    const QFont shown = QyWidgetOf(h)->font();
    EXPECT_EQ(shown.pixelSize(), 32);
    EXPECT_TRUE(shown.italic());
    EXPECT_TRUE(shown.bold());
    // No font: the control's own font again.
    SendMessage(h, WM_SETFONT, 0, FALSE);
    EXPECT_NE(QyWidgetOf(h)->font().pixelSize(), 32);
    DestroyWindow(h);
    // WM_SETFONT does not hand over the font. It stays the test's to delete, after the window that
    // used it is gone.
    DeleteObject(font);
}

TEST_F(ControlsTest, ButtonsCheckRadioGroupsAndNotify) {
    HWND check = Make("BUTTON", BS_AUTOCHECKBOX, 200, "&Loop");
    HWND manual = Make("BUTTON", BS_CHECKBOX, 201, "Manual");
    // WS_GROUP opens a group that runs on in creation order until the next WS_GROUP: A and B
    // belong together and C starts anew. Creating these in another order would change which
    // buttons clear each other.
    HWND r1 = Make("BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, 202, "A");
    HWND r2 = Make("BUTTON", BS_AUTORADIOBUTTON, 203, "B");
    HWND other = Make("BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, 204, "C");
    HWND push = Make("BUTTON", BS_PUSHBUTTON | BS_NOTIFY, 205, "Go");
    SendMessage(check, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_CHECKED);
    SendMessage(manual, BM_CLICK, 0, 0);  // not "auto": the owner decides
    EXPECT_EQ(SendMessage(manual, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    SendMessage(other, BM_CLICK, 0, 0);
    SendMessage(r1, BM_CLICK, 0, 0);
    SendMessage(r2, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessage(r1, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessage(r2, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessage(other, BM_GETCHECK, 0, 0), BST_CHECKED);  // another group
    // One each from check, manual, other, r1 and r2. The manual box notifies too, although its
    // mark does not change.
    EXPECT_EQ(Count(BN_CLICKED), 5);
    EXPECT_EQ(m_parent.heard.back().lParam, reinterpret_cast<LPARAM>(r2));

    // A double click reports BN_DOUBLECLICKED with BS_NOTIFY.
    QWidget* w = QyWidgetOf(push);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &dbl);
    EXPECT_EQ(Count(BN_DOUBLECLICKED), 1);
    EnableWindow(push, FALSE);
    SendMessage(push, BM_CLICK, 0, 0);
    // Still five: neither the double click nor the click on the disabled button came through as
    // BN_CLICKED.
    EXPECT_EQ(Count(BN_CLICKED), 5);
}

TEST_F(ControlsTest, AClickedButtonTellsItsOwnerWhereTheClickWas) {
    HWND push = Make("BUTTON", BS_PUSHBUTTON, 206, "Menu");
    DWORD heardAt = 0;
    // Reads the message position while WM_COMMAND is being handled, the moment at which a program
    // would place a popup menu. The pointer is null until the test sets it, so earlier messages
    // record nothing.
    struct Owner : Parent {
        DWORD* at = nullptr;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == WM_COMMAND && LOWORD(wParam) == 206 && at) *at = ::GetMessagePos();
            return Parent::WindowProc(message, wParam, lParam);
        }
    };
    Owner owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW, 10, 10, 400, 300, nullptr, nullptr));
    ::SetParent(push, owner.m_hWnd);
    owner.at = &heardAt;
    QWidget* w = QyWidgetOf(push);
    // The two points differ on purpose: 321, 234 can only come from the event's global position,
    // not from the point inside the button.
    const QPointF local(5, 5), global(321, 234);
    QMouseEvent press(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
    QyPumpMessages();
    EXPECT_EQ(GET_X_LPARAM(heardAt), 321);
    EXPECT_EQ(GET_Y_LPARAM(heardAt), 234);
    owner.DestroyWindow();
}

TEST_F(ControlsTest, AButtonInADisabledWindowTakesNoClick) {
    HWND push = Make("BUTTON", BS_PUSHBUTTON, 207, "Go");
    QWidget* w = QyWidgetOf(push);
    const QPointF local(5, 5), global(30, 30);
    auto click = [&] {
        QMouseEvent press(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
        QyPumpMessages();
    };
    // The parent is disabled, not the button, so the refusal has to come from the window above it.
    m_parent.EnableWindow(FALSE);
    click();
    EXPECT_EQ(Count(BN_CLICKED), 0);
    m_parent.EnableWindow(TRUE);
    click();
    // One and not two: the click made while the window was disabled was dropped, not kept for
    // later.
    EXPECT_EQ(Count(BN_CLICKED), 1);
    DestroyWindow(push);
}

TEST_F(ControlsTest, AClickOnAControlOfAnInactiveWindowActivatesItAndTheControlKeepsTheKeyboard) {
    HWND edit = Make("EDIT", ES_MULTILINE, 210, "", {10, 10, 200, 60});
    HWND push = Make("BUTTON", BS_PUSHBUTTON, 211, "Run", {10, 70, 110, 94});
    HWND label = Make("STATIC", 0, 212, "Label", {10, 100, 110, 124});
    // The fixture creates the parent without WS_VISIBLE, so it is shown here before it is to
    // become active.
    m_parent.ShowWindow(SW_SHOW);
    CWnd other;
    ASSERT_TRUE(
        other.CreateEx(0, nullptr, "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500, 10, 100, 100, nullptr, nullptr));
    // A press lands on the innermost widget (an edit's viewport); Qt tells of the activation after it.
    auto click = [&](HWND control) {
        // Each round starts with the other window active. The pump runs before the list is
        // cleared, so that messages from this switch are not counted as part of the click.
        other.SetActiveWindow();
        QyPumpMessages();
        m_parent.heard.clear();
        QWidget* w = QyWidgetOf(control);
        // childAt gives null where no child covers the point; the control itself then takes the
        // press.
        if (QWidget* inner = w->childAt(5, 5)) w = inner;
        const QPointF local(5, 5), global(100, 100);
        QMouseEvent press(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton, Qt::LeftButton, {});
        QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(w, &press);
        // The activation is reported by hand between press and release. It must not take back the
        // focus that the press has just given to the control.
        qy::user::ActivatedFromQt(qy::user::FromHandle(m_parent.m_hWnd), true);
        QApplication::sendEvent(w, &release);
        QyPumpMessages();
        EXPECT_EQ(::GetActiveWindow(), m_parent.m_hWnd);
    };
    click(edit);
    EXPECT_EQ(::GetFocus(), edit);
    click(push);
    EXPECT_EQ(::GetFocus(), push);
    EXPECT_EQ(Count(BN_CLICKED), 1);
    // What a click does not focus leaves the keyboard where the activation put it.
    click(label);
    EXPECT_EQ(::GetFocus(), m_parent.m_hWnd);
    other.DestroyWindow();
}

TEST_F(ControlsTest, ListBoxSingleAndExtendedSelection) {
    HWND single = Make("LISTBOX", LBS_NOTIFY | LBS_SORT, 300, "", {10, 10, 110, 110});
    for (const char* s : {"pear", "Apple", "fig"}) SendMessage(single, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    char text[32];
    SendMessage(single, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "Apple");  // sorted without case
    // Adding strings selects nothing, so there is no current row yet.
    EXPECT_EQ(SendMessage(single, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessage(single, LB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(SendMessage(single, LB_GETCURSEL, 0, 0), 2);
    // The selection count exists only for lists with multiple selection; a single-selection list
    // answers with an error.
    EXPECT_EQ(SendMessage(single, LB_GETSELCOUNT, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessage(single, LB_SETCURSEL, 9, 0), LB_ERR);
    // -1 starts the search at the first row. LB_FINDSTRING matches a beginning without regard to
    // case, so "FI" finds "fig" in row 1; the exact search needs the whole string and refuses
    // "fi".
    EXPECT_EQ(SendMessage(single, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("FI")), 1);
    EXPECT_EQ(SendMessage(single, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("fi")), LB_ERR);
    EXPECT_EQ(SendMessage(single, LB_GETTEXT, 7, reinterpret_cast<LPARAM>(text)), LB_ERR);
    EXPECT_EQ(Count(LBN_SELCHANGE), 0);  // the program's own selections notify nobody
    SendMessage(single, LB_SETITEMDATA, 1, 42);
    EXPECT_EQ(SendMessage(single, LB_GETITEMDATA, 1, 0), 42);
    // The answer is the number of rows left. The data moves with its row: 42 was set on row 1 and
    // is found on row 0 after the deletion.
    EXPECT_EQ(SendMessage(single, LB_DELETESTRING, 0, 0), 2);
    EXPECT_EQ(SendMessage(single, LB_GETITEMDATA, 0, 0), 42);

    CListBox extended;
    ASSERT_TRUE(extended.Create(LBS_NOTIFY | LBS_EXTENDEDSEL, CRect(120, 10, 220, 110), &m_parent, 301));
    for (const char* s : {"a", "b", "c", "d"}) extended.AddString(s);
    extended.SetSel(1);
    extended.SetSel(3);
    EXPECT_EQ(extended.GetSelCount(), 2);
    int items[4] = {};
    EXPECT_EQ(extended.GetSelItems(4, items), 2);
    EXPECT_EQ(items[0], 1);
    EXPECT_EQ(items[1], 3);
    EXPECT_TRUE(extended.GetSel(3));
    // Index -1 applies the change to all rows.
    extended.SetSel(-1, FALSE);
    EXPECT_EQ(extended.GetSelCount(), 0);

    // A person's click tells the parent.
    auto* list = static_cast<QListWidget*>(QyWidgetOf(single));
    // Changing the row on the Qt widget does not pass through LB_SETCURSEL, so it counts as a
    // person's choice.
    list->setCurrentRow(0);
    EXPECT_EQ(Count(LBN_SELCHANGE), 1);
    extended.DestroyWindow();
}

TEST_F(ControlsTest, SpinRangeDeltaAndBuddy) {
    HWND buddy = Make("EDIT", ES_NUMBER, 400, "", {10, 10, 80, 34});
    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, CRect(80, 10, 96, 34), &m_parent, 401));
    spin.SetBuddy(CWnd::FromHandle(buddy));
    spin.SetRange(1, 30);
    int lo = 0, hi = 0;
    spin.GetRange(lo, hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 30);
    // The packed range has the upper bound in the low word and the lower bound in the high word.
    EXPECT_EQ(spin.SendMessage(UDM_GETRANGE), MAKELONG(30, 1));
    spin.SetPos(29);
    EXPECT_EQ(Text(buddy), "29");
    // The arrows sit at the buddy's right end.
    RECT b, s;
    GetWindowRect(buddy, &b);
    spin.GetWindowRect(&s);
    EXPECT_EQ(s.left, b.right);

    auto buttons = QyWidgetOf(spin.m_hWnd)->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 2);
    // The buttons are told apart by their arrows, so the order in which Qt lists the children does
    // not matter.
    QToolButton* up = buttons[0]->arrowType() == Qt::UpArrow ? buttons[0] : buttons[1];
    QToolButton* down = up == buttons[0] ? buttons[1] : buttons[0];
    up->click();
    EXPECT_EQ(m_parent.lastDelta, 1);
    // The low word is the position and the high word an error flag, zero here because the buddy's
    // text reads as a number.
    EXPECT_EQ(spin.GetPos(), MAKELONG(30, 0));
    up->click();  // clamped at the top
    EXPECT_EQ(LOWORD(spin.GetPos()), 30);
    m_parent.answerDeltaPos = 1;  // the parent refuses the change
    down->click();
    EXPECT_EQ(m_parent.lastDelta, -1);
    EXPECT_EQ(LOWORD(spin.GetPos()), 30);
    // Three clicks, three questions: the parent is asked even when the range or its own refusal
    // then keeps the position at 30.
    EXPECT_EQ(Count(static_cast<int>(UDN_DELTAPOS)), 3);
    SetWindowText(buddy, "abc");
    EXPECT_NE(HIWORD(spin.GetPos()), 0);  // the buddy holds no number
    spin.DestroyWindow();
}

TEST_F(ControlsTest, SliderAndProgress) {
    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(TBS_AUTOTICKS, CRect(10, 50, 210, 80), &m_parent, 500));
    slider.SetRange(1, 20);
    slider.SetTicFreq(5);
    slider.SetPos(25);
    EXPECT_EQ(slider.GetPos(), 20);
    EXPECT_EQ(slider.GetRangeMin(), 1);
    EXPECT_EQ(m_parent.heard.size(), 0u);  // the program's own moves send nothing
    auto* qs = static_cast<QSlider*>(QyWidgetOf(slider.m_hWnd));
    EXPECT_EQ(qs->tickInterval(), 5);
    // Acts on the Qt slider as an arrow key would, one step from 20 to 19, and so does notify the
    // parent.
    qs->triggerAction(QAbstractSlider::SliderSingleStepSub);
    ASSERT_FALSE(m_parent.heard.empty());
    EXPECT_EQ(m_parent.heard.front().message, static_cast<UINT>(WM_HSCROLL));
    EXPECT_EQ(m_parent.heard.front().code, TB_LINEUP);
    EXPECT_EQ(m_parent.heard.front().lParam, reinterpret_cast<LPARAM>(slider.m_hWnd));
    EXPECT_EQ(slider.GetPos(), 19);

    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(0, CRect(10, 90, 210, 110), &m_parent, 501));
    progress.SetRange(1, 5);
    EXPECT_EQ(progress.SetStep(2), 10);  // the control's own step
    EXPECT_EQ(progress.GetPos(), 1);  // a new range pulls the position inside it
    int low = 0, high = 0;
    progress.GetRange(low, high);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 5);
    EXPECT_EQ(progress.SetPos(1), 1);
    // StepIt returns the position before the step: 1, then 3, which leaves the bar at 5.
    EXPECT_EQ(progress.StepIt(), 1);
    EXPECT_EQ(progress.StepIt(), 3);
    EXPECT_EQ(progress.GetPos(), 5);
    // 5 plus the step of 2 lies two past the end, and the bar lands on 3, two past the start of 1.
    progress.StepIt();  // past the end it starts over
    EXPECT_EQ(progress.GetPos(), 3);
    // SetPos returns the old position as well; the 99 itself is held to the upper bound of 5.
    EXPECT_EQ(progress.SetPos(99), 3);
    EXPECT_EQ(progress.GetPos(), 5);
    slider.DestroyWindow();
    progress.DestroyWindow();
}

TEST_F(ControlsTest, StaticNotifiesOnlyWithSsNotify) {
    HWND quiet = Make("STATIC", SS_LEFT, 600, "&Name");
    HWND notify = Make("STATIC", SS_NOTIFY, 601, "");
    for (HWND h : {quiet, notify}) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(QyWidgetOf(h), &press);
    }
    // The press alone is enough, no release is sent. A single entry also shows that the label
    // without SS_NOTIFY stayed silent.
    ASSERT_EQ(m_parent.heard.size(), 1u);
    EXPECT_EQ(m_parent.heard[0].id, 601u);
    EXPECT_EQ(m_parent.heard[0].code, STN_CLICKED);
    EXPECT_EQ(Text(quiet), "&Name");  // the window text keeps its marker
}
