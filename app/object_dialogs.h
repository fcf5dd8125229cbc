// The dialogs of one object: Object Details lists the document's objects, shows the chosen one and
// renames it; Animation Settings sets an object's frame interval and how many of its cells it cycles
// through, with a preview that plays while the sliders move.
#pragma once

#include <memory>

#include "platform/framework.h"

class CAnimationPlayer;
class CAnimationSettings;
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

// The preview's timer, every 10 ms while Play is checked.
constexpr UINT QY_ANIMATION_PREVIEW_TIMER = 1833;

class CAnimationSettingsDlg : public CDialog {
public:
    CAnimationSettingsDlg(CObjectNode* node, CQlyDoc* document, CWnd* parent, BOOL speedEnabled, BOOL cellsEnabled);
    ~CAnimationSettingsDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    CSliderCtrl m_sliderCells;
    CSliderCtrl m_sliderSpeed;
    CString m_strCells;
    CString m_strSpeed;
    BOOL m_bPlay = FALSE;
    int m_nSavedInterval = 0;
    int m_nSavedCells = 0;
    UINT m_nTimer = 0;
    RECT m_rcPreview{12, 12, 75, 75};
    BOOL m_bCellsEnabled;
    BOOL m_bSpeedEnabled;
    CAnimationSettings* m_pSettings = nullptr;
    CObjectNode* m_pNode;
    CAnimationPlayer* m_pPlayer = nullptr;
    CQlyDoc* m_pDoc;

    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg void OnPlay();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnClickCellSlider(NMHDR* header, LRESULT* result);
    afx_msg void OnClickSpeedSlider(NMHDR* header, LRESULT* result);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The slider's position into the settings and its text; a slider not in use is hidden instead.
    void TakeSpeed();
    void TakeCells();
    // A new preview player for the settings, playing for ever.
    void RestartPlayer();
    // The timer killed and the player gone.
    void StopPreview();
    // The player's current cell scaled into where the fitted object goes in the preview frame.
    void DrawPlayerCell(CDC* dc);
    afx_msg void OnPaint();

    DECLARE_MESSAGE_MAP()
};

// The Animation Settings dialog for the node with both sliders in use, modal over the parent.
INT_PTR QyRunAnimationSettings(CObjectNode* node, CQlyDoc* doc, CWnd* parent);
