// The document's colours: what the colour grid of the Ctrl + right button picks, the application's pen
// and fill given to the selection, the background, and the frame's pixels for the eye dropper.
#include <algorithm>

#include "document/applet_view.h"
#include "document/doc_host.h"
#include "document/editing_modes.h"
#include "document/qly_doc.h"
#include "document/undo_manager.h"
#include "images/dib_surface.h"
#include "objects/object_node.h"

namespace {

// The selection's look changes between two invalidations, its undo step recorded first.
template <typename Record, typename Apply>
void ChangeSelectionLook(CQlyDoc* doc, Record record, Apply apply) {
    CObjectNode* head = doc->GetHead();
    if (!head->FirstSelected()) return;
    CView* view = doc->GetFirstView();
    head->InvalidateSelected(view);
    doc->SetFrameDirty(TRUE);
    record(doc->GetUndoManager());
    apply(head);
    head->InvalidateSelected(view);
    doc->SetFrameDirty(TRUE);
    QyDocHost()->UpdateActionControl(doc);
}

}  // namespace

void CQlyDoc::SetSelectionFill(const LOGBRUSH& fill) {
    ChangeSelectionLook(
        this, [this](CUndoManager* undo) { undo->RecordFillChange(this); },
        [&fill](CObjectNode* head) { head->SetBrushSelected(&fill); });
}

void CQlyDoc::SetSelectionLine(const LOGPEN& pen) {
    ChangeSelectionLook(
        this, [this](CUndoManager* undo) { undo->RecordLineChange(this); },
        [&pen](CObjectNode* head) { head->SetPenSelected(&pen); });
}

void CQlyDoc::SetBackgroundColor(COLORREF color) {
    if (color == m_crBackground) return;
    m_crBackground = color;
    if (CAppletView* view = GetAppletView()) view->InvalidateFrame();
    else m_bFrameDirty = TRUE;
    QyDocHost()->UpdateActionControl(this);
}

COLORREF CQlyDoc::GetFramePixel(int x, int y) const {
    SIZE applet{0, 0}, buffer{0, 0};
    GetAppletSize(&applet);
    GetFrameBufferSize(&buffer);
    // While the view and the buffer disagree in size, only what both cover is the frame.
    if (x < 0 || y < 0 || x >= std::min(applet.cx, buffer.cx) || y >= std::min(applet.cy, buffer.cy)) return 0xFF000000;
    return m_pFrameBuffer->GetPixel(x, y);
}

void CQlyDoc::OnBackgroundColorPicked() {
    QyDocHost()->ResetToSelectTool();
    if (m_pColorPopup) {
        COLORREF color = 0;
        CColorPopupGrid* grid = m_pColorPopup;
        m_pColorPopup = nullptr;
        if (QyDocHost()->CloseColorGrid(grid, &color) && color != m_crBackground) {
            SetBackgroundColor(color);
            // No undo step holds the change, so only the flag makes closing ask to save it.
            SetModifiedFlag(TRUE);
        }
    }
    m_nMode = MODE_IDLE;
    QyDocHost()->UpdateActionControl(this);
}

void CQlyDoc::OnObjectColorPicked() {
    QyDocHost()->ResetToSelectTool();
    if (!m_pColorPopup) return;
    COLORREF color = 0;
    CColorPopupGrid* grid = m_pColorPopup;
    m_pColorPopup = nullptr;
    if (QyDocHost()->CloseColorGrid(grid, &color) && m_pHead->FirstSelected()) {
        CView* view = GetFirstView();
        m_pHead->InvalidateSelected(view);
        m_pUndoManager->RecordObjectChange(this, "Change Color");
        m_pHead->SetFillColorSelected(color);
        m_pHead->InvalidateSelected(view);
        m_bFrameDirty = TRUE;
    }
    m_nMode = MODE_IDLE;
}
