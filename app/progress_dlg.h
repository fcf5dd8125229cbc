// The modeless progress window that long operations step: making a library, importing dropped files or
// folders, the export job. It never takes the focus from the work that steps it.
#pragma once

#include "platform/framework.h"

class CProgressDlg : public CDialog {
public:
    // caption: the window title, or NULL for "Progress".
    CProgressDlg(UINT templateId, UINT progressId, UINT textId, CString* caption, CWnd* parent);
    ~CProgressDlg() override;

    // Makes the modeless window from the template.
    BOOL Create();
    // Range 1 to n.
    void SetRange(int n);
    void StepIt();
    // NULL: an empty line.
    void SetText(CString* text);
    void SetTextId(UINT stringId);
    void StepWithTextId(UINT stringId);
    // Bar full, then half a second's pause so the author sees it end.
    void Complete();

    int GetRangeEnd() const { return m_nRangeEnd; }
    const CString& GetCaption() const { return m_strCaption; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Writes the members into the controls and paints them at once.
    void ShowControls();

    CProgressCtrl m_ctlProgress;
    CString m_strText;
    int m_nRangeEnd = 100;
    CString m_strCaption;
    UINT m_nTemplateId;
    UINT m_nProgressId;
    UINT m_nTextId;
};
