/*
 * Turns a parameter list into one line of text and back, and runs the dialog that edits that line.
 * The text carries value names while the list carries value ids, so BuildParamString and
 * ParseParams look values up in the document in opposite directions. EditParameters fills the
 * dialog's members before DoModal; OnInitDialog loads the stored record from them, OnOK parses the
 * edited text into a new list, and EditParameters then saves that list.
 */
#include "app/parameters_dlg.h"

#include "app/action_control.h"
#include "app/value_dialogs.h"
#include "document/qly_doc.h"
#include "interactivity/named_value.h"
#include "interactivity/parameter_list.h"
#include "resources/resource_ids.h"

namespace {

constexpr int kMaxItemText = 255;
constexpr int kMaxOtherValue = 256;
// List box rows are matched to this array by index, so the rows must keep this order, with the
// prompt's entry last at row 7, where OnDblclkConstants expects it.
constexpr const char* kConstants[] = {"Yes", "No", "0", "1", "2", "3", "4", "Other Value"};

int KindOf(char c) {
    if (c == 'C' || c == 'c') return CParameterList::KIND_CONSTANT;
    if (c == 'V' || c == 'v') return CParameterList::KIND_VALUE;
    return 0;
}

// A backslash is doubled too, so that a text ending in one reads back as it was written.
CString Escaped(const CString& text) {
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if (c == ';' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

}  // namespace

int CountParams(const CString& text) {
    int count = 0;
    // The loop stops one short of the end because each test looks at the following character.
    // "C:Yes;V:Speed;" counts as 2.
    for (int i = 0; i + 1 < text.GetLength(); ++i)
        if (KindOf(text[i]) && text[i + 1] == ':' && (i == 0 || text[i - 1] != '\\')) ++count;
    return count;
}

// The list is not cleared here: slots past the last item stored keep what they held, which is why
// OnOK passes a new list.
void ParseParams(CQlyDoc* doc, const CString& text, CParameterList* list) {
    if (!list) return;
    const int length = text.GetLength();
    int stored = 0;
    int i = 0;
    while (i < length && stored < QY_MAX_PARAMS) {
        const int kind = KindOf(text[i]);
        if (!kind || i + 1 >= length) {
            ++i;
            continue;
        }
        if (text[i + 1] != ':') {
            i += 2;  // the letter and the character after it
            continue;
        }
        i += 2;
        CString item;
        int collected = 0;
        BOOL closed = FALSE;
        while (i < length) {
            char c = text[i];
            if (c == ';') {
                closed = TRUE;
                ++i;
                break;
            }
            if (c == '\\' && i + 1 < length && (text[i + 1] == ';' || text[i + 1] == '\\')) {
                c = text[i + 1];
                ++i;
            }
            ++i;
            // Characters past the limit are dropped but still consumed, so an overlong item ends
            // at its own semicolon and the next one parses normally.
            if (collected < kMaxItemText) item += c;
            ++collected;
        }
        // A bare "C:" at the end of the text gives no item, while "C:;" stores an empty constant
        // and an unclosed "C:Yes" still stores Yes.
        if (!closed && collected == 0) continue;
        if (kind == CParameterList::KIND_CONSTANT) {
            list->m_anKind[stored] = kind;
            list->m_astrText[stored] = item;
            ++stored;
        } else if (CNamedValue* value = doc ? doc->FindValueByName(item) : nullptr) {
            // The id is kept as decimal text, so the link survives a rename of the value. The slot
            // number advances just for items that are kept; the slots fill without gaps, and
            // BuildParamString can stop at the first unused one.
            list->m_anKind[stored] = kind;
            list->m_astrText[stored].Format("%i", static_cast<int>(value->m_nId));
            ++stored;
        }
    }
}

void BuildParamString(CQlyDoc* doc, CString& text, const CParameterList* list) {
    text.Empty();
    if (!list) return;
    for (int slot = 0; slot < QY_MAX_PARAMS; ++slot) {
        const LONG kind = list->m_anKind[slot];
        if (kind == CParameterList::KIND_UNUSED) break;
        if (kind == CParameterList::KIND_VALUE) {
            CString name;
            if (doc) doc->GetValueName(atoi(list->m_astrText[slot]), name);
            text += "V:" + Escaped(name) + ";";
        } else if (kind == CParameterList::KIND_CONSTANT) {
            text += "C:" + Escaped(list->m_astrText[slot]) + ";";
        }
    }
}

// ---- the dialog

BEGIN_MESSAGE_MAP(CParametersDlg, CDialog)
    ON_LBN_DBLCLK(IDC_PARAMS_CONSTANTS, OnDblclkConstants)
    ON_LBN_DBLCLK(IDC_PARAMS_VALUES, OnDblclkValues)
END_MESSAGE_MAP()

CParametersDlg::CParametersDlg(CWnd* parent) : CDialog(IDD_PARAMETERS, parent) {}

// Defined here, where CParameterList is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
CParametersDlg::~CParametersDlg() = default;

void CParametersDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PARAMS_VALUES, m_listValues);
    DDX_Control(pDX, IDC_PARAMS_CONSTANTS, m_listConstants);
    DDX_Text(pDX, IDC_PARAMS_NAME, m_strName);
    DDV_MaxChars(pDX, m_strName, QY_PROMPT_TEXT);
    DDX_Text(pDX, IDC_PARAMS_TEXT, m_strParams);
}

