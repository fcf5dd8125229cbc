// The document's host as the application answers it.
#include "app/app_doc_host.h"

#include <cstring>

#include "app/action_control.h"
#include "app/applet_dialogs.h"
#include "app/dir_picker_dlg.h"
#include "app/export_others_dlg.h"
#include "app/in_place_edit.h"
#include "app/java_export_job.h"
#include "app/library_maker.h"
#include "app/object_dialogs.h"
#include "app/popup_grid.h"
#include "app/qly_app.h"
#include "app/value_dialogs.h"
#include "document/qly_doc.h"
#include "objects/object_node.h"
#include "platform/framework/common_dialogs.h"
#include "storage/res_file.h"

void CQlyAppDocHost::AddDocument(CQlyDoc* doc) { m_app.AddDocument(doc); }

void CQlyAppDocHost::RemoveDocument(CQlyDoc* doc) { m_app.RemoveDocument(doc); }

CString CQlyAppDocHost::GetProgramDirectory() {
    // An empty directory in the application counts as not set, and the base class then supplies
    // the answer.
    if (m_app.m_strProgramDir.IsEmpty()) return CQlyDocHost::GetProgramDirectory();
    return m_app.m_strProgramDir;
}

void CQlyAppDocHost::LoadAppletDefaults(APPLETDEFAULTS* record) {
    // The record and the slot array must have the same size in bytes, because the copy below moves
    // the record whole. A field added to one without the other stops the build here.
    static_assert(sizeof(APPLETDEFAULTS) == QY_APPLET_DEFAULTS_SIZE);
    LONG stored[QY_APPLET_DEFAULTS_SLOTS];
    m_app.LoadAppletDefaults(stored);
    // The copy goes byte by byte through a local LONG array, so the record is never accessed
    // through a pointer of the wrong type.
    std::memcpy(record, stored, sizeof *record);
}

void CQlyAppDocHost::ResetToSelectTool() { m_app.ResetToSelectTool(); }

void CQlyAppDocHost::ChooseTextTool() { m_app.OnToolText(); }

void CQlyAppDocHost::UpdateActionControl(CQlyDoc* doc) { m_app.UpdateActionControl(doc); }

void CQlyAppDocHost::RefreshActionControl(CQlyDoc* doc) {
    CActionControl* control = m_app.m_pActionControl;
    // The control is detached only when it shows this very document; a control that shows another
    // document, or none, keeps its state.
    if (control && control->GetDocument() == doc) control->SetDocument(nullptr);
}

int CQlyAppDocHost::GetCurrentTool() { return static_cast<int>(m_app.GetCurrentTool()); }

void CQlyAppDocHost::GetCurrentPen(LOGPEN* pen) { m_app.GetCurrentPen(pen); }

void CQlyAppDocHost::GetCurrentFill(LOGBRUSH* fill) { m_app.GetCurrentFill(fill); }

void CQlyAppDocHost::GetDefaultFont(LOGFONT* font, COLORREF* color) { m_app.GetDefaultFont(font, color); }

// The application takes the colour by address. The parameter lives until the call returns, so its
// address holds for the call and no longer.
void CQlyAppDocHost::SetDefaultFont(const LOGFONT* font, COLORREF color) { m_app.SetDefaultFont(font, &color); }

// The new edit leaves here as a plain pointer: nothing in this class keeps it or deletes it.
CEdit* CQlyAppDocHost::CreateInPlaceEdit() { return new CInPlaceEdit; }

CResFile* CQlyAppDocHost::FindOpenFile(const CString& path, BOOL byNameToo) {
    return m_app.FindOpenFile(path, byNameToo);
}

CResFile* CQlyAppDocHost::AddLibrary(const CString& path) {
    // Three steps in order: the application adds the library, the toolbar is rebuilt to match, and
    // the path is looked up to get the file object. A failed add returns null and leaves the
    // toolbar alone.
    if (!m_app.AddLibrary(&path)) return nullptr;
    m_app.RebuildLibraryToolBar();
    return m_app.FindLibrary(path, FALSE);
}

CResFile* CQlyAppDocHost::OpenStoredLibrary(const CString& path) {
    return m_app.OpenStoredLibrary(path);
}

CResFile* CQlyAppDocHost::FindContainerOfObject(const CGraphic* graphic) {
    // The const_cast is there because the application's search takes a non-const pointer. An
    // object that no document holds gives null rather than a container.
    CQlyDoc* doc = m_app.FindDocumentOfObject(const_cast<CGraphic*>(graphic));
    return doc ? doc->GetContainerFile() : nullptr;
}

