/*
 * Passes the messages of a document window on to its document, which is fetched anew in each
 * handler and may be null. In Run mode, mouse and key input ends in a tick of the Run engine;
 * otherwise it goes to the document's editing handlers, where holding the mouse capture marks a
 * drag. The edit commands act on an open in-place text editor if there is one, else they end the
 * interaction and act on the selection. Dropped files are sorted by kind and imported one after
 * another.
 */
#include "app/view.h"

#include <memory>

#include "app/key_color_dlg.h"
#include "app/progress_dlg.h"
#include "images/clipboard_dib.h"
#include "app/view_cursors.h"
#include "app/view_drop.h"
#include "document/import_paths.h"
#include "app/qly_app.h"
#include "document/doc_host.h"
#include "document/qly_doc.h"
#include "document/refusal_batch.h"
#include "document/undo_manager.h"
#include "objects/object_node.h"
#include "platform/base/paths.h"
#include "platform/framework/app.h"
#include "platform/framework/controls.h"
#include "platform/framework/printing.h"
#include "platform/user/clipboard.h"
#include "platform/user/drop.h"
#include "platform/user/input.h"
#include "resources/resource_ids.h"

namespace {

// Interaction modes the view itself looks at.
constexpr int MODE_TEXT_EDIT = 20;

// Handles are compared, not pointers, since the framework can wrap one window in a temporary CWnd.
// A null or windowless argument gives false, even when both are null.
bool SameWindow(const CWnd* a, const CWnd* b) { return a && b && a->m_hWnd && a->m_hWnd == b->m_hWnd; }

}  // namespace

IMPLEMENT_DYNCREATE(CQlyView, CAppletView)

BEGIN_MESSAGE_MAP(CQlyView, CAppletView)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONDBLCLK()
ON_WM_ERASEBKGND()
ON_WM_CHAR()
ON_WM_KEYDOWN()
ON_WM_KILLFOCUS()
ON_WM_SETFOCUS()
ON_WM_SETCURSOR()
ON_WM_TIMER()
ON_WM_DROPFILES()
ON_WM_SIZE()
ON_WM_NCLBUTTONDOWN()
ON_WM_NCRBUTTONDOWN()
ON_WM_DESTROYCLIPBOARD()
ON_COMMAND(ID_OBJECTS_KEY_COLOR, OnObjectsKeyColor)
ON_UPDATE_COMMAND_UI(ID_OBJECTS_KEY_COLOR, OnUpdateObjectsKeyColor)
ON_COMMAND(ID_WINDOWS_RUN, OnWindowsRun)
ON_UPDATE_COMMAND_UI(ID_WINDOWS_RUN, OnUpdateWindowsRun)
ON_UPDATE_COMMAND_UI(ID_OBJECTS_ANIMATION, OnUpdateObjectsAnimation)
ON_UPDATE_COMMAND_UI(ID_OBJECTS_OBJECT_DETAILS, OnUpdateObjectsObjectDetails)
ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_COMMAND(ID_EDIT_CUT, OnEditCut)
ON_COMMAND(ID_EDIT_DELETE, OnEditDelete)
ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCut)
ON_UPDATE_COMMAND_UI(ID_EDIT_DELETE, OnUpdateEditDelete)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
ON_COMMAND(ID_WINDOWS_COLOR_PALETTE, OnWindowsColorPalette)
END_MESSAGE_MAP()

BOOL CQlyView::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT nID,
                      LPVOID context) {
    // WS_CLIPCHILDREN keeps the view's drawing from painting over its child windows. File dropping
    // is switched on afterwards because it needs the window handle.
    if (!CAppletView::Create(className, windowName, style | WS_CLIPCHILDREN, rect, parent, nID, context))
        return FALSE;
    ::DragAcceptFiles(m_hWnd, TRUE);
    return TRUE;
}

void CQlyView::OnDraw(CDC* dc) {
    CRect clip;
    CQlyDoc* doc = Doc();
    if (doc && dc->GetClipBox(&clip) != NULLREGION) doc->DrawFrame(dc, &clip, TRUE);
}

BOOL CQlyView::OnPreparePrinting(CPrintInfo* info) {
    if (CQlyDoc* doc = Doc()) doc->EndInteraction(this);
    return DoPreparePrinting(info);
}

void CQlyView::OnBeginPrinting(CDC*, CPrintInfo*) {
    if (CQlyDoc* doc = Doc()) doc->EndInteraction(this);
}

// The base class would call OnDraw for the page; printing takes the document's own print path
// instead.
void CQlyView::OnPrint(CDC* dc, CPrintInfo*) {
    if (CQlyDoc* doc = Doc()) doc->PrintFrame(dc);
}

