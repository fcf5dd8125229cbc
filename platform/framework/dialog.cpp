#include "platform/framework/dialog.h"

#include <cstring>
#include <vector>

#include "platform/framework/app.h"
#include "platform/framework/control_classes.h"
#include "platform/framework/responder.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
    QY_ON_WM(WM_CLOSE, t->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);)
    QY_ON_WM(DM_GETDEFID, a.result = MAKELONG(t->GetDefID(), DC_HASDEFID);)
    QY_ON_WM(DM_SETDEFID, t->SetDefID(static_cast<UINT>(a.wParam)); a.result = TRUE;)
END_MESSAGE_MAP()

namespace {

// Dialogs have a class of their own: the face colour behind the controls.
LPCSTR DialogClass() {
    QyEnsureControlClasses();
    return "#32770";
}

constexpr int kMaxResponderTurns = 64;

HWND TopLevel(HWND h) {
    while (h && (::GetWindowLong(h, GWL_STYLE) & WS_CHILD)) h = ::GetParent(h);
    return h;
}

CWnd* MainWindowOrNull(const CWnd* self) {
    CWnd* main = AfxGetMainWnd();
    return main && main != self && main->m_hWnd && ::IsWindow(main->m_hWnd) ? main : nullptr;
}

// The owner's floating bars and palettes wait with it, so nothing reaches the document behind the
// dialog's back. Returns the windows disabled here, for the dialog's end to enable again.
std::vector<HWND> DisableOwnedWindows(HWND owner, HWND dialog) {
    struct Walk {
        HWND owner, dialog;
        std::vector<HWND> disabled;
    } walk{owner, dialog, {}};
    ::EnumWindows(
        [](HWND h, LPARAM p) -> BOOL {
            auto* w = reinterpret_cast<Walk*>(p);
            if (h != w->dialog && ::GetWindow(h, GW_OWNER) == w->owner && ::IsWindowVisible(h) && ::IsWindowEnabled(h))
                w->disabled.push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&walk));
    for (HWND h : walk.disabled) ::EnableWindow(h, FALSE);
    return walk.disabled;
}

}  // namespace

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_lpszTemplateName(MAKEINTRESOURCE(templateId)), m_nIDTemplate(templateId), m_pParentWnd(parent) {
    m_nIDHelp = templateId;
}

CDialog::CDialog(LPCSTR templateName, CWnd* parent) : m_pParentWnd(parent) {
    if (IS_INTRESOURCE(templateName)) {
        m_nIDTemplate = static_cast<UINT>(reinterpret_cast<UINT_PTR>(templateName));
        m_lpszTemplateName = templateName;
    } else {
        m_templateName = templateName;
        m_lpszTemplateName = m_templateName;
    }
}

CDialog::~CDialog() {
    if (m_hWnd) DestroyWindow();
    FreePictures();
}

void CDialog::FreePictures() {
    for (HBITMAP bitmap : m_pictures) ::DeleteObject(bitmap);
    m_pictures.clear();
}

const QyDialogResource* CDialog::FindTemplate() const {
    if (m_nIDTemplate) return QyFindDialog(AfxGetResourceHandle(), QyResName(m_nIDTemplate));
    if (m_lpszTemplateName) return QyFindDialog(AfxGetResourceHandle(), QyResName(m_lpszTemplateName));
    return nullptr;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    m_nIDTemplate = templateId;
    m_lpszTemplateName = MAKEINTRESOURCE(templateId);
    if (!m_nIDHelp) m_nIDHelp = templateId;
    const QyDialogResource* t = FindTemplate();
    return t && CreateFromTemplate(*t, parent, FALSE);
}

BOOL CDialog::Create(LPCSTR templateName, CWnd* parent) {
    if (IS_INTRESOURCE(templateName)) return Create(static_cast<UINT>(reinterpret_cast<UINT_PTR>(templateName)), parent);
    m_nIDTemplate = 0;
    m_templateName = templateName;
    m_lpszTemplateName = m_templateName;
    const QyDialogResource* t = FindTemplate();
    return t && CreateFromTemplate(*t, parent, FALSE);
}

