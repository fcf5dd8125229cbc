// Dialogs from templates, modal (a nested message loop, or the scripted responder) and modeless, with
// data exchange and validation between controls and members.
#pragma once

#include <functional>
#include <vector>

#include "platform/framework/afx_constants.h"
#include "platform/user/cwnd.h"
#include "platform/user/resources.h"

class CDialog;

// One run of DoDataExchange. When a check fails, every member written during the run gets its old value
// back, so a failed exchange applies nothing.
class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate);
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    // The control, remembered as the one a failure puts the focus on.
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    // Shows nothing itself: the caller has told the user. Later exchanges of this run do nothing.
    void Fail();
    BOOL Failed() const { return m_bFailed; }

    // Records a member's value before the exchange writes it.
    template <class T> void Keep(T& member) {
        T old = member;
        m_undo.push_back([&member, old] { member = old; });
    }
    void Undo();

    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;

private:
    BOOL m_bFailed = FALSE;
    std::vector<std::function<void()>> m_undo;
};

void DDX_Text(CDataExchange* pDX, int id, CString& value);
void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, UINT& value);
void DDX_Text(CDataExchange* pDX, int id, float& value);
void DDX_Text(CDataExchange* pDX, int id, double& value);
void DDX_Check(CDataExchange* pDX, int id, int& value);
// value: the index of the checked button in the group that starts at id, -1 for none.
void DDX_Radio(CDataExchange* pDX, int id, int& value);
void DDX_LBIndex(CDataExchange* pDX, int id, int& index);
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);
// Attaches the control object to the dialog's control the first time.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int maxChars);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minVal, float maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal);

// The text conversions of the exchange, shared with GetDlgItemInt: a number with blanks around it and
// nothing else.
BOOL QyParseInt(const char* text, long* value);
BOOL QyParseUInt(const char* text, unsigned long* value);
BOOL QyParseDouble(const char* text, double* value);
// "%.*g" with the type's digits (6 for float, 15 for double).
CString QyFormatFloat(double value, int digits);

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    explicit CDialog(LPCSTR templateName, CWnd* parent = nullptr);
    ~CDialog() override;

    // Modal: IDOK, IDCANCEL or what EndDialog gave; -1 when the dialog could not be made.
    virtual INT_PTR DoModal();
    // Modeless, from a template of the resource module.
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    BOOL Create(LPCSTR templateName, CWnd* parent = nullptr);
    BOOL CreateIndirect(const QyDialogResource& dialogTemplate, CWnd* parent = nullptr);
    void EndDialog(int result);
    BOOL IsModalRunning() const { return m_bModal && m_nModalResult == -1; }

    // TRUE: controls to members (validating); FALSE: members to controls.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL PreTranslateMessage(MSG* msg) override;

    void SetDlgItemText(int id, LPCSTR text) const;
    int GetDlgItemText(int id, LPSTR buffer, int maxCount) const;
    int GetDlgItemText(int id, CString& text) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE) const;
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    void CheckDlgButton(int id, UINT check) const;
    UINT IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int firstId, int lastId, int checkId) const;
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void GotoDlgCtrl(CWnd* control);
    void NextDlgCtrl() const;
    void SetDefID(UINT id);
    DWORD GetDefID() const;
    void MapDialogRect(LPRECT rect) const { QyMapDialogRect(rect); }

    // Our own: presses a button as a person would (BN_CLICKED from the control, or the command alone).
    void QyPress(UINT id);

    UINT m_nIDHelp = 0;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    // Our own: where the dialog goes on the screen before it shows (centred on its owner by default).
    virtual void PlaceWindow();

    LPCSTR m_lpszTemplateName = nullptr;
    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;
    int m_nModalResult = -1;
    BOOL m_bModal = FALSE;

    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateFromTemplate(const QyDialogResource& dialogTemplate, CWnd* parent, BOOL modal);
    const QyDialogResource* FindTemplate() const;
    void RunModalLoop();
    void FreePictures();
    CString m_templateName;
    UINT m_defId = IDOK;
    std::vector<HBITMAP> m_pictures;
};

// Win32's dialog-item calls.
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int maxCount);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
