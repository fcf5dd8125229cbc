/*
 * Implements the document/view core: documents that load and save files, views that show them, and
 * templates that create both. A template's OpenDocumentFile makes the document first, then a frame
 * whose creation context carries the document to the view, and only then loads the contents.
 * Document and view point at each other, and AddView and RemoveView keep both sides in step;
 * document and template are linked likewise through AddDocument and RemoveDocument. Lifetime runs
 * through the view list: when the last view leaves an auto-deleting document, the document closes
 * and deletes itself. Saving goes through a temporary file that replaces the target by renaming.
 */
#include "platform/framework/doc_view.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/base/paths.h"
#include "platform/framework/afx_text.h"
#include "platform/framework/app.h"
#include "platform/framework/message_box.h"
#include "platform/user/resources.h"

// IMPLEMENT_DYNAMIC gives type information but no factory, so the runtime classes handed to a
// template must be derived classes that can create themselves.
IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)
IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    QY_ON_WM(WM_INITIALUPDATE, t->OnInitialUpdate();)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrintDirect)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
END_MESSAGE_MAP()

namespace {

// The absolute, normalised form of a path: "." and ".." resolved, no doubled separators.
CString FullPath(LPCSTR path) {
    // An empty path stays empty rather than becoming the working directory; SetPathName depends on
    // this to leave a document unnamed.
    std::string p = FileSystemPath(CString(path));
    if (p.empty()) return CString();
    if (p[0] != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) p = std::string(cwd) + "/" + p;
    }
    // The work is on text alone, so symbolic links are not followed and the file need not exist.
    // With "/a/./b/../c" the parts go a, then a b, then back to a, then a c, giving "/a/c".
    std::vector<std::string> parts;
    size_t i = 0;
    while (i <= p.size()) {
        size_t j = p.find('/', i);
        if (j == std::string::npos) j = p.size();
        const std::string part = p.substr(i, j - i);
        if (part == "..") {
            // A ".." at the root has nothing to remove and is dropped, so "/../x" becomes "/x".
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    std::string out;
    for (const std::string& part : parts) out += "/" + part;
    return CString(out.empty() ? "/" : out);
}

}  // namespace

// Returns TRUE only after the rename has succeeded. The writer gets an open, empty file and
// reports failure by returning FALSE or throwing a CException; either way the temporary file is
// removed.
BOOL QySaveReplacing(const CString& path, const std::function<BOOL(CFile& file)>& writer) {
    const std::string target = FileSystemPath(path);
    const size_t slash = target.rfind('/');
    // The temporary file must be in the target's own directory, because rename cannot move a file
    // across file systems.
    const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // For "/d/a.txt" in process 42 the first try is "/d/.a.txt.save42-0", the next
        // "/d/.a.txt.save42-1".
        temp = dir + "." + name + ".save" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        // O_EXCL makes sure an existing file is never taken over. A name already in use leads to
        // the next number, up to 100 tries, while any other error ends the save at once.
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) return FALSE;
    }
    if (fd < 0) return FALSE;
    // The new file keeps the permissions of the one it replaces.
    struct stat old {};
    // fchmod is needed because the mode given to open is reduced by the process's umask. A target
    // that does not exist yet keeps the mode open gave.
    if (stat(target.c_str(), &old) == 0) fchmod(fd, old.st_mode & 07777);
    close(fd);
    BOOL ok = FALSE;
    {
        // The inner scope ends the CFile before the sync and rename below, so all its writes have
        // been handed to the system by then.
        CFile file;
        if (file.Open(temp.c_str(), CFile::modeReadWrite | CFile::shareExclusive)) {
            try {
                ok = writer(file);
                if (ok) file.Flush();
            } catch (CException* e) {
                e->Delete();
                ok = FALSE;
            }
            file.Close();
        }
    }
    if (ok) {
        // The data reaches the disk before the name points at it.
        const int sync = open(temp.c_str(), O_RDONLY | O_CLOEXEC);
        if (sync >= 0) {
            ok = fsync(sync) == 0;
            close(sync);
        }
    }
    if (ok) ok = std::rename(temp.c_str(), target.c_str()) == 0;
    // The unlink covers failures of the writer, the sync and the rename alike; after a successful
    // rename the temporary name no longer exists.
    if (!ok) unlink(temp.c_str());
    return ok;
}