BOOL CDialog::CreateIndirect(const QyDialogResource& dialogTemplate, CWnd* parent) {
    return CreateFromTemplate(dialogTemplate, parent, FALSE);
}

BOOL CDialog::CreateFromTemplate(const QyDialogResource& t, CWnd* parent, BOOL modal) {
    QyEnsureControlClasses();
    m_bModal = modal;
    m_nModalResult = -1;
    if (parent) m_pParentWnd = parent;
    // A dialog given no parent belongs to the main window, as the class library's dialogs do.
    if (!m_pParentWnd && !(t.style & WS_CHILD)) m_pParentWnd = MainWindowOrNull(this);
    RECT client = t.rect;
    QyMapDialogRect(&client);
    const DWORD style = t.style & ~WS_VISIBLE;
    RECT outer{0, 0, client.right - client.left, client.bottom - client.top};
    AdjustWindowRectEx(&outer, style, FALSE, t.exStyle);
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!(style & WS_CHILD) && owner) owner = TopLevel(owner);
    // Template coordinates are relative to the owner's client area.
    POINT origin{client.left, client.top};
    if (owner && !(style & WS_CHILD) && !(t.style & DS_ABSALIGN)) ::ClientToScreen(owner, &origin);
    if (!CreateEx(t.exStyle, DialogClass(), t.caption, style, origin.x, origin.y, outer.right - outer.left,
                  outer.bottom - outer.top, owner, nullptr))
        return FALSE;
    for (const QyDialogItem& item : t.items) {
        RECT r = item.rect;
        QyMapDialogRect(&r);
        HWND control = CreateWindowEx(item.exStyle, item.className, item.text, item.style | WS_CHILD, r.left, r.top,
                                      r.right - r.left, r.bottom - r.top, m_hWnd,
                                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), nullptr, nullptr);
        if (!control) {
            DestroyWindow();
            return FALSE;
        }
        if ((item.className.CompareNoCase("BUTTON") == 0) && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            m_defId = item.id;
        if (item.className.CompareNoCase("STATIC") == 0 && (item.style & SS_TYPEMASK) == SS_BITMAP && item.imageId) {
            // The dialog keeps the bitmaps of its pictures until it goes.
            if (HBITMAP bitmap = ::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(item.imageId))) {
                m_pictures.push_back(bitmap);
                ::SendMessage(control, 0x0172 /* STM_SETIMAGE */, 0, reinterpret_cast<LPARAM>(bitmap));
            }
        }
    }
    PlaceWindow();
    const BOOL focusDefault = OnInitDialog();
    if (!m_hWnd) return FALSE;
    if (focusDefault) {
        // The dialog itself is not shown yet: a control counts by its own visible style.
        for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            const DWORD s = static_cast<DWORD>(::GetWindowLong(h, GWL_STYLE));
            if ((s & WS_TABSTOP) && (s & WS_VISIBLE) && ::IsWindowEnabled(h)) {
                GotoDlgCtrl(CWnd::FromHandle(h));
                break;
            }
        }
    }
    if (t.style & WS_VISIBLE || modal) ShowWindow(SW_SHOW);
    return TRUE;
}

void CDialog::PlaceWindow() {
    const QyDialogResource* t = FindTemplate();
    if (m_bModal || (t && (t->style & DS_CENTER))) CenterWindow(m_pParentWnd);
}

