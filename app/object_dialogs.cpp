/*
 * Runs two modal dialogs over a document's objects: one lists and renames them, the other sets an
 * object's animation speed and cell count with a live preview. Object Details ties list lines to
 * objects by position alone, and writes a name only on Apply or OK. Animation Settings writes each
 * slider move straight into the object's settings, so the preview can use it, and Cancel puts back
 * the values saved when the dialog opened. The preview needs both a timer and a player, which are
 * started and stopped together.
 */
#include "app/object_dialogs.h"

#include "document/animation_player.h"
#include "document/qly_doc.h"
#include "images/masked_sprite.h"
#include "objects/animation_settings.h"
#include "images/dib_surface.h"
#include "objects/object_node.h"
#include "resources/resource_ids.h"

namespace {

// One less than the buffer NameOf fills, leaving room for the terminator.
constexpr int kNameChars = NODE_NAME_BUFFER - 1;
constexpr int kPreviewSide = 60;
constexpr UINT kPreviewMilliseconds = 10;
// Milliseconds: the slider runs from 0.01 to 10 seconds, with a tick mark every half second.
constexpr int kMinInterval = 10;
constexpr int kMaxInterval = 10000;
constexpr int kIntervalTicks = 500;

// Tick marks every cell up to 40 cells, every 5 up to 100, every 10 beyond.
int CellTickFrequency(int cells) {
    // The larger limit is tested first; 40 cells give 1, 41 and 100 give 5, 101 gives 10.
    if (cells > 100) return 10;
    if (cells > 40) return 5;
    return 1;
}

// Shows 1500 as "1.50". With two decimals, neighbouring slider positions such as 1500 and 1501
// read the same.
CString SecondsText(int milliseconds) {
    CString text;
    text.Format("%2.2f", milliseconds * 0.001);
    return text;
}

CString NameOf(const CObjectNode* node) {
    char name[NODE_NAME_BUFFER];
    node->GetNameBuffer(name);
    return CString(name);
}

}  // namespace

// ---- Object Details

BEGIN_MESSAGE_MAP(CObjectDetailsDlg, CDialog)
    ON_WM_PAINT()
    ON_BN_CLICKED(IDC_OBJECT_APPLY, OnApply)
    ON_LBN_SELCHANGE(IDC_OBJECT_LIST, OnSelchangeList)
END_MESSAGE_MAP()

CObjectDetailsDlg::CObjectDetailsDlg(CWnd* parent) : CDialog(IDD_OBJECT_DETAILS, parent) {}

CObjectDetailsDlg::~CObjectDetailsDlg() { delete m_pPreviewImage; }

void CObjectDetailsDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_OBJECT_LIST, m_listObjects);
    DDX_Text(pDX, IDC_OBJECT_NAME, m_strName);
    // Has to follow the exchange of the name directly, because the check applies to the control
    // exchanged last.
    DDV_MaxChars(pDX, m_strName, kNameChars);
}

BOOL CObjectDetailsDlg::OnInitDialog() {
    // The base call runs the first data exchange, which attaches m_listObjects; the list cannot be
    // filled before it.
    CDialog::OnInitDialog();
    delete m_pPreviewImage;
    m_pPreviewImage = new CDibSurface;
    if (m_pPreviewImage->Create(kPreviewSide, kPreviewSide, 32, TRUE) != 0) {
        delete m_pPreviewImage;
        // Without a surface the dialog still works; OnPaint then leaves the preview out.
        m_pPreviewImage = nullptr;
    }
    m_listObjects.ResetContent();
    // Stays -1 when there is no object, which leaves the list without a selection.
    int line = -1;
    m_strName.Empty();
    if (m_pFirstNode) {
        // Line i stands for object i + 1 counted from the head, front to back.
        for (CObjectNode* node = m_pFirstNode->GetNext(); node && node->IsObject(); node = node->GetNext())
            m_listObjects.AddString(NameOf(node));
        CObjectNode* current = m_pFirstNode->FirstSelected();
        // With nothing selected in the document, the first object is offered.
        if (!current) current = m_pFirstNode->GetNext();
        if (current && current->IsObject()) {
            line = m_pFirstNode->PositionOfId(current->GetId(), 0) - 1;
            m_strName = NameOf(current);
        }
    }
    m_listObjects.SetCurSel(line);
    UpdateData(FALSE);
    return TRUE;
}