void CQlyView::OnEndPrinting(CDC*, CPrintInfo*) {}

BOOL CQlyView::InRun() const {
    CQlyDoc* doc = Doc();
    return doc && doc->GetMode() == MODE_RUN;
}

CEdit* CQlyView::OpenTextEditor() const {
    CQlyDoc* doc = Doc();
    if (!doc || doc->GetMode() != MODE_TEXT_EDIT) return nullptr;
    return doc->GetInPlaceEdit();
}

// --- mouse and keys

void CQlyView::OnLButtonDown(UINT flags, CPoint point) {
    CQlyDoc* doc = Doc();
    if (!doc) return;
    if (InRun()) {
        // A click on the applet takes the keyboard back from an input box.
        if (::GetFocus() != m_hWnd) SetFocus();
        doc->RunLButtonDown(point);
        doc->RunTick();
        return;
    }
    doc->HandleLButtonDown(point, this, flags);
    QyDocHost()->UpdateActionControl(doc);
}

void CQlyView::OnLButtonUp(UINT flags, CPoint point) {
    CQlyDoc* doc = Doc();
    if (!doc) return;
    if (InRun()) {
        // In Run mode the capture means that a sprite is being dragged, as OnMouseMove reads it.
        // Releasing it ends the drag, and later moves go to RunMouseMove.
        if (HoldsCapture()) ReleaseCapture();
        doc->RunTick();
        return;
    }
    doc->HandleLButtonUp(point, this, flags);
    QyDocHost()->UpdateActionControl(doc);
}

void CQlyView::OnMouseMove(UINT flags, CPoint point) {
    CQlyDoc* doc = Doc();
    if (!doc) return;
    if (InRun()) {
        if (HoldsCapture()) doc->RunSpriteDrag(point);
        else doc->RunMouseMove(point);
        doc->RunTick();
        return;
    }
    // Without the capture no drag is under way, and resting cursors are WM_SETCURSOR's business.
    if (!HoldsCapture()) return;
    // Windows sends no WM_SETCURSOR while the mouse is captured, so the drag cursor has to be set
    // here on each move.
    SetViewCursor(DragCursor(doc->GetMode()));
    doc->HandleMouseMove(point, this, flags);
}

void CQlyView::OnLButtonDblClk(UINT flags, CPoint point) {
    CQlyDoc* doc = Doc();
    if (!doc) return;
    if (InRun()) {
        // The second press of a double click arrives as this message in place of WM_LBUTTONDOWN.
        // Run mode takes it as a pointer move, not as another press.
        doc->RunMouseMove(point);
        doc->RunTick();
        return;
    }
    doc->HandleLButtonDblClk(point, this, flags);
}

void CQlyView::OnRButtonDown(UINT flags, CPoint point) {
    CQlyDoc* doc = Doc();
    if (!doc) return;
    if (InRun()) {
        doc->RunTick();
        return;
    }
    doc->HandleRButtonDown(point, this, flags);
    QyDocHost()->UpdateActionControl(doc);
}

void CQlyView::OnRButtonDblClk(UINT, CPoint) {}

// TRUE reports the background as done, which leaves the painting to OnDraw and avoids the flicker
// of an erase before it.
BOOL CQlyView::OnEraseBkgnd(CDC*) { return TRUE; }

void CQlyView::OnChar(UINT ch, UINT repeat, UINT flags) {
    CQlyDoc* doc = Doc();
    if (!doc) return CAppletView::OnChar(ch, repeat, flags);
    if (InRun()) {
        // RunKeyPress gets character codes from here and virtual-key codes from OnKeyDown: a plain
        // A key arrives as 65 and then as 97.
        doc->RunKeyPress(ch, flags);
        doc->RunTick();
        return;
    }
    if (ch == 8 || ch == 9) doc->HandleKey(ch);
    else CAppletView::OnChar(ch, repeat, flags);
    QyDocHost()->UpdateActionControl(doc);
}

void CQlyView::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    CQlyDoc* doc = Doc();
    if (!doc) return CAppletView::OnKeyDown(key, repeat, flags);
    if (InRun()) {
        doc->RunKeyPress(key, flags);
        doc->RunTick();
        return;
    }
    // The arrow keys have consecutive codes, 37 to 40 for left, up, right and down, so one range
    // test covers the four.
    if (key >= VK_LEFT && key <= VK_DOWN) doc->HandleKey(key);
    else CAppletView::OnKeyDown(key, repeat, flags);
}

// --- focus, cursor, timer, size