CActionHost* CQlyAppDocHost::FindDocumentOfObject(const CGraphic* graphic) {
    return m_app.FindDocumentOfObject(const_cast<CGraphic*>(graphic));
}

CColorPopupGrid* CQlyAppDocHost::OpenColorGrid(CWnd* owner, UINT commandId, POINT screen) {
    return QyOpenColorGrid(owner, commandId, screen);
}

// The address passed on is that of the parameter, so a change made to the pointer reaches this
// copy alone. The caller's own pointer to the grid stays as it was, and the caller must drop it.
BOOL CQlyAppDocHost::CloseColorGrid(CColorPopupGrid* grid, COLORREF* color) { return QyCloseColorGrid(&grid, color); }

CResFile* CQlyAppDocHost::GetLibrary(int n) { return m_app.GetLibrary(n); }

BOOL CQlyAppDocHost::EditLibrary(CResFile* library) { return m_app.EditLibrary(library); }

CLibraryPopupGrid* CQlyAppDocHost::OpenLibraryGrid(CResFile* library, CWnd* owner, POINT screen) {
    return QyOpenLibraryGrid(library, owner, screen);
}

int CQlyAppDocHost::CloseLibraryGrid(CLibraryPopupGrid* grid) { return QyCloseLibraryGrid(&grid); }

void CQlyAppDocHost::SetStatusText(const CString* text, BOOL append) { m_app.SetStatusText(text, append); }

void CQlyAppDocHost::GetStatusText(CString& out) { m_app.GetStatusText(out); }

void CQlyAppDocHost::SetStatusTextId(UINT stringId) { m_app.SetStatusTextId(stringId, FALSE); }

void CQlyAppDocHost::RunValues(CQlyDoc* doc) { CValuesDlg(doc, m_app.m_pMainWnd).DoModal(); }

CDibSurface* CQlyAppDocHost::GetLibraryClipImage(HANDLE block) {
    // Without a library maker there is no clip image, and the caller gets null.
    return m_app.m_pLibraryMaker ? m_app.m_pLibraryMaker->GetClipImage(block) : nullptr;
}

int CQlyAppDocHost::RunExportOthers(CWnd* parent) {
    CExportOthersDlg dialog(parent);
    // -1 stands for a cancelled dialog, so it must stay distinct from the choices the dialog can
    // report.
    if (dialog.DoModal() != IDOK) return -1;
    return dialog.m_nExportChoice;
}

int CQlyAppDocHost::RunJavaExport(CQlyDoc* doc, CString* pagePath) {
    CJavaExportJob job;
    const int result = job.Export(doc, nullptr);
    *pagePath = job.m_strPagePath;
    // The page path is copied out whatever the result, so the caller has to judge success by the
    // result and not by the path.
    return result;
}

void CQlyAppDocHost::RunAppletDetails(CQlyDoc* doc, CWnd* parent) { QyRunAppletDetails(doc, parent); }

void CQlyAppDocHost::RunObjectDetails(CQlyDoc* doc, CWnd* parent) {
    QyRunObjectDetails(doc, parent);
    // The Action Control shows object names: it starts over from this document.
    m_app.SetActiveDocument(doc);
}

void CQlyAppDocHost::OnRunModeChanged(CQlyDoc*, BOOL running) {
    // The control may not exist. The document is ignored: the one control follows whichever
    // document changes mode.
    if (m_app.m_pActionControl) m_app.m_pActionControl->SetRunMode(running);
}

INT_PTR CQlyAppDocHost::RunAnimationSettings(CObjectNode* node, CQlyDoc* doc, CWnd* parent) {
    return QyRunAnimationSettings(node, doc, parent);
}

BOOL CQlyAppDocHost::AskGifPath(CString* path) {
    CFileDialog dialog(FALSE, "gif", "Untitled.gif",
                       OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN | OFN_LONGNAMES,
                       "GIF Files (*.gif)|*.gif||", AfxGetMainWnd());
    // On Cancel the caller's path keeps its old value.
    if (dialog.DoModal() != IDOK) return FALSE;
    *path = dialog.GetPathName();
    return !path->IsEmpty();
}

BOOL CQlyAppDocHost::AskExportFolder(LPCSTR title, CString* folder) { return QyPickExportFolder(title, folder); }
