// The loaded image libraries and the applet defaults file.
#include <cstring>
#include <memory>
#include <vector>

#include "app/library_maker.h"
#include "app/main_frame.h"
#include "app/qly_app.h"
#include "app/splash_dlg.h"
#include "document/doc_host.h"
#include "images/utilities.h"
#include "library/library_file.h"
#include "platform/base/paths.h"
#include "platform/framework/common_dialogs.h"
#include "resources/resource_ids.h"
#include "storage/record_types.h"
#include "storage/res_file.h"
#include "storage/res_file_list.h"

// Adds each .qyl file of the folder that can be opened; one that fails is passed over, since
// AddLibrary's answer is ignored. The toolbar is not rebuilt here, so a caller that shows it has
// to do that.
void CQlyApp::LoadLibrariesFrom(CString directory) {
    std::vector<CString> names;
    if (!ListFolderFiles(directory, "*.qyl", &names)) return;
    for (const CString& name : names) {
        // The listing matches without case; only the lower-case extension counts.
        if (name.GetLength() < 4 || std::strcmp(static_cast<LPCSTR>(name) + name.GetLength() - 4, ".qyl") != 0)
            continue;
        if (m_pSplash) m_pSplash->SetStep(CString("Loading Library...") + name);
        const CString path = PathJoin(directory, name);
        AddLibrary(&path);
    }
}

// With a null path the person picks the file, and path then points at chosen, which is why chosen
// is declared outside the block. There is no test for a library that is already in the list;
// AddLibraryOnce makes that test first.
BOOL CQlyApp::AddLibrary(const CString* path) {
    CString chosen;
    if (!path) {
        CFileDialog dialog(TRUE, "qyl", "*.qyl", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_LONGNAMES,
                           "Quillory Library (*.qyl)|*.qyl||");
        if (dialog.DoModal() != IDOK) return FALSE;
        chosen = dialog.GetPathName();
        path = &chosen;
    }
    // Write access is tried first so that the library maker can edit the file. A file that may
    // only be read is still added, and the maker's IsWritable refuses it later.
    auto* library = new CResFile;
    if (!library->OpenResFile(*path, CFile::modeReadWrite | CFile::shareExclusive) &&
        !library->OpenResFile(*path, CFile::modeRead | CFile::shareExclusive)) {
        delete library;
        return FALSE;
    }
    AppendLibrary(library);
    return TRUE;
}

BOOL CQlyApp::IsLibraryPath(LPCSTR path) {
    DWORD kind = 0;
    return path && !GetPathKind(path, &kind) && kind == PathKind(".qyl");
}

CDocument* CQlyApp::OpenDocumentFile(LPCSTR path) {
    if (!IsLibraryPath(path)) return CWinApp::OpenDocumentFile(path);
    AddLibraryOnce(path);
    // A library is no document, so the answer is null even when the library was added.
    return nullptr;
}

BOOL CQlyApp::AddLibraryOnce(const CString& path) {
    // FALSE means either that the library is already in the list or that it could not be opened;
    // in both cases the toolbar stays as it is.
    if (FindLibrary(path, FALSE) || !AddLibrary(&path)) return FALSE;
    RebuildLibraryToolBar();
    return TRUE;
}

CResFile* CQlyApp::OpenStoredLibrary(const CString& path) {
    if (!IsLibraryPath(path)) return nullptr;
    // Unlike AddLibrary, this opens for reading only and accepts the file only when its layout can
    // be read. Until release() the unique_ptr deletes the object on each early return; from then
    // on the list holds it.
    auto library = std::make_unique<CResFile>();
    if (!library->OpenResFile(path, CFile::modeRead | CFile::shareExclusive)) return nullptr;
    QyLibraryLayout layout;
    if (!QyReadLibraryLayout(library.get(), &layout)) return nullptr;
    CResFile* opened = library.release();
    AppendLibrary(opened);
    RebuildLibraryToolBar();
    return opened;
}

void CQlyApp::AppendLibrary(CResFile* library) {
    auto* node = new CResFileList(library);
    if (m_pLibraries) m_pLibraries->Append(node);
    else m_pLibraries = node;
}

CResFile* CQlyApp::FindLibrary(const CString& path, BOOL byNameToo) const {
    if (!m_pLibraries) return nullptr;
    // The full path is matched first, so a library of the same file name in another folder is
    // found only when the path itself is not loaded.
    if (CResFile* found = m_pLibraries->FindByPath(path)) return found;
    return byNameToo ? m_pLibraries->FindByFileName(path) : nullptr;
}

CResFile* CQlyApp::GetLibrary(int n) const { return m_pLibraries ? m_pLibraries->GetAt(n) : nullptr; }

void CQlyApp::GetLibraryName(int n, CString& out) const {
    CResFile* library = GetLibrary(n);
    out = library ? PathFileName(library->GetFilePath()) : CString();
}