void CQlyView::OnKillFocus(CWnd* newFocus) {
    CAppletView::OnKillFocus(newFocus);
    CQlyDoc* doc = Doc();
    // newFocus is null when the focus leaves for another application; none of the exceptions below
    // then applies, and the loss is reported to the document.
    if (!doc || SameWindow(newFocus, this)) return;
    if (InRun() && newFocus && doc->IsInputBoxWindow(newFocus)) return;
    // Typing into the in-place editor is part of the edit, not a change of focus.
    if (CEdit* editor = OpenTextEditor(); SameWindow(newFocus, editor)) {
        if (HoldsCapture()) ReleaseCapture();
        return;
    }
    doc->OnViewFocusChange(this, FALSE);
}

// Coming back from the in-place editor or an input box is reported as a gain although the loss was
// not reported, so the document can get TRUE twice without a FALSE between.
void CQlyView::OnSetFocus(CWnd* oldFocus) {
    CAppletView::OnSetFocus(oldFocus);
    CQlyDoc* doc = Doc();
    if (doc && !SameWindow(oldFocus, this)) doc->OnViewFocusChange(this, TRUE);
}

void CQlyView::SetViewCursor(int cursor) {
    // These three values are instructions, not resource ids, and must be sorted out before the
    // number reaches LoadCursor.
    if (cursor == VIEW_CURSOR_UNCHANGED || cursor == VIEW_CURSOR_NONE || cursor == VIEW_CURSOR_DOCUMENT) return;
    if (cursor == VIEW_CURSOR_ARROW) ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    else ::SetCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(cursor)));
}

BOOL CQlyView::OnSetCursor(CWnd* wnd, UINT hit, UINT message) {
    CQlyDoc* doc = Doc();
    // The message number is 0 when a window enters menu mode; the cursor is then left to the base
    // class.
    if (message == 0 || !doc) return CAppletView::OnSetCursor(wnd, hit, message);
    const int tool = QyDocHost()->GetCurrentTool();
    const int cursor = ToolCursor(tool, doc->GetMode(), GetKeyState(VK_SHIFT) < 0);
    if (cursor == VIEW_CURSOR_NONE) return CAppletView::OnSetCursor(wnd, hit, message);
    if (cursor == VIEW_CURSOR_DOCUMENT) {
        // WM_SETCURSOR carries no position, so the pointer is asked for and converted from screen
        // to client coordinates.
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        if (tool == ID_TOOL_SELECT) {
            doc->SetPathEditCursor(point);
            return TRUE;
        }
        if (!doc->SetPointEditCursor(point)) SetViewCursor(IDC_VERTEX_CURSOR);
        return TRUE;
    }
    // VIEW_CURSOR_UNCHANGED also ends up here: SetViewCursor does nothing with it, and TRUE keeps
    // the default handling from putting up another cursor.
    SetViewCursor(cursor);
    return TRUE;
}

void CQlyView::OnTimer(UINT_PTR id) {
    CQlyDoc* doc = Doc();
    if (doc && id == RUN_TIMER) {
        // Leaving the applet is noticed even when no mouse message comes.
        if (doc->IsMouseInApplet()) {
            const DWORD pos = GetMessagePos();
            // The words are read as signed, since screen coordinates are negative on a monitor
            // left of or above the primary one.
            CPoint point(static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos)));
            ScreenToClient(&point);
            const CRect applet = doc->GetAppletRect();
            // Only a position outside the applet is passed on; moves inside it come through
            // OnMouseMove.
            if (!applet.PtInRect(point)) doc->RunMouseMove(point);
        }
        if (InRun()) doc->RunTick();
    }
    CAppletView::OnTimer(id);
}

void CQlyView::OnSize(UINT type, int cx, int cy) {
    CAppletView::OnSize(type, cx, cy);
    // The message carries 16 bits of each side; a wider client area is the one the message stands for.
    CRect client;
    GetClientRect(&client);
    // A client width of 70000 arrives as 4464, that is 70000 - 65536. The low 16 bits match, so
    // the full width is taken; if they did not, the rectangle would not belong to this message and
    // cx would stand.
    if (client.Width() > 0xFFFF && (client.Width() & 0xFFFF) == cx) cx = client.Width();
    if (client.Height() > 0xFFFF && (client.Height() & 0xFFFF) == cy) cy = client.Height();
    CQlyDoc* doc = Doc();
    // A minimized window reports 0 by 0; the frame buffer then keeps its size.
    if (!doc || cx < 2 || cy < 2) return;
    SIZE buffer;
    doc->GetFrameBufferSize(&buffer);
    // An unchanged size must stop here, or the current tool would be reset for nothing.
    if (buffer.cx == cx && buffer.cy == cy) return;
    QyDocHost()->ResetToSelectTool();
    doc->ResizeFrameBuffer(cx, cy);
    Invalidate(FALSE);
}

