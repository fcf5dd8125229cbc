/*
 * Takes an applet document through its life: building the empty object list, creating or opening
 * its container, and closing it. A new document gets a scratch file and a working copy, then the
 * program's sounds and the applet defaults. An opened one is copied first, and its details, lists,
 * values and objects are read from the copy. Failures to set up or load the container go through
 * CloseContainer, which also serves the normal close and the destructor, so it must cope with
 * having run before.
 */
#include "document/qly_doc.h"

#include <climits>
#include <vector>

#include "document/applet_view.h"
#include "document/doc_host.h"
#include "document/undo_manager.h"
#include "images/dib_surface.h"
#include "interactivity/action_list.h"
#include "interactivity/named_value.h"
#include "objects/object_node.h"
#include "objects/point_list_graphic.h"
#include "objects/sentinel_graphic.h"
#include "platform/base/paths.h"
#include "resources/resource_ids.h"
#include "storage/res_file.h"

// The framework creates the document by its class through the default constructor, before it is
// known whether a file will be opened.
IMPLEMENT_DYNCREATE(CQlyDoc, CDocument)

BEGIN_MESSAGE_MAP(CQlyDoc, CDocument)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
    ON_COMMAND(ID_OBJECTS_SEND_TO_BACK, OnObjectsSendToBack)
    ON_COMMAND(ID_OBJECTS_BRING_TO_FRONT, OnObjectsBringToFront)
    ON_COMMAND(ID_OBJECTS_MOVE_BACKWARD, OnObjectsMoveBackward)
    ON_COMMAND(ID_OBJECTS_MOVE_FORWARD, OnObjectsMoveForward)
    ON_COMMAND(ID_BACKGROUND_COLOR_PICKED, OnBackgroundColorPicked)
    ON_COMMAND(ID_OBJECT_COLOR_PICKED, OnObjectColorPicked)
    ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
    ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateEditSelectAll)
    ON_COMMAND(ID_FILE_IMPORT, OnFileImport)
    ON_COMMAND(ID_FILE_APPLET_DETAILS, OnFileAppletDetails)
    ON_COMMAND(ID_FILE_FIT_APPLET_TO_SELECTION, OnFileFitAppletToSelection)
    ON_COMMAND(ID_EDIT_VALUES, OnEditValues)
    ON_UPDATE_COMMAND_UI(ID_FILE_FIT_APPLET_TO_SELECTION, OnUpdateFileFitAppletToSelection)
    ON_COMMAND(ID_GRID_RIGHT, OnGridRight)
    ON_COMMAND(ID_GRID_LEFT, OnGridLeft)
    ON_COMMAND(ID_GRID_UP, OnGridUp)
    ON_COMMAND(ID_GRID_DOWN, OnGridDown)
    ON_UPDATE_COMMAND_UI_RANGE(ID_GRID_RIGHT, ID_GRID_DOWN, OnUpdateGrid)
    ON_COMMAND_RANGE(ID_LIBRARY_FIRST, ID_LIBRARY_LAST, OnLibraryItem)
    ON_COMMAND(ID_LIBRARY_POPUP_FINISHED, OnLibraryPopupFinished)
    ON_COMMAND(ID_ALIGN_LEFT_EDGES, OnAlignLeftEdges)
    ON_COMMAND(ID_ALIGN_RIGHT_EDGES, OnAlignRightEdges)
    ON_COMMAND(ID_ALIGN_TOP_EDGES, OnAlignTopEdges)
    ON_COMMAND(ID_ALIGN_BOTTOM_EDGES, OnAlignBottomEdges)
    ON_COMMAND(ID_ALIGN_HORIZONTAL_CENTERS, OnAlignHorizontalCenters)
    ON_COMMAND(ID_ALIGN_VERTICAL_CENTERS, OnAlignVerticalCenters)
    ON_COMMAND(ID_OBJECTS_ORIGINAL_SIZE, OnObjectsOriginalSize)
    ON_COMMAND(ID_OBJECTS_ZOOM_IN, OnObjectsZoomIn)
    ON_COMMAND(ID_OBJECTS_ZOOM_OUT, OnObjectsZoomOut)
    ON_COMMAND(ID_OBJECTS_GROUP, OnObjectsGroup)
    ON_COMMAND(ID_OBJECTS_UNGROUP, OnObjectsUngroup)
    ON_COMMAND(ID_FLIP_HORIZONTALLY, OnFlipHorizontally)
    ON_COMMAND(ID_FLIP_VERTICALLY, OnFlipVertically)
    ON_COMMAND(ID_ROTATE_CW, OnRotateCw)
    ON_COMMAND(ID_ROTATE_CCW, OnRotateCcw)
    ON_COMMAND(ID_OBJECTS_ANIMATION, OnObjectsAnimation)
    ON_COMMAND(ID_TEXT_FONT, OnTextFont)
    ON_UPDATE_COMMAND_UI(ID_TEXT_FONT, OnUpdateTextFont)
    ON_COMMAND(ID_OBJECTS_OBJECT_DETAILS, OnObjectsObjectDetails)
    ON_COMMAND(ID_EDIT_PASTE_REPLACE, OnEditPasteReplace)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE_REPLACE, OnUpdateEditPasteReplace)
    ON_COMMAND(ID_FILE_EXPORT_OTHERS, OnFileExportOthers)
    ON_COMMAND(ID_FILE_EXPORT_JAVA, OnFileExportJava)
    ON_UPDATE_COMMAND_UI(ID_FILE_EXPORT_JAVA, OnUpdateFileExportJava)
    ON_COMMAND(ID_LAUNCH_WITH_BROWSER, OnLaunchWithBrowser)
    ON_COMMAND_RANGE(ID_LAUNCH_WITH_FIRST, ID_LAUNCH_WITH_LAST, OnLaunchWith)