CObjectNode* CObjectDetailsDlg::SelectedObject() const {
    const int line = m_listObjects.GetCurSel();
    if (!m_pFirstNode || line < 0) return nullptr;
    return m_pFirstNode->GetNthObject(line + 1);
}

void CObjectDetailsDlg::OnSelchangeList() {
    if (CObjectNode* node = SelectedObject()) m_strName = NameOf(node);
    // Writes to the name box without reading it first, so text typed but not applied is replaced
    // by the selected object's name.
    UpdateData(FALSE);
    InvalidateRect(&m_rcPreviewPos, FALSE);
}

// Returns FALSE only when the name fails validation. Having no object selected counts as success,
// so OK can still close the dialog.
BOOL CObjectDetailsDlg::ApplyName() {
    if (!UpdateData(TRUE)) return FALSE;
    const int line = m_listObjects.GetCurSel();
    CObjectNode* node = SelectedObject();
    if (!node) return TRUE;
    // Compared before SetName, after which the two would no longer differ.
    const BOOL renamed = NameOf(node) != m_strName;
    node->SetName(m_strName);
    // A list box cannot change a line's text in place, so the line is removed and inserted again
    // at the same index. Removing it loses the selection, which is then set again.
    m_listObjects.DeleteString(static_cast<UINT>(line));
    m_listObjects.InsertString(line, m_strName);
    m_listObjects.SetCurSel(line);
    // The name is saved with the document: without the flag a close would drop it unasked.
    if (renamed && m_pDocument) m_pDocument->SetModifiedFlag(TRUE);
    return TRUE;
}

void CObjectDetailsDlg::OnApply() { ApplyName(); }

void CObjectDetailsDlg::OnOK() {
    // A rejected name keeps the dialog open.
    if (!ApplyName()) return;
    EndDialog(IDOK);
}

// Draws into an off-screen surface and copies it over in one step, which is why the preview can be
// invalidated without erasing and does not flicker.
void CObjectDetailsDlg::OnPaint() {
    // Created before the early returns, because it marks the window as painted; without it the
    // paint message would keep coming.
    CPaintDC dc(this);
    if (!m_pPreviewImage) return;
    CDC* surface = m_pPreviewImage->GetDC(&dc);
    if (!surface) return;
    CGdiObject* oldPen = surface->SelectStockObject(BLACK_PEN);
    CGdiObject* oldBrush = surface->SelectStockObject(WHITE_BRUSH);
    surface->Rectangle(&m_rcPreviewImage);
    if (m_pFirstNode) {
        CRect inner(m_rcPreviewImage);
        inner.DeflateRect(2, 2);
        if (CObjectNode* node = SelectedObject()) node->DrawInRect(&inner, surface);
        else surface->Rectangle(&inner);
    }
    // The original pen and brush go back before the surface's DC is released.
    surface->SelectObject(oldPen);
    surface->SelectObject(oldBrush);
    dc.BitBlt(m_rcPreviewPos.left, m_rcPreviewPos.top, kPreviewSide, kPreviewSide, surface, 0, 0, SRCCOPY);
    m_pPreviewImage->ReleaseDC();
}

void QyRunObjectDetails(CQlyDoc* doc, CWnd* parent) {
    if (!doc) return;
    CObjectDetailsDlg dialog(parent);
    // The object list and the document have to be set before DoModal, since OnInitDialog fills the
    // list from them.
    dialog.SetObjectList(doc->GetHead());
    dialog.SetDocument(doc);
    dialog.DoModal();
}

// ---- Animation Settings

BEGIN_MESSAGE_MAP(CAnimationSettingsDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_HSCROLL()
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_ANIM_PLAY, OnPlay)
    ON_NOTIFY(NM_CLICK, IDC_ANIM_CELLS, OnClickCellSlider)
    ON_NOTIFY(NM_CLICK, IDC_ANIM_SPEED, OnClickSpeedSlider)
END_MESSAGE_MAP()

CAnimationSettingsDlg::CAnimationSettingsDlg(CObjectNode* node, CQlyDoc* document, CWnd* parent, BOOL speedEnabled,
                                             BOOL cellsEnabled)
    : CDialog(IDD_ANIMATION_SETTINGS, parent),
      m_bCellsEnabled(cellsEnabled),
      m_bSpeedEnabled(speedEnabled),
      m_pNode(node),
      m_pDoc(document) {
    // An object without animation settings is given some here. The pointer may still be null
    // afterwards, so the other methods test it. The node itself must not be null.
    m_pSettings = node->GetAnimation();
    if (!m_pSettings) {
        node->EnsureAnimation(0);
        m_pSettings = node->GetAnimation();
    }
}

