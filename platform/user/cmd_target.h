// Command targets and message maps: static tables per class of window messages, commands, command
// ranges, control notifications and update handlers, searched from the most derived class up.
#pragma once

#include "platform/base/object.h"
#include "platform/base/types.h"
#include "platform/user/constants.h"

class CCmdTarget;
class CCmdUI;
class CMenu;
class CWnd;

#define afx_msg

// OnCmdMsg codes; notifications from WM_NOTIFY travel as MAKELONG(code, WM_NOTIFY).
#define CN_COMMAND 0
// Being -1, it differs from a notification code taken from the high word of wParam, which is 0 to
// 65535. A WM_NOTIFY code of -1 stays apart as well: with WM_NOTIFY at 0x004E it travels as
// 0x004EFFFF.
#define CN_UPDATE_COMMAND_UI (-1)

// The arguments a message-map entry's thunk unpacks for the handler.
struct QyMsgArgs {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    UINT id;       // commands and notifications
    int code;      // commands and notifications
    void* extra;   // CCmdUI* for update handlers, AFX_NOTIFY* for notifications
    // Thunks of messages that answer with a value write it here; the others leave it alone, so
    // whoever fills the arguments must set a starting value.
    LRESULT result;
};
// FALSE lets the search go on (ON_COMMAND_EX answering FALSE, an update handler continuing the routing).
using QyMsgThunk = BOOL (*)(CCmdTarget* target, QyMsgArgs& args);

struct QyMsgMapEntry {
    UINT message;  // WM_COMMAND for commands and control notifications, WM_NOTIFY, or a window message
    int code;      // CN_COMMAND, CN_UPDATE_COMMAND_UI or a notification code
    UINT id;
    // Single-id entries repeat the id here, so the end of a range belongs to the range.
    // Window-message entries hold 0 in both fields.
    UINT lastId;
    QyMsgThunk thunk;
};

// Maps form a chain: a class's own entries are searched first, then those of the map that base()
// returns, and so on upwards. Holding a function and not a pointer to the map lets each map be a
// local static, reached without regard to the initialization order of source files.
struct QyMsgMap {
    const QyMsgMap* (*base)();
    const QyMsgMapEntry* entries;  // ends with a null thunk
};

struct AFX_NOTIFY {
    // The handler's answer to the sender goes through this pointer, since the thunk's return value
    // says only whether the search is over.
    LRESULT* pResult;
    struct NMHDR* pNMHDR;
};

// Filled when OnCmdMsg is asked only whether a handler exists.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    const QyMsgMapEntry* pEntry;
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;

    // Finds the handler of a command, a control notification or an update request in this object's
    // message map and runs it. Classes that route further (frames, views) override this.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The wait cursor, shown while a long operation runs.
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

protected:
    // The static form names one class's map, so a derived map can link to it; the virtual form
    // below starts at the object's most derived class.
    static const QyMsgMap* GetThisMessageMap();
    virtual const QyMsgMap* GetMessageMap() const;
    // Searches one class's entries (not its bases) for a command entry.
    static const QyMsgMapEntry* FindCommandEntry(const QyMsgMapEntry* entries, UINT nID, int nCode);
    friend class CWnd;
};

// The state of one menu item, toolbar button or control while update handlers decide it.
class CCmdUI {
public:
    UINT m_nID = 0;
    UINT m_nIndex = 0;
    CMenu* m_pMenu = nullptr;
    CMenu* m_pSubMenu = nullptr;
    CMenu* m_pParentMenu = nullptr;
    CWnd* m_pOther = nullptr;
    BOOL m_bEnableChanged = FALSE;
    // Set through ContinueRouting by an update handler that leaves the decision to others.
    BOOL m_bContinueRouting = FALSE;
    UINT m_nIndexMax = 0;

    virtual ~CCmdUI() = default;
    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCSTR lpszText);
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks the target's update handler; with bDisableIfNoHndler an item without one is enabled exactly
    // when the target has a command handler for it.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

// Runs the update handlers of every item of a pop-up menu through the target, as before the menu opens.
void QyUpdateMenuCmdUI(CMenu* menu, CCmdTarget* target, BOOL bDisableIfNoHndler);

// The macro leaves the class in its protected section, so public members declared after it need
// their own access label.
#define DECLARE_MESSAGE_MAP()                         \
protected:                                            \
    static const QyMsgMap* GetThisMessageMap();       \
    const QyMsgMap* GetMessageMap() const override;