INT_PTR CDialog::DoModal() {
    const QyDialogResource* t = FindTemplate();
    if (!t) return -1;
    if (!m_pParentWnd) m_pParentWnd = MainWindowOrNull(this);
    HWND owner = m_pParentWnd ? TopLevel(m_pParentWnd->m_hWnd) : nullptr;
    const BOOL ownerWasEnabled = owner && ::IsWindowEnabled(owner);
    if (!CreateFromTemplate(*t, m_pParentWnd, TRUE)) return -1;
    if (ownerWasEnabled) ::EnableWindow(owner, FALSE);
    const std::vector<HWND> ownedDisabled = owner ? DisableOwnedWindows(owner, m_hWnd) : std::vector<HWND>{};

    QyShownUI shown;
    shown.kind = QyShownUI::Dialog;
    shown.text = t->caption;
    shown.id = m_nIDTemplate;
    QyRecordShown(shown);
    if (m_nModalResult == -1) RunModalLoop();

    for (HWND h : ownedDisabled)
        if (::IsWindow(h)) ::EnableWindow(h, TRUE);
    if (ownerWasEnabled) ::EnableWindow(owner, TRUE);
    if (owner) ::SetActiveWindow(owner);
    if (m_hWnd) DestroyWindow();
    FreePictures();
    return m_nModalResult;
}

void CDialog::RunModalLoop() {
    if (const QyDialogResponder& responder = QyDialogResponderNow()) {
        for (int turn = 0; m_nModalResult == -1 && m_hWnd; ++turn) {
            // A script that never ends the dialog is cut short rather than looping for ever.
            const UINT id = turn < kMaxResponderTurns ? responder(*this) : 0;
            if (m_nModalResult != -1 || !m_hWnd) break;
            if (id == 0) {
                EndDialog(IDCANCEL);
                break;
            }
            QyPress(id);
            QyPumpMessages();
        }
        return;
    }
    if (!QyCanAskPerson()) {
        EndDialog(IDCANCEL);
        return;
    }
    MSG msg;
    while (m_nModalResult == -1 && m_hWnd) {
        const BOOL got = ::GetMessage(&msg, nullptr, 0, 0);
        if (got == 0) {
            // The program is ending: close the dialog and leave the quit for the outer loop.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            EndDialog(IDCANCEL);
            break;
        }
        if (got < 0) break;
        // The application's pre-translation, as in its own loop.
        CWinApp* app = AfxGetApp();
        if (!(app ? app->PreTranslateMessage(&msg) : CWnd::WalkPreTranslateTree(nullptr, &msg))) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
}

void CDialog::EndDialog(int result) {
    if (m_bModal) m_nModalResult = result;
    if (m_hWnd) ShowWindow(SW_HIDE);
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    if (!dx.Failed()) return TRUE;
    dx.Undo();
    if (dx.m_hWndLastControl && ::IsWindow(dx.m_hWndLastControl)) {
        ::SetFocus(dx.m_hWndLastControl);
        if (dx.m_bEditLastControl) ::SendMessage(dx.m_hWndLastControl, EM_SETSEL, 0, static_cast<LPARAM>(-1));
    }
    return FALSE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    if (msg->message != WM_KEYDOWN || !m_hWnd || (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)))
        return CWnd::PreTranslateMessage(msg);
    if (msg->wParam == VK_ESCAPE) {
        QyPress(IDCANCEL);
        return TRUE;
    }
    if (msg->wParam == VK_RETURN) {
        const DWORD style = static_cast<DWORD>(::GetWindowLong(msg->hwnd, GWL_STYLE));
        if (msg->hwnd != m_hWnd && (style & ES_WANTRETURN)) return FALSE;
        QyPress(GetDefID());
        return TRUE;
    }
    return CWnd::PreTranslateMessage(msg);
}

