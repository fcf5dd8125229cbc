/*
 * Gathers the installed memory and the free space of the current drive as two texts and shows them
 * in a modal dialog on a white ground. OnAppAbout runs the dialog, OnInitDialog fills the two
 * statics once from the text functions, and OnPaint and OnCtlColor give the surface and the
 * statics the same white.
 */
#include "app/about_dlg.h"

#include "app/qly_app.h"
#include "platform/base/memory.h"
#include "resources/resource_ids.h"

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CString QyAboutMemoryText() {
    // The full figure: a 32-bit one stops at 4 GB.
    MEMORYSTATUSEX status{};
    // GlobalMemoryStatusEx fails unless dwLength holds the structure's size beforehand.
    status.dwLength = sizeof status;
    GlobalMemoryStatusEx(&status);
    CString format, build, text;
    QyLoadString(IDS_KB, format);
    QyLoadString(IDS_BUILD, build);
    text.Format(format, static_cast<unsigned long>(status.ullTotalPhys / 1024));
    return text + " Physical RAM (" + build + ")";
}

CString QyAboutDiskText() {
    const int drive = _getdrive();
    ULARGE_INTEGER available{};
    CString text;
    // The current folder's volume; 64-bit so that volumes past 4 GB do not wrap.
    if (!GetDiskFreeSpaceEx(nullptr, &available, nullptr, nullptr)) {
        QyLoadString(IDS_UNAVAILABLE, text);
        return text;
    }
    CString format;
    QyLoadString(IDS_KB_FREE_ON, format);
    // _getdrive counts from 1 for A, so drive 3 gives 'A' + 3 - 1, which is 'C'.
    text.Format(format, static_cast<unsigned long>(available.QuadPart / 1024), 'A' + drive - 1);
    return text;
}

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX, nullptr) {}

CAboutDlg::~CAboutDlg() {
    if (m_hbrBackground) DeleteObject(m_hbrBackground);
}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_ABOUT_MEMORY, QyAboutMemoryText());
    SetDlgItemText(IDC_ABOUT_DISK, QyAboutDiskText());
    return TRUE;
}

void CAboutDlg::OnPaint() {
    CPaintDC dc(this);
    RECT all{0, 0, 2500, 2500};
    FillRect(dc.GetSafeHdc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

HBRUSH CAboutDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    if (ctlColor != CTLCOLOR_STATIC) return CDialog::OnCtlColor(dc, wnd, ctlColor);
    // The brush is made for the first static and reused until the destructor deletes it.
    if (!m_hbrBackground) m_hbrBackground = CreateSolidBrush(0x00FFFFFF);
    return m_hbrBackground;
}

void CAboutDlg::OnContextMenu(CWnd* wnd, CPoint point) { CDialog::OnContextMenu(wnd, point); }

void CQlyApp::OnAppAbout() {
    CAboutDlg dialog;
    dialog.DoModal();
}
