// The frame buffer: one offscreen picture of the applet, rebuilt from the object list after a
// change and copied to the view, the previews and the printer.
#include <algorithm>

#include "document/applet_view.h"
#include "document/doc_host.h"
#include "document/qly_doc.h"
#include "images/dib_surface.h"
#include "objects/object_node.h"
#include "objects/point_list_graphic.h"
#include "storage/res_file.h"

BOOL CQlyDoc::SetFrameDirty(BOOL dirty) {
    m_bFrameDirty = dirty;
    return dirty;
}

// The view's client size wins while a view exists, and the buffer's size answers otherwise, so
// this can differ from GetFrameBufferSize. With neither view nor buffer the result is 0 x 0.
void CQlyDoc::GetAppletSize(SIZE* size) const {
    if (CAppletView* view = GetAppletView()) {
        view->GetClientSize(size);
        return;
    }
    GetFrameBufferSize(size);
}

void CQlyDoc::GetFrameBufferSize(SIZE* size) const {
    size->cx = size->cy = 0;
    if (m_pFrameBuffer) m_pFrameBuffer->GetSize(size);
}

void CQlyDoc::SetAppletSize(const int size[2]) { SetAppletSize(size[0], size[1]); }

void CQlyDoc::SetAppletSize(int width, int height) {
    if (width < 1 || height < 1) return;
    SIZE current;
    GetAppletSize(&current);
    if (current.cx == width && current.cy == height) return;
    QyDocHost()->ResetToSelectTool();
    EndInteraction();
    ReplaceFrameBuffer(width, height);
    // The new buffer is in place before the view changes size, so a repaint set off by the resize
    // finds a picture of the matching size.
    if (CAppletView* view = GetAppletView()) view->SetClientSize(width, height);
}

// Replaces the buffer alone: the view keeps its size, and even an unchanged size gives a new
// buffer.
void CQlyDoc::ResizeFrameBuffer(int width, int height) {
    EndInteraction();
    ReplaceFrameBuffer(width, height);
}

// The old picture goes first, so a size below 1 or a failed Create leaves m_pFrameBuffer null, a
// state the drawing methods test for.
void CQlyDoc::ReplaceFrameBuffer(int width, int height) {
    delete m_pFrameBuffer;
    m_pFrameBuffer = nullptr;
    m_bFrameDirty = TRUE;
    if (width < 1 || height < 1) return;
    auto* buffer = new CDibSurface;
    if (buffer->Create(width, height, 32, 1) != 0) {
        delete buffer;
        return;
    }
    buffer->Fill(m_crBackground);
    m_pFrameBuffer = buffer;
    // Records that the buffer holds nothing but this colour, which lets the first RebuildFrame
    // skip its fill.
    m_bFrameBlank = TRUE;
    m_crFrameBlank = m_crBackground;
}

// Does nothing while the frame is clean. When no DC can be had the dirty flag stays set, so the
// next call tries again.
void CQlyDoc::RebuildFrame() {
    if (!m_bFrameDirty || !m_pFrameBuffer) return;
    CDC* dc = m_pFrameBuffer->GetDC(nullptr);
    if (!dc) return;
    SIZE size;
    m_pFrameBuffer->GetSize(&size);
    // The fill is skipped only for a new buffer whose background colour has not changed since;
    // otherwise it wipes the objects painted last time.
    if (!m_bFrameBlank || m_crFrameBlank != m_crBackground)
        dc->FillSolidRect(0, 0, size.cx, size.cy, m_crBackground);
    dc->SetBkColor(0xFFFFFF);
    m_pTail->PaintBackward(dc);
    m_bFrameBlank = FALSE;
    m_bFrameDirty = FALSE;
    m_pFrameBuffer->ReleaseDC();
}

// Copies just the update rectangle, at the same coordinates in buffer and target. Handles and path
// overlay go onto the target DC and not into the buffer, which keeps them out of previews and
// prints.
void CQlyDoc::DrawFrame(CDC* dc, const RECT* update, BOOL withSelection) {
    if (!dc || !update) return;
    // Run mode draws its own frames: what the view lost comes back from the Run buffer.
    if (m_nMode == MODE_RUN) {
        AddDirtyRect(*update);
        RenderRunFrame(GetTickCount());
        return;
    }
    RebuildFrame();
    if (m_pFrameBuffer) {
        if (CDC* source = m_pFrameBuffer->GetDC(dc)) {
            dc->BitBlt(update->left, update->top, update->right - update->left, update->bottom - update->top, source,
                       update->left, update->top, SRCCOPY);
            m_pFrameBuffer->ReleaseDC();
        }
    }
    if (!withSelection) return;
    m_pTail->DrawSelectedHandles(dc, QyDocHost()->GetCurrentTool());
    DrawPathOverlay(dc);
}