void CQlyView::OnNcLButtonDown(UINT hit, CPoint point) {
    // The tool is changed before the base call, because the default handling of a press on the
    // frame can run its own move or size loop and return only when that ends.
    if (CQlyApp* app = QyGetApp()) app->OnToolSelect();
    CAppletView::OnNcLButtonDown(hit, point);
}

void CQlyView::OnNcRButtonDown(UINT hit, CPoint point) {
    if (CQlyApp* app = QyGetApp()) app->OnToolSelect();
    CAppletView::OnNcRButtonDown(hit, point);
}

void CQlyView::OnDestroyClipboard() {
    // Windows sends this to the clipboard's owner when the clipboard is emptied, so what was kept
    // for it can go.
    if (CQlyDoc* doc = Doc()) doc->ReleaseClipboardData();
}

// --- commands

void CQlyView::OnObjectsKeyColor() {
    CQlyDoc* doc = Doc();
    if (!doc) return;
    doc->EndInteraction(this);
    CObjectNode* head = doc->GetHead();
    CObjectNode* first = head ? head->FirstSelected() : nullptr;
    if (!first) return;
    COLORREF color = first->GetKeyColor();
    BOOL use = first->HasKeyColor();
    if (QyRunKeyColorDialog(this, &color, &use) != IDOK) return;
    // Recorded before the change, so that the undo step holds the old colors, and after the
    // dialog, so that Cancel leaves no step behind. The dialog starts from the first selected
    // object, but the result goes to the whole selection.
    doc->GetUndoManager()->RecordObjectChange(doc, "Change Key Color");
    if (use) head->SetKeyColorSelected(color);
    else head->ClearKeyColorSelected();
    head->InvalidateSelected(this);
    doc->SetFrameDirty(TRUE);
}

void CQlyView::OnUpdateObjectsKeyColor(CCmdUI* ui) {
    CQlyDoc* doc = Doc();
    ui->Enable(doc && doc->SelectionAcceptsKeyColor());
}

void CQlyView::OnWindowsRun() {
    if (CQlyDoc* doc = Doc()) doc->StartRun();
}

void CQlyView::OnUpdateWindowsRun(CCmdUI* ui) {
    CQlyDoc* doc = Doc();
    // Run can be started from mode 0 alone, so not during a text edit or while already running.
    ui->Enable(doc && doc->GetMode() == 0);
}

void CQlyView::OnUpdateObjectsAnimation(CCmdUI* ui) {
    CQlyDoc* doc = Doc();
    ui->Enable(doc && doc->GetHead() && doc->GetHead()->FirstSelected() != nullptr);
}

void CQlyView::OnUpdateObjectsObjectDetails(CCmdUI* ui) {
    CQlyDoc* doc = Doc();
    // One object is enough here, selected or not, unlike the Animation item above.
    ui->Enable(doc && doc->GetHead() && doc->GetHead()->CountObjects() >= 1);
}

void CQlyView::OnUpdateEditUndo(CCmdUI* ui) {
    CQlyDoc* doc = Doc();
    if (!doc) return ui->Enable(FALSE);
    if (CEdit* editor = OpenTextEditor()) {
        const BOOL can = editor->CanUndo();
        ui->Enable(can);
        ui->SetText(can ? "Undo Text Edit" : "Can't Undo Text Edit");
        return;
    }
    doc->OnUpdateEditUndo(ui);
}

void CQlyView::EndForCommand() {
    QyDocHost()->ResetToSelectTool();
    if (CQlyDoc* doc = Doc()) doc->EndInteraction(this);
}

// While a text is typed in place, the edit commands act on its text, as their items (enabled by the
// editor's selection) promise; the edit stays open.
void CQlyView::OnEditCopy() {
    if (CEdit* editor = OpenTextEditor()) return editor->Copy();
    EndForCommand();
    if (CQlyDoc* doc = Doc()) doc->CopySelection();
}

void CQlyView::OnEditCut() {
    if (CEdit* editor = OpenTextEditor()) return editor->Cut();
    EndForCommand();
    if (CQlyDoc* doc = Doc()) {
        // The copy has to come first, as the deletion takes the selection away.
        doc->CopySelection();
        doc->DeleteSelection();
    }
}

void CQlyView::OnEditDelete() {
    if (CEdit* editor = OpenTextEditor()) return editor->Clear();
    EndForCommand();
    if (CQlyDoc* doc = Doc()) doc->DeleteSelection();
}

