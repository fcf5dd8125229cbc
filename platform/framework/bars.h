// Control bars: toolbars with their buttons, images, pressed states and tooltips, and the status bar
// with its panes. Frames dock them in rows or float them in small frames of their own.
#pragma once

#include <vector>

#include "platform/framework/afx_constants.h"
#include "platform/user/cwnd.h"

class CFrameWnd;

struct TOOLTIPTEXTA {
    NMHDR hdr;
    LPSTR lpszText;
    char szText[80];
    HINSTANCE hinst;
    UINT uFlags;
};
struct TOOLTIPTEXTW {
    NMHDR hdr;
    char16_t* lpszText;
    char16_t szText[80];
    HINSTANCE hinst;
    UINT uFlags;
};

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar();
    ~CControlBar() override;

    // The size the bar wants: along a horizontal or a vertical side.
    virtual CSize CalcFixedLayout(BOOL stretch, BOOL horz);
    // Runs the update handlers of the bar's items through the target (the frame that owns the bar).
    virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHndler) = 0;

    void SetBarStyle(DWORD style);
    DWORD GetBarStyle() const { return m_dwStyle; }
    void EnableDocking(DWORD dockStyle);
    BOOL IsFloating() const { return (m_dwStyle & CBRS_FLOATING) != 0; }
    CFrameWnd* GetDockingFrame() const { return m_pDockSite; }
    int GetCount() const { return m_nCount; }

    // Our own: whether the bar is meant to be seen (its frame may still be hidden).
    BOOL QyIsShown() const { return m_bShown; }
    void QySetShown(BOOL shown);
    // The small frame a floating bar lives in.
    HWND QyFloatingFrame() const { return m_hWndFloat; }
    void QyFloatAt(CFrameWnd* site, POINT screen);
    void QyDestroyFloatingFrame();

    DWORD m_dwStyle = 0;
    DWORD m_dwDockStyle = 0;
    CFrameWnd* m_pDockSite = nullptr;
    int m_nDockOffset = 0;  // the place in its row
    int m_cxLeftBorder = 2, m_cxRightBorder = 2, m_cyTopBorder = 2, m_cyBottomBorder = 2;

protected:
    BOOL CreateBar(LPCSTR className, DWORD style, CWnd* parent, UINT id);
    void PostNcDestroy() override;
    afx_msg void OnIdleUpdateCmdUI();
    afx_msg void OnDestroy();
    afx_msg int OnMouseActivate(CWnd* topLevel, UINT hit, UINT message);
    int m_nCount = 0;
    BOOL m_bShown = TRUE;
    HWND m_hWndFloat = nullptr;
    DECLARE_MESSAGE_MAP()
};

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    ~CToolBar() override;

    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
    // The toolbar resource's buttons and sizes, and the bitmap of the same id.
    BOOL LoadToolBar(UINT id);
    BOOL LoadToolBar(LPCSTR name);
    BOOL LoadBitmap(UINT id);
    // The bar takes the bitmap: images side by side, each of the image size.
    BOOL SetBitmap(HBITMAP bitmap);
    // ID_SEPARATOR makes a separator; nullptr ids make count empty buttons.
    BOOL SetButtons(const UINT* ids, int count);
    void SetSizes(SIZE button, SIZE image);
    void SetHeight(int height) { m_nFixedHeight = height; }

    int CommandToIndex(UINT id) const;
    UINT GetItemID(int index) const;
    void GetItemRect(int index, LPRECT rect) const;
    UINT GetButtonStyle(int index) const;
    void SetButtonStyle(int index, UINT style);
    void GetButtonInfo(int index, UINT& id, UINT& style, int& image) const;
    void SetButtonInfo(int index, UINT id, UINT style, int image);
    // TBSTATE_ flags of the button with that command.
    BYTE QyButtonState(UINT id) const;
    // Our own: the tooltip the owner gives for the button at that index (TTN_NEEDTEXT), as shown on hover.
    CString QyToolTipText(int index);
    SIZE QyButtonSize() const { return m_sizeButton; }

    CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHndler) override;

protected:
    struct Button {
        UINT id = 0;
        UINT style = TBBS_BUTTON;  // TBBS_SEPARATOR, TBBS_CHECKBOX
        int image = 0;
        BYTE state = TBSTATE_ENABLED;
    };
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int HitTest(POINT pt) const;
    void Layout();
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint pt);
    afx_msg void OnMouseMove(UINT flags, CPoint pt);
    afx_msg void OnLButtonUp(UINT flags, CPoint pt);

    std::vector<Button> m_buttons;
    std::vector<RECT> m_rects;  // client coordinates, per button
    SIZE m_sizeButton{23, 22};
    SIZE m_sizeImage{16, 15};
    HBITMAP m_hbmImages = nullptr;
    int m_nFixedHeight = 0;
    int m_nTracking = -1;  // the button held down by the mouse
    int m_nHover = -1;
    friend class CToolCmdUI;
    DECLARE_MESSAGE_MAP()
};

class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar();
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = AFX_IDW_STATUS_BAR);
    // Each id's string is the pane's text and sizes it; ID_SEPARATOR is the stretching message pane.
    BOOL SetIndicators(const UINT* ids, int count);
    BOOL SetPaneText(int index, LPCSTR text, BOOL update = TRUE);
    CString GetPaneText(int index) const;
    void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
    void SetPaneInfo(int index, UINT id, UINT style, int width);
    UINT GetPaneStyle(int index) const;
    void SetPaneStyle(int index, UINT style);
    int CommandToIndex(UINT id) const;
    UINT GetItemID(int index) const;
    void GetItemRect(int index, LPRECT rect) const;

    CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHndler) override;

protected:
    struct Pane {
        UINT id = 0;
        UINT style = 0;
        int width = 0;
        CString text;
    };
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    std::vector<Pane> m_panes;
    friend class CStatusCmdUI;
    DECLARE_MESSAGE_MAP()
};
