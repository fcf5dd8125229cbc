// The Action Control window: binding to the current document and its selection, the list box of the
// current action list and its editing, folding, painting and the prompts its menus use.
#include "app/action_control.h"

#include <cmath>

#include "app/value_dialogs.h"
#include "document/doc_host.h"
#include "document/qly_doc.h"
#include "document/undo_manager.h"
#include "images/bitmap_resource.h"
#include "images/dib_surface.h"
#include "interactivity/action.h"
#include "interactivity/action_list.h"
#include "interactivity/general_action.h"
#include "interactivity/value.h"
#include "objects/object_node.h"
#include "resources/resource_ids.h"

namespace {

constexpr int kListRows = CActionList::MAX_ACTIONS;  // rows below the header
constexpr const char* kIndent = "   ";
constexpr RECT kPreviewSquare{0, 0, 44, 44};
constexpr POINT kPreviewOrigin{9, 10};
constexpr int kBackgroundWidth = 500;
constexpr int kBackgroundHeight = 160;

}  // namespace

// ---- the list box

BEGIN_MESSAGE_MAP(CActionListBox, CListBox)
    ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

void CActionListBox::OnRButtonDown(UINT, CPoint) {
    // The right click is passed on as LBN_DBLCLK, so OnDblclkActionList serves both. The list
    // box's own handling is not called.
    CWnd* parent = GetParent();
    if (!parent) return;
    ::SendNotifyMessage(parent->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_AC_ACTION_LIST, LBN_DBLCLK),
                        reinterpret_cast<LPARAM>(m_hWnd));
}

// ---- the window

BEGIN_MESSAGE_MAP(CActionControl, CDialog)
    ON_WM_CLOSE()
    ON_WM_PAINT()
    ON_WM_CHAR()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_CTLCOLOR()
    ON_BN_CLICKED(IDC_AC_IF, OnIf)
    ON_BN_CLICKED(IDC_AC_LINK, OnLink)
    ON_BN_CLICKED(IDC_AC_PATH, OnPath)
    ON_BN_CLICKED(IDC_AC_PLAY, OnPlay)
    ON_BN_CLICKED(IDC_AC_SETS, OnSets)
    ON_BN_CLICKED(IDC_AC_STOP, OnStop)
    ON_BN_CLICKED(IDC_AC_NUMBER, OnNumber)
    ON_BN_CLICKED(IDC_AC_DURATION, OnDuration)
    ON_BN_CLICKED(IDC_AC_RUN, OnRun)
    ON_BN_CLICKED(IDC_AC_OPEN_LIST, OnOpenList)
    ON_LBN_DBLCLK(IDC_AC_ACTION_LIST, OnDblclkActionList)
    ON_COMMAND(ID_EDIT_CUT, OnEditCut)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
    ON_COMMAND(ID_EDIT_DELETE, OnEditDelete)
    ON_COMMAND(ID_ACTION_MOVE_UP, OnActionMoveUp)
    ON_COMMAND(ID_ACTION_MOVE_DOWN, OnActionMoveDown)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateSelectedAction)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateSelectedAction)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_DELETE, OnUpdateSelectedAction)
    ON_UPDATE_COMMAND_UI(ID_ACTION_MOVE_UP, OnUpdateSelectedAction)
    ON_UPDATE_COMMAND_UI(ID_ACTION_MOVE_DOWN, OnUpdateSelectedAction)
END_MESSAGE_MAP()

CActionControl::CActionControl(UINT templateId, CWnd* parent) : CDialog(templateId, parent), m_nTemplateId(templateId) {
    // The operand starts as a literal without a kind, so the If menu has something to show before
    // a value is chosen.
    m_pOperand = new CValue;
    m_pOperand->Reset(CValue::KIND_NONE);
    m_pShuffleMenu = new CMenu;
    m_pShuffleMenu->LoadMenu(IDR_SHUFFLE);
}