// Opens the entry table inside GetThisMessageMap. The lambdas of the entries are therefore written
// within a member of the class and may call its protected and private handlers. The chain goes on
// from qyBase, so if a class between the two has a map of its own and is skipped here, its entries
// are never searched.
#define BEGIN_MESSAGE_MAP(qyClass, qyBase)                                               \
    const QyMsgMap* qyClass::GetMessageMap() const { return GetThisMessageMap(); }         \
    const QyMsgMap* qyClass::GetThisMessageMap() {                                         \
        using ThisClass = qyClass;                                                          \
        using TheBaseClass = qyBase;                                                      \
        static const QyMsgMapEntry entries[] = {

// The entry with a null thunk marks the end of the table, so no real entry may have one. The
// address of the base's function is stored, and it is not called here.
#define END_MESSAGE_MAP()                                                   \
    {0, 0, 0, 0, nullptr}};                                                 \
    static const QyMsgMap map = {&TheBaseClass::GetThisMessageMap, entries}; \
    return &map;                                                            \
    }

// A lambda without captures converts to the plain QyMsgThunk pointer. The downcast relies on the
// table being used only for objects of ThisClass or of classes derived from it. The body must
// return a BOOL itself; the two void casts quiet warnings where it does not use a name.
#define QY_THUNK(qyBody) \
    [](CCmdTarget* qyTarget, QyMsgArgs& a) -> BOOL { \
        auto* t = static_cast<ThisClass*>(qyTarget);  \
        (void)a;                                      \
        (void)t;                                      \
        qyBody                                          \
    }

// Commands and update handlers.
#define ON_COMMAND(qyId, qyFn) {WM_COMMAND, CN_COMMAND, static_cast<UINT>(qyId), static_cast<UINT>(qyId), QY_THUNK(t->qyFn(); return TRUE;)},
// The handler gets the command id, and its return value decides: FALSE lets the search go on to
// further entries.
#define ON_COMMAND_EX(qyId, qyFn) \
    {WM_COMMAND, CN_COMMAND, static_cast<UINT>(qyId), static_cast<UINT>(qyId), QY_THUNK(return t->qyFn(a.id);)},
// One handler serves the whole span and learns from its argument which command came: with 100 to
// 109, command 104 calls it with 104.
#define ON_COMMAND_RANGE(qyId, qyLast, qyFn) \
    {WM_COMMAND, CN_COMMAND, static_cast<UINT>(qyId), static_cast<UINT>(qyLast), QY_THUNK(t->qyFn(a.id); return TRUE;)},
#define ON_COMMAND_EX_RANGE(qyId, qyLast, qyFn) \
    {WM_COMMAND, CN_COMMAND, static_cast<UINT>(qyId), static_cast<UINT>(qyLast), QY_THUNK(return t->qyFn(a.id);)},
// The flag is cleared first because one CCmdUI may pass through several handlers, and an old TRUE
// would make the next one look undecided. A handler that calls ContinueRouting makes the thunk
// return FALSE.
#define QY_UPDATE_THUNK(qyCall)                                   \
    QY_THUNK(auto* ui = static_cast<CCmdUI*>(a.extra);          \
             ui->m_bContinueRouting = FALSE; qyCall;              \
             return !ui->m_bContinueRouting;)
#define ON_UPDATE_COMMAND_UI(qyId, qyFn) \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, static_cast<UINT>(qyId), static_cast<UINT>(qyId), QY_UPDATE_THUNK(t->qyFn(ui))},
#define ON_UPDATE_COMMAND_UI_RANGE(qyId, qyLast, qyFn) \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, static_cast<UINT>(qyId), static_cast<UINT>(qyLast), QY_UPDATE_THUNK(t->qyFn(ui))},

// Control notifications through WM_COMMAND.
#define ON_CONTROL(qyCode, qyId, qyFn) {WM_COMMAND, static_cast<int>(qyCode), static_cast<UINT>(qyId), static_cast<UINT>(qyId), QY_THUNK(t->qyFn(); return TRUE;)},
#define ON_CONTROL_RANGE(qyCode, qyId, qyLast, qyFn) \
    {WM_COMMAND, static_cast<int>(qyCode), static_cast<UINT>(qyId), static_cast<UINT>(qyLast), QY_THUNK(t->qyFn(a.id); return TRUE;)},
