// The Action Control window as far as the application starts and toggles it: a modeless window from
// its template that shows, hides and follows the current document.
#pragma once

#include "platform/framework.h"

class CQlyDoc;

class CActionControl : public CDialog {
public:
    CActionControl(UINT templateId, CWnd* parent) : CDialog(templateId, parent), m_nTemplate(templateId) {}
    BOOL Create() { return CDialog::Create(m_nTemplate, m_pParentWnd); }
    void ToggleVisible() { ShowWindow(IsWindowVisible() ? SW_HIDE : SW_SHOW); }
    void SetDocument(CQlyDoc* doc) { m_pDocument = doc; }
    void OnSelectionChanged() {}
    void OnDocumentClosed(CQlyDoc* doc) {
        if (m_pDocument == doc) m_pDocument = nullptr;
    }
    // Moves the top-left corner to the screen point, keeping the size.
    void MoveTo(POINT screen) { SetWindowPos(nullptr, screen.x, screen.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); }
    CQlyDoc* GetDocument() const { return m_pDocument; }
    UINT m_nTemplate;

private:
    CQlyDoc* m_pDocument = nullptr;
};
