// The document's commands about the applet as a whole: Select All, Applet Details, Fit Applet To
// Selection, Animation, Font, Object Details, the Grid moves of library images, and the library
// toolbar's buttons with the pick that comes back from their grid.
#include <memory>

#include "document/applet_view.h"
#include "document/doc_host.h"
#include "document/editing_modes.h"
#include "document/qly_doc.h"
#include "document/undo_manager.h"
#include "library/library_file.h"
#include "objects/image_graphic.h"
#include "objects/object_node.h"
#include "platform/framework/common_dialogs.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "storage/record_types.h"
#include "storage/res_file.h"

// ---- selection

void CQlyDoc::OnEditSelectAll() {
    // While text is typed in place, the command belongs to the typed text.
    if (m_nMode == MODE_TEXT_EDIT && m_pInPlaceEdit && m_pInPlaceEdit->GetSafeHwnd()) {
        m_pInPlaceEdit->SendMessage(EM_SETSEL, 0, -1);
        m_pInPlaceEdit->SendMessage(EM_SCROLLCARET);
        return;
    }
    QyDocHost()->ResetToSelectTool();
    CView* view = GetFirstView();
    if (!view || !view->GetSafeHwnd()) {
        m_pHead->SetSelectedAll(TRUE);
        return;
    }
    CClientDC dc(view);
    const int tool = CurrentTool();
    m_pHead->DeselectAll(&dc, tool);
    m_pHead->SetSelectedAll(TRUE);
    m_pTail->DrawSelectedHandles(&dc, tool);
}

void CQlyDoc::OnUpdateEditSelectAll(CCmdUI* ui) { ui->Enable(m_pHead->CountObjects() > 0); }

// ---- applet size

void CQlyDoc::OnFileAppletDetails() { QyDocHost()->RunAppletDetails(this, GetFirstView()); }

// ---- named values

void CQlyDoc::OnEditValues() {
    QyDocHost()->RunValues(this);
    // The dialog edits the values in place, so even a Close after changes leaves them changed.
    SetModifiedFlag(TRUE);
}

void CQlyDoc::OnFileFitAppletToSelection() {
    QyDocHost()->ResetToSelectTool();
    if (!m_pHead->FirstSelected()) return;
    RECT united{0, 0, 0, 0};
    m_pHead->UnionSelectedRects(&united);
    const POINT corner{united.left, united.top};
    m_pUndoManager->RecordAppletDetails(this, &corner);
    m_pHead->OffsetAll(-corner.x, -corner.y);
    QyDocHost()->ResetToSelectTool();
    // SetAppletSize ends the interaction, renews the frame buffer and resizes the view, and leaves an
    // unchanged size alone.
    SetAppletSize(united.right - united.left, united.bottom - united.top);
    if (CAppletView* view = GetAppletView()) view->InvalidateFrame();
    else m_bFrameDirty = TRUE;
}

void CQlyDoc::OnUpdateFileFitAppletToSelection(CCmdUI* ui) { ui->Enable(m_pHead->FirstSelected() != nullptr); }

// ---- the dialogs of one object

void CQlyDoc::OnObjectsAnimation() {
    QyDocHost()->ResetToSelectTool();
    CObjectNode* node = m_pHead->FirstSelected();
    if (!node) return;
    m_pUndoManager->RecordAnimationChange(this, node);
    node->EnsureAnimation(0);
    if (QyDocHost()->RunAnimationSettings(node, this, GetFirstView()) == IDOK) return;
    // The sliders changed the settings as they moved: the step puts them back and goes.
    m_pUndoManager->Undo(this);
    m_pUndoManager->Clear();
}

void CQlyDoc::OnObjectsObjectDetails() {
    QyDocHost()->ResetToSelectTool();
    if (m_pHead->CountObjects() < 1) return;
    QyDocHost()->RunObjectDetails(this, GetFirstView());
}

BOOL CQlyDoc::ContainsObject(const CGraphic* graphic) const {
    return graphic && m_pHead->FindByGraphic(graphic) != nullptr;
}

// ---- text font

