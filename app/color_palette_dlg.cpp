/*
 * Shows a pen and a fill swatch, opens a colour grid when one is pressed, and passes picked
 * colours and pen sizes to the application. The command given to the grid on opening decides which
 * handler takes the pick, and so which of the two colours changes. Both swatches share one grid
 * pointer, so a second grid is not opened while it is set. Colours and size are also kept here,
 * and painting reads these copies.
 */
#include "app/color_palette_dlg.h"

#include <algorithm>

#include "app/color_swatch.h"
#include "app/popup_grid.h"
#include "app/qly_app.h"
#include "resources/resource_ids.h"

namespace {

// Bounds both the spin's range and the clamp on each step, so the two agree.
constexpr int kLargestPen = 30;

}  // namespace

BEGIN_MESSAGE_MAP(CColorPaletteDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_COMMAND(ID_PEN_COLOR_PICKED, OnPenColorPicked)
    ON_COMMAND(ID_FILL_COLOR_PICKED, OnFillColorPicked)
    ON_NOTIFY(UDN_DELTAPOS, IDC_PEN_SIZE_SPIN, OnDeltaposSpin)
END_MESSAGE_MAP()

CColorPaletteDlg::CColorPaletteDlg(CWnd* parent, COLORREF fill, COLORREF pen)
    : CDialog(IDD_COLOR_PALETTE, parent), m_crPen(pen), m_crFill(fill) {}

CColorPaletteDlg::~CColorPaletteDlg() {
    delete m_pColorGrid;
    if (m_hWnd) DestroyWindow();
}

BOOL CColorPaletteDlg::CreateWindowFromTemplate() { return CDialog::Create(IDD_COLOR_PALETTE, m_pParentWnd); }

void CColorPaletteDlg::ToggleVisible() { ShowWindow(IsWindowVisible() ? SW_HIDE : SW_SHOW); }

void CColorPaletteDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PEN_SIZE_SPIN, m_spinPenSize);
}

BOOL CColorPaletteDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_spinPenSize.SetRange(1, kLargestPen);
    m_spinPenSize.SetPos(1);
    return TRUE;
}

void CColorPaletteDlg::OnPaint() {
    CPaintDC dc(this);
    QyDrawColorSwatch(&dc, m_rcPen, m_crPen);
    QyDrawColorSwatch(&dc, m_rcFill, m_crFill);
}

BOOL CColorPaletteDlg::OpenGridAt(CPoint point) {
    UINT command = 0;
    // PtInRect leaves out the right and bottom edges: x from 45 to 74 can hit the pen, while x
    // from 33 to 44 hits neither swatch and the press goes to CDialog.
    if (::PtInRect(&m_rcPen, point)) command = ID_PEN_COLOR_PICKED;
    else if (::PtInRect(&m_rcFill, point)) command = ID_FILL_COLOR_PICKED;
    if (!command) return FALSE;
    if (m_pColorGrid) return TRUE;
    CPoint screen = point;
    ClientToScreen(&screen);
    m_pColorGrid = QyOpenColorGrid(this, command, screen);
    return TRUE;
}

void CColorPaletteDlg::OnLButtonDown(UINT flags, CPoint point) {
    if (!OpenGridAt(point)) CDialog::OnLButtonDown(flags, point);
}

void CColorPaletteDlg::OnRButtonDown(UINT flags, CPoint point) {
    if (!OpenGridAt(point)) CDialog::OnRButtonDown(flags, point);
}

void CColorPaletteDlg::OnPenColorPicked() {
    COLORREF color = 0;
    // Without a colour to take, swatch and application both keep the old pen.
    if (!QyCloseColorGrid(&m_pColorGrid, &color)) return;
    m_crPen = color;
    if (CQlyApp* app = QyGetApp()) app->SetPenColor(color);
    Invalidate(TRUE);
}

void CColorPaletteDlg::OnFillColorPicked() {
    COLORREF color = 0;
    if (!QyCloseColorGrid(&m_pColorGrid, &color)) return;
    m_crFill = color;
    if (CQlyApp* app = QyGetApp()) app->SetFillColor(color);
    Invalidate(TRUE);
}

void CColorPaletteDlg::OnDeltaposSpin(NMHDR* header, LRESULT* result) {
    const auto* change = reinterpret_cast<const NMUPDOWN*>(header);
    // Steps count from the member, not the control's position: at 30 a delta of 1 stays 30, at 1 a
    // delta of -1 stays 1.
    m_nPenSize = std::clamp(m_nPenSize + change->iDelta, 1, kLargestPen);
    if (CQlyApp* app = QyGetApp()) app->SetPenWidth(m_nPenSize);
    *result = 0;
}
