// The About box: the program's picture, two fixed lines, the installed memory and the free space of
// the current drive, on white.
#pragma once

#include "platform/framework.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
    ~CAboutDlg() override;

    BOOL OnInitDialog() override;

    HBRUSH m_hbrBackground = nullptr;

protected:
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
    DECLARE_MESSAGE_MAP()
};

// The texts of statics 196 and 197.
CString QyAboutMemoryText();
CString QyAboutDiskText();
