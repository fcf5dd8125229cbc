// The main window with its four toolbars and status bar, the document windows' frame, and the
// library toolbar whose tooltips name the libraries.
#pragma once

#include "platform/framework.h"
#include "platform/framework/bars.h"
#include "platform/framework/frames.h"

class CDibSurface;
class CResFileList;

class CLibraryToolBar : public CToolBar {
public:
    ~CLibraryToolBar() override;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

// The grey area around the document windows: a click there returns to the Select tool, as a
// click on the frame itself does.
class CDocumentArea : public CWnd {
protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNAMIC(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // A press anywhere in the main window outside a running applet's view ends its Run mode.
    BOOL PreTranslateMessage(MSG* msg) override;
    int CreateControlBars();
    void ShowStartupBars();
    // Our own: the floating toolbar and the Action Control come above the frame again.
    void RaiseOwnedWindows();
    int BuildLibraryToolBar(CResFileList* libraries, BOOL create);
    void PressToolButton(UINT id, BOOL pressed);
    CStatusBar* GetStatusBar() { return &m_wndStatusBar; }
    void DockControlBarLeftOf(CControlBar* bar, CControlBar* leftOf);

    CDibSurface* m_pLibraryStrip = nullptr;
    BOOL m_bBarsCreated = FALSE;
    CPalette* m_pPalette = nullptr;
    CStatusBar m_wndStatusBar;
    CToolBar m_wndCommandBar;
    CToolBar m_wndMainBar;
    CToolBar m_wndObjectBar;
    CLibraryToolBar m_wndLibraryBar;
    CDocumentArea m_wndDocumentArea;

    // Our own: the screen point the library toolbar was floated at, and the Action Control's place.
    POINT m_ptLibraryFloat{};
    POINT m_ptActionControl{};

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg BOOL OnQueryNewPalette();
    afx_msg void OnPaletteChanged(CWnd* focusWnd);
    afx_msg void OnWindowsMainToolbar() { ToggleBar(m_wndMainBar); }
    afx_msg void OnWindowsObjectToolbar() { ToggleBar(m_wndObjectBar); }
    afx_msg void OnWindowsLibraryToolbar() { ToggleBar(m_wndLibraryBar); }
    afx_msg void OnViewToolbar() { ToggleBar(m_wndCommandBar); }
    afx_msg void OnUpdateViewToolbar(CCmdUI* ui) { CheckBar(ui, m_wndCommandBar); }
    afx_msg void OnUpdateWindowsMainToolbar(CCmdUI* ui) { CheckBar(ui, m_wndMainBar); }
    afx_msg void OnUpdateWindowsObjectToolbar(CCmdUI* ui) { CheckBar(ui, m_wndObjectBar); }
    afx_msg void OnUpdateWindowsLibraryToolbar(CCmdUI* ui) { CheckBar(ui, m_wndLibraryBar); }
    afx_msg void OnDropFiles(HDROP drop);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnNcLButtonDown(UINT hit, CPoint point);
    afx_msg void OnNcRButtonDown(UINT hit, CPoint point);

    void ToggleBar(CControlBar& bar);
    static void CheckBar(CCmdUI* ui, CControlBar& bar);
    DECLARE_MESSAGE_MAP()
};

class CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override { return CMDIChildWnd::PreCreateWindow(cs); }

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* dc) { return CMDIChildWnd::OnEraseBkgnd(dc); }
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    DECLARE_MESSAGE_MAP()
};

// The library icon for a file name: by the text before its first dot, without regard to case.
UINT QyLibraryIconFor(const CString& fileName);
