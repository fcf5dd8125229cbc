// The splash window of start-up: white, with a status line that names each step, and the start-up
// movie played in it.
#pragma once

#include "platform/framework.h"

class CSplashDlg : public CDialog {
public:
    CSplashDlg(CString text1, CString text2, CWnd* parent);
    ~CSplashDlg() override;

    // Shows the text as the current step after a 200 ms wait in which the window paints.
    void SetStep(const char* text);
    void PlayStartupMovie(const CString& programDir);

    CString m_strText1;
    CString m_strText2;
    CString m_strCtl192;
    CString m_strCtl1078;
    CString m_strStep;
    CString m_strCtl194;
    HBRUSH m_hbrBackground = nullptr;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

// Told each time a splash window shows a step's text, for those who watch start-up (tests).
using QySplashStepObserver = std::function<void(CSplashDlg& splash)>;
void QySetSplashStepObserver(QySplashStepObserver observer);