// ---- CDocument -----------------------------------------------------------------------------------

CDocument::CDocument() = default;

// Clearing each view's pointer stops ~CView from calling RemoveView on a document that is gone.
// RemoveDocument does the same for the template's list.
CDocument::~CDocument() {
    m_bAutoDelete = FALSE;  // the views' going must not delete the document again
    for (CView* view : m_viewList) view->m_pDocument = nullptr;
    m_viewList.clear();
    if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCSTR title) {
    m_strTitle = title;
    UpdateFrameCounts();
}

// Storing the normalised path matters to MatchDocType, which compares path names as plain text to
// find a document that is already open.
void CDocument::SetPathName(LPCSTR path, BOOL addToMRU) {
    m_strPathName = FullPath(path);
    SetTitle(PathFileName(m_strPathName));
    if (addToMRU)
        if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(m_strPathName);
}

void CDocument::UpdateFrameCounts() {
    // Several views may share one frame, as in a split window; collecting distinct frames first
    // updates each title once.
    std::vector<CFrameWnd*> frames;
    for (CView* view : m_viewList)
        if (CFrameWnd* frame = view->GetParentFrame())
            if (std::find(frames.begin(), frames.end(), frame) == frames.end()) frames.push_back(frame);
    for (CFrameWnd* frame : frames) frame->OnUpdateFrameTitle(TRUE);
}

// A null view or one already listed is ignored, so a view appears in the list at most once.
void CDocument::AddView(CView* view) {
    if (!view || std::find(m_viewList.begin(), m_viewList.end(), view) != m_viewList.end()) return;
    m_viewList.push_back(view);
    view->m_pDocument = this;
    OnChangedViewList();
}

// May delete this document: removing the last view of an auto-deleting document leads through
// OnChangedViewList to OnCloseDocument. Callers must not use the document afterwards unless they
// have cleared m_bAutoDelete.
void CDocument::RemoveView(CView* view) {
    auto it = std::find(m_viewList.begin(), m_viewList.end(), view);
    if (it == m_viewList.end()) return;
    m_viewList.erase(it);
    // The view's pointer is cleared before the notification, since the document may not exist once
    // that returns.
    view->m_pDocument = nullptr;
    OnChangedViewList();
}

void CDocument::OnChangedViewList() {
    if (m_bAutoDelete && m_viewList.empty()) {
        OnCloseDocument();
        // The document may already be deleted here, so no member may be touched.
        return;
    }
    UpdateFrameCounts();
}

POSITION CDocument::GetFirstViewPosition() const { return QyFirstOf(m_viewList.size()); }

CView* CDocument::GetNextView(POSITION& pos) const {
    return QyNextAt(m_viewList, pos);
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject) {
    // Iterating over a copy keeps the loop valid when an OnUpdate adds or removes a view.
    const std::vector<CView*> views = m_viewList;
    for (CView* view : views)
        if (view != sender) view->OnUpdate(sender, hint, hintObject);
}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::ReadFrom(CFile&) { return TRUE; }
BOOL CDocument::WriteTo(CFile&) { return TRUE; }