void CDialog::QyPress(UINT id) {
    HWND control = ::GetDlgItem(m_hWnd, static_cast<int>(id));
    if (control && !::IsWindowEnabled(control)) return;  // a person cannot press a disabled button
    SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

void CDialog::SetDefID(UINT id) {
    if (HWND old = ::GetDlgItem(m_hWnd, static_cast<int>(m_defId)))
        if ((::GetWindowLong(old, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            ::SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    m_defId = id;
    if (HWND now = ::GetDlgItem(m_hWnd, static_cast<int>(id)))
        if ((::GetWindowLong(now, GWL_STYLE) & BS_TYPEMASK) == BS_PUSHBUTTON)
            ::SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

DWORD CDialog::GetDefID() const { return m_defId; }

void CDialog::SetDlgItemText(int id, LPCSTR text) const { ::SetDlgItemText(m_hWnd, id, text); }
int CDialog::GetDlgItemText(int id, LPSTR buffer, int maxCount) const {
    return static_cast<int>(::GetDlgItemText(m_hWnd, id, buffer, maxCount));
}
int CDialog::GetDlgItemText(int id, CString& text) const {
    HWND control = ::GetDlgItem(m_hWnd, id);
    const int n = ::GetWindowTextLength(control);
    const int got = ::GetWindowText(control, text.GetBuffer(n), n + 1);
    text.ReleaseBuffer(got);
    return got;
}
void CDialog::SetDlgItemInt(int id, UINT value, BOOL isSigned) const { ::SetDlgItemInt(m_hWnd, id, value, isSigned); }
UINT CDialog::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
    return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
}
void CDialog::CheckDlgButton(int id, UINT check) const { ::CheckDlgButton(m_hWnd, id, check); }
UINT CDialog::IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
void CDialog::CheckRadioButton(int firstId, int lastId, int checkId) const {
    ::CheckRadioButton(m_hWnd, firstId, lastId, checkId);
}
LRESULT CDialog::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendDlgItemMessage(m_hWnd, id, message, wParam, lParam);
}
void CDialog::GotoDlgCtrl(CWnd* control) {
    if (control && control->m_hWnd) {
        ::SetFocus(control->m_hWnd);
        if ((::SendMessage(control->m_hWnd, WM_GETTEXTLENGTH, 0, 0) >= 0))
            ::SendMessage(control->m_hWnd, EM_SETSEL, 0, static_cast<LPARAM>(-1));
    }
}
void CDialog::NextDlgCtrl() const {
    HWND focus = ::GetFocus();
    HWND first = ::GetWindow(m_hWnd, GW_CHILD);
    HWND start = (focus && ::IsChild(m_hWnd, focus)) ? ::GetWindow(focus, GW_HWNDNEXT) : first;
    for (int pass = 0; pass < 2; ++pass) {
        for (HWND h = start; h; h = ::GetWindow(h, GW_HWNDNEXT))
            if ((::GetWindowLong(h, GWL_STYLE) & WS_TABSTOP) && ::IsWindowEnabled(h) && ::IsWindowVisible(h)) {
                ::SetFocus(h);
                return;
            }
        start = first;
    }
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) { return ::SetWindowText(::GetDlgItem(dialog, id), text); }

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int maxCount) {
    return static_cast<UINT>(::GetWindowText(::GetDlgItem(dialog, id), buffer, maxCount));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    const std::string text = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    return ::SetDlgItemText(dialog, id, text.c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    char text[64] = {};
    ::GetDlgItemText(dialog, id, text, sizeof text);
    if (translated) *translated = FALSE;
    if (isSigned) {
        long v = 0;
        if (!QyParseInt(text, &v) || v < INT32_MIN || v > INT32_MAX) return 0;
        if (translated) *translated = TRUE;
        return static_cast<UINT>(static_cast<int>(v));
    }
    unsigned long v = 0;
    if (!QyParseUInt(text, &v) || v > UINT32_MAX) return 0;
    if (translated) *translated = TRUE;
    return static_cast<UINT>(v);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND control = ::GetDlgItem(dialog, id);
    if (!control) return FALSE;
    ::SendMessage(control, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(::SendMessage(::GetDlgItem(dialog, id), BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    for (int id = firstId; id <= lastId; ++id)
        if (HWND control = ::GetDlgItem(dialog, id))
            ::SendMessage(control, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = ::GetDlgItem(dialog, id);
    return control ? ::SendMessage(control, message, wParam, lParam) : 0;
}
