// The applet-wide dialogs: Applet Details (size, background, export options, access, and the defaults
// for new documents) and Link Special (the page and browser target of a link).
#pragma once

#include "platform/framework.h"

class CColorPopupGrid;
class CQlyDoc;

// The longest URL the applet record and the defaults record hold with their terminator.
constexpr int QY_MAX_URL_CHARS = 1023;

class CAppletDetailsDlg : public CDialog {
public:
    CAppletDetailsDlg(CQlyDoc* document, CWnd* parent);
    ~CAppletDetailsDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    int m_nAppletHeight = 1;
    int m_nAppletWidth = 1;
    BOOL m_bOptJavaOnly = FALSE;
    BOOL m_bOptSystemPalette = FALSE;
    BOOL m_bOptTransparent = FALSE;
    CString m_strAccessURL;
    COLORREF m_crColor = 0;
    CQlyDoc* m_pDocument;
    CColorPopupGrid* m_pColorPopupGrid = nullptr;
    int m_nAccessChoice = 1;

    enum : int { ACCESS_CHOICE_LOCAL_FILE = 1, ACCESS_CHOICE_ONLINE = 2, ACCESS_CHOICE_URL = 3 };

    // The document's access value for the choice and URL: 0, -1 or the URL's length.
    LONG ChosenAccess() const;

    afx_msg void OnLocalFile();
    afx_msg void OnOnline();
    afx_msg void OnUrl();
    afx_msg void OnColor();
    afx_msg void OnClickedColorSwatch();
    afx_msg void OnSetDefault();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Checks only the choice's radio button and enables the URL edit only for URL.
    void ShowAccessChoice(int choice);
    // At the mouse position of the message being handled.
    void OpenColorGrid();
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()
};

class CLinkSpecialDlg : public CDialog {
public:
    explicit CLinkSpecialDlg(CWnd* parent);

    BOOL OnInitDialog() override;

    // The target keyword, empty when a named frame is the target.
    CString m_strTarget;
    // What the caller puts in before the dialog runs.
    char m_szTarget[1024] = {};
    char m_szPage[1024] = {};
    CStatic m_staticFrame;
    CEdit m_editFrame;
    CListBox m_listTarget;
    CString m_strPage;
    CString m_strFrameName;

    enum : int { LINE_OTHER_FRAME = 4 };

    afx_msg void OnSelchangeTarget();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void ShowFrameName(BOOL show);

    DECLARE_MESSAGE_MAP()
};

// The Applet Details dialog for the document, modal over the parent.
void QyRunAppletDetails(CQlyDoc* doc, CWnd* parent);
