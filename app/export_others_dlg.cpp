/*
 * Starts with the applet frame checked and turns the checked button into m_nExportChoice when the
 * dialog ends with OK, by button or double click.
 */
#include "app/export_others_dlg.h"

#include "resources/resource_ids.h"

BEGIN_MESSAGE_MAP(CExportOthersDlg, CDialog)
    ON_BN_DOUBLECLICKED(IDC_EXPORT_APPLET_FRAME, OnDoubleclickedAppletFrame)
    ON_BN_DOUBLECLICKED(IDC_EXPORT_SELECTED, OnDoubleclickedSelectedObjects)
END_MESSAGE_MAP()

CExportOthersDlg::CExportOthersDlg(CWnd* parent) : CDialog(IDD_EXPORT_OTHERS, parent) {}

BOOL CExportOthersDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CheckDlgButton(IDC_EXPORT_SELECTED, BST_UNCHECKED);
    CheckDlgButton(IDC_EXPORT_APPLET_FRAME, BST_CHECKED);
    return TRUE;
}

void CExportOthersDlg::OnOK() {
    // Read before EndDialog, while the buttons can still be asked; anything but a checked
    // "selected" button gives 0.
    m_nExportChoice = IsDlgButtonChecked(IDC_EXPORT_SELECTED) == BST_CHECKED ? 1 : 0;
    EndDialog(IDOK);
}

void CExportOthersDlg::OnDoubleclickedAppletFrame() { OnOK(); }

void CExportOthersDlg::OnDoubleclickedSelectedObjects() { OnOK(); }