void CQlyView::OnEditPaste() {
    if (CEdit* editor = OpenTextEditor()) return editor->Paste();
    EndForCommand();
    if (CQlyDoc* doc = Doc()) doc->Paste();
}

void CQlyView::UpdateSelectionCommand(CCmdUI* ui) {
    CQlyDoc* doc = Doc();
    if (!doc) return ui->Enable(FALSE);
    if (CEdit* editor = OpenTextEditor()) {
        int start = 0, end = 0;
        editor->GetSel(start, end);
        // Equal ends are a bare caret: 4 and 4 disable the item, 3 and 7 enable it.
        ui->Enable(start >= 0 && end >= 0 && start != end);
        return;
    }
    ui->Enable(doc->HasSelection());
}

void CQlyView::OnUpdateEditCopy(CCmdUI* ui) { UpdateSelectionCommand(ui); }
void CQlyView::OnUpdateEditCut(CCmdUI* ui) { UpdateSelectionCommand(ui); }
void CQlyView::OnUpdateEditDelete(CCmdUI* ui) { UpdateSelectionCommand(ui); }

void CQlyView::OnUpdateEditPaste(CCmdUI* ui) {
    // The in-place editor can take plain text alone; without it, the document decides what it can
    // paste.
    if (OpenTextEditor()) return ui->Enable(IsClipboardFormatAvailable(CF_TEXT));
    CQlyDoc* doc = Doc();
    ui->Enable(doc && doc->CanPaste());
}

void CQlyView::OnWindowsColorPalette() {
    if (CQlyApp* app = QyGetApp()) app->ToggleColorPalette(0);
}

// --- dropped files and the clipboard

void CQlyView::OnDropFiles(HDROP drop) {
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    const UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    CQlyDoc* doc = Doc();
    if (count == 0 || !doc) {
        DragFinish(drop);
        return;
    }
    QyBeginWaitCursor();
    std::unique_ptr<CProgressDlg> progress;
    if (count > 1) {
        CString caption("Import Progress");
        progress = std::make_unique<CProgressDlg>(IDD_PROGRESS, IDC_PROGRESS_BAR, IDC_PROGRESS_TEXT, &caption, this);
        if (progress->Create()) {
            // One unit more than there are files: with 3 files, StepIt is called 3 times against a
            // range of 4, each time before the import, and Complete follows after the loop.
            progress->SetRange(static_cast<int>(count) + 1);
            progress->ShowWindow(SW_SHOW);
        } else {
            progress.reset();  // the import goes on without one
        }
    }
    // Becomes true with the first folder taken as a library and is passed along with each later
    // path, so the classification can depend on it.
    bool folderUsed = false;
    // Every file is tried; a full disk that refuses them all is told once.
    const CRefusalBatch oneMessagePerReason;
    for (UINT i = 0; i < count; ++i) {
        const CString path = DragQueryPath(drop, i);
        if (progress) {
            CString shown(path);
            progress->SetText(&shown);
            progress->StepIt();
        }
        DWORD kind = 0;
        switch (ClassifyImportPath(path, folderUsed, &kind)) {
        case IMPORT_NEW_LIBRARY:
            folderUsed = true;
            if (CQlyApp* app = QyGetApp()) {
                CString images = path;
                app->CreateNumberedLibrary(PathJoin(QyDocHost()->GetProgramDirectory(), LibraryNameForFolder(path)),
                                           &images);
            }
            break;
        case IMPORT_OPEN_DOCUMENT:
            // This may open another document, but `doc` was fetched before the loop, so the files
            // that follow still go into this view's document.
            if (CWinApp* app = AfxGetApp()) app->OpenDocumentFile(path);
            break;
        case IMPORT_IMAGE: doc->ImportImageFile(path, static_cast<int>(kind)); break;
        case IMPORT_LIBRARY:
            if (CQlyApp* app = QyGetApp()) app->AddLibraryOnce(path);
            break;
        case IMPORT_TEXT: doc->ImportTextFile(path); break;
        case IMPORT_SOUND: doc->ImportSoundFile(path); break;
        case IMPORT_IGNORE: break;
        }
    }
    InvalidateFrame();
    if (progress) {
        progress->Complete();
        progress.reset();
    }
    QyEndWaitCursor();
    // Frees the memory behind the handle, so it must follow the last DragQueryPath; the early
    // return above frees it as well.
    DragFinish(drop);
}

CDibSurface* CQlyView::ReadClipboardDib() { return ReadClipboardDibFor(m_hWnd); }