END_MESSAGE_MAP()

CQlyDoc::CQlyDoc() {
    m_pLeaveList = new CActionList;
    m_pEnterList = new CActionList;
    m_pStartList = new CActionList;
    // The two end nodes stay for the document's whole life, so an empty document is head linked to
    // tail and list calls through m_pHead need no null test. The objects lie between them,
    // frontmost next to the head.
    m_pHead = new CObjectNode;
    m_pTail = new CObjectNode;
    m_pHead->SetGraphic(std::make_unique<CSentinelGraphic>());
    m_pTail->SetGraphic(std::make_unique<CSentinelGraphic>());
    m_pHead->SetNext(m_pTail);
    m_pTail->SetPrev(m_pHead);
    m_pUndoManager = new CUndoManager;
    m_pstrURL = new CString;
    m_pPopupMenu = new CMenu;
    m_pPopupMenu->LoadMenu(IDR_DOC_POPUP);
}

CQlyDoc::~CQlyDoc() {
    // OnCloseDocument does this as well, but a document whose creation failed is destroyed without
    // passing through it.
    QyDocHost()->RemoveDocument(this);
    ReleaseClipboardData();
    // A colour grid still open would stay on the screen with nobody to close it.
    if (m_pColorPopup) QyDocHost()->CloseColorGrid(m_pColorPopup, nullptr);
    if (m_pLibraryPopup) QyDocHost()->CloseLibraryGrid(m_pLibraryPopup);
    // A document that never reached its close still takes its scratch file with it.
    CloseContainer();
    ReleaseRunState();
    DestroyInputBoxes();
    // Goes before the nodes, since a held undo step may point at them.
    delete m_pUndoManager;
    // The tail is linked after the head and goes with the objects, which is why it has no delete
    // of its own.
    m_pHead->DeleteFollowing();
    delete m_pHead;
    delete m_pFrameBuffer;
    delete m_pRunBuffer;
    delete m_pNewPolygon;
    delete m_pPath;
    // An editor still open belongs to this document; its window may have gone with the view already.
    if (m_pInPlaceEdit && m_pInPlaceEdit->GetSafeHwnd()) m_pInPlaceEdit->DestroyWindow();
    delete m_pInPlaceEdit;
    delete m_pInPlaceFont;
    delete m_pStartList;
    delete m_pEnterList;
    delete m_pLeaveList;
    delete m_pstrURL;
    delete m_pPopupMenu;
    if (m_pValues) {
        // The chain call leaves the first value standing, so that one is deleted separately.
        m_pValues->DeleteChain();
        delete m_pValues;
    }
}

void CQlyDoc::SetPathName(LPCSTR path, BOOL addToMRU) { CDocument::SetPathName(path, addToMRU); }

