// The Export Others dialog: what a GIF export writes, the applet frame or the selected objects.
#pragma once

#include "platform/framework.h"

class CExportOthersDlg : public CDialog {
public:
    explicit CExportOthersDlg(CWnd* parent);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // 0 the applet frame, 1 the selected objects; read after IDOK.
    int m_nExportChoice = 0;

protected:
    // A double click has already checked its button, and then acts as OK.
    afx_msg void OnDoubleclickedAppletFrame();
    afx_msg void OnDoubleclickedSelectedObjects();

    DECLARE_MESSAGE_MAP()
};
