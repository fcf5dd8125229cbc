// A small program made only of CWnd subclasses with message maps: a frame with a menu bar and a
// sketch view that paints, draws rubber lines in XOR while the mouse is captured, takes keys, runs a
// timer, opens a pop-up menu and copies and pastes its picture through the clipboard.
#pragma once

#include <string>
#include <vector>

#include "platform/framework.h"

#define ID_SKETCH_CLEAR 32770
#define ID_SKETCH_TICKER 32771
#define SKETCH_TIMER 1105

class CSketchView : public CWnd {
public:
    struct Stroke {
        CPoint from, to;
    };
    std::vector<Stroke> m_strokes;
    std::string m_typed;
    CPoint m_marker{20, 20};
    int m_ticks = 0;
    BOOL m_ticker = TRUE;
    HBITMAP m_pasted = nullptr;
    CSize m_pastedSize;

    ~CSketchView() override;
    // The view's picture as a packed 32-bit DIB in a global block, or nullptr.
    HGLOBAL RenderDib() const;

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint pt);
    afx_msg void OnMouseMove(UINT flags, CPoint pt);
    afx_msg void OnLButtonUp(UINT flags, CPoint pt);
    afx_msg void OnContextMenu(CWnd* wnd, CPoint pt);
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroyClipboard();
    afx_msg void OnEditCopy();
    afx_msg void OnEditPaste();
    afx_msg void OnUpdateEditPaste(CCmdUI* ui);
    afx_msg void OnClear();
    afx_msg void OnTicker();
    afx_msg void OnUpdateTicker(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()

private:
    void XorLine(CPoint a, CPoint b) const;
    bool m_dragging = false;
    CPoint m_start, m_last;
};

class CSketchFrame : public CWnd {
public:
    CSketchView m_view;
    HACCEL m_accel = nullptr;
    BOOL m_quitOnDestroy = FALSE;

    ~CSketchFrame() override;
    BOOL CreateFrame(int x, int y, int width, int height);
    BOOL PreTranslateMessage(MSG* msg) override;
    // Commands go to the view first, then to the frame.
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* old);
    afx_msg void OnDestroy();
    afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
    DECLARE_MESSAGE_MAP()
};
