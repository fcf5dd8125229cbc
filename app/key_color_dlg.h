// The Key Color dialog: sets or clears the transparent colour of the selected objects. The colour comes
// from the colour grid, the common colour dialog, or an eye dropper that reads the applet frame.
#pragma once

#include "platform/framework.h"

class CColorPopupGrid;
class CQlyView;

class CKeyColorDlg : public CDialog {
public:
    explicit CKeyColorDlg(CQlyView* view);
    ~CKeyColorDlg() override;

    BOOL OnInitDialog() override;
    // The eye dropper is on while the dialog holds the mouse capture.
    BOOL IsEyeDropperOn() const;

    COLORREF m_crKey = 0;
    BOOL m_bHadKey = FALSE;
    BOOL m_bUseKey = FALSE;
    CQlyView* m_pView;
    RECT m_rcSwatch{45, 41, 80, 76};
    CColorPopupGrid* m_pColorGrid = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void EndEyeDropper();
    void SetKeyColor(COLORREF color);

    afx_msg void OnPaint();
    afx_msg void OnEyeDropper();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnChooseColor();
    afx_msg void OnNcLButtonDown(UINT hit, CPoint point);
    afx_msg void OnNcRButtonDown(UINT hit, CPoint point);

    DECLARE_MESSAGE_MAP()
};

// The dialog over the view, starting from the colour and the check box's state; on IDOK both are the
// dialog's.
int QyRunKeyColorDialog(CWnd* view, COLORREF* color, BOOL* useKeyColor);