CAnimationSettingsDlg::~CAnimationSettingsDlg() { StopPreview(); }

void CAnimationSettingsDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ANIM_CELLS, m_sliderCells);
    DDX_Control(pDX, IDC_ANIM_SPEED, m_sliderSpeed);
    DDX_Text(pDX, IDC_ANIM_CELLS_TEXT, m_strCells);
    DDX_Text(pDX, IDC_ANIM_SPEED_TEXT, m_strSpeed);
    DDX_Check(pDX, IDC_ANIM_PLAY, m_bPlay);
}

BOOL CAnimationSettingsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Saved before TakeSpeed and TakeCells run, because they store the slider positions at once. A
    // stored interval of 5 shows as 10 and is written back as 10, yet Cancel restores 5.
    m_nSavedInterval = m_pSettings ? m_pSettings->GetInterval() : 0;
    m_nSavedCells = m_pSettings ? m_pSettings->GetCellCount() : 0;

    m_sliderSpeed.SetRange(kMinInterval, kMaxInterval);
    m_sliderSpeed.SetPos(m_nSavedInterval);
    m_sliderSpeed.SetTicFreq(kIntervalTicks);
    TakeSpeed();

    const int cells = m_pNode->GetCellCount();
    if (cells > 1) {
        m_sliderCells.SetRange(1, cells);
        m_sliderCells.SetPos(m_nSavedCells);
        m_sliderCells.SetTicFreq(CellTickFrequency(cells));
    } else {
        // One cell leaves nothing to choose. Clearing the flag makes TakeCells hide the slider and
        // keeps OK and Cancel from touching the cell count.
        m_bCellsEnabled = FALSE;
    }
    TakeCells();

    UpdateData(FALSE);
    return TRUE;
}

// Serves both the set-up and each slider move. A running player takes the new interval directly
// and need not be rebuilt.
void CAnimationSettingsDlg::TakeSpeed() {
    if (!m_bSpeedEnabled || !m_pSettings) {
        m_sliderSpeed.EnableWindow(FALSE);
        m_sliderSpeed.ShowWindow(SW_HIDE);
        m_strSpeed.Empty();
        return;
    }
    // The trackbar keeps its position inside its range, so what it shows is what is stored.
    const int interval = m_sliderSpeed.GetPos();
    m_pSettings->SetInterval(interval);
    if (m_pPlayer) m_pPlayer->m_nInterval = interval;
    m_strSpeed = SecondsText(interval);
}

void CAnimationSettingsDlg::TakeCells() {
    if (!m_bCellsEnabled || !m_pSettings) {
        m_sliderCells.EnableWindow(FALSE);
        m_sliderCells.ShowWindow(SW_HIDE);
        m_strCells = "1";
        return;
    }
    const int cells = m_sliderCells.GetPos();
    m_pSettings->SetCellCount(cells);
    m_strCells.Format("%i", cells);
}

void CAnimationSettingsDlg::OnHScroll(UINT code, UINT position, CScrollBar* bar) {
    // The framework hands the trackbar's window object over as the scroll bar.
    const CWnd* control = reinterpret_cast<const CWnd*>(bar);
    const HWND from = control ? control->GetSafeHwnd() : nullptr;
    if (from && from == m_sliderCells.GetSafeHwnd()) {
        TakeCells();
        // The player is built from the settings, so a new cell count needs a new player, and
        // TakeCells has to store the count first.
        if (m_bPlay) RestartPlayer();
        UpdateData(FALSE);
    } else if (from && from == m_sliderSpeed.GetSafeHwnd()) {
        TakeSpeed();
        UpdateData(FALSE);
    }
    CDialog::OnHScroll(code, position, bar);
}

// Replaces the player but not the timer, so it can be called while the preview is running.
void CAnimationSettingsDlg::RestartPlayer() {
    delete m_pPlayer;
    m_pPlayer = new CAnimationPlayer;
    m_pPlayer->Build(m_pNode, m_pSettings);
    m_pPlayer->Start(PLAYER_LOOP_FOREVER, 0, 0);
}