// Where BN_CLICKED is 0, as in Win32, it equals CN_COMMAND, so a button click and a menu command
// with the same id match the same entries.
#define ON_BN_CLICKED(qyId, qyFn) ON_CONTROL(BN_CLICKED, qyId, qyFn)
#define ON_BN_DOUBLECLICKED(qyId, qyFn) ON_CONTROL(BN_DOUBLECLICKED, qyId, qyFn)
#define ON_EN_CHANGE(qyId, qyFn) ON_CONTROL(EN_CHANGE, qyId, qyFn)
#define ON_EN_UPDATE(qyId, qyFn) ON_CONTROL(EN_UPDATE, qyId, qyFn)
#define ON_EN_SETFOCUS(qyId, qyFn) ON_CONTROL(EN_SETFOCUS, qyId, qyFn)
#define ON_EN_KILLFOCUS(qyId, qyFn) ON_CONTROL(EN_KILLFOCUS, qyId, qyFn)
#define ON_LBN_SELCHANGE(qyId, qyFn) ON_CONTROL(LBN_SELCHANGE, qyId, qyFn)
#define ON_LBN_DBLCLK(qyId, qyFn) ON_CONTROL(LBN_DBLCLK, qyId, qyFn)

// WM_NOTIFY.
#define ON_NOTIFY(qyCode, qyId, qyFn)                                                                        \
    {WM_NOTIFY, static_cast<int>(qyCode), static_cast<UINT>(qyId), static_cast<UINT>(qyId),                 \
     QY_THUNK(auto* n = static_cast<AFX_NOTIFY*>(a.extra); t->qyFn(n->pNMHDR, n->pResult); return TRUE;)},
// a.extra must point to an AFX_NOTIFY, since the cast from void* checks nothing. The code is cast
// to int because Win32 notification codes can be large unsigned constants: 4294967294 becomes -2,
// a narrowing that the braces refuse without a cast.
#define ON_NOTIFY_RANGE(qyCode, qyId, qyLast, qyFn)                                                          \
    {WM_NOTIFY, static_cast<int>(qyCode), static_cast<UINT>(qyId), static_cast<UINT>(qyLast),             \
     QY_THUNK(auto* n = static_cast<AFX_NOTIFY*>(a.extra); t->qyFn(a.id, n->pNMHDR, n->pResult); return TRUE;)},
// The handler's BOOL decides whether the notification is finished; its answer to the sender still
// goes through pResult.
#define ON_NOTIFY_EX(qyCode, qyId, qyFn)                                                                     \
    {WM_NOTIFY, static_cast<int>(qyCode), static_cast<UINT>(qyId), static_cast<UINT>(qyId),                 \
     QY_THUNK(auto* n = static_cast<AFX_NOTIFY*>(a.extra); return t->qyFn(a.id, n->pNMHDR, n->pResult);)},
#define ON_NOTIFY_EX_RANGE(qyCode, qyId, qyLast, qyFn)                                                       \
    {WM_NOTIFY, static_cast<int>(qyCode), static_cast<UINT>(qyId), static_cast<UINT>(qyLast),             \
     QY_THUNK(auto* n = static_cast<AFX_NOTIFY*>(a.extra); return t->qyFn(a.id, n->pNMHDR, n->pResult);)},

// Any message, with the raw parameters.
#define ON_MESSAGE(qyMsg, qyFn) \
    {static_cast<UINT>(qyMsg), 0, 0, 0, QY_THUNK(a.result = t->qyFn(a.wParam, a.lParam); return TRUE;)},

// Window messages with unpacked parameters.
#define QY_ON_WM(qyMsg, qyBody) {static_cast<UINT>(qyMsg), 0, 0, 0, QY_THUNK(qyBody return TRUE;)},
// The semicolon inside the argument is needed: QY_ON_WM places `return TRUE;` straight after the
// body.
#define QY_MOUSE(qyMsg, qyFn) QY_ON_WM(qyMsg, t->qyFn(static_cast<UINT>(a.wParam), CPoint(a.lParam));)
// The low word is the repeat count and the high word the key flags: 0x001E0001 gives 1 and 0x001E.
#define QY_KEY(qyMsg, qyFn) \
    QY_ON_WM(qyMsg, t->qyFn(static_cast<UINT>(a.wParam), LOWORD(a.lParam), HIWORD(a.lParam));)
#define QY_WND(qyH) CWnd::FromHandle(reinterpret_cast<HWND>(qyH))