// Centres the applet's proportions in the box. A 430 x 230 applet in a 100 x 100 box gives shown =
// 53 and inset = 23, so the rows run from 23 to 77. In a 200 x 50 box the full width would need
// 106 rows, so the height leads instead: shown = 93, inset = 53.
CRect CQlyDoc::PreviewRect(const RECT* box, int width, int height) {
    CRect r(*box);
    if (width != height) {
        // The applet's longer side spans the box; in a box flatter than the applet the other side does,
        // so the picture never leaves the box.
        BOOL acrossWidth = height < width;
        if (acrossWidth && r.Width() * (static_cast<double>(height) / width) > r.Height()) acrossWidth = FALSE;
        else if (!acrossWidth && r.Height() * (static_cast<double>(width) / height) > r.Width()) acrossWidth = TRUE;
        if (acrossWidth) {
            const int shown = static_cast<int>(r.Width() * (static_cast<double>(height) / width));
            const int inset = (r.Height() - shown) / 2;
            r.top += inset;
            r.bottom -= inset;
        } else {
            const int shown = static_cast<int>(r.Height() * (static_cast<double>(width) / height));
            const int inset = (r.Width() - shown) / 2;
            r.left += inset;
            r.right -= inset;
        }
    }
    // A very long applet can shrink to nothing: 1000 x 1 in a 10 x 10 box gives shown = 0 and
    // insets of 5, and the whole box is used instead.
    if (r.IsRectEmpty()) r = *box;
    return r;
}

void CQlyDoc::DrawFramePreview(const RECT* box, CDC* dc) {
    if (!box || !dc) return;
    SIZE size;
    GetAppletSize(&size);
    const CRect r = PreviewRect(box, size.cx, size.cy);
    RebuildFrame();
    if (!m_pFrameBuffer) return;
    SIZE buffer;
    m_pFrameBuffer->GetSize(&buffer);
    // The whole buffer is stretched into the rectangle, even when its size differs from the applet
    // size that shaped the rectangle.
    if (CDC* source = m_pFrameBuffer->GetDC(dc)) {
        dc->StretchBlt(r.left, r.top, r.Width(), r.Height(), source, 0, 0, buffer.cx, buffer.cy, SRCCOPY);
        m_pFrameBuffer->ReleaseDC();
    }
}

void CQlyDoc::PrintFrame(CDC* printerDC) {
    if (!printerDC || !m_pFrameBuffer) return;
    CView* view = GetFirstView();
    // Without a view the null window makes GetDC return the DC of the whole screen, so the
    // resolution can still be read.
    const HWND window = view ? view->GetSafeHwnd() : nullptr;
    const HDC screen = ::GetDC(window);
    const int screenX = screen ? ::GetDeviceCaps(screen, LOGPIXELSX) : 96;
    const int screenY = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ::ReleaseDC(window, screen);
    // Device capabilities are asked of the attribute DC, which in the framework can differ from
    // the DC that receives the output.
    const HDC attrib = printerDC->m_hAttribDC ? printerDC->m_hAttribDC : printerDC->m_hDC;
    const int printerX = ::GetDeviceCaps(attrib, LOGPIXELSX);
    const int printerY = ::GetDeviceCaps(attrib, LOGPIXELSY);
    // Whole factors; a printer coarser than the screen still prints at least pixel for pixel.
    const int kx = screenX > 0 ? std::max(1, static_cast<int>(static_cast<double>(printerX) / screenX)) : 1;
    // A 600 dpi printer and a 96 dpi screen give 6.25, cut to 6; a 72 dpi printer gives 0, raised
    // to 1.
    const int ky = screenY > 0 ? std::max(1, static_cast<int>(static_cast<double>(printerY) / screenY)) : 1;

    // The buffer is printed as it stands, at its own size.
    SIZE size;
    m_pFrameBuffer->GetSize(&size);
    CRect image(0, 0, kx * size.cx, ky * size.cy);
    // The margin is 50 applet pixels on the left and top, 300 printer pixels at a factor of 6. The
    // header band below fills exactly that top strip.
    image.OffsetRect(kx * 50, ky * 50);
    ::StretchDIBits(printerDC->m_hDC, image.left, image.top, image.Width(), image.Height(), 0, 0, size.cx, size.cy,
                    m_pFrameBuffer->GetBits(), reinterpret_cast<const BITMAPINFO*>(m_pFrameBuffer->GetInfo()),
                    DIB_RGB_COLORS, SRCCOPY);

    CString header = "Quillory Applet: ";
    if (m_pDocumentFile) header += m_pDocumentFile->GetFilePath();
    CRect band(0, 0, printerDC->GetDeviceCaps(HORZRES), ky * 50);
    // DT_NOPREFIX prints an ampersand in the path as it is instead of underlining the next
    // character.
    printerDC->DrawText(header, &band, DT_CENTER | DT_NOPREFIX);

    CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
    CPen* oldPen = printerDC->SelectObject(&pen);
    // The null brush keeps Rectangle from filling over the picture just printed.
    CGdiObject* oldBrush = printerDC->SelectStockObject(NULL_BRUSH);
    CRect frame = image;
    frame.InflateRect(2, 2);
    printerDC->Rectangle(&frame);
    // The old objects go back before the local pen is destroyed, because GDI does not delete a pen
    // still selected into a DC.
    printerDC->SelectObject(oldBrush);
    printerDC->SelectObject(oldPen);
}