// Does not set the path name; the caller does that once this has returned TRUE, as
// CMultiDocTemplate::OpenDocumentFile does.
BOOL CDocument::OnOpenDocument(LPCSTR path) {
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        ReportSaveLoadException(path, &error, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    // Old contents go only after the file has opened, so a file that cannot be opened leaves the
    // document as it was.
    DeleteContents();
    // The document counts as modified while it is half loaded; only a complete read clears the
    // flag.
    SetModifiedFlag(TRUE);
    BOOL ok = FALSE;
    try {
        ok = ReadFrom(file);
    } catch (CException* e) {
        e->Delete();
    }
    if (!ok) {
        // A read that failed midway may have filled in part of the data, which is discarded before
        // the user is told.
        DeleteContents();
        ReportSaveLoadException(path, nullptr, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

// The modified flag is cleared only once the new file is in place, so after a failed save the
// document still asks to be saved.
BOOL CDocument::OnSaveDocument(LPCSTR path) {
    if (!QySaveReplacing(CString(path), [this](CFile& file) { return WriteTo(file); })) {
        ReportSaveLoadException(path, nullptr, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::ReportSaveLoadException(LPCSTR path, CException*, BOOL saving, UINT defaultPromptId) {
    // A file that does not open is named: it may have come from the command line or a file manager.
    CString text = QyLoadFrameworkString(defaultPromptId);
    if (!saving && path && *path) text = CString(path) + "\n" + text;
    AfxMessageBox(text, MB_ICONEXCLAMATION, defaultPromptId);
}

void CDocument::OnCloseDocument() {
    // Closing the frames removes the views; the document must outlive that.
    const BOOL autoDelete = m_bAutoDelete;
    // Without this, the RemoveView of the last view would call back into OnCloseDocument and
    // delete the document while this loop is still running.
    m_bAutoDelete = FALSE;
    // Destroying a frame can remove several views at once, so the loop starts again from the front
    // each time instead of holding an iterator.
    while (!m_viewList.empty()) {
        CView* view = m_viewList.front();
        CFrameWnd* frame = view->GetParentFrame();
        if (frame) {
            PreCloseFrame(frame);
            frame->DestroyWindow();
        } else {
            view->DestroyWindow();
        }
        // The view may be deleted by now, so only its address is compared. If it is still listed
        // it is taken out by hand, otherwise the loop would never end.
        if (!m_viewList.empty() && m_viewList.front() == view) RemoveView(view);
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    // Must stay the last statement. The destructor then detaches the document from its template.
    if (m_bAutoDelete) delete this;
}

// Answering yes passes on the result of the save, so a failed or cancelled save also stops the
// closing. Answering no returns TRUE and the changes are dropped.
BOOL CDocument::SaveModified() {
    if (!IsModified()) return TRUE;
    CString name = m_strPathName.IsEmpty() ? m_strTitle : PathFileName(m_strPathName);
    CString prompt;
    AfxFormatString1(prompt, AFX_IDP_ASK_TO_SAVE, name);
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE)) {
    case IDCANCEL: return FALSE;
    case IDYES: return DoFileSave();
    default: return TRUE;
    }
}

// Only the last frame showing the document has to ask about saving. A document without views goes
// straight to the question.
BOOL CDocument::CanCloseFrame(CFrameWnd* frame) {
    for (CView* view : m_viewList)
        if (view->GetParentFrame() != frame) return TRUE;  // another window keeps the document open
    return SaveModified();
}

// A file that has vanished since it was opened does not count as unwritable; it is written again
// under the same name.
BOOL CDocument::DoFileSave() {
    if (m_strPathName.IsEmpty()) return DoSave(nullptr);
    // A file that cannot be written asks for another name.
    if (access(FileSystemPath(m_strPathName).c_str(), F_OK) == 0 &&
        access(FileSystemPath(m_strPathName).c_str(), W_OK) != 0)
        return DoSave(nullptr);
    return DoSave(m_strPathName);
}

// With replace the document takes on the new name; without it a copy is written and the document
// keeps its own path. A null or empty path brings up the file dialog, and cancelling that returns
// FALSE with nothing written.
BOOL CDocument::DoSave(LPCSTR path, BOOL replace) {
    CString newName = path ? CString(path) : CString();
    if (newName.IsEmpty()) {
        newName = m_strPathName;
        if (replace && newName.IsEmpty()) {
            newName = m_strTitle;
            // A title may be a whole path (a scratch document's): propose its file name.
            const int folderEnd = std::max(newName.ReverseFind('/'), newName.ReverseFind('\\'));
            if (folderEnd >= 0) newName = newName.Mid(folderEnd + 1);
            // A title is not always a file name: keep what a name may hold, then add the extension.
            const int bad = newName.FindOneOf(" #%;/\\:*?\"<>|");
            // For a title "/tmp/My report" and extension ".txt", the folder is cut to leave "My
            // report", the cut at the space leaves "My", and the proposal becomes "My.txt".
            if (bad >= 0) newName = newName.Left(bad);
            CString ext;
            if (m_pDocTemplate && m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty() &&
                newName.Right(ext.GetLength()).CompareNoCase(ext) != 0)
                newName += ext;
        }
        CWinApp* app = AfxGetApp();
        if (!app || !app->DoPromptFileName(newName, replace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILECOPY,
                                           OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT, FALSE,
                                           m_pDocTemplate))
            return FALSE;
    }
    if (!OnSaveDocument(newName)) return FALSE;
    // Runs only after a successful save, so a failed Save As leaves the old path and title in
    // place.
    if (replace) SetPathName(newName);
    return TRUE;
}

void CDocument::OnFileClose() {
    if (!SaveModified()) return;
    // May delete the document, so nothing may follow that uses it.
    OnCloseDocument();
}

void CDocument::OnFileSave() { DoFileSave(); }
void CDocument::OnFileSaveAs() { DoSave(nullptr); }

// Commands the document does not handle go on to its template. With CView::OnCmdMsg in front, the
// order is view, document, template.
BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- CView ---------------------------------------------------------------------------------------

CView::CView() = default;

CView::~CView() {
    // If this was the last view, the call may delete the document as well.
    if (m_pDocument) m_pDocument->RemoveView(this);
}

BOOL CView::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT nID,
                   LPVOID context) {
    return CWnd::Create(className, windowName, style, rect, parent, nID, context);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
    if (cs.style & WS_BORDER) {
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
        cs.style &= ~WS_BORDER;
    }
    return CWnd::PreCreateWindow(cs);
}

int CView::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    // The cast is unchecked: whoever creates a view must pass a CCreateContext or null as the
    // creation parameter. Without a context the view simply has no document.
    auto* context = static_cast<CCreateContext*>(cs->lpCreateParams);
    if (context && context->m_pCurrentDoc) context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy() {
    // The view is deleted after its window goes, so the frame must stop treating it as the active
    // view first.
    if (CFrameWnd* frame = GetParentFrame())
        if (frame->GetActiveView() == this) frame->SetActiveView(nullptr, FALSE);
    CWnd::OnDestroy();
}

// A view owns itself once it has a window: it must be allocated with new and not deleted by its
// creator. The destructor then takes it off the document's list.
void CView::PostNcDestroy() { delete this; }

void CView::OnPaint() {
    // CPaintDC has to be constructed even when nothing is drawn, because it marks the area as
    // painted; otherwise WM_PAINT would keep arriving.
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
// Ignores the hint and repaints everything; a derived view can use the hint to invalidate less.
void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }
void CView::OnPrepareDC(CDC*, CPrintInfo*) {}

void CView::OnActivateView(BOOL activate, CView* activateView, CView*) {
    if (activate && activateView == this) SetFocus();
}

int CView::OnMouseActivate(CWnd*, UINT, UINT) {
    if (CFrameWnd* frame = GetParentFrame()) {
        frame->ActivateFrame(-1);
        frame->SetActiveView(this);
    }
    // MA_ACTIVATE lets the click through, so the same press that activates the view also reaches
    // it as a mouse message.
    return MA_ACTIVATE;
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- CDocTemplate --------------------------------------------------------------------------------

CDocTemplate::CDocTemplate(UINT idResource, CRuntimeClass* docClass, CRuntimeClass* frameClass,
                           CRuntimeClass* viewClass)
    : m_nIDResource(idResource), m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass) {
    LoadTemplate();
}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::LoadTemplate() {
    // Strings already present are kept, so a repeated call does not load them again.
    if (m_strDocStrings.IsEmpty()) QyLoadString(m_nIDResource, m_strDocStrings);
}

BOOL CDocTemplate::GetDocString(CString& out, DocStringIndex index) const {
    // The enum value is the position among the pieces separated by newlines: in "A\nB\nC", docName
    // (1) gives "B".
    return AfxExtractSubString(out, m_strDocStrings, static_cast<int>(index), '\n');
}

CString CDocTemplate::GetFilterString() const {
    CString name, ext;
    if (!GetDocString(name, filterName) || name.IsEmpty() || !GetDocString(ext, filterExt) || ext.IsEmpty())
        return CString();
    // An extension list ".a;.b" becomes "*.a;*.b".
    CString patterns;
    int start = 0;
    // With ".a;.b" (length 5) the first round takes 0 to 2 and the second 3 to 5; start then
    // becomes 6 and the loop ends. Empty pieces, as from a trailing semicolon, add nothing.
    while (start <= ext.GetLength()) {
        int end = ext.Find(';', start);
        if (end < 0) end = ext.GetLength();
        CString one = ext.Mid(start, end - start);
        if (!one.IsEmpty()) {
            if (!patterns.IsEmpty()) patterns += ';';
            patterns += "*" + one;
        }
        start = end + 1;
    }
    return name + "|" + patterns + "|";
}

CDocument* CDocTemplate::CreateNewDocument() {
    auto* doc = QyCreateAs<CDocument>(m_pDocClass);
    if (!doc) return nullptr;
    // The virtual call also enters the document in a derived template's list; ~CDocument undoes
    // both links.
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd* other) {
    // The context lives on the stack, so it is valid only during LoadFrame and no frame or view
    // may keep a pointer to it.
    CCreateContext context;
    context.m_pCurrentFrame = other;
    context.m_pCurrentDoc = doc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    auto* frame = QyCreateAs<CFrameWnd>(m_pFrameClass);
    if (!frame) return nullptr;
    // A frame that fails to load has already deleted itself.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) return nullptr;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible) {
    frame->InitialUpdateFrame(doc, makeVisible);
}

// Answers yesAlreadyOpen with the document in match, yesAttemptNative when the extension fits, and
// yesAttemptForeign for everything else; match is null in the last two cases.
CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCSTR path, CDocument*& match) {
    match = nullptr;
    const CString full = FullPath(path);
    for (POSITION pos = GetFirstDocPosition(); pos;) {
        CDocument* doc = GetNextDoc(pos);
        // Documents without a path are skipped, since an empty path argument would otherwise match
        // them.
        if (!doc->GetPathName().IsEmpty() && doc->GetPathName() == full) {
            match = doc;
            return yesAlreadyOpen;
        }
    }
    CString ext;
    if (GetDocString(ext, filterExt) && !ext.IsEmpty()) {
        int start = 0;
        while (start <= ext.GetLength()) {
            int end = ext.Find(';', start);
            if (end < 0) end = ext.GetLength();
            const CString one = ext.Mid(start, end - start);
            // The end of the path is compared without regard to case, so "/d/NOTE.TXT" fits
            // ".txt".
            if (!one.IsEmpty() && full.GetLength() >= one.GetLength() &&
                full.Right(one.GetLength()).CompareNoCase(one) == 0)
                return yesAttemptNative;
            start = end + 1;
        }
    }
    return yesAttemptForeign;
}

void CDocTemplate::AddDocument(CDocument* doc) { doc->m_pDocTemplate = this; }

void CDocTemplate::RemoveDocument(CDocument* doc) { doc->m_pDocTemplate = nullptr; }

// Stops at the first document whose saving is refused or fails; those saved before it stay saved.
BOOL CDocTemplate::SaveAllModified() {
    for (POSITION pos = GetFirstDocPosition(); pos;)
        if (!GetNextDoc(pos)->SaveModified()) return FALSE;
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL) {
    // The position is fetched anew each round because closing a document changes the list.
    while (POSITION pos = GetFirstDocPosition()) {
        CDocument* doc = GetNextDoc(pos);
        doc->OnCloseDocument();
        // A document that stays (not auto-deleted) leaves the list so the loop ends.
        if (GetFirstDocPosition()) {
            POSITION again = GetFirstDocPosition();
            // An auto-deleted document has removed itself in its destructor, so doc may dangle
            // here and serves only as an address to compare.
            if (GetNextDoc(again) == doc) RemoveDocument(doc);
        }
    }
}

// ---- CMultiDocTemplate ---------------------------------------------------------------------------

CMultiDocTemplate::CMultiDocTemplate(UINT idResource, CRuntimeClass* docClass, CRuntimeClass* frameClass,
                                     CRuntimeClass* viewClass)
    : CDocTemplate(idResource, docClass, frameClass, viewClass) {
    m_hMenuShared = ::LoadMenu(nullptr, MAKEINTRESOURCE(idResource));
    m_hAccelTable = ::LoadAccelerators(nullptr, MAKEINTRESOURCE(idResource));
}

CMultiDocTemplate::~CMultiDocTemplate() {
    const std::vector<CDocument*> docs = m_docList;
    // Documents may outlive the template; with the pointer cleared, their destructors do not call
    // into it.
    for (CDocument* doc : docs) doc->m_pDocTemplate = nullptr;
    if (m_hMenuShared) ::DestroyMenu(m_hMenuShared);
    if (m_hAccelTable) ::DestroyAcceleratorTable(m_hAccelTable);
}

void CMultiDocTemplate::AddDocument(CDocument* doc) {
    CDocTemplate::AddDocument(doc);
    m_docList.push_back(doc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* doc) {
    CDocTemplate::RemoveDocument(doc);
    m_docList.erase(std::remove(m_docList.begin(), m_docList.end(), doc), m_docList.end());
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const { return QyFirstOf(m_docList.size()); }

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& pos) const {
    return QyNextAt(m_docList, pos);
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* doc) {
    CString name;
    if (GetDocString(name, docName) && !name.IsEmpty()) {
        // Counts up before use, so a name "Doc" gives "Doc1", then "Doc2". Numbers are not reused
        // when documents close.
        name += CString(std::to_string(++m_nUntitledCount));
    } else {
        name = QyLoadFrameworkString(AFX_IDS_UNTITLED);
    }
    doc->SetTitle(name);
}

// Returns null after any failure, with the document and frame already disposed of. The frame and
// its views exist before the contents are loaded, so loading runs with views attached.
CDocument* CMultiDocTemplate::OpenDocumentFile(LPCSTR path, BOOL makeVisible) {
    CDocument* doc = CreateNewDocument();
    if (!doc) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    const BOOL autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE;  // a frame that fails must not take the document with it
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        // No view holds the document at this point, so it has to be deleted explicitly.
        delete doc;
        return nullptr;
    }
    if (!path) {
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument()) {
            frame->DestroyWindow();  // the document goes with its last view
            return nullptr;
        }
    } else {
        if (!doc->OnOpenDocument(path)) {
            // As with a failed new document, destroying the frame removes the last view, which
            // closes and deletes an auto-deleting document.
            frame->DestroyWindow();
            return nullptr;
        }
        // Set after loading, so a file that failed to open does not enter the recent-file list.
        doc->SetPathName(path);
    }
    // Comes last so that the views' first OnInitialUpdate sees the loaded contents and the final
    // title.
    InitialUpdateFrame(frame, doc, makeVisible);
    return doc;
}