BOOL CParametersDlg::OnInitDialog() {
    // The base call comes first: its data exchange attaches the two list boxes that are filled
    // below.
    CDialog::OnInitDialog();
    CParameterList stored;
    if (m_pDoc && m_nRecordId && m_pDoc->LoadParameters(m_nRecordId, &stored)) {
        m_strName = m_strInitialName;
        BuildParamString(m_pDoc, m_strParams, &stored);
    }
    for (const char* constant : kConstants) m_listConstants.AddString(constant);
    const int count = m_pDoc ? m_pDoc->CountValues(0) : 0;
    // Value numbers start at 1 and rows at 0, so row 0 holds value 1; OnDblclkValues adds the 1
    // back.
    for (int n = 1; n <= count; ++n) {
        CString name;
        m_pDoc->GetNthValueName(n, 0, name);
        m_listValues.AddString(name);
    }
    if (count == 0) {
        m_listValues.AddString("No Values Defined");
        m_listValues.EnableWindow(FALSE);
    }
    SetWindowText(m_strTitle);
    UpdateData(FALSE);
    return TRUE;
}

void CParametersDlg::AppendItem(char kind, const CString& text) {
    m_strParams += CString(kind) + ":" + Escaped(text) + ";";
}

void CParametersDlg::OnDblclkConstants() {
    // Typed edits are read first, or the UpdateData(FALSE) at the end would overwrite them with
    // the old text.
    if (!UpdateData(TRUE)) return;
    const int row = m_listConstants.GetCurSel();
    if (CountParams(m_strParams) >= QY_MAX_PARAMS || row < 0) return;
    if (row < 7) {
        AppendItem('C', kConstants[row]);
    } else {
        CTextPromptDlg prompt(this);
        prompt.m_nMaxChars = kMaxOtherValue;
        prompt.m_strPrompt = "Enter Other Value";
        prompt.m_strTitle = "Other Value";
        if (prompt.DoModal() != IDOK) return;
        AppendItem('C', prompt.m_strText);
    }
    UpdateData(FALSE);
}

void CParametersDlg::OnDblclkValues() {
    if (!UpdateData(TRUE) || !m_pDoc) return;
    const int row = m_listValues.GetCurSel();
    if (CountParams(m_strParams) >= QY_MAX_PARAMS || row < 0) return;
    CString name;
    m_pDoc->GetNthValueName(row + 1, 0, name);
    if (name.IsEmpty()) return;
    AppendItem('V', name);
    UpdateData(FALSE);
}

void CParametersDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    m_pParams = std::make_unique<CParameterList>();
    ParseParams(m_pDoc, m_strParams, m_pParams.get());
    EndDialog(IDOK);
}

// ---- the Action Control's call

int CActionControl::EditParameters(CString& name, int recordId, LPCSTR title) {
    CParametersDlg dialog(DialogParent());
    dialog.m_strInitialName = name;
    dialog.m_nRecordId = recordId;
    dialog.m_strTitle = title;
    dialog.m_pDoc = m_pDoc;
    // Cancel or a missing document leaves the caller's name unchanged. After that the name is
    // replaced even when the save fails and 0 is returned.
    if (dialog.DoModal() != IDOK || !m_pDoc || !dialog.m_pParams) return 0;
    name = dialog.m_strName.Left(QY_PROMPT_TEXT);
    const LONG id = m_pDoc->SaveParameters(dialog.m_pParams.get(), -1);
    return id > 0 ? static_cast<int>(id) : 0;
}