// The window goes first, while the members its handlers use still exist; what they point to is
// freed after that.
CActionControl::~CActionControl() {
    if (GetSafeHwnd()) DestroyWindow();
    delete m_pCountMenu;
    delete m_pOperand;
    delete m_pBackground;
    delete m_prcPreview;
    if (m_hbrWhite) ::DeleteObject(m_hbrWhite);
    delete m_pShuffleMenu;
    delete m_pClipAction;
}

BOOL CActionControl::Create(CWnd* parent) {
    return CDialog::Create(m_nTemplateId, parent ? parent : m_pParentWnd);
}

void CActionControl::ToggleVisible() {
    if (IsWindowVisible()) {
        ShowWindow(SW_HIDE);
        return;
    }
    ShowWindow(SW_SHOW);
    SetActiveWindow();
}

void CActionControl::MoveTo(int x, int y) {
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// m_strObjectName reaches the window only through this exchange, so code that changes the name
// calls UpdateData(FALSE) afterwards.
void CActionControl::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_AC_ACTION_LIST, m_listActions);
    DDX_Text(pDX, IDC_AC_OBJECT_NAME, m_strObjectName);
}

BOOL CActionControl::OnInitDialog() {
    CDialog::OnInitDialog();
    const std::pair<CBitmapButton*, UINT> buttons[] = {
        {&m_btnLink, IDC_AC_LINK},     {&m_btnPlay, IDC_AC_PLAY},   {&m_btnStop, IDC_AC_STOP},
        {&m_btnIf, IDC_AC_IF},         {&m_btnSets, IDC_AC_SETS},   {&m_btnNumber, IDC_AC_NUMBER},
        {&m_btnDuration, IDC_AC_DURATION}, {&m_btnPath, IDC_AC_PATH}, {&m_btnOpen, IDC_AC_OPEN_LIST},
        {&m_btnRun, IDC_AC_RUN},
    };
    for (const auto& [button, id] : buttons) button->AutoLoad(id, this);
    // The preview spans (9, 10) to (53, 54). It exists before the background is loaded, because
    // OnPaint draws into it as soon as there is a background.
    m_prcPreview = new RECT(kPreviewSquare);
    ::OffsetRect(m_prcPreview, kPreviewOrigin.x, kPreviewOrigin.y);
    m_listActions.ShowWindow(SW_HIDE);
    m_bListOpen = FALSE;
    m_pBackground = QyLoadBitmapSurface(IDB_ACTION_CONTROL_BACKGROUND);
    return TRUE;
}

// Enter does nothing here: the base version would call EndDialog, which suits only a modal dialog.
void CActionControl::OnOK() {}

// Escape ends the document's interaction and leaves the window open, since the base version is not
// called.
void CActionControl::OnCancel() {
    if (m_pDoc) m_pDoc->EndInteraction(nullptr);
}

void CActionControl::OnClose() { ShowWindow(SW_HIDE); }

void CActionControl::OnChar(UINT, UINT, UINT) { Default(); }

CWnd* CActionControl::DialogParent() const { return AfxGetMainWnd(); }

void CActionControl::InvalidatePreview() {
    if (GetSafeHwnd() && m_prcPreview) InvalidateRect(m_prcPreview, FALSE);
}

// ---- binding

void CActionControl::TakeSelectedObject() {
    CObjectNode* node = m_pObjectHead ? m_pObjectHead->FirstSelected() : nullptr;
    if (!node) {
        // The applet's lists are shown; a name left from another document or object would be wrong.
        m_nObjectId = 0;
        m_strObjectName = "Applet";
        return;
    }
    m_nObjectId = node->GetId();
    CString name;
    if (!node->GetName(&name) || name.IsEmpty()) name = "No Name Available";
    m_strObjectName = name;
}

// Binds a document or, on null, rereads the selection of the one already bound. The state is
// settled before the window check, so a call without a window still updates the binding.
void CActionControl::SetDocument(CQlyDoc* doc) {
    if (doc) {
        // A held action names objects, values and sounds of its own document.
        if (doc != m_pDoc && m_pClipAction && !m_pClipAction->IsPortable()) {
            delete m_pClipAction;
            m_pClipAction = nullptr;
        }
        // A named value's id means something only within its document; the literal in m_pOperand
        // is kept.
        if (doc != m_pDoc) m_nOperandId = 0;
        m_pDoc = doc;
        m_pObjectHead = doc->GetHead();
        m_nEvent = EVENT_CLICK;
        ClearNoDocumentNote();
    }
    TakeSelectedObject();
    if (!GetSafeHwnd()) return;
    UpdateData(FALSE);
    if (m_bListOpen) RefreshList(-1);
    InvalidatePreview();
}

