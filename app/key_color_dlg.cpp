/*
 * Edits a working copy of a colour and a use flag in a modal dialog, and hands both back only on
 * IDOK. The colour comes from the swatch's grid, the common colour dialog or the eye dropper, and
 * each route ends in SetKeyColor, which repaints the swatch. The mouse capture is the dropper's
 * only state: taking it turns the dropper on, and losing it for whatever cause turns it off. While
 * it is held, clicks outside the dialog reach OnLButtonDown, which converts the point to view
 * coordinates and reads the frame pixel there.
 */
#include "app/key_color_dlg.h"

#include "app/color_swatch.h"
#include "app/popup_grid.h"
#include "app/view.h"
#include "document/qly_doc.h"
#include "platform/framework/common_dialogs.h"
#include "resources/resource_ids.h"

namespace {

// Frame pixels are below this; GetFramePixel answers above it outside the applet.
constexpr COLORREF kOutsideFrame = 0x01000000;

}  // namespace

BEGIN_MESSAGE_MAP(CKeyColorDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_NCRBUTTONDOWN()
    ON_BN_CLICKED(IDC_EYE_DROPPER, OnEyeDropper)
    // The button and the colour grid send the same command.
    ON_COMMAND(IDC_CHOOSE_COLOR, OnChooseColor)
END_MESSAGE_MAP()

CKeyColorDlg::CKeyColorDlg(CQlyView* view) : CDialog(IDD_KEY_COLOR, view), m_pView(view) {}

CKeyColorDlg::~CKeyColorDlg() { delete m_pColorGrid; }

void CKeyColorDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_USE_KEY_COLOR, m_bUseKey);
}

BOOL CKeyColorDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The flag must be set before UpdateData(FALSE), which carries it through DoDataExchange to
    // the check box.
    m_bUseKey = m_bHadKey;
    UpdateData(FALSE);
    return TRUE;
}

BOOL CKeyColorDlg::IsEyeDropperOn() const { return m_hWnd && CWnd::GetCapture() == this; }

void CKeyColorDlg::EndEyeDropper() {
    // Callers need not know whether the dropper is on; without this test a capture held by another
    // window could be released.
    if (!IsEyeDropperOn()) return;
    ReleaseCapture();
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}

void CKeyColorDlg::SetKeyColor(COLORREF color) {
    m_crKey = color;
    InvalidateRect(&m_rcSwatch, TRUE);
}

void CKeyColorDlg::OnPaint() {
    CPaintDC dc(this);
    QyDrawColorSwatch(&dc, m_rcSwatch, m_crKey);
}

void CKeyColorDlg::OnEyeDropper() {
    if (IsEyeDropperOn()) {
        EndEyeDropper();
        return;
    }
    SetCapture();
    ::SetCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_EYE_DROPPER_CURSOR)));
    m_bUseKey = TRUE;
    UpdateData(FALSE);
}

void CKeyColorDlg::OnLButtonDown(UINT flags, CPoint point) {
    if (IsEyeDropperOn()) {
        CRect client;
        GetClientRect(&client);
        if (client.PtInRect(point)) {
            EndEyeDropper();
            CDialog::OnLButtonDown(flags, point);
            return;
        }
        // The point is relative to the dialog, while GetFramePixel is asked in view coordinates,
        // so it goes by way of the screen.
        CPoint inView = point;
        ClientToScreen(&inView);
        CQlyDoc* doc = nullptr;
        if (m_pView && m_pView->GetSafeHwnd()) {
            m_pView->ScreenToClient(&inView);
            doc = m_pView->GetQlyDocument();
        }
        // Without a view or document the value is 0xFF000000, which lies above kOutsideFrame and
        // so ends the dropper like a click beside the applet. A picked pixel leaves the dropper
        // on, so the next click can pick again.
        const COLORREF pixel = doc ? doc->GetFramePixel(inView.x, inView.y) : 0xFF000000;
        if (pixel < kOutsideFrame) SetKeyColor(pixel);
        else EndEyeDropper();
        return;
    }
    // One grid at a time: a grid that lost the mouse is still the open one.
    if (::PtInRect(&m_rcSwatch, point)) {
        if (!m_pColorGrid) {
            CPoint screen = point;
            ClientToScreen(&screen);
            m_pColorGrid = QyOpenColorGrid(this, IDC_CHOOSE_COLOR, screen);
        }
        return;
    }
    CDialog::OnLButtonDown(flags, point);
}

void CKeyColorDlg::OnChooseColor() {
    EndEyeDropper();
    m_bUseKey = TRUE;
    UpdateData(FALSE);
    // While a grid is open its choice is taken; otherwise the common colour dialog asks.
    if (m_pColorGrid) {
        COLORREF color = 0;
        if (QyCloseColorGrid(&m_pColorGrid, &color)) SetKeyColor(color);
        return;
    }
    CColorDialog dialog(m_crKey, 0, this);
    if (dialog.DoModal() == IDOK) SetKeyColor(dialog.GetColor());
}

void CKeyColorDlg::OnNcLButtonDown(UINT hit, CPoint point) {
    EndEyeDropper();
    CDialog::OnNcLButtonDown(hit, point);
}

void CKeyColorDlg::OnNcRButtonDown(UINT hit, CPoint point) {
    EndEyeDropper();
    CDialog::OnNcRButtonDown(hit, point);
}

int QyRunKeyColorDialog(CWnd* view, COLORREF* color, BOOL* useKeyColor) {
    // A window that is no CQlyView gives a null view here, and the eye dropper then finds no
    // document to read.
    CKeyColorDlg dialog(dynamic_cast<CQlyView*>(view));
    dialog.m_crKey = *color;
    dialog.m_bHadKey = *useKeyColor;
    const INT_PTR result = dialog.DoModal();
    if (result == IDOK) {
        *color = dialog.m_crKey;
        *useKeyColor = dialog.m_bUseKey;
    }
    return static_cast<int>(result);
}
