// The Action Control: the floating window in which the event action lists of the applet and of its
// objects are built, through its pop-up menus, and shown in its list box.
#pragma once

#include <memory>

#include "platform/framework.h"

class CAction;
class CActionList;
class CDibSurface;
class CObjectNode;
class CQlyDoc;
class CValue;

// The list box of the actions: a right click asks the parent for the shuffle menu of the row that is
// already selected, as a double click does.
class CActionListBox : public CListBox {
protected:
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

// Deletes saved action sets of a document; deletions are written at once and stay on Cancel.
class CDeleteActionSetsDlg : public CDialog {
public:
    explicit CDeleteActionSetsDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;

    CQlyDoc* m_pDoc = nullptr;
    CListBox m_listSets;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void FillSets();
    afx_msg void OnDelete();
    DECLARE_MESSAGE_MAP()
};

class CActionControl : public CDialog {
public:
    // Events of the lists shown: an object's Click or the Applet Start, then Mouse Enter and Leave.
    static constexpr int EVENT_CLICK = 4;
    static constexpr int EVENT_ENTER = 5;
    static constexpr int EVENT_LEAVE = 6;
    // The list box unfolds below the buttons by this much.
    static constexpr int LIST_HEIGHT = 250;

    CActionControl(UINT templateId, CWnd* parent);
    ~CActionControl() override;

    BOOL Create(CWnd* parent = nullptr);
    void ToggleVisible();
    // Top-left corner at the screen point, size kept.
    void MoveTo(int x, int y);

    // A document binds the window; nullptr keeps the binding and recomputes the display.
    void SetDocument(CQlyDoc* doc);
    void OnSelectionChanged(CQlyDoc* doc);
    void OnDocumentClosed(CQlyDoc* doc);
    void SetRunMode(BOOL running);

    CQlyDoc* GetDocument() const { return m_pDoc; }
    BOOL IsListOpen() const { return m_bListOpen; }
    int GetEvent() const { return m_nEvent; }
    int GetObjectId() const { return m_nObjectId; }

    CActionList* GetCurrentList();
    CObjectNode* GetCurrentObject();
    BOOL CheckEditable();
    void RefreshList(int select);
    CAction* GetSelectedAction();
    // Replaces the selected action or appends; the window takes the action either way.
    void AddAction(std::unique_ptr<CAction> action);
    void DeleteSelectedAction();
    void ClearActionList();
    void InsertActionSet(int n);
    void SaveActionSet();
    void OpenDeleteActionSets();

    // buffer: the initial text in, the entered text out, at most QY_PROMPT_TEXT characters.
    BOOL PromptText(CString& buffer, LPCSTR prompt, LPCSTR title);
    BOOL PromptNumber(float* value, LPCSTR prompt, LPCSTR title, int min, int max);
    BOOL PromptDuration(int* ms);
    // The Parameters dialog over the name and record; the new parameter record's id, 0 on Cancel.
    int EditParameters(CString& name, int recordId, LPCSTR title);

    void ChooseEvent(int choice);
    // The choice's constant of the current operand's kind into the value.
    void ApplyConstant(int index, CValue* value);
    // A typed values submenu's choice: a named value's id, or 0 with the literal set; FALSE on Cancel.
    BOOL PickOperand(int choice, int* valueId, CValue* literal);

    // The pop-up menus' commands: kind character c (bits 8-15 of the id) and choice (the low byte).
    BOOL DispatchPopupCommand(char c, int choice);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The row of the selected action (from 1), 0 when none counts as selected.
    int GetSelectedRow();
    // The first selected node becomes the shown object, by id and name; without one the applet is shown.
    void TakeSelectedObject();
    // The "select a document" refusal is out of date once a document is bound.
    void ClearNoDocumentNote();
    CString BuildHeaderText();
    void InvalidatePreview();
    CWnd* DialogParent() const;

    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnIf();
    afx_msg void OnLink();
    afx_msg void OnPath();
    afx_msg void OnPlay();
    afx_msg void OnSets();
    afx_msg void OnStop();
    afx_msg void OnNumber();
    afx_msg void OnDuration();
    // Shows the menu at the screen point and remembers its kind when an item was chosen.
    void ShowPopup(CMenu* menu, int kind, POINT screen);
    POINT MessagePos() const;
    BOOL OnPlayMenuItem(char c, int choice);
    BOOL OnLinkMenuItem(char c, int choice);
    BOOL OnStopMenuItem(char c, int choice);
    BOOL OnIfMenuItem(char c, int choice);
    BOOL OnDurationMenuItem(char c, int choice);
    BOOL OnPathMenuItem(char c, int choice);
    // Records the node's settings, asks for new ones, and on Cancel puts the old ones back: FALSE.
    BOOL AnimationSettingsStep(CObjectNode* node, int request, CWnd* parent);
    // The Animation Settings dialog on the node: IDOK keeps the settings the request made.
    virtual INT_PTR RunAnimationSettings(CObjectNode* node, CWnd* parent);
    // The Link Special dialog on the page and target frame; FALSE makes no action.
    virtual BOOL RunLinkSpecial(CString& page, CString& target);
    afx_msg void OnRun();
    afx_msg void OnOpenList();
    afx_msg void OnDblclkActionList();
    afx_msg void OnEditCut();
    afx_msg void OnEditCopy();
    afx_msg void OnEditPaste();
    afx_msg void OnEditDelete();
    afx_msg void OnActionMoveUp();
    afx_msg void OnActionMoveDown();
    afx_msg void OnUpdateSelectedAction(CCmdUI* ui);
    afx_msg void OnUpdateEditPaste(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()

public:
    CBitmapButton m_btnDuration;
    CBitmapButton m_btnSets;
    CBitmapButton m_btnLink;
    CBitmapButton m_btnPlay;
    CBitmapButton m_btnStop;
    CBitmapButton m_btnIf;
    CBitmapButton m_btnNumber;
    CBitmapButton m_btnPath;
    CBitmapButton m_btnOpen;
    CBitmapButton m_btnRun;
    HBRUSH m_hbrWhite = nullptr;
    CActionListBox m_listActions;
    CString m_strObjectName;
    UINT m_nTemplateId;
    BOOL m_bReopenAfterRun = FALSE;
    CMenu* m_pShuffleMenu = nullptr;
    int m_nOperandId = 0;
    int m_nObjectId = 0;
    int m_nPendingMenu = 0;
    int m_nEvent = 0;
    BOOL m_bListOpen = FALSE;
    RECT* m_prcPreview = nullptr;
    CQlyDoc* m_pDoc = nullptr;
    CObjectNode* m_pObjectHead = nullptr;
    CMenu* m_pCountMenu = nullptr;
    CValue* m_pOperand = nullptr;
    CDibSurface* m_pBackground = nullptr;
    CAction* m_pClipAction = nullptr;
};

// The longest text the prompts take.
constexpr int QY_PROMPT_TEXT = 1024;
