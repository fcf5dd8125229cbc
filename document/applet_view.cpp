#include "document/applet_view.h"

#include "document/qly_doc.h"

#include <algorithm>
#include <cstdint>

IMPLEMENT_DYNAMIC(CAppletView, CView)

CQlyDoc* CAppletView::GetQlyDocument() const { return dynamic_cast<CQlyDoc*>(GetDocument()); }

namespace {

// What a window adds around its client area. Measured while the client area shows; from the styles
// when it does not, since a minimised window's rectangles are its icon's.
CSize BorderOf(const CWnd* wnd) {
    CRect window, client;
    wnd->GetWindowRect(&window);
    wnd->GetClientRect(&client);
    if (!client.IsRectEmpty() && !wnd->IsIconic()) return window.Size() - client.Size();
    CRect border(0, 0, 0, 0);
    ::AdjustWindowRectEx(&border, wnd->GetStyle(), FALSE, wnd->GetExStyle());
    return border.Size();
}

bool Minimised(const CWnd* wnd) {
    CRect client;
    wnd->GetClientRect(&client);
    return wnd->IsIconic() || client.IsRectEmpty();
}

}  // namespace

void CAppletView::GetClientSize(SIZE* out) const {
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty()) {
        // The normal position is the window's rectangle: the applet is what lies inside the border.
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        GetWindowPlacement(&placement);
        const CSize border = BorderOf(this);
        client.SetRect(0, 0, CRect(placement.rcNormalPosition).Width() - border.cx,
                       CRect(placement.rcNormalPosition).Height() - border.cy);
    }
    out->cx = client.Width();
    out->cy = client.Height();
}

void CAppletView::SetClientSize(int width, int height) {
    if (CWnd* frame = GetParent()) {
        // The frame's client area holds the view with its border, whatever that border is.
        const CSize viewBorder = BorderOf(this), frameBorder = BorderOf(frame);
        // Window edges in screen coordinates are 32-bit: a size near that range keeps the largest
        // frame that leaves room for where the frame lies.
        constexpr int64_t kMaxFrameSide = (int64_t{1} << 30) + (int64_t{1} << 20);
        const int outerWidth = static_cast<int>(std::min(int64_t{width} + viewBorder.cx + frameBorder.cx, kMaxFrameSide));
        const int outerHeight =
            static_cast<int>(std::min(int64_t{height} + viewBorder.cy + frameBorder.cy, kMaxFrameSide));
        const int viewWidth = outerWidth - frameBorder.cx, viewHeight = outerHeight - frameBorder.cy;
        if (!Minimised(frame)) {
            CRect frameWindow;
            frame->GetWindowRect(&frameWindow);
            CPoint corner = frameWindow.TopLeft();
            if (CWnd* parent = frame->GetParent()) parent->ScreenToClient(&corner);
            frame->MoveWindow(corner.x, corner.y, outerWidth, outerHeight, TRUE);
        } else {
            // Minimised: restoring shows the new size, and until then it is the applet size.
            WINDOWPLACEMENT placement{};
            placement.length = sizeof placement;
            frame->GetWindowPlacement(&placement);
            placement.rcNormalPosition.right = placement.rcNormalPosition.left + outerWidth;
            placement.rcNormalPosition.bottom = placement.rcNormalPosition.top + outerHeight;
            frame->SetWindowPlacement(&placement);
            GetWindowPlacement(&placement);
            placement.rcNormalPosition.right = placement.rcNormalPosition.left + viewWidth;
            placement.rcNormalPosition.bottom = placement.rcNormalPosition.top + viewHeight;
            SetWindowPlacement(&placement);
        }
    }
    InvalidateFrame();
}

void CAppletView::InvalidateFrame() {
    Invalidate(FALSE);
    if (CQlyDoc* doc = GetQlyDocument()) doc->SetFrameDirty(TRUE);
}