CView* CQlyDoc::GetFirstView() const {
    // There may be no view, as while the document is being created, so callers have to expect
    // nullptr.
    POSITION pos = GetFirstViewPosition();
    return pos ? GetNextView(pos) : nullptr;
}

CAppletView* CQlyDoc::GetAppletView() const { return dynamic_cast<CAppletView*>(GetFirstView()); }

BOOL CQlyDoc::GetObjectName(LONG id, CString& name) const {
    // Object ids start at 1, so 0 means no object and is not searched for. On FALSE the caller's
    // name is left unchanged.
    CObjectNode* node = id ? m_pHead->FindById(static_cast<int>(id)) : nullptr;
    if (!node) return FALSE;
    char buffer[NODE_NAME_BUFFER];
    node->GetNameBuffer(buffer);
    name = buffer;
    return TRUE;
}

HWND CQlyDoc::GetFirstViewWindow() const {
    CView* view = GetFirstView();
    return view ? view->GetSafeHwnd() : nullptr;
}

void CQlyDoc::SetAccess(LONG access, const CString* url) {
    m_nAccess = access;
    // A null url changes the access alone and keeps the stored text.
    if (url) *m_pstrURL = *url;
}

// ---- new ----------------------------------------------------------------------------------------

// "Applet<n>.qly" in the program directory, else a temporary file; each name is taken by creating
// the file exclusively, so an existing file is never opened or truncated. The scratch file stays an
// empty container until a save onto it: the work goes into the working copy.
BOOL CQlyDoc::CreateScratchContainer() {
    // The one CResFile serves both attempts, first the numbered name and then the temporary one,
    // so a failed attempt must leave it closed and ready for use again.
    auto* file = new CResFile;
    auto create = [file](const CString& path) {
        try {
            if (file->CreateResFile(path, TRUE)) return TRUE;
        } catch (CException* e) {
            e->Delete();
        }
        // Both a FALSE result and an exception arrive here. The file is closed first, because
        // Windows would not delete it while it is held open.
        file->Abort();
        DeleteFile(path);
        return FALSE;
    };
    CString path;
    const CString stem = PathJoin(QyDocHost()->GetProgramDirectory(), "Applet");
    CString title;
    // A result below 1 means that no numbered name could be taken. A name taken whose container
    // cannot be made leads to the temporary file as well.
    if (CreateNumberedFile(stem, ".qly", 1, INT_MAX, FALSE, &path) >= 1 && create(path)) {
        title = file->GetFilePath();
    } else {
        char dir[1024] = {};
        char temp[MAX_PATH] = {};
        // With 0 as its number GetTempFileName picks a unique one, creates the file and returns
        // that number, which later appears in the title. A result of 0 is a failure.
        const UINT unique = GetTempPath(sizeof dir, dir) ? GetTempFileName(dir, "Quillory", 0, temp) : 0;
        if (unique == 0 || !create(temp)) {
            delete file;
            return FALSE;
        }
        title.Format("Quillory Temp File %u", unique);
    }
    m_pDocumentFile = file;
    // Set before the working copy is tried: if that fails, CloseContainer removes the scratch file
    // only because of this flag.
    m_bDeleteOnClose = TRUE;
    if (MakeWorkingCopy() != RESFILE_OK) {
        CloseContainer();
        return FALSE;
    }
    SetTitle(title);
    return TRUE;
}

void CQlyDoc::ScanProgramSounds() {
    const CString dir = QyDocHost()->GetProgramDirectory();
    std::vector<CString> names;
    if (!ListFolderFiles(dir, "*.wav", &names)) return;
    // A name is needed before the extension: "ding.wav" with 8 characters passes, a bare ".wav"
    // with 4 does not.
    for (const CString& name : names)
        if (name.GetLength() > 4 && name.Right(4) == ".wav") AddSound(PathJoin(dir, name));
}