void CActionControl::ClearNoDocumentNote() {
    CString note, askForDocument;
    QyDocHost()->GetStatusText(note);
    QyLoadString(IDS_SELECT_DOCUMENT_FIRST, askForDocument);
    // Only the window's own refusal goes; any other note is left as it is.
    if (note == askForDocument) QyDocHost()->SetStatusTextId(AFX_IDS_IDLEMESSAGE);
}

// Compares the selected object's id with the one shown. Going from the applet to an object, or
// back, returns to EVENT_CLICK, while going from one object to another keeps the event: with Mouse
// Enter shown for object 5, selecting object 7 shows Mouse Enter of 7.
void CActionControl::OnSelectionChanged(CQlyDoc* doc) {
    if (doc != m_pDoc) {
        SetDocument(doc);
        return;
    }
    if (!m_pObjectHead) return;
    CObjectNode* node = m_pObjectHead->FirstSelected();
    // The same object or applet may look different after the edit: its picture is drawn again.
    const BOOL same = node ? node->GetId() == m_nObjectId : m_nObjectId == 0;
    if (same) {
        InvalidatePreview();
        return;
    }
    if (node) {
        if (m_nObjectId == 0) m_nEvent = EVENT_CLICK;
        TakeSelectedObject();
    } else {
        m_nObjectId = 0;
        m_nEvent = EVENT_CLICK;
        m_strObjectName = "Applet";
    }
    if (!GetSafeHwnd()) return;
    UpdateData(FALSE);
    InvalidatePreview();
    if (m_bListOpen) RefreshList(-1);
}

// Drops what points into the closing document or names things in it. SetDocument(nullptr) would
// not do, as it keeps the binding.
void CActionControl::OnDocumentClosed(CQlyDoc* doc) {
    if (!doc || doc != m_pDoc) return;
    m_pDoc = nullptr;
    m_pObjectHead = nullptr;
    m_nObjectId = 0;
    m_nOperandId = 0;
    m_pOperand->Reset(CValue::KIND_NONE);
    if (m_pClipAction && !m_pClipAction->IsPortable()) {
        delete m_pClipAction;
        m_pClipAction = nullptr;
    }
    m_strObjectName = "Applet";
    if (!GetSafeHwnd()) return;
    m_listActions.ResetContent();
    UpdateData(FALSE);
    InvalidatePreview();
}

// Folds the list for a run and unfolds it afterwards if it was open. Unfolding passes
// CheckEditable in OnOpenList, so the document's mode has to be back at 0 before the FALSE call,
// or the list stays folded.
void CActionControl::SetRunMode(BOOL running) {
    if (running) {
        m_bReopenAfterRun = m_bListOpen;
        if (m_bListOpen) OnOpenList();
        return;
    }
    if (!m_bReopenAfterRun) return;
    m_bReopenAfterRun = FALSE;
    OnOpenList();
}

// ---- the current list

CObjectNode* CActionControl::GetCurrentObject() {
    // The window keeps an id rather than a node pointer, so a deleted object is noticed here: the
    // lookup fails, the id becomes 0 and the applet takes its place.
    if (!m_nObjectId) return nullptr;
    CObjectNode* node = m_pObjectHead ? m_pObjectHead->FindById(m_nObjectId) : nullptr;
    if (!node) m_nObjectId = 0;
    return node;
}

