// The dialogs of one object: Object Details lists the document's objects, shows the chosen one and
// renames it; Animation Settings sets an object's frame interval and how many of its cells it cycles
// through, with a preview that plays while the sliders move.
#pragma once

#include <memory>

#include "platform/framework.h"

class CDibSurface;
class CDocument;
class CObjectNode;
class CQlyDoc;

class CObjectDetailsDlg : public CDialog {
public:
    explicit CObjectDetailsDlg(CWnd* parent);
    ~CObjectDetailsDlg() override;

    void SetObjectList(CObjectNode* head) { m_pFirstNode = head; }
    // Our own: a rename marks this document modified.
    void SetDocument(CDocument* doc) { m_pDocument = doc; }

    BOOL OnInitDialog() override;
    void OnOK() override;

    CListBox m_listObjects;
    CString m_strName;
    CObjectNode* m_pFirstNode = nullptr;
    RECT m_rcPreviewPos{6, 6, 67, 67};
    RECT m_rcPreviewImage{0, 0, 60, 60};
    CDibSurface* m_pPreviewImage = nullptr;

    afx_msg void OnApply();
    afx_msg void OnSelchangeList();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The name edit's text to the selected line's object; FALSE when the text fails its check.
    BOOL ApplyName();
    // The object the selected line stands for; none without a line or an object for it.
    CObjectNode* SelectedObject() const;
    afx_msg void OnPaint();

    CDocument* m_pDocument = nullptr;

    DECLARE_MESSAGE_MAP()
};

// The Object Details dialog over the document's objects, modal over the parent.
void QyRunObjectDetails(CQlyDoc* doc, CWnd* parent);