void CQlyApp::RebuildLibraryToolBar() {
    if (CMainFrame* frame = GetMainFrame()) frame->BuildLibraryToolBar(m_pLibraries, FALSE);
}

void CQlyApp::OnLibraryAddToToolbar() {
    if (AddLibrary(nullptr)) RebuildLibraryToolBar();
}

// ---- The library maker ----

BOOL CQlyApp::RunLibraryMaker(const std::function<BOOL(CLibraryMaker*)>& operation) {
    // An open maker is reused: ReplaceLibrary keeps its present library open until the operation
    // succeeds and goes back to it otherwise.
    if (CLibraryMaker* maker = m_pLibraryMaker)
        return maker->ReplaceLibrary([&] { return operation(maker); });
    // The new maker is stored in m_pLibraryMaker only after the operation succeeded, so a
    // cancelled file dialog leaves the member null.
    auto* maker = new CLibraryMaker;
    maker->SetOwner(m_pMainWnd);
    if (!operation(maker)) {
        if (maker->GetSafeHwnd())
            maker->DestroyWindow();  // the frame deletes itself with its window
        else
            delete maker;
        return FALSE;
    }
    m_pLibraryMaker = maker;
    return TRUE;
}

void CQlyApp::OnLibraryNew() {
    RunLibraryMaker([](CLibraryMaker* maker) { return maker->NewLibrary(nullptr); });
}

void CQlyApp::OnLibraryEdit() {
    RunLibraryMaker([](CLibraryMaker* maker) { return maker->OpenLibrary(nullptr); });
}

BOOL CQlyApp::EditLibrary(CResFile* library) {
    return RunLibraryMaker([library](CLibraryMaker* maker) { return maker->OpenLibrary(library); });
}

BOOL CQlyApp::CreateNumberedLibrary(CString path, CString* folder) {
    // The free name is taken by creating it (Images.qyl, Images2.qyl ... Images100.qyl), so no other
    // file can appear between looking and making.
    const CString stem = path.GetLength() >= 4 ? path.Left(path.GetLength() - 4) : path;
    // Dropping four characters turns "Images.qyl" into "Images", to which number and extension are
    // added again.
    CString freePath;
    if (CreateNumberedFile(stem, ".qyl", 2, 100, TRUE, &freePath) < 0) {
        AfxMessageBox(IDS_LIBRARY_CREATE_FAILED);
        return FALSE;
    }
    if (!RunLibraryMaker([&freePath](CLibraryMaker* maker) { return maker->NewLibrary(freePath); })) {
        // CreateNumberedFile has already made the file, so a failed library must take it away
        // again.
        DeleteFile(freePath);
        return FALSE;
    }
    if (folder && m_pLibraryMaker) {
        m_pLibraryMaker->UpdateWindow();
        m_pLibraryMaker->ImportFolder(*folder, nullptr);
    }
    return TRUE;
}

// ---- Applet defaults ----

CString CQlyApp::GetAppletDefaultsPath() const {
    CString name;
    QyLoadString(IDS_PREFS_FILE, name);
    return PathJoin(m_strProgramDir, name);
}

void CQlyApp::LoadAppletDefaults(LONG record[QY_APPLET_DEFAULTS_SLOTS]) {
    std::memset(record, 0, QY_APPLET_DEFAULTS_SIZE);
    CResFile file;
    const CString path = GetAppletDefaultsPath();
    BOOL read = file.OpenResFile(path, CFile::modeReadWrite | CFile::shareExclusive) &&
                file.ReadRecordPart(RT_PREFS, QY_APPLET_DEFAULTS_ID, 0, record, QY_APPLET_DEFAULTS_SIZE) == RESFILE_OK;
    // SaveAppletDefaults opens the same path with exclusive sharing, so this object must let go of
    // the file first.
    file.CloseResFile();
    if (!read) {
        APPLETDEFAULTS defaults;
        DefaultAppletDefaults(&defaults);
        std::memcpy(record, &defaults, QY_APPLET_DEFAULTS_SIZE);
        SaveAppletDefaults(record);
        return;
    }
    // A URL that fills its field leaves no terminator; readers stop at the field's end.
    reinterpret_cast<char*>(record)[12 + 1023] = '\0';
}

void CQlyApp::SaveAppletDefaults(const LONG record[QY_APPLET_DEFAULTS_SLOTS]) {
    CResFile file;
    const CString path = GetAppletDefaultsPath();
    try {
        // Creating is tried only after opening has failed; when both fail, the method ends without
        // a report and nothing is stored.
        if (!file.OpenResFile(path, CFile::modeReadWrite | CFile::shareExclusive) && !file.CreateResFile(path, TRUE))
            return;
        file.WriteRecord(RT_PREFS, QY_APPLET_DEFAULTS_ID, record, QY_APPLET_DEFAULTS_SIZE);
        file.CloseResFile();
    } catch (CFileException* e) {
        // A full disk keeps the defaults that were there; a file left unfinished reads as none.
        e->Delete();
        file.Abort();
    }
}