// Picks one of six lists from the shown object and event. If the object is gone, the event returns
// to EVENT_CLICK as well and the applet's start list is given. Without a document the result is
// null.
CActionList* CActionControl::GetCurrentList() {
    if (!m_pDoc || !m_pObjectHead) return nullptr;
    if (m_nObjectId) {
        if (CObjectNode* node = m_pObjectHead->FindById(m_nObjectId)) {
            switch (m_nEvent) {
            case EVENT_ENTER: return node->GetEnterList();
            case EVENT_LEAVE: return node->GetLeaveList();
            default: return node->GetClickList();
            }
        }
        m_nObjectId = 0;
        m_nEvent = EVENT_CLICK;
    }
    switch (m_nEvent) {
    case EVENT_ENTER: return m_pDoc->GetEnterList();
    case EVENT_LEAVE: return m_pDoc->GetLeaveList();
    default: return m_pDoc->GetStartList();
    }
}

// Tests in order and reports only the first failure: no document, a mode other than 0, an object
// that does not allow actions. The applet's own lists need no such permission.
BOOL CActionControl::CheckEditable() {
    if (!m_pDoc) {
        QyDocHost()->SetStatusTextId(IDS_SELECT_DOCUMENT_FIRST);
        return FALSE;
    }
    if (m_pDoc->GetMode() != 0) {
        QyDocHost()->SetStatusTextId(IDS_ACTION_CONTROL_IN_RUN);
        return FALSE;
    }
    if (CObjectNode* node = GetCurrentObject(); node && !node->AllowsActions()) {
        AfxMessageBox(IDS_ACTIONS_NOT_PERMITTED, MB_OK, IDS_ACTIONS_NOT_PERMITTED);
        return FALSE;
    }
    return TRUE;
}

CString CActionControl::BuildHeaderText() {
    // GetCurrentObject sets m_nObjectId to 0 when the object is gone, so the next test already
    // sees the applet.
    if (m_nObjectId && !GetCurrentObject()) m_nEvent = EVENT_CLICK;
    if (m_nObjectId) {
        const char* lead = m_nEvent == EVENT_ENTER   ? "On Mouse Enter Object - "
                           : m_nEvent == EVENT_LEAVE ? "On Mouse Leave Object - "
                                                     : "On Mouse Click - ";
        return CString(lead) + m_strObjectName;
    }
    return m_nEvent == EVENT_ENTER ? "On Mouse Enter Applet" : m_nEvent == EVENT_LEAVE ? "On Mouse Leave Applet" : "On Applet Start";
}

// Rebuilds the box: the header in row 0, the action texts from row 1, blank rows below. select is
// the row to highlight; with -1 none is selected, so the next added action is appended.
void CActionControl::RefreshList(int select) {
    if (!GetSafeHwnd()) return;
    m_listActions.ResetContent();
    if (!m_pDoc) return;
    m_listActions.AddString(BuildHeaderText());
    if (CActionList* list = GetCurrentList()) {
        // level adds up the changes Describe returns. Changes of 1, 0, -1, 0 print the four lines
        // flat, indented, indented, flat.
        int level = 0;
        for (int i = 1; i <= list->GetCount(); ++i) {
            CString line;
            const int change = list->Get(i)->Describe(m_pDoc, line);
            if (line.IsEmpty()) continue;
            // Everything between an If and its End If is indented once, however deep.
            if (level <= 0) {
                // A surplus closing change would leave the level below zero and swallow the next
                // opening one.
                level = 0;
                m_listActions.AddString(line);
            } else {
                level = 1;
                m_listActions.AddString(CString(kIndent) + line);
            }
            level += change;
        }
        // With 3 actions this adds kListRows - 3 blank rows, so the box has kListRows rows under
        // the header.
        for (int i = list->GetCount(); i < kListRows; ++i) m_listActions.AddString("");
    }
    m_listActions.SetCurSel(select);
}

// A row counts only if the box is unfolded and the row holds an action. The header, the blank rows
// and no selection (-1) give 0, and AddAction then appends.
int CActionControl::GetSelectedRow() {
    if (!m_bListOpen || !GetSafeHwnd()) return 0;
    CActionList* list = GetCurrentList();
    if (!list) return 0;
    const int row = m_listActions.GetCurSel();
    if (row > 0 && row < m_listActions.GetCount() - 1 && row <= list->GetCount()) return row;
    return 0;
}

CAction* CActionControl::GetSelectedAction() {
    const int row = GetSelectedRow();
    return row ? GetCurrentList()->Get(row) : nullptr;
}