void CQlyDoc::ApplyAppletDefaults() {
    APPLETDEFAULTS defaults;
    QyDocHost()->LoadAppletDefaults(&defaults);
    SIZE current;
    GetAppletSize(&current);
    // A stored size of zero or less keeps the current one, and an equal size spares a new buffer.
    if (defaults.width > 0 && defaults.height > 0 && (defaults.width != current.cx || defaults.height != current.cy)) {
        // A drag or edit under way belongs to the old frame, so it ends before the buffer is
        // replaced.
        EndInteraction();
        ReplaceFrameBuffer(defaults.width, defaults.height);
        if (CAppletView* view = GetAppletView()) view->SetClientSize(defaults.width, defaults.height);
    }
    m_crBackground = defaults.background;
    m_nAccess = defaults.access;
    *m_pstrURL = FixedFieldText(defaults.url, sizeof defaults.url);
    m_bTransparent = defaults.transparent;
    m_bJavaOnlyHtml = defaults.javaOnlyHtml;
    m_bSystemPalette = defaults.systemPalette;
}

BOOL CQlyDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument()) return FALSE;
    QyDocHost()->AddDocument(this);
    // Only a document without a container is given a scratch file, sounds and defaults.
    if (!m_pResFile) {
        if (!CreateScratchContainer()) return FALSE;
        ScanProgramSounds();
        ApplyAppletDefaults();
    }
    m_nNextId = 1;
    m_pResFile->Commit();
    return TRUE;
}

// ---- open -----------------------------------------------------------------------------------------

BOOL CQlyDoc::OnOpenDocument(LPCSTR path) {
    QyDocHost()->AddDocument(this);
    const LONG opened = OpenDocumentFile(path);
    BOOL ok = opened == RESFILE_OK;
    if (ok) {
        // Cleared before loading starts: a load that fails calls CloseContainer, and with the flag
        // still set that would delete the user's own file.
        m_bDeleteOnClose = FALSE;
        try {
            // The chain stops at the first part that does not fit, and an exception counts the
            // same as FALSE. The objects come last and set the next free id.
            ok = LoadAppletDetails() && LoadAppletLists() && LoadValues() && LoadObjects();
        } catch (CException* e) {
            e->Delete();
            ok = FALSE;
        }
        if (!ok) CloseContainer();
    }
    if (!ok) {
        // No room for the working copy is no fault of the file; the file is named as in any failed open.
        if (opened == RESFILE_DISKFULL) {
            CString full;
            QyLoadString(IDS_DISK_FULL, full);
            AfxMessageBox(CString(path) + "\n" + full, MB_ICONEXCLAMATION);
        } else {
            // Without an exception to describe, the framework shows the general message for a
            // failed open.
            ReportSaveLoadException(path, nullptr, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        }
        return FALSE;
    }
    if (CAppletView* view = GetAppletView()) view->InvalidateFrame();
    SetFrameDirty(TRUE);
    // Loading may have marked the document as changed, so the flag is cleared once everything is
    // in.
    SetModifiedFlag(FALSE);
    // Only reached after a full load, so a file that failed to open does not enter the recent
    // files.
    SetPathName(path, TRUE);
    ReportDamagedRecords();
    QyDocHost()->UpdateActionControl(this);
    return TRUE;
}

// ---- close ----------------------------------------------------------------------------------------

void CQlyDoc::OnCloseDocument() {
    QyDocHost()->ResetToSelectTool();
    QyDocHost()->RemoveDocument(this);
    // A copy left on the clipboard stands for nothing once its document is gone.
    ReleaseClipboardData();
    CloseContainer();
    // Must stay last: the base class closes the views and normally deletes the document, so no
    // member may be touched afterwards.
    CDocument::OnCloseDocument();
}

void CQlyDoc::OnFileClose() {
    QyDocHost()->ResetToSelectTool();
    // A cancelled prompt or a failed save returns FALSE, and the document stays open.
    if (SaveModified()) OnCloseDocument();
}

BOOL CQlyDoc::SaveModified() {
    if (!IsModified()) return TRUE;
    CString start, end;
    QyLoadString(IDS_SAVE_PROMPT_START, start);
    QyLoadString(IDS_SAVE_PROMPT_END, end);
    CString file;
    GetContainerPath(file);
    // The prompt shows the file's name without its folder, or the title when there is no container
    // path.
    const CString name = file.IsEmpty() ? GetTitle() : PathFileName(file);
    switch (AfxMessageBox(start + name + end, MB_YESNOCANCEL)) {
    case IDCANCEL: return FALSE;
    case IDNO: return TRUE;
    // Yes passes on the result of the save, so closing goes ahead only when the work has really
    // been written.
    default: return DoFileSave();
    }
}
