// The small modal dialogs that give actions their texts, numbers and operands, and the document's
// Values dialog that defines its named values.
#pragma once

#include <memory>

#include "platform/framework.h"

class CQlyDoc;
class CValue;

// Opens the pop-up at the pointer position of the message being handled, owned by the window; TRUE
// when an item was chosen (its command then arrives as WM_COMMAND).
BOOL QyTrackPopupAtMessagePos(CMenu* menu, CWnd* owner);
// The high byte of the commands of the type menu and of the Other Value menu.
constexpr UINT QY_VALUE_MENU_CHAR = 0x39;

// Asks for one line of text.
class CTextPromptDlg : public CDialog {
public:
    explicit CTextPromptDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    int m_nMaxChars = 1024;
    CString m_strPrompt = "Enter Text";
    CString m_strTitle = "Enter Text";
    CString m_strInitial;
    CString m_strText;  // the text edited; read it after IDOK

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// Asks for a number, checked against m_nMin..m_nMax when the two differ.
class CNumberPromptDlg : public CDialog {
public:
    explicit CNumberPromptDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    int m_nMax = 0;
    int m_nMin = 0;
    float m_fInitial = 0.0f;
    CString m_strTitle;
    CString m_strPrompt;
    float m_fNumber = 0.0f;  // read it after IDOK

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// Edits a value in place: its text and, through the type button's menu, its type. A type chosen from
// the menu stays even when the dialog is then cancelled.
class CModifyValueDlg : public CDialog {
public:
    static constexpr int MAX_NAME = 64;
    static constexpr int MAX_VALUE = 1024;

    // showName FALSE: the template without the name edit.
    CModifyValueDlg(CValue* value, const CString& name, BOOL showName, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    CValue* m_pValue;
    CString m_strName;
    CString m_strNameEdit;  // the name after IDOK
    CString m_strValueEdit;
    BOOL m_bShowName = TRUE;
    BOOL m_bMenuShown = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Shows the value's text and type name.
    void Refresh();
    afx_msg void OnTypeButton();

    DECLARE_MESSAGE_MAP()
};

// Enters a literal operand, or picks a named value of the document of the literal's kind.
class COtherValueDlg : public CDialog {
public:
    COtherValueDlg(CValue* value, CQlyDoc* doc, CWnd* parent = nullptr);
    ~COtherValueDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    CValue* m_pValue;
    CQlyDoc* m_pDoc;
    LONG m_nValueId = 0;  // 0: the literal
    CString m_strValueEdit;
    BOOL m_bMenuShown = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The popup button names the chosen value, or the literal's type.
    void UpdateCaption();
    afx_msg void OnPopup();

    std::unique_ptr<CMenu> m_pMenu;

    DECLARE_MESSAGE_MAP()
};

// The document's named values, one row each, and a row that adds one. Open it with
// CValuesDlg(doc, parent).DoModal().
class CValuesDlg : public CDialog {
public:
    static constexpr const char* kAddRow = "--------Add New Value--------";

    explicit CValuesDlg(CQlyDoc* doc, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    CQlyDoc* m_pDoc;
    BOOL m_bBusy = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void Fill();
    afx_msg void OnModify();
    afx_msg void OnNew();

    CListBox m_list;

    DECLARE_MESSAGE_MAP()
};