// The menus' new actions and a paste arrive here. With a row selected the action replaces that one
// and stays highlighted, so choosing again refines the same row; otherwise it is appended.
void CActionControl::AddAction(std::unique_ptr<CAction> action) {
    CActionList* list = GetCurrentList();
    if (!list || !action) return;
    if (const int row = GetSelectedRow()) {
        if (!list->Replace(row, action)) return;
        RefreshList(row);
    } else {
        const BOOL appended = list->Append(action);  // a full list drops it
        // The row after the last action is highlighted. GetSelectedRow does not count it, so the
        // next action is appended too.
        RefreshList(list->GetCount() + 1);
        if (!appended) return;
    }
    // The lists are saved with the applet; an edit must not be lost when it closes.
    m_pDoc->SetModifiedFlag(TRUE);
}

void CActionControl::DeleteSelectedAction() {
    const int row = GetSelectedRow();
    if (!row) return;
    GetCurrentList()->Delete(row);
    m_pDoc->SetModifiedFlag(TRUE);
    // Nothing stays selected, or the next action added would replace a neighbour of the deleted
    // one.
    RefreshList(-1);
}

void CActionControl::ClearActionList() {
    CActionList* list = GetCurrentList();
    if (!list) return;
    // Recorded first, because the undo entry needs the actions that Clear removes.
    m_pDoc->GetUndoManager()->RecordActionListChange(m_pDoc, list);
    list->Clear();
    RefreshList(-1);
}

void CActionControl::OnEditCopy() {
    CAction* action = GetSelectedAction();
    if (!action) return;
    delete m_pClipAction;
    // A clone outlives the original, which may be replaced or deleted in the list.
    m_pClipAction = action->Clone().release();
}

void CActionControl::OnEditCut() {
    if (!GetSelectedAction()) return;
    OnEditCopy();
    DeleteSelectedAction();
}

void CActionControl::OnEditPaste() {
    // The list gets a fresh clone each time, so the held action can be pasted again.
    if (m_pClipAction) AddAction(m_pClipAction->Clone());
}

void CActionControl::OnEditDelete() { DeleteSelectedAction(); }

void CActionControl::OnActionMoveUp() {
    const int row = GetSelectedRow();
    // Covers both no selection (0) and the first action (1), which has nowhere to go.
    if (row < 2) return;
    CActionList* list = GetCurrentList();
    m_pDoc->GetUndoManager()->RecordActionListChange(m_pDoc, list);
    list->Swap(row, row - 1);
    RefreshList(row - 1);
}

void CActionControl::OnActionMoveDown() {
    const int row = GetSelectedRow();
    CActionList* list = GetCurrentList();
    // The row is tested first, since the list may be null when it is 0. Row 4 of 4 stops here
    // because 5 is past the end.
    if (!row || row + 1 > list->GetCount()) return;
    m_pDoc->GetUndoManager()->RecordActionListChange(m_pDoc, list);
    list->Swap(row, row + 1);
    RefreshList(row + 1);
}

void CActionControl::OnUpdateSelectedAction(CCmdUI* ui) { ui->Enable(GetSelectedAction() != nullptr); }

void CActionControl::OnUpdateEditPaste(CCmdUI* ui) { ui->Enable(m_pClipAction != nullptr); }

void CActionControl::OnDblclkActionList() {
    if (m_listActions.GetCurSel() <= 0) return;
    CMenu* shuffle = m_pShuffleMenu->GetSubMenu(0);
    if (!shuffle) return;
    const DWORD pos = ::GetMessagePos();
    shuffle->TrackPopupMenu(0, GET_X_LPARAM(pos), GET_Y_LPARAM(pos), this);
}

// ---- folding, running, painting