void CQlyDoc::OnTextFont() {
    LOGFONT font{};
    COLORREF color = 0;
    if (!m_pHead->GetSelectedFont(&font, &color)) QyDocHost()->GetDefaultFont(&font, &color);
    CFontDialog dialog(&font, CF_SCREENFONTS | CF_EFFECTS);
    dialog.m_cf.rgbColors = color;
    if (dialog.DoModal() != IDOK) return;
    dialog.GetCurrentFont(&font);
    color = dialog.GetColor();
    m_pUndoManager->RecordFontChange(this);
    CView* view = GetFirstView();
    const BOOL onScreen = view && view->GetSafeHwnd();
    const int tool = CurrentTool();
    if (onScreen) {
        CClientDC dc(view);
        m_pTail->DrawSelectedHandles(&dc, tool);
    }
    QyDocHost()->SetDefaultFont(&font, color);
    if (m_pHead->SetSelectedFont(&font, color, view)) {
        m_pHead->InvalidateSelected(view);
        m_bFrameDirty = TRUE;
        QyDocHost()->UpdateActionControl(this);
    } else if (onScreen) {
        // Nothing was refitted, so no repaint brings the handles back.
        CClientDC dc(view);
        m_pTail->DrawSelectedHandles(&dc, tool);
    }
}

void CQlyDoc::OnUpdateTextFont(CCmdUI* ui) {
    LOGFONT font;
    COLORREF color;
    ui->Enable(m_pHead->GetSelectedFont(&font, &color));
}

// ---- library cells

void CQlyDoc::StepSelectedLibraryCells(int dx, int dy, const char* name) {
    QyDocHost()->ResetToSelectTool();
    // Recorded before stepping, so it replaces the last step even when nothing moves.
    m_pUndoManager->RecordObjectChange(this, name);
    if (!m_pHead->StepSelectedCells(dx, dy)) return;
    m_pHead->InvalidateSelected(GetFirstView());
    m_bFrameDirty = TRUE;
    QyDocHost()->UpdateActionControl(this);
}

void CQlyDoc::OnGridRight() { StepSelectedLibraryCells(1, 0, "Grid Right"); }
void CQlyDoc::OnGridLeft() { StepSelectedLibraryCells(-1, 0, "Grid Left"); }
void CQlyDoc::OnGridUp() { StepSelectedLibraryCells(0, -1, "Grid Up"); }
void CQlyDoc::OnGridDown() { StepSelectedLibraryCells(0, 1, "Grid Down"); }

void CQlyDoc::OnUpdateGrid(CCmdUI* ui) { ui->Enable(m_pHead->StepSelectedCells(0, 0) != 0); }

// ---- library toolbar

void CQlyDoc::OnLibraryItem(UINT id) {
    QyDocHost()->ResetToSelectTool();
    // One grid at a time: a grid still open keeps the capture and its pick.
    if (m_nMode != MODE_IDLE || m_pLibraryPopup || m_pColorPopup) return;
    const int n = static_cast<int>(id) - ID_LIBRARY_FIRST + 1;
    CResFile* library = QyDocHost()->GetLibrary(n);
    if (!library) return;
    if (GetAsyncKeyState(VK_CONTROL) & 0x8000) {
        QyDocHost()->EditLibrary(library);
        return;
    }
    CView* view = GetFirstView();
    if (!view || !view->GetSafeHwnd()) return;
    const DWORD pos = GetMessagePos();
    const POINT screen{static_cast<SHORT>(LOWORD(pos)), static_cast<SHORT>(HIWORD(pos))};
    m_pLibraryPopup = QyDocHost()->OpenLibraryGrid(library, view, screen);
    if (!m_pLibraryPopup) return;
    m_nLibraryIndex = n;
    m_nMode = MODE_COLOR_POPUP;
}

void CQlyDoc::OnLibraryPopupFinished() {
    QyDocHost()->ResetToSelectTool();
    if (!m_pLibraryPopup) return;
    CLibraryPopupGrid* grid = m_pLibraryPopup;
    m_pLibraryPopup = nullptr;
    const int cell = QyDocHost()->CloseLibraryGrid(grid);
    CResFile* library = cell ? QyDocHost()->GetLibrary(m_nLibraryIndex) : nullptr;
    const LONG imageId = QY_LIBRARY_SHEET_ID + cell;
    // A cell the library has no image for (a damaged or half-made library) gives no empty object.
    if (library && library->GetRecordSize(RT_IMAGEBITS, imageId) > 0) {
        QyBeginWaitCursor();
        auto image = std::make_unique<CImageGraphic>(imageId, library);
        image->SetFromLibrary(TRUE);
        CenterInFrame(image.get());
        AddObject(std::move(image));
        QyEndWaitCursor();
    }
    m_nMode = MODE_IDLE;
}
