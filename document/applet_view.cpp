#include "document/applet_view.h"

#include "document/qly_doc.h"

IMPLEMENT_DYNAMIC(CAppletView, CView)

CQlyDoc* CAppletView::GetQlyDocument() const { return dynamic_cast<CQlyDoc*>(GetDocument()); }

void CAppletView::GetClientSize(SIZE* out) const {
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty()) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        GetWindowPlacement(&placement);
        client = placement.rcNormalPosition;
    }
    out->cx = client.Width();
    out->cy = client.Height();
}

void CAppletView::SetClientSize(int width, int height) {
    if (CWnd* frame = GetParent()) {
        // The frame's client area holds the view with its border, whatever that border is.
        CRect viewWindow, viewClient, frameWindow, frameClient;
        GetWindowRect(&viewWindow);
        GetClientRect(&viewClient);
        frame->GetWindowRect(&frameWindow);
        frame->GetClientRect(&frameClient);
        const int viewWidth = width + viewWindow.Width() - viewClient.Width();
        const int viewHeight = height + viewWindow.Height() - viewClient.Height();
        const int outerWidth = viewWidth + frameWindow.Width() - frameClient.Width();
        const int outerHeight = viewHeight + frameWindow.Height() - frameClient.Height();
        if (!frame->IsIconic() && !frameClient.IsRectEmpty()) {
            CPoint corner = frameWindow.TopLeft();
            if (CWnd* parent = frame->GetParent()) parent->ScreenToClient(&corner);
            frame->MoveWindow(corner.x, corner.y, outerWidth, outerHeight, TRUE);
        } else {
            // Minimised: restoring shows the new size; until then it is the applet size.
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
