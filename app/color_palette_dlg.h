// The Color Palette: a modeless tool window with a fill swatch, a pen swatch and the pen-size spin. What
// is picked in it becomes the application's current fill and pen, which reach the current document's
// selection at once.
#pragma once

#include "platform/framework.h"
#include "platform/framework/controls.h"

class CColorPopupGrid;

class CColorPaletteDlg : public CDialog {
public:
    CColorPaletteDlg(CWnd* parent, COLORREF fill, COLORREF pen);
    ~CColorPaletteDlg() override;

    // The modeless window from template 103.
    BOOL CreateWindowFromTemplate();
    void ToggleVisible();
    BOOL OnInitDialog() override;

    int m_nPenSize = 1;
    COLORREF m_crPen;
    COLORREF m_crFill;
    CSpinButtonCtrl m_spinPenSize;
    CColorPopupGrid* m_pColorGrid = nullptr;
    RECT m_rcFill{3, 21, 33, 51};
    RECT m_rcPen{45, 21, 75, 51};

    afx_msg void OnPenColorPicked();
    afx_msg void OnFillColorPicked();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Over a swatch opens its colour grid (or, with one open, does nothing) and answers TRUE.
    BOOL OpenGridAt(CPoint point);

    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnDeltaposSpin(NMHDR* header, LRESULT* result);
    afx_msg void OnKeyDown(UINT, UINT, UINT) {}
    afx_msg void OnChar(UINT, UINT, UINT) {}

    DECLARE_MESSAGE_MAP()
};
