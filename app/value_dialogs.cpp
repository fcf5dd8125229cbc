/*
 * Lets the user type texts, numbers and values in modal dialogs, checks them and hands them back.
 * The value dialogs work on a caller's value through a pointer: the exchange fills a string
 * member, and OK stores that text and closes, or keeps the dialog open when the value refuses it.
 * Their pop-up menus send commands with a marked high byte, which OnCommand picks out once a menu
 * has been used. The list of named values opens such a dialog for a row and then refills itself.
 */
#include "app/value_dialogs.h"

#include "document/qly_doc.h"
#include "interactivity/named_value.h"
#include "interactivity/value.h"
#include "resources/resource_ids.h"

namespace {

constexpr const char* kBadValueText = "Enter appropriate data in value field";

// The item's choice when the command belongs to a value pop-up: its low byte; -1 otherwise.
int ValueMenuChoice(WPARAM wParam) {
    const UINT id = LOWORD(wParam);
    // With the marker 0x39, id 0x3902 gives choice 2, while a button id such as 0x0001 has high
    // byte 0 and gives -1.
    return (id >> 8) == QY_VALUE_MENU_CHAR ? static_cast<int>(id & 0xFF) : -1;
}

// OK of a value dialog: the edit field's text becomes the value, or the dialog stays open with a
// message when the value's kind cannot hold it. `text` is the member the exchange fills.
void StoreValueTextAndClose(CDialog* dialog, CValue* value, const CString& text) {
    // `text` refers to a member of the dialog, so this exchange must come before the check. It
    // fails when a length limit is broken, and the value then stays as it was.
    if (!dialog->UpdateData(TRUE)) return;
    if (!value->IsValidText(text)) {
        AfxMessageBox(kBadValueText);
        return;
    }
    value->FromConstantText(text);
    dialog->EndDialog(IDOK);
}

CString TypeName(const CValue& value) {
    CString name = "Text";  // a value never given a kind behaves as a text
    value.GetTypeName(name);
    return name;
}

}  // namespace

BOOL QyTrackPopupAtMessagePos(CMenu* menu, CWnd* owner) {
    // The message position and the menu position are both in screen coordinates. The signed macros
    // matter on a monitor left of the primary one, where a low word of 0xFFF6 means x = -10.
    const DWORD pos = ::GetMessagePos();
    return menu->TrackPopupMenu(0, GET_X_LPARAM(pos), GET_Y_LPARAM(pos), owner);
}

// ---- text and number prompts

CTextPromptDlg::CTextPromptDlg(CWnd* parent) : CDialog(IDD_TEXT_PROMPT, parent) {}

void CTextPromptDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PROMPT_TEXT_EDIT, m_strText);
    DDV_MaxChars(pDX, m_strText, m_nMaxChars);
}

BOOL CTextPromptDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_PROMPT_LABEL, m_strPrompt);
    // The base call has already made one exchange with the old m_strText, so the starting text
    // needs the second exchange below to reach the edit field.
    m_strText = m_strInitial;
    SetWindowText(m_strTitle);
    UpdateData(FALSE);
    return TRUE;
}

CNumberPromptDlg::CNumberPromptDlg(CWnd* parent) : CDialog(IDD_NUMBER_PROMPT, parent) {}

void CNumberPromptDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PROMPT_NUMBER_EDIT, m_fNumber);
    // Equal bounds switch the check off, as the default 0 and 0 do; with 1 and 10, typing 11 makes
    // the exchange fail and the dialog stays open.
    if (m_nMin != m_nMax)
        DDV_MinMaxFloat(pDX, m_fNumber, static_cast<float>(m_nMin), static_cast<float>(m_nMax));
}

BOOL CNumberPromptDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_PROMPT_LABEL, m_strPrompt);
    SetWindowText(m_strTitle);
    m_fNumber = m_fInitial;
    UpdateData(FALSE);
    return TRUE;
}

// ---- Modify Value

BEGIN_MESSAGE_MAP(CModifyValueDlg, CDialog)
    ON_BN_CLICKED(IDC_VALUE_TYPE, OnTypeButton)
END_MESSAGE_MAP()

CModifyValueDlg::CModifyValueDlg(CValue* value, const CString& name, BOOL showName, CWnd* parent)
    : CDialog(showName ? IDD_MODIFY_VALUE : IDD_MODIFY_VALUE_NO_NAME, parent),
      m_pValue(value),
      m_strName(name),
      m_bShowName(showName) {}

void CModifyValueDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    if (m_bShowName) {
        DDX_Text(pDX, IDC_VALUE_NAME, m_strNameEdit);
        DDV_MaxChars(pDX, m_strNameEdit, MAX_NAME);
    }
    DDX_Text(pDX, IDC_VALUE_TEXT, m_strValueEdit);
    DDV_MaxChars(pDX, m_strValueEdit, MAX_VALUE);
}

BOOL CModifyValueDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_bShowName) m_strNameEdit = m_strName;
    Refresh();
    return TRUE;
}

// The exchange writes the name as well as the value, so m_strNameEdit must be current by now:
// OnInitDialog sets it first, and OnTypeButton reads the fields before its menu opens.
void CModifyValueDlg::Refresh() {
    m_strValueEdit = m_pValue->ToText(FALSE).value_or(CString());
    UpdateData(FALSE);
    SetDlgItemText(IDC_VALUE_TYPE, TypeName(*m_pValue));
}

// Valid text goes straight into the caller's value and so outlasts a later Cancel; text that the
// current type refuses is replaced by the value's own text.
void CModifyValueDlg::OnTypeButton() {
    if (!UpdateData(TRUE)) return;
    // The type changes what the text means, so the text typed so far is taken first.
    if (m_pValue->IsValidText(m_strValueEdit))
        m_pValue->FromText(m_strValueEdit);
    else
        Refresh();
    CMenu menu;
    menu.CreatePopupMenu();
    for (const CTypeMenuItem& item : CValue::TypeMenu(m_pValue->m_nKind, m_pValue->m_nSubtype))
        menu.AppendMenu(MF_STRING | (item.checked ? MF_CHECKED : 0), item.id, item.text);
    if (QyTrackPopupAtMessagePos(&menu, this)) m_bMenuShown = TRUE;
}

BOOL CModifyValueDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int choice = m_bMenuShown ? ValueMenuChoice(wParam) : -1;
    if (choice > 0) {
        if (m_pValue->SetTypeFromMenu(choice)) Refresh();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CModifyValueDlg::OnOK() {
    StoreValueTextAndClose(this, m_pValue, m_strValueEdit);
}

// ---- Other Value

BEGIN_MESSAGE_MAP(COtherValueDlg, CDialog)
    ON_BN_CLICKED(IDC_OTHER_VALUE_POPUP, OnPopup)
END_MESSAGE_MAP()

COtherValueDlg::COtherValueDlg(CValue* value, CQlyDoc* doc, CWnd* parent)
    : CDialog(IDD_OTHER_VALUE, parent), m_pValue(value), m_pDoc(doc) {}

COtherValueDlg::~COtherValueDlg() = default;

void COtherValueDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_OTHER_VALUE_TEXT, m_strValueEdit);
    DDV_MaxChars(pDX, m_strValueEdit, CModifyValueDlg::MAX_VALUE);
}

BOOL COtherValueDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_bMenuShown = FALSE;
    m_strValueEdit = m_pValue->GetText().Left(CModifyValueDlg::MAX_VALUE);
    UpdateData(FALSE);
    UpdateCaption();
    return TRUE;
}

void COtherValueDlg::UpdateCaption() {
    CNamedValue* named = m_pDoc && m_nValueId ? m_pDoc->FindValue(m_nValueId) : nullptr;
    // An id the document does not find falls back to 0, so the caller then reads the literal.
    if (!named) m_nValueId = 0;
    SetDlgItemText(IDC_OTHER_VALUE_POPUP, named ? named->GetName() : TypeName(*m_pValue));
}

