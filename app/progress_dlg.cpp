#include "app/progress_dlg.h"

#include <algorithm>

#include "images/utilities.h"

CProgressDlg::CProgressDlg(UINT templateId, UINT progressId, UINT textId, CString* caption, CWnd* parent)
    : CDialog(templateId, parent), m_nTemplateId(templateId), m_nProgressId(progressId), m_nTextId(textId) {
    if (caption) m_strCaption = *caption;
}

CProgressDlg::~CProgressDlg() {
    // The window goes while its bar object still stands.
    if (m_hWnd) DestroyWindow();
}

BOOL CProgressDlg::Create() { return CDialog::Create(m_nTemplateId, m_pParentWnd); }

void CProgressDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, static_cast<int>(m_nProgressId), m_ctlProgress);
    DDX_Text(pDX, static_cast<int>(m_nTextId), m_strText);
}

BOOL CProgressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_strCaption.IsEmpty()) m_strCaption = "Progress";
    SetWindowText(m_strCaption);
    m_ctlProgress.SetStep(1);
    SetRange(100);
    return TRUE;
}

void CProgressDlg::ShowControls() {
    if (!m_hWnd) return;
    UpdateData(FALSE);
    // The work that steps the bar runs no message loop, so the window paints now.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CProgressDlg::SetRange(int n) {
    // The bar's messages carry 16-bit limits.
    m_ctlProgress.SetRange(1, static_cast<short>(std::clamp(n, 1, 32767)));
    m_nRangeEnd = n;
    ShowControls();
}

void CProgressDlg::StepIt() {
    m_ctlProgress.StepIt();
    ShowControls();
}

void CProgressDlg::SetText(CString* text) {
    if (text)
        m_strText = *text;
    else
        m_strText.Empty();
    ShowControls();
}

void CProgressDlg::SetTextId(UINT stringId) {
    m_strText.Empty();
    QyLoadString(stringId, m_strText);
    ShowControls();
}

void CProgressDlg::StepWithTextId(UINT stringId) {
    SetTextId(stringId);
    StepIt();
}

void CProgressDlg::Complete() {
    m_ctlProgress.SetPos(m_nRangeEnd);
    ShowControls();
    // The full bar is seen for the half second.
    DelayMilliseconds(500, m_hWnd);
}
