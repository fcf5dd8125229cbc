// Action sets: the current list saved under a name in the document's container, inserted into a list
// again, and the dialog that deletes saved sets.
#include <memory>
#include <vector>

#include "app/action_control.h"
#include "document/qly_doc.h"
#include "interactivity/action_list.h"
#include "resources/resource_ids.h"

void CActionControl::SaveActionSet() {
    if (!m_pDoc) return;
    CActionList* list = GetCurrentList();
    if (!list || list->GetCount() < 1) return;
    CString name = "My Action Set";
    if (!PromptText(name, "New Action Set Name", "Save Action Set")) return;
    m_pDoc->SaveActionSet(name, list);
}

void CActionControl::InsertActionSet(int n) {
    if (!m_pDoc) return;
    // Every action of the set appends.
    if (GetSafeHwnd()) m_listActions.SetCurSel(-1);
    std::unique_ptr<CActionList> set(m_pDoc->LoadActionSet(n));
    if (!set) return;
    for (int i = 1; i <= set->GetCount(); ++i) AddAction(set->Get(i)->Clone());
}

void CActionControl::OpenDeleteActionSets() {
    if (!m_pDoc) return;
    CDeleteActionSetsDlg dialog(DialogParent());
    dialog.m_pDoc = m_pDoc;
    dialog.DoModal();
}

// ---- the delete dialog

BEGIN_MESSAGE_MAP(CDeleteActionSetsDlg, CDialog)
    ON_BN_CLICKED(IDC_ACTION_SET_DELETE, OnDelete)
    ON_LBN_DBLCLK(IDC_ACTION_SET_LIST, OnDelete)
END_MESSAGE_MAP()

CDeleteActionSetsDlg::CDeleteActionSetsDlg(CWnd* parent) : CDialog(IDD_DELETE_ACTION_SETS, parent) {}

void CDeleteActionSetsDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ACTION_SET_LIST, m_listSets);
}

BOOL CDeleteActionSetsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    FillSets();
    return TRUE;
}

void CDeleteActionSetsDlg::FillSets() {
    m_listSets.ResetContent();
    if (!m_pDoc) return;
    const int count = m_pDoc->GetActionSetCount();
    for (int n = 1; n <= count; ++n) {
        CString name;
        m_pDoc->GetActionSetName(n, name);
        m_listSets.AddString(name);
    }
}

void CDeleteActionSetsDlg::OnDelete() {
    if (!UpdateData(TRUE) || !m_pDoc) return;
    int selected = m_listSets.GetSelCount();
    if (selected <= 0) return;
    // From the last row up, so that the rows still to go keep their positions.
    for (int row = m_listSets.GetCount() - 1; row >= 0 && selected > 0; --row) {
        if (m_listSets.GetSel(row) <= 0) continue;
        m_pDoc->DeleteActionSet(row + 1);
        --selected;
    }
    FillSets();
    UpdateData(FALSE);
}