// The handler's value becomes the message result; in Win32, -1 from WM_CREATE stops the window's
// creation.
#define ON_WM_CREATE() QY_ON_WM(WM_CREATE, a.result = t->OnCreate(reinterpret_cast<LPCREATESTRUCT>(a.lParam));)
#define ON_WM_NCCREATE() QY_ON_WM(WM_NCCREATE, a.result = t->OnNcCreate(reinterpret_cast<LPCREATESTRUCT>(a.lParam));)
#define ON_WM_DESTROY() QY_ON_WM(WM_DESTROY, t->OnDestroy();)
#define ON_WM_NCDESTROY() QY_ON_WM(WM_NCDESTROY, t->OnNcDestroy();)
#define ON_WM_CLOSE() QY_ON_WM(WM_CLOSE, t->OnClose();)
#define ON_WM_PAINT() QY_ON_WM(WM_PAINT, t->OnPaint();)
#define ON_WM_NCPAINT() QY_ON_WM(WM_NCPAINT, t->OnNcPaint();)
#define ON_WM_ERASEBKGND() \
    QY_ON_WM(WM_ERASEBKGND, a.result = t->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(a.wParam)));)
#define ON_WM_SIZE() \
    QY_ON_WM(WM_SIZE, t->OnSize(static_cast<UINT>(a.wParam), static_cast<short>(LOWORD(a.lParam)), static_cast<short>(HIWORD(a.lParam)));)
// These macros keep the sign, which matters left of or above the origin: 0xFFF6 is -10.
#define ON_WM_MOVE() QY_ON_WM(WM_MOVE, t->OnMove(GET_X_LPARAM(a.lParam), GET_Y_LPARAM(a.lParam));)
#define ON_WM_TIMER() QY_ON_WM(WM_TIMER, t->OnTimer(static_cast<UINT_PTR>(a.wParam));)
#define ON_WM_MOUSEMOVE() QY_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() QY_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() QY_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() QY_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() QY_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() QY_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() QY_MOUSE(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() QY_MOUSE(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() QY_MOUSE(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_NCMOUSEMOVE() QY_MOUSE(WM_NCMOUSEMOVE, OnNcMouseMove)
#define ON_WM_NCLBUTTONDOWN() QY_MOUSE(WM_NCLBUTTONDOWN, OnNcLButtonDown)
#define ON_WM_NCLBUTTONDBLCLK() QY_MOUSE(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
#define ON_WM_NCRBUTTONDOWN() QY_MOUSE(WM_NCRBUTTONDOWN, OnNcRButtonDown)
#define ON_WM_NCMBUTTONDOWN() QY_MOUSE(WM_NCMBUTTONDOWN, OnNcMButtonDown)
#define ON_WM_KEYDOWN() QY_KEY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() QY_KEY(WM_KEYUP, OnKeyUp)
#define ON_WM_SYSKEYDOWN() QY_KEY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() QY_KEY(WM_SYSKEYUP, OnSysKeyUp)
#define ON_WM_CHAR() QY_KEY(WM_CHAR, OnChar)
#define ON_WM_SYSCHAR() QY_KEY(WM_SYSCHAR, OnSysChar)
#define ON_WM_SETFOCUS() QY_ON_WM(WM_SETFOCUS, t->OnSetFocus(QY_WND(a.wParam));)
#define ON_WM_KILLFOCUS() QY_ON_WM(WM_KILLFOCUS, t->OnKillFocus(QY_WND(a.wParam));)
// The hit-test code can be negative, hence the cast to short: 0xFFFE is -2, HTERROR in Win32. The
// high word is the mouse message behind the request.
#define ON_WM_SETCURSOR() \
    QY_ON_WM(WM_SETCURSOR, a.result = t->OnSetCursor(QY_WND(a.wParam), static_cast<short>(LOWORD(a.lParam)), HIWORD(a.lParam));)
#define ON_WM_MOUSEACTIVATE() \
    QY_ON_WM(WM_MOUSEACTIVATE, a.result = t->OnMouseActivate(QY_WND(a.wParam), static_cast<short>(LOWORD(a.lParam)), HIWORD(a.lParam));)
#define ON_WM_ACTIVATE() \
    QY_ON_WM(WM_ACTIVATE, t->OnActivate(LOWORD(a.wParam), QY_WND(a.lParam), HIWORD(a.wParam));)