// Can be called repeatedly, as the timer id and the player are cleared. OnOK and OnCancel call it
// while the window still exists and the timer can be stopped; the destructor's call then finds
// nothing left to do.
void CAnimationSettingsDlg::StopPreview() {
    if (m_nTimer && m_hWnd) KillTimer(m_nTimer);
    m_nTimer = 0;
    delete m_pPlayer;
    m_pPlayer = nullptr;
}

void CAnimationSettingsDlg::OnPlay() {
    // Brings m_bPlay up to date with the check box before it is tested.
    UpdateData(TRUE);
    if (m_bPlay) {
        m_nTimer = static_cast<UINT>(SetTimer(QY_ANIMATION_PREVIEW_TIMER, kPreviewMilliseconds, nullptr));
        RestartPlayer();
    } else {
        StopPreview();
        // The still picture takes the last cell's place.
        InvalidateRect(&m_rcPreview, FALSE);
    }
}

// Draws nothing while the player has no current cell. The box is inset by 2 pixels so the cell
// does not cover its border.
void CAnimationSettingsDlg::DrawPlayerCell(CDC* dc) {
    if (!m_pPlayer || !m_pPlayer->m_pCell) return;
    CRect inner(m_rcPreview);
    inner.DeflateRect(2, 2);
    RECT bounds{}, visible{};
    m_pNode->FitIntoRect(&inner, &bounds, &visible);
    m_pPlayer->m_pCell->DrawScaled(dc, &visible, &m_pPlayer->m_rcCell);
}

void CAnimationSettingsDlg::OnTimer(UINT_PTR id) {
    if (id == QY_ANIMATION_PREVIEW_TIMER && m_pPlayer) {
        // The timer fires often, but the player is handed the clock and says itself whether there
        // is something new to draw.
        m_pPlayer->Step(GetTickCount(), m_pDoc);
        if (m_pPlayer->NeedsRedraw()) {
            // Draws straight to the window instead of invalidating it, so the white box is not
            // repainted under each cell.
            CClientDC dc(this);
            DrawPlayerCell(&dc);
            m_pPlayer->ClearRedraw();
        }
    }
    CDialog::OnTimer(id);
}

void CAnimationSettingsDlg::OnPaint() {
    CPaintDC dc(this);
    CGdiObject* oldPen = dc.SelectStockObject(BLACK_PEN);
    CGdiObject* oldBrush = dc.SelectStockObject(WHITE_BRUSH);
    dc.Rectangle(&m_rcPreview);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    // During play the current cell is repainted, otherwise the object's still picture, so
    // uncovering the window shows the right one.
    if (m_pPlayer) {
        DrawPlayerCell(&dc);
        return;
    }
    CRect inner(m_rcPreview);
    inner.DeflateRect(2, 2);
    m_pNode->DrawInRect(&inner, &dc);
}

void CAnimationSettingsDlg::OnOK() {
    UpdateData(TRUE);
    if (m_pSettings) {
        // A disabled slider is hidden and its position was never taken over, so its value is left
        // alone.
        if (m_bSpeedEnabled) m_pSettings->SetInterval(m_sliderSpeed.GetPos());
        if (m_bCellsEnabled) m_pSettings->SetCellCount(m_sliderCells.GetPos());
    }
    StopPreview();
    EndDialog(IDOK);
}

void CAnimationSettingsDlg::OnCancel() {
    // The player stops before the settings it was built from are put back.
    StopPreview();
    if (m_pSettings) {
        if (m_bSpeedEnabled) m_pSettings->SetInterval(m_nSavedInterval);
        if (m_bCellsEnabled) m_pSettings->SetCellCount(m_nSavedCells);
    }
    EndDialog(IDCANCEL);
}

void CAnimationSettingsDlg::OnClickCellSlider(NMHDR*, LRESULT* result) { *result = 0; }

void CAnimationSettingsDlg::OnClickSpeedSlider(NMHDR*, LRESULT* result) { *result = 0; }

INT_PTR QyRunAnimationSettings(CObjectNode* node, CQlyDoc* doc, CWnd* parent) {
    // A missing object is reported like a cancelled dialog, so the caller has one case to handle.
    if (!node) return IDCANCEL;
    CAnimationSettingsDlg dialog(node, doc, parent, TRUE, TRUE);
    return dialog.DoModal();
}
