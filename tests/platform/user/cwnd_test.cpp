/*
 * Drives the window classes with real messages and checks which handlers run and in what order.
 * Handlers append strings to a trace, either the shared g_trace or a window's own events vector,
 * and the tests compare the whole trace, so an extra or misplaced call fails too. RoutingTest
 * links application, document, view and two frames before each test; a command sent to the main
 * frame then passes down through the OnCmdMsg overrides and back out. The other tests each create
 * the window they need and look at message order, handle lookup, drawing, notifications or control
 * colours.
 */
#include "fixture.h"
#include "platform/framework.h"

namespace {

// Small stand-ins for the framework's classes, routing as they will: view, document, child frame,
// main frame, application.
std::vector<std::string> g_trace;

class TestApp : public CCmdTarget {
public:
    afx_msg void OnAppCmd() { g_trace.push_back("app"); }
    afx_msg void OnShared() { g_trace.push_back("app shared"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TestApp, CCmdTarget)
ON_COMMAND(400, OnAppCmd)
ON_COMMAND(401, OnShared)
END_MESSAGE_MAP()

class TestDoc : public CCmdTarget {
public:
    afx_msg void OnDocCmd() { g_trace.push_back("doc"); }
    afx_msg void OnRange(UINT id) { g_trace.push_back("doc range " + std::to_string(id)); }
    // One handler serves the whole id range and decides by parity: 32870 % 2 is 0 and enables,
    // 32871 % 2 is 1 and disables.
    afx_msg void OnUpdateRange(CCmdUI* ui) { ui->Enable(ui->m_nID % 2 == 0); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TestDoc, CCmdTarget)
ON_COMMAND(300, OnDocCmd)
ON_COMMAND_RANGE(32863, 32918, OnRange)
ON_UPDATE_COMMAND_UI_RANGE(32863, 32918, OnUpdateRange)
END_MESSAGE_MAP()

class TestView : public CWnd {
public:
    TestDoc* m_doc = nullptr;
    // Asks the view's own map first and the document second. FALSE from both tells the calling
    // frame to go on with its own map; a null m_doc simply ends the route here.
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override {
        if (CWnd::OnCmdMsg(id, code, extra, info)) return TRUE;
        return m_doc && m_doc->OnCmdMsg(id, code, extra, info);
    }
    afx_msg void OnViewCmd() { g_trace.push_back("view"); }
    // Records itself before declining, so the trace proves the view was asked even though another
    // target does the work.
    afx_msg BOOL OnMaybe(UINT) {
        g_trace.push_back("view declines");
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TestView, CWnd)
ON_COMMAND(100, OnViewCmd)
ON_COMMAND_EX(401, OnMaybe)
END_MESSAGE_MAP()

class TestFrame : public CWnd {
public:
    CWnd* m_active = nullptr;     // the active view (child frame) or child frame (main frame)
    CCmdTarget* m_next = nullptr;  // the application, for the main frame
    // Lets GetParentFrame recognise this window as a frame although the class derives straight
    // from CWnd.
    BOOL IsFrameWnd() const override { return TRUE; }
    // The same override serves both frames. The main frame's m_active is the child frame, whose
    // own m_active is the view, so the innermost target answers first. The child frame has no
    // m_next, so its FALSE returns to the main frame, which tries its own map and then the
    // application.
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override {
        if (m_active && m_active->OnCmdMsg(id, code, extra, info)) return TRUE;
        if (CWnd::OnCmdMsg(id, code, extra, info)) return TRUE;
        return m_next && m_next->OnCmdMsg(id, code, extra, info);
    }
    // Only the main frame is given an m_next, so the pointer tells the two instances apart.
    afx_msg void OnFrameCmd() { g_trace.push_back(m_next ? "main frame" : "child frame"); }
    afx_msg void OnUpdateDisabled(CCmdUI* ui) { ui->Enable(FALSE); }
    afx_msg void OnDisabled() { g_trace.push_back("ran a disabled command"); }
    afx_msg void OnUpdateUndo(CCmdUI* ui) {
        ui->SetCheck(1);
        ui->SetText("&Undo Resize\tCtrl+Z");
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TestFrame, CWnd)
ON_UPDATE_COMMAND_UI(57643, OnUpdateUndo)
ON_COMMAND(200, OnFrameCmd)
ON_COMMAND(500, OnDisabled)
ON_UPDATE_COMMAND_UI(500, OnUpdateDisabled)
END_MESSAGE_MAP()

class RoutingTest : public UserTest {
protected:
    // Parents are created before children because each child needs its parent's m_hWnd. The view
    // and child links are set only after all three windows exist. A failed ASSERT here keeps the
    // test body from running.
    void SetUp() override {
        UserTest::SetUp();
        g_trace.clear();
        main.m_next = &app;
        ASSERT_TRUE(main.CreateEx(0, nullptr, "Main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr));
        // For a WS_CHILD window the menu argument carries the control id, hence the cast of 1.
        ASSERT_TRUE(child.CreateEx(0, nullptr, "Child", WS_CHILD | WS_VISIBLE | WS_CAPTION, 0, 0, 300, 200,
                                   main.m_hWnd, reinterpret_cast<HMENU>(1)));
        ASSERT_TRUE(view.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, child.m_hWnd,
                                  reinterpret_cast<HMENU>(0xE900)));
        view.m_doc = &doc;
        child.m_active = &view;
        main.m_active = &child;
    }
    // With a zero high word and a zero lParam this looks like a menu choice. SendMessage returns
    // only after the handlers have run, so the trace can be checked at once.
    void Command(UINT id) {
        main.SendMessage(WM_COMMAND, id, 0);
    }
    TestApp app;
    TestDoc doc;
    TestView view;
    // Members are destroyed in reverse order, so main goes first, while the view, document and
    // application its route points to still exist.
    TestFrame child, main;
};

// Each row fixes the full trace. For 401 the view logs and answers FALSE, the document and both
// frames have no entry, and the application logs last. For 999 nobody has an entry, so the trace
// stays empty.
TEST_F(RoutingTest, ACommandGoesViewDocumentChildFrameMainFrameApplication) {
    struct Case {
        UINT id;
        std::vector<std::string> trace;
    };
    const Case cases[] = {
        {100, {"view"}},
        {300, {"doc"}},
        // Both frames handle 200; the child frame is asked first.
        {200, {"child frame"}},
        {400, {"app"}},
        // An ON_COMMAND_EX handler that answers FALSE lets the command go on.
        {401, {"view declines", "app shared"}},
        {32870, {"doc range 32870"}},
        {999, {}},
    };
    for (const Case& c : cases) {
        g_trace.clear();
        Command(c.id);
        EXPECT_EQ(g_trace, c.trace) << c.id;
    }
    // The cast only lets the addresses be compared; TestFrame is not a CFrameWnd, so the result
    // must not be used as one.
    EXPECT_EQ(view.GetParentFrame(), reinterpret_cast<CFrameWnd*>(&child));
}

TEST_F(RoutingTest, CommandsTheirUpdateHandlersDisableAreNotRun) {
    // The frame does have an ON_COMMAND entry for 500. It stays silent because the update handler
    // is consulted before the command is run.
    Command(500);
    Command(32871);  // odd: disabled by the document's range handler
    EXPECT_TRUE(g_trace.empty());
    Command(32872);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"doc range 32872"}));
}

TEST_F(RoutingTest, UpdateHandlersGrayAndCheckMenuItems) {
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 32863, "Even? no");
    menu.AppendMenu(MF_STRING, 32864, "Even");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, 500, "Disabled");
    menu.AppendMenu(MF_STRING, 777, "No handler");
    menu.AppendMenu(MF_STRING | MF_GRAYED, 57643, "&Undo\tCtrl+Z");
    // TRUE asks for items without a command handler to be grayed, which is what happens to 777.
    QyUpdateMenuCmdUI(&menu, &main, TRUE);
    // Checked and renamed, and still grayed: it has no command handler.
    EXPECT_EQ(menu.GetMenuState(57643, MF_BYCOMMAND) & (MF_CHECKED | MF_GRAYED), static_cast<UINT>(MF_CHECKED | MF_GRAYED));
    CString text;
    menu.GetMenuString(57643, text, MF_BYCOMMAND);
    EXPECT_EQ(text, "&Undo Resize\tCtrl+Z");
    // Positions count from zero and include the separator: 32863, 32864, separator, 500 and 777
    // take 0 to 4, so this item is at 5.
    EXPECT_EQ(menu.GetMenuItemID(5), 57643u);  // SetText keeps the item in its place
    EXPECT_EQ(menu.GetMenuState(32863, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(menu.GetMenuState(32864, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(menu.GetMenuState(500, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    // Without a handler an item is grayed only when asked to be.
    EXPECT_EQ(menu.GetMenuState(777, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    // The earlier pass left 777 grayed, so it is enabled by hand first; the pass with FALSE must
    // then leave it as it is.
    menu.EnableMenuItem(777, MF_ENABLED);
    QyUpdateMenuCmdUI(&menu, &main, FALSE);
    EXPECT_EQ(menu.GetMenuState(777, MF_BYCOMMAND) & MF_GRAYED, 0u);
}

// A window class of its own with the handlers the maps name.
class Painter : public CWnd {
public:
    std::vector<std::string> events;
    afx_msg int OnCreate(LPCREATESTRUCT cs) {
        events.push_back("create");
        // The base result is passed on because -1 from OnCreate would cancel the creation.
        return CWnd::OnCreate(cs);
    }
    // Posts first and sends second to show the difference. The sent message runs OnSent inside
    // this call, before "down ends", while the posted one waits in the queue until this handler
    // has returned.
    afx_msg void OnLButtonDown(UINT flags, CPoint pt) {
        events.push_back("down " + std::to_string(pt.x) + "," + std::to_string(pt.y) + " " + std::to_string(flags));
        PostMessage(WM_USER + 1);
        SendMessage(WM_USER + 2);
        events.push_back("down ends");
    }
    afx_msg LRESULT OnPosted(WPARAM, LPARAM) {
        events.push_back("posted");
        return 0;
    }
    afx_msg LRESULT OnSent(WPARAM, LPARAM) {
        events.push_back("sent");
        return 7;
    }
    afx_msg void OnChar(UINT ch, UINT, UINT) { events.push_back(std::string("char ") + static_cast<char>(ch)); }
    afx_msg void OnTimer(UINT_PTR id) { events.push_back("timer " + std::to_string(id)); }
    afx_msg void OnSize(UINT, int cx, int cy) { events.push_back("size " + std::to_string(cx) + "x" + std::to_string(cy)); }
    afx_msg void OnDestroy() { events.push_back("destroy"); }
    // Comes after the window is gone and only records the call. It must not delete the object,
    // since the tests keep Painter on the stack.
    void PostNcDestroy() override { events.push_back("post nc destroy"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Painter, CWnd)
ON_WM_CREATE()
ON_WM_LBUTTONDOWN()
ON_MESSAGE(WM_USER + 1, OnPosted)
ON_MESSAGE(WM_USER + 2, OnSent)
ON_WM_CHAR()
ON_WM_TIMER()
ON_WM_SIZE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

using CWndTest = UserTest;

TEST_F(CWndTest, MessageMapsUnpackParametersAndPostedMessagesWaitForTheHandler) {
    // Timers follow this clock, so Advance(20) makes the 20 ms timer due without any real waiting.
    TestClock clock;
    Painter p;
    ASSERT_TRUE(p.CreateEx(0, nullptr, "P", WS_POPUP | WS_VISIBLE, 0, 0, 60, 40, nullptr, nullptr));
    EXPECT_EQ(CWnd::FromHandle(p.m_hWnd), &p);
    // A WS_POPUP window without border or caption has a client area as large as the window, hence
    // 60x40.
    EXPECT_EQ(p.events, (std::vector<std::string>{"create", "size 60x40"}));
    p.events.clear();
    SendMouse(p.m_hWnd, QEvent::MouseButtonPress, Qt::LeftButton, POINT{3, 4}, Qt::LeftButton, Qt::ShiftModifier);
    p.SetFocus();
    SendKey(p.m_hWnd, QEvent::KeyPress, Qt::Key_Q, "q");
    p.SetTimer(9, 20, nullptr);
    clock.Advance(20);
    Pump();
    // The 5 in "down 3,4 5" is MK_LBUTTON (1) plus MK_SHIFT (4), unpacked from wParam; 3,4 comes
    // from lParam.
    EXPECT_EQ(p.events, (std::vector<std::string>{"down 3,4 5", "sent", "down ends", "posted", "char q", "timer 9"}));
    EXPECT_EQ(p.SendMessage(WM_USER + 2), 7);
    p.events.clear();
    p.DestroyWindow();
    EXPECT_EQ(p.events, (std::vector<std::string>{"destroy", "post nc destroy"}));
    EXPECT_EQ(p.m_hWnd, nullptr);
}

TEST_F(CWndTest, TemporaryObjectsWrapForeignWindowsAndDestroyingAnAttachedObjectIsSafe) {
    HWND raw = Make(WS_POPUP, 0, 0, 10, 10);
    // No CWnd is attached to this handle, so FromHandle supplies a temporary wrapper, while
    // FromHandlePermanent reports attached objects only and gives null.
    CWnd* tmp = CWnd::FromHandle(raw);
    ASSERT_NE(tmp, nullptr);
    EXPECT_EQ(tmp->m_hWnd, raw);
    EXPECT_EQ(CWnd::FromHandlePermanent(raw), nullptr);
    DestroyWindow(raw);
    EXPECT_EQ(CWnd::FromHandle(raw), nullptr);

    HWND h;
    {
        // The object leaves scope with its window still open, and the window must go with it. The
        // handle is copied out first because p cannot be read afterwards. Virtual calls made from
        // ~CWnd reach CWnd's versions, since the Painter part is already destroyed.
        Painter p;
        p.CreateEx(0, nullptr, "P", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
        h = p.m_hWnd;
    }
    EXPECT_FALSE(IsWindow(h));
}

class Filler : public CWnd {
public:
    afx_msg void OnPaint() {
        // CPaintDC brackets the painting with BeginPaint and EndPaint, which also marks the area
        // as painted; without it WM_PAINT would keep coming.
        CPaintDC dc(this);
        CBrush b;
        b.CreateSolidBrush(RGB(0, 0, 255));
        dc.FillRect(&dc.m_ps.rcPaint, &b);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Filler, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(CWndTest, DcClassesDrawIntoTheWindow) {
    Filler f;
    ASSERT_TRUE(f.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr, nullptr));
    Pump();
    // The surface holds 0xRRGGBB, whereas a COLORREF is 0x00BBGGRR: RGB(0, 0, 255) is 0xFF0000 as
    // a COLORREF but reads back here as 0x0000FF.
    EXPECT_EQ(qy::user::FromHandle(f.m_hWnd)->surface->Get(10, 10), 0x0000FFu);
    {
        CClientDC dc(&f);
        dc.SetPixel(1, 1, RGB(255, 0, 0));
    }
    EXPECT_EQ(qy::user::FromHandle(f.m_hWnd)->surface->Get(1, 1), 0xFF0000u);
}

}  // namespace


namespace {

constexpr UINT kClick = static_cast<UINT>(-2);  // NM_CLICK

class DialogLike : public CWnd {
public:
    std::vector<std::string> events;
    HBRUSH m_brush = nullptr;
    afx_msg void OnClickTrack(NMHDR* hdr, LRESULT* result) {
        events.push_back("click " + std::to_string(hdr->idFrom));
        *result = 0;
    }
    // The value in *result becomes the answer to SendMessage, and TRUE ends the search for a
    // handler. FALSE would pass the notification on.
    afx_msg BOOL OnAnyNotify(UINT id, NMHDR*, LRESULT* result) {
        events.push_back("any " + std::to_string(id));
        *result = 5;
        return TRUE;
    }
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd*, UINT kind) {
        // The kind is the message's distance from WM_CTLCOLORMSGBOX: WM_CTLCOLORSTATIC is 0x0138
        // and 0x0138 - 0x0132 = 6.
        events.push_back("ctlcolor " + std::to_string(kind));
        dc->SetTextColor(RGB(255, 0, 0));
        return m_brush;
    }
    afx_msg void OnButton() { events.push_back("button"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(DialogLike, CWnd)
ON_NOTIFY(kClick, 1073, OnClickTrack)
ON_NOTIFY_EX_RANGE(static_cast<UINT>(-530), 0, 0xFFFF, OnAnyNotify)
ON_WM_CTLCOLOR()
ON_BN_CLICKED(1025, OnButton)
END_MESSAGE_MAP()

TEST_F(CWndTest, NotificationsAndControlColoursReachTheirHandlers) {
    DialogLike d;
    ASSERT_TRUE(d.CreateEx(0, nullptr, "D", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    HWND control = Make(WS_CHILD, 0, 0, 10, 10, d.m_hWnd, 0, 1025);
    NMHDR click{control, 1073, kClick};
    EXPECT_EQ(d.SendMessage(WM_NOTIFY, 1073, reinterpret_cast<LPARAM>(&click)), 0);
    NMHDR tip{control, 42, static_cast<UINT>(-530)};
    EXPECT_EQ(d.SendMessage(WM_NOTIFY, 42, reinterpret_cast<LPARAM>(&tip)), 5);
    // Same id as the first notification but another code. An entry must match both, so this one
    // leaves no event.
    NMHDR other{control, 1073, static_cast<UINT>(-3)};
    d.SendMessage(WM_NOTIFY, 1073, reinterpret_cast<LPARAM>(&other));

    // The window only borrows this brush; the test creates it and deletes it at the end.
    d.m_brush = CreateSolidBrush(RGB(255, 255, 255));
    HDC dc = GetDC(d.m_hWnd);
    EXPECT_EQ(d.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)),
              reinterpret_cast<LRESULT>(d.m_brush));
    EXPECT_EQ(GetTextColor(dc), RGB(255, 0, 0));
    ReleaseDC(d.m_hWnd, dc);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(1025, BN_CLICKED), reinterpret_cast<LPARAM>(control));
    EXPECT_EQ(d.events, (std::vector<std::string>{"click 1073", "any 42", "ctlcolor 6", "button"}));
    DeleteObject(d.m_brush);
}

}  // namespace

namespace {

// A stand-in for a control bar: on the idle pass it asks its target's update handlers about its buttons.
class ButtonBar : public CWnd {
public:
    // Keeps the answer in a field instead of changing a menu item. Setting m_bEnableChanged tells
    // DoUpdate that a handler has decided, so it does not apply its own no-handler rule on top.
    struct ButtonUI : CCmdUI {
        BOOL enabled = TRUE;
        void Enable(BOOL on) override {
            enabled = on;
            m_bEnableChanged = TRUE;
        }
    };
    std::vector<UINT> ids;
    std::vector<BOOL> enabled;
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM disableIfNoHandler, LPARAM) {
        // Starting from empty keeps enabled parallel to ids, one answer per button, however often
        // the idle pass runs.
        enabled.clear();
        for (UINT id : ids) {
            ButtonUI ui;
            ui.m_nID = id;
            ui.m_pOther = this;
            // The parent is the target, so each id travels the main frame's whole route and can
            // reach the document or the application.
            ui.DoUpdate(GetParent(), static_cast<BOOL>(disableIfNoHandler));
            enabled.push_back(ui.enabled);
        }
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ButtonBar, CWnd)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

TEST_F(RoutingTest, TheIdlePassReachesBarsThatUpdateTheirButtons) {
    ButtonBar bar;
    ASSERT_TRUE(bar.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 100, 24, main.m_hWnd,
                             reinterpret_cast<HMENU>(0xE800)));
    bar.ids = {32864, 32865, 500, 400, 12345};
    QyIdleUpdateCmdUI(&main);
    // Even and odd from the document's range handler, 500 disabled by the frame, 400 handled by the
    // application, 12345 without a handler.
    EXPECT_EQ(bar.enabled, (std::vector<BOOL>{TRUE, FALSE, FALSE, TRUE, FALSE}));
}

}  // namespace
