/*
 * Fills the view's table of calls with small functions that forward to the document, so that the
 * view reaches the editing code through the table alone. Running it again just assigns the same
 * entries anew. The functions capture nothing and use the document pointer unchecked, so a caller
 * must pass a live document with every call.
 */
#include "app/editing_links.h"

#include "app/view_link.h"
#include "document/qly_doc.h"
#include "document/undo_manager.h"

void QyLinkEditingController() {
    QyViewCalls& view = QyViewLinks();
    view.handleLButtonDown = [](CQlyDoc* doc, CPoint p, CWnd* v, UINT flags) { doc->HandleLButtonDown(p, v, flags); };
    view.handleLButtonUp = [](CQlyDoc* doc, CPoint p, CWnd* v, UINT flags) { doc->HandleLButtonUp(p, v, flags); };
    view.handleMouseMove = [](CQlyDoc* doc, CPoint p, CWnd* v, UINT flags) { doc->HandleMouseMove(p, v, flags); };
    view.handleLButtonDblClk = [](CQlyDoc* doc, CPoint p, CWnd* v, UINT flags) {
        doc->HandleLButtonDblClk(p, v, flags);
    };
    view.handleRButtonDown = [](CQlyDoc* doc, CPoint p, CWnd* v, UINT flags) { doc->HandleRButtonDown(p, v, flags); };
    // Only the key code goes on; the other two numbers of the key message are dropped here.
    view.handleKey = [](CQlyDoc* doc, UINT key, UINT, UINT) { doc->HandleKey(key); };
    view.onViewFocusChange = [](CQlyDoc* doc, CWnd* v, BOOL gained) { doc->OnViewFocusChange(v, gained); };
    view.getInPlaceEdit = [](CQlyDoc* doc) { return doc->GetInPlaceEdit(); };
    view.setPathEditCursor = [](CQlyDoc* doc, CPoint p) { return doc->SetPathEditCursor(p); };
    view.setPointEditCursor = [](CQlyDoc* doc, CPoint p) { return doc->SetPointEditCursor(p); };
    view.selectionAcceptsKeyColor = [](CQlyDoc* doc) { return doc->SelectionAcceptsKeyColor(); };
    view.updateUndoMenu = [](CQlyDoc* doc, CCmdUI* ui) { doc->OnUpdateEditUndo(ui); };
    view.hasSelection = [](CQlyDoc* doc) { return doc->HasSelection(); };
    view.canPaste = [](CQlyDoc* doc) { return doc->CanPaste(); };
    view.copySelection = [](CQlyDoc* doc) { doc->CopySelection(); };
    view.deleteSelection = [](CQlyDoc* doc) { doc->DeleteSelection(); };
    view.paste = [](CQlyDoc* doc) { doc->Paste(); };
    view.releaseClipboardData = [](CQlyDoc* doc) { doc->ReleaseClipboardData(); };
    // The one entry that goes past the document to its undo manager, which is handed the document
    // again along with the name for the recorded change.
    view.recordObjectChange = [](CQlyDoc* doc, LPCSTR name) { doc->GetUndoManager()->RecordObjectChange(doc, name); };
}