#define ON_WM_NCACTIVATE() QY_ON_WM(WM_NCACTIVATE, a.result = t->OnNcActivate(static_cast<BOOL>(a.wParam));)
#define ON_WM_NCHITTEST() QY_ON_WM(WM_NCHITTEST, a.result = t->OnNcHitTest(CPoint(a.lParam));)
// wParam and lParam already carry the device context and the control, so the third argument, the
// kind of control, has to come in a.id. The brush handle returned becomes the result.
#define ON_WM_CTLCOLOR()                                                                                     \
    QY_ON_WM(WM_CTLCOLOR, a.result = reinterpret_cast<LRESULT>(t->OnCtlColor(                             \
                              CDC::FromHandle(reinterpret_cast<HDC>(a.wParam)), QY_WND(a.lParam), a.id));)
#define ON_WM_GETMINMAXINFO() QY_ON_WM(WM_GETMINMAXINFO, t->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(a.lParam));)
#define ON_WM_DROPFILES() QY_ON_WM(WM_DROPFILES, t->OnDropFiles(reinterpret_cast<HDROP>(a.wParam));)
#define ON_WM_DESTROYCLIPBOARD() QY_ON_WM(WM_DESTROYCLIPBOARD, t->OnDestroyClipboard();)
#define ON_WM_QUERYNEWPALETTE() QY_ON_WM(WM_QUERYNEWPALETTE, a.result = t->OnQueryNewPalette();)
#define ON_WM_PALETTECHANGED() QY_ON_WM(WM_PALETTECHANGED, t->OnPaletteChanged(QY_WND(a.wParam));)
#define ON_WM_CONTEXTMENU() QY_ON_WM(WM_CONTEXTMENU, t->OnContextMenu(QY_WND(a.wParam), CPoint(a.lParam));)
#define ON_WM_INITMENUPOPUP()                                                                              \
    QY_ON_WM(WM_INITMENUPOPUP, t->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(a.wParam)), \
                                                  LOWORD(a.lParam), HIWORD(a.lParam));)
#define ON_WM_INITMENU() QY_ON_WM(WM_INITMENU, t->OnInitMenu(CMenu::FromHandle(reinterpret_cast<HMENU>(a.wParam)));)
#define ON_WM_SHOWWINDOW() QY_ON_WM(WM_SHOWWINDOW, t->OnShowWindow(static_cast<BOOL>(a.wParam), static_cast<UINT>(a.lParam));)
#define ON_WM_ENABLE() QY_ON_WM(WM_ENABLE, t->OnEnable(static_cast<BOOL>(a.wParam));)
// Win32 uses the low four bits of wParam itself and the handler gets them too, so it has to mask
// with 0xFFF0 before comparing with the SC_ values.
#define ON_WM_SYSCOMMAND() QY_ON_WM(WM_SYSCOMMAND, t->OnSysCommand(static_cast<UINT>(a.wParam), a.lParam);)
#define ON_WM_WINDOWPOSCHANGING() QY_ON_WM(WM_WINDOWPOSCHANGING, t->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(a.lParam));)
#define ON_WM_WINDOWPOSCHANGED() QY_ON_WM(WM_WINDOWPOSCHANGED, t->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(a.lParam));)
#define ON_WM_CAPTURECHANGED() QY_ON_WM(WM_CAPTURECHANGED, t->OnCaptureChanged(QY_WND(a.lParam));)
#define ON_WM_SETFONT() QY_ON_WM(WM_SETFONT, t->OnSetFont(reinterpret_cast<HFONT>(a.wParam), LOWORD(a.lParam));)
// The position is read as signed 16 bits, so it lies between -32768 and 32767. The
// reinterpret_cast compiles with CScrollBar merely declared, where a static_cast would need its
// definition.
#define QY_SCROLL(qyMsg, qyFn)                                                                              \
    QY_ON_WM(qyMsg, t->qyFn(LOWORD(a.wParam), static_cast<short>(HIWORD(a.wParam)),                      \
                            reinterpret_cast<CScrollBar*>(QY_WND(a.lParam)));)
#define ON_WM_HSCROLL() QY_SCROLL(WM_HSCROLL, OnHScroll)
#define ON_WM_VSCROLL() QY_SCROLL(WM_VSCROLL, OnVScroll)

// QY_SCROLL names this class only where it is expanded, so a declaration after the macros is early
// enough.
class CScrollBar;