void CActionControl::OnOpenList() {
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    UpdateData(FALSE);
    int height = window.Height();
    if (m_bListOpen) {
        m_listActions.ShowWindow(SW_HIDE);
        height -= LIST_HEIGHT;
    } else {
        // Only unfolding is checked, so SetRunMode can fold the list during a run. A refusal
        // returns before the flag flips and the window is resized, which keeps the two in step.
        if (!CheckEditable()) return;
        RefreshList(-1);
        // The box goes just below the present client area and the window then grows: with a client
        // height of 150 it starts at 150 and takes 249 of the 250 added pixels.
        m_listActions.MoveWindow(0, client.Height(), client.Width(), LIST_HEIGHT - 1);
        m_listActions.ShowWindow(SW_SHOW);
        height += LIST_HEIGHT;
    }
    m_bListOpen = !m_bListOpen;
    MoveWindow(window.left, window.top, window.Width(), height);
}

void CActionControl::OnRun() {
    if (!m_pDoc || m_pDoc->GetMode() != 0) return;
    QyDocHost()->ResetToSelectTool();
    m_pDoc->StartRun();
}

HBRUSH CActionControl::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    if (ctlColor != CTLCOLOR_STATIC) return CDialog::OnCtlColor(dc, wnd, ctlColor);
    // A COLORREF holds blue in its high byte, so this is blue text.
    dc->SetTextColor(0xFF0000);
    if (!m_hbrWhite) m_hbrWhite = ::CreateSolidBrush(0xFFFFFF);
    return m_hbrWhite;
}

void CActionControl::OnPaint() {
    // Constructed before any return, because it validates the update region; without it WM_PAINT
    // would keep coming.
    CPaintDC paint(this);
    CDC* dc = m_pBackground ? m_pBackground->GetDC(&paint) : nullptr;
    if (!dc) return;
    CBrush white(0xFFFFFF);
    // The surface still holds the last preview, so the square is whitened before drawing.
    dc->FillRect(m_prcPreview, &white);
    if (m_pDoc) {
        RECT inner = *m_prcPreview;
        ::InflateRect(&inner, -2, -2);
        if (m_nObjectId) {
            // If the object has just gone, GetCurrentObject clears the id and the square stays
            // white in this pass.
            if (CObjectNode* node = GetCurrentObject()) node->DrawInRect(&inner, dc);
        } else {
            m_pDoc->DrawFramePreview(&inner, dc);
        }
    }
    paint.BitBlt(0, 0, kBackgroundWidth, kBackgroundHeight, dc, 0, 0, SRCCOPY);
    m_pBackground->ReleaseDC();
}

// ---- prompts

BOOL CActionControl::PromptText(CString& buffer, LPCSTR prompt, LPCSTR title) {
    CTextPromptDlg dialog(DialogParent());
    dialog.m_nMaxChars = QY_PROMPT_TEXT;
    dialog.m_strPrompt = prompt;
    dialog.m_strTitle = title;
    dialog.m_strInitial = buffer.Left(QY_PROMPT_TEXT);
    if (dialog.DoModal() != IDOK) return FALSE;
    buffer = dialog.m_strText.Left(QY_PROMPT_TEXT);
    return TRUE;
}

BOOL CActionControl::PromptNumber(float* value, LPCSTR prompt, LPCSTR title, int min, int max) {
    CNumberPromptDlg dialog(DialogParent());
    dialog.m_fInitial = *value;
    dialog.m_strPrompt = prompt;
    dialog.m_strTitle = title;
    dialog.m_nMin = min;
    dialog.m_nMax = max;
    if (dialog.DoModal() != IDOK) return FALSE;
    *value = dialog.m_fNumber;
    return TRUE;
}

BOOL CActionControl::PromptDuration(int* ms) {
    // The prompt works in seconds and the caller in milliseconds: 2000 is offered as 2, and the
    // limits 1 and 1000 stand for 1000 to 1000000 ms.
    float seconds = static_cast<float>(*ms) * 0.001f;
    if (!PromptNumber(&seconds, "Enter number of seconds", "Other Duration", 1, 1000)) return FALSE;
    // To the nearest millisecond: 2.3 entered is 2300, not the 2299 its single-precision form truncates to.
    *ms = static_cast<int>(std::lround(seconds * 1000.0));
    // A duration typed in must not turn into the stored "forever" of a Wait.
    if (*ms == CGeneralAction::WAIT_FOREVER_MS) ++*ms;
    return TRUE;
}