void COtherValueDlg::OnPopup() {
    if (!m_pMenu) {
        m_pMenu = std::make_unique<CMenu>();
        m_pMenu->CreatePopupMenu();
        // Choice 1 is the literal and named value n gets choice n + 1, so the first is 0x3902. The
        // last n, 254, gives 0x39FF; one more would carry into the high byte and ValueMenuChoice
        // would not recognise it.
        const UINT base = QY_VALUE_MENU_CHAR << 8;
        m_pMenu->AppendMenu(MF_STRING, base + 1, TypeName(*m_pValue));
        m_pMenu->AppendMenu(MF_SEPARATOR);
        const LONG kind = m_pValue->m_nKind;
        const int count = m_pDoc ? m_pDoc->CountValues(kind) : 0;
        if (count == 0) m_pMenu->AppendMenu(MF_STRING | MF_GRAYED, 0, "No Values Defined");
        // The menu's ids stop at the character's last choice.
        for (int n = 1; n <= count && n < 255; ++n)
            m_pMenu->AppendMenu(MF_STRING, base + 1 + n, m_pDoc->GetNthValue(n, kind)->GetName());
    }
    if (QyTrackPopupAtMessagePos(m_pMenu.get(), this)) m_bMenuShown = TRUE;
}

BOOL COtherValueDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int choice = m_bMenuShown ? ValueMenuChoice(wParam) : -1;
    if (choice < 0) return CDialog::OnCommand(wParam, lParam);
    if (choice == 0) return TRUE;
    // Undoes the numbering of OnPopup: choice 5 is the 4th value of this kind, and choice 1 finds
    // no named value, hence id 0.
    CNamedValue* named = choice >= 2 && m_pDoc ? m_pDoc->GetNthValue(choice - 1, m_pValue->m_nKind) : nullptr;
    m_nValueId = named ? named->m_nId : 0;
    UpdateCaption();
    return TRUE;
}

// The literal is checked and stored even when a named value is picked; m_nValueId tells the caller
// which one counts.
void COtherValueDlg::OnOK() {
    StoreValueTextAndClose(this, m_pValue, m_strValueEdit);
}

// ---- Values

BEGIN_MESSAGE_MAP(CValuesDlg, CDialog)
    ON_BN_CLICKED(ID_VALUES_MODIFY, OnModify)
    ON_LBN_DBLCLK(IDC_VALUES_LIST, OnModify)
    ON_BN_CLICKED(IDC_VALUES_NEW, OnNew)
END_MESSAGE_MAP()

CValuesDlg::CValuesDlg(CQlyDoc* doc, CWnd* parent) : CDialog(IDD_VALUES, parent), m_pDoc(doc) {}

void CValuesDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VALUES_LIST, m_list);
}

BOOL CValuesDlg::OnInitDialog() {
    // The exchange made by the base call binds m_list to its control, so Fill has to come after
    // it.
    CDialog::OnInitDialog();
    Fill();
    return TRUE;
}

// Row r stands for value r + 1 and the add row comes last. OnModify relies on this order, so the
// list box must not sort.
void CValuesDlg::Fill() {
    m_list.ResetContent();
    for (CNamedValue* v = m_pDoc ? m_pDoc->GetFirstValue() : nullptr; v; v = v->GetNext()) {
        CValue* initial = v->GetInitialValue();
        m_list.AddString(v->GetName() + "  -  " + initial->GetText() + "  -  " + TypeName(*initial));
    }
    m_list.AddString(kAddRow);
}

void CValuesDlg::OnModify() {
    if (m_bBusy || !m_pDoc) return;
    const int row = m_list.GetCurSel();
    if (row < 0) return;
    // With 3 values, row 3 is the add row: there is no value 4, so OnNew takes over. It is called
    // before m_bBusy is set, otherwise it would return at once.
    CNamedValue* named = m_pDoc->GetNthValue(row + 1, 0);
    if (!named) {
        OnNew();
        return;
    }
    m_bBusy = TRUE;
    CModifyValueDlg dialog(named->GetInitialValue(), named->GetName(), TRUE, this);
    if (dialog.DoModal() == IDOK) named->SetName(dialog.m_strNameEdit);
    m_bBusy = FALSE;
    // Needed after Cancel too, because a type chosen in the dialog has already changed the value.
    Fill();
}

void CValuesDlg::OnNew() {
    if (m_bBusy || !m_pDoc) return;
    m_bBusy = TRUE;
    // The dialog edits this local value, so Cancel leaves the document untouched.
    CValue value;
    value.Reset(CValue::KIND_TEXT);
    value.FromText("");
    CString name;
    name.Format("Value%d", m_pDoc->CountValues(0) + 1);
    CModifyValueDlg dialog(&value, name, TRUE, this);
    if (dialog.DoModal() == IDOK) m_pDoc->AddValue(dialog.m_strNameEdit, value);
    m_bBusy = FALSE;
    Fill();
}
