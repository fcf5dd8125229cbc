// The parameters of a CGI script or extension call, edited as one line of items: "C:" and a constant,
// or "V:" and the name of a value, each closed by a semicolon.
#pragma once

#include <memory>

#include "platform/framework.h"

class CParameterList;
class CQlyDoc;

// At most this many items go into a list.
constexpr int QY_MAX_PARAMS = 7;

// The items of the text: kind letters followed by a colon, not escaped.
int CountParams(const CString& text);
// The items of the text into the list's slots from 1; a value that the document lacks is dropped.
void ParseParams(CQlyDoc* doc, const CString& text, CParameterList* list);
// The list as text; values by their current names.
void BuildParamString(CQlyDoc* doc, CString& text, const CParameterList* list);

class CParametersDlg : public CDialog {
public:
    explicit CParametersDlg(CWnd* parent = nullptr);
    ~CParametersDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    CString m_strInitialName;
    CString m_strTitle;
    int m_nRecordId = 0;
    CQlyDoc* m_pDoc = nullptr;
    std::unique_ptr<CParameterList> m_pParams;  // made by OK
    CListBox m_listValues;
    CListBox m_listConstants;
    CString m_strName;
    CString m_strParams;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The item, its text escaped, at the end of the parameter text.
    void AppendItem(char kind, const CString& text);
    afx_msg void OnDblclkConstants();
    afx_msg void OnDblclkValues();
    DECLARE_MESSAGE_MAP()
};
