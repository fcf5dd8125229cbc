// CQlyView: the one view of a document window. It keeps no applet state: the document draws it, and
// every mouse, key, focus, size and timer message goes to the document's editing controller or, in
// Run mode, to its Run engine. It also owns the edit commands, Key Color, dropped files and the
// reading of a picture from the clipboard.
#pragma once

#include "document/applet_view.h"
#include "platform/framework.h"

class CDibSurface;
class CQlyDoc;

class CQlyView : public CAppletView {
    DECLARE_DYNCREATE(CQlyView)
public:
    CQlyView() = default;

    BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT nID,
                LPVOID context = nullptr) override;
    void OnDraw(CDC* dc) override;
    BOOL OnPreparePrinting(CPrintInfo* info) override;
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void OnEndPrinting(CDC* dc, CPrintInfo* info) override;

    // A new 32-bit surface of the clipboard's CF_DIB picture, or NULL; the caller deletes it.
    CDibSurface* ReadClipboardDib();

    // The handlers, reached through the message map; public so that the frame and tests can drive them.
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT flags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnKillFocus(CWnd* newFocus);
    afx_msg void OnSetFocus(CWnd* oldFocus);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDropFiles(HDROP drop);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnNcLButtonDown(UINT hit, CPoint point);
    afx_msg void OnNcRButtonDown(UINT hit, CPoint point);
    afx_msg void OnDestroyClipboard();

    afx_msg void OnObjectsKeyColor();
    afx_msg void OnUpdateObjectsKeyColor(CCmdUI* ui);
    afx_msg void OnWindowsRun();
    afx_msg void OnUpdateWindowsRun(CCmdUI* ui);
    afx_msg void OnUpdateObjectsAnimation(CCmdUI* ui);
    afx_msg void OnUpdateObjectsObjectDetails(CCmdUI* ui);
    afx_msg void OnUpdateEditUndo(CCmdUI* ui);
    afx_msg void OnEditCopy();
    afx_msg void OnEditCut();
    afx_msg void OnEditDelete();
    afx_msg void OnEditPaste();
    afx_msg void OnUpdateEditCopy(CCmdUI* ui);
    afx_msg void OnUpdateEditCut(CCmdUI* ui);
    afx_msg void OnUpdateEditDelete(CCmdUI* ui);
    afx_msg void OnUpdateEditPaste(CCmdUI* ui);
    afx_msg void OnWindowsColorPalette();

    // The Run timer's id.
    static constexpr UINT_PTR RUN_TIMER = 1105;

protected:
    CQlyDoc* Doc() const { return GetQlyDocument(); }
    BOOL InRun() const;
    BOOL HoldsCapture() const { return CWnd::GetCapture() == this; }
    // The in-place editor while a text is being typed in place (mode 20), else nullptr.
    CEdit* OpenTextEditor() const;
    // Select tool, the interaction ended: what every edit command does first.
    void EndForCommand();
    void UpdateSelectionCommand(CCmdUI* ui);
    void SetViewCursor(int cursor);

    DECLARE_MESSAGE_MAP()
};
