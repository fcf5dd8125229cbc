// Frame windows: the single frame, the MDI frame with its client area and child frames. Frames keep
// their control bars docked in rows on their sides or floating in small frames of their own.
#pragma once

#include <vector>

#include "platform/framework/doc_view.h"
#include "platform/user/menu.h"

class CControlBar;
class CMDIChildWnd;

#define AFX_WS_DEFAULT_VIEW (WS_CHILD | WS_VISIBLE | WS_BORDER)

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;
    BOOL IsFrameWnd() const override { return TRUE; }

    // Creates the frame with the menu, accelerators, icon and title string of the resource id.
    virtual BOOL LoadFrame(UINT idResource, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* parent = nullptr, CCreateContext* context = nullptr);
    BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* parent = nullptr, LPCSTR menuName = nullptr,
                DWORD exStyle = 0, CCreateContext* context = nullptr);
    static const RECT rectDefault;

    virtual void RecalcLayout(BOOL notify = TRUE);
    virtual CFrameWnd* GetActiveFrame() { return this; }
    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* view, BOOL notify = TRUE);
    virtual CDocument* GetActiveDocument();
    virtual void ActivateFrame(int cmdShow = -1);
    void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);
    virtual void OnUpdateFrameTitle(BOOL addToTitle);
    void UpdateFrameTitleForDocument(LPCSTR docName);
    void SetTitle(LPCSTR title) { m_strTitle = title; }
    CString GetTitle() const { return m_strTitle; }
    virtual HACCEL GetDefaultAccelerator();
    virtual void OnSetPreviewMode(BOOL) {}

    // Docking.
    void EnableDocking(DWORD dockStyle);
    // dockBarId: AFX_IDW_DOCKBAR_TOP.. or 0 for the first side the bar and frame allow; rect (screen
    // coordinates) picks the row and the place in it.
    void DockControlBar(CControlBar* bar, UINT dockBarId = 0, LPCRECT rect = nullptr);
    void FloatControlBar(CControlBar* bar, CPoint point, DWORD style = CBRS_ALIGN_TOP);
    void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
    CControlBar* GetControlBar(UINT id);
    void AddControlBar(CControlBar* bar);
    void RemoveControlBar(CControlBar* bar);
    // The side a docked bar is on (AFX_IDW_DOCKBAR_...), 0 when floating or not docked.
    UINT QyDockSideOf(const CControlBar* bar) const;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    HMENU m_hMenuDefault = nullptr;
    HACCEL m_hAccelTable = nullptr;
    UINT m_nIDHelp = 0;
    BOOL m_bAutoMenuEnable = TRUE;

protected:
    virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);
    CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
    // The rectangle left for the pane after the docked bars took theirs.
    void LayoutBars(RECT& client);

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnSetFocus(CWnd* old);
    afx_msg void OnIdleUpdateCmdUI();
    afx_msg BOOL OnBarCheck(UINT id);
    afx_msg void OnUpdateControlBarMenu(CCmdUI* ui);
    afx_msg void QyOnUpdateKeyIndicator(CCmdUI* ui);
    // Tooltips of toolbar buttons: the text after "\n" in the command's string.
    afx_msg BOOL QyOnToolTipText(UINT id, NMHDR* hdr, LRESULT* result);

    CView* m_pViewActive = nullptr;
    CString m_strTitle;
    CCreateContext* m_pCreatingContext = nullptr;
    std::vector<CControlBar*> m_listControlBars;
    DWORD m_dockStyle = 0;
    struct DockedRow {
        UINT side;
        std::vector<CControlBar*> bars;
    };
    std::vector<DockedRow> m_rows;
    BOOL m_bInRecalcLayout = FALSE;
    DWORD m_frameStyle = 0;  // FWS_ flags, which are not window styles
    friend class CControlBar;
    DECLARE_MESSAGE_MAP()
};

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNAMIC(CMDIFrameWnd)
public:
    CMDIFrameWnd();
    BOOL LoadFrame(UINT idResource, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                   CCreateContext* context = nullptr) override;

    CMDIChildWnd* MDIGetActive(BOOL* maximized = nullptr) const;
    void MDIActivate(CWnd* child);
    void MDINext();
    void MDICascade();
    void MDITile(int how = 0);
    CFrameWnd* GetActiveFrame() override;
    CDocument* GetActiveDocument() override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    HACCEL GetDefaultAccelerator() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void RecalcLayout(BOOL notify = TRUE) override;

    // Our own: the MDI area's window and its children in activation order, most recent first.
    HWND m_hWndMDIClient = nullptr;
    std::vector<CMDIChildWnd*> m_children;

    // The menu bar follows the active child's template, or the frame's own menu without children.
    void QyMenuForActiveChild();

protected:
    BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
    afx_msg void OnWindowCascade();
    afx_msg void OnWindowTileHorz();
    afx_msg void OnWindowTileVert();
    afx_msg void OnWindowArrange();
    afx_msg void OnWindowNext();
    afx_msg void OnUpdateMDIWindowCmd(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()
    friend class CMDIChildWnd;
};

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd();
    BOOL LoadFrame(UINT idResource, DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* parent = nullptr, CCreateContext* context = nullptr) override;
    CMDIFrameWnd* GetMDIFrame() const { return m_pMDIFrame; }
    void MDIActivate();
    void MDIDestroy();
    void MDIMaximize();
    void MDIRestore();
    void ActivateFrame(int cmdShow = -1) override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    HACCEL GetDefaultAccelerator() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL DestroyWindow() override;

    HMENU m_hMenuShared = nullptr;
    HACCEL m_hAccelTableShared = nullptr;  // the template's; not this frame's to destroy

protected:
    RECT m_rectRestore{};
    afx_msg int OnMouseActivate(CWnd* topLevel, UINT hit, UINT message);
    afx_msg void OnDestroy();
    CMDIFrameWnd* m_pMDIFrame = nullptr;
    DECLARE_MESSAGE_MAP()
    friend class CMDIFrameWnd;
};
