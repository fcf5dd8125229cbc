// The library maker's frame: opening, creating, closing and saving libraries, painting and selection.
#include "app/library_maker.h"

#include <cstring>
#include <utility>

#include "app/progress_dlg.h"
#include "app/qly_app.h"
#include "images/bitmap_resource.h"
#include "images/dib_surface.h"
#include "images/utilities.h"
#include "platform/base/file_mapping.h"
#include "platform/base/file_object.h"
#include "platform/base/paths.h"
#include "platform/framework/common_dialogs.h"
#include "resources/resource_ids.h"
#include "storage/record_types.h"
#include "storage/res_file.h"

namespace {

constexpr char kLibraryFilter[] = "Quillory Library (*.qyl)|*.qyl||";
constexpr COLORREF kBackground = 0x00999999;
constexpr int kMargin = 10;

// Libraries are written as they are edited, so one that the list could open only for reading (a file
// the user may not write) cannot be edited.
bool IsWritable(const CResFile* library) {
    // The object behind the handle tells how the file was opened; a handle that leads to no file
    // object counts as not writable.
    const FileObject* file = LookupKernelObjectAs<FileObject>(library->m_hFile);
    return file && file->canWrite;
}

bool IsDocumentPath(const CString& path) {
    DWORD kind = 0;
    return !GetPathKind(path, &kind) && kind == PathKind(".qly");
}

// Copies the whole container into a new file at path, view to view; FALSE when the file cannot be made
// or filled (a half-made copy is removed).
BOOL CopyLibraryFile(CResFile* library, const CString& path) {
    CFile target;
    if (!target.Open(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive)) return FALSE;
    BOOL copied = FALSE;
    try {
        const DWORD length = library->GetLength();
        // The target needs its full length before it is mapped, because a mapping of size 0 takes
        // the length the file has at that moment. An empty file cannot be mapped at all, so length
        // 0 counts as copied at once.
        target.SetLength(length);
        copied = length == 0;
        if (length > 0) {
            HANDLE from = CreateFileMapping(library->m_hFile, nullptr, PAGE_READONLY, 0, 0, nullptr);
            HANDLE to = CreateFileMapping(target.m_hFile, nullptr, PAGE_READWRITE, 0, 0, nullptr);
            void* source = from ? MapViewOfFile(from, FILE_MAP_READ, 0, 0, 0) : nullptr;
            void* dest = to ? MapViewOfFile(to, FILE_MAP_WRITE, 0, 0, 0) : nullptr;
            if (source && dest) {
                std::memcpy(dest, source, length);
                // The flush decides success, since memcpy into a view reports no write error of
                // its own.
                copied = FlushViewOfFile(dest, 0);
            }
            if (dest) UnmapViewOfFile(dest);
            if (source) UnmapViewOfFile(source);
            if (to) CloseHandle(to);
            if (from) CloseHandle(from);
        }
        target.Close();
    } catch (CFileException* e) {
        e->Delete();
        target.Abort();
        copied = FALSE;
    }
    if (!copied) DeleteFile(path);
    return copied;
}

// The open library goes to the application's list and toolbar; FALSE without an application.
BOOL HandToApplication(CResFile* library) {
    // After TRUE the application's list holds the library, so the caller must clear m_bOwnFile, or
    // the maker would later close the file under the application.
    CQlyApp* app = QyGetApp();
    if (!app) return FALSE;
    app->AppendLibrary(library);
    app->RebuildLibraryToolBar();
    return TRUE;
}

// The sheet and cells 1 to count: what a new library holds when every write reached the disk.
bool HasSheetAndCells(CResFile* library, int count) {
    // The end is included: a count of 121 tests 122 records, the sheet and cells 1 to 121.
    for (LONG id = QY_LIBRARY_SHEET_ID; id <= QY_LIBRARY_SHEET_ID + count; ++id)
        if (library->TestRecord(RT_IMAGEBITS, id) != RESFILE_OK) return false;
    return true;
}

void CloseAndDelete(CResFile* library) {
    try {
        library->CloseResFile();
    } catch (CFileException* e) {
        // A map that cannot be written (a full disk) still lets go of the file: the object closes it.
        e->Delete();
    }
    // The pointer is dead after this, so a caller that passes m_pLibrary has to clear or replace
    // it.
    delete library;
}

}  // namespace

IMPLEMENT_DYNCREATE(CLibraryMaker, CFrameWnd)

BEGIN_MESSAGE_MAP(CLibraryMaker, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_PAINT()
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONDBLCLK()
    ON_WM_DROPFILES()
    ON_WM_DESTROYCLIPBOARD()
    ON_COMMAND(ID_FILE_NEW_LIBRARY, OnFileNewLibrary)
    ON_COMMAND(ID_FILE_OPEN_LIBRARY, OnFileOpenLibrary)
    ON_COMMAND(ID_FILE_CLOSE_LIBRARY, OnFileCloseLibrary)
    ON_COMMAND(ID_FILE_SAVE_LIBRARY, OnFileSaveLibrary)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_LIBRARY, OnUpdateNeedsLibrary)
    ON_COMMAND(ID_FILE_SAVE_LIBRARY_AS, OnFileSaveLibraryAs)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_LIBRARY_AS, OnUpdateNeedsLibrary)
    ON_COMMAND(ID_FILE_IMPORT_FILE, OnFileImportFile)
    ON_UPDATE_COMMAND_UI(ID_FILE_IMPORT_FILE, OnUpdateNeedsLibrary)
    ON_COMMAND(ID_LIBRARY_ADD_TO_TOOLBAR, OnFileAddLibraryToToolbar)
    ON_UPDATE_COMMAND_UI(ID_LIBRARY_ADD_TO_TOOLBAR, OnUpdateFileAddLibraryToToolbar)
    ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
    ON_COMMAND(ID_EDIT_CUT, OnEditCut)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateNeedsLibrary)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateNeedsLibrary)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
    ON_COMMAND(ID_EDIT_DELETE, OnEditDelete)
    ON_UPDATE_COMMAND_UI(ID_EDIT_DELETE, OnUpdateNeedsLibrary)
END_MESSAGE_MAP()

CLibraryMaker::CLibraryMaker() {
    // Starts with a sheet of 160 by 300 pixels in 15 rows of 8, which makes cells of 20 by 20. The
    // margin of 10 puts the sheet at 10 to 170 and the preview at 180 to 310 across. ReadLayout
    // replaces the sheet's numbers when a library opens.
    m_prcSheet = new RECT{0, 0, 160, 300};
    m_prcPreview = new RECT{170, 0, 300, 300};
    OffsetRect(m_prcSheet, kMargin, kMargin);
    OffsetRect(m_prcPreview, kMargin, kMargin);
    m_nSheetHeight = m_prcSheet->bottom - m_prcSheet->top;
    m_nSheetWidth = m_prcSheet->right - m_prcSheet->left;
    m_nRows = 15;
    m_nColumns = 8;
    m_nCellHeight = m_nSheetHeight / m_nRows;
    m_nCellWidth = m_nSheetWidth / m_nColumns;
    static_assert(sizeof kLibraryFilter <= sizeof m_szFilter);
    std::memcpy(m_szFilter, kLibraryFilter, sizeof kLibraryFilter);
}

CLibraryMaker::~CLibraryMaker() {
    ReleaseClipImage();
    // Unlike CloseLibrary, this neither writes the layout nor asks about the toolbar; after
    // OnClose there is no library left to close here. A library that is not the maker's own stays
    // open for the application.
    if (m_pLibrary && m_bOwnFile) CloseAndDelete(m_pLibrary);
    m_pLibrary = nullptr;
    DropUndo();
    delete m_pUndoSheet;
    delete m_pSheet;
    delete m_pCellImage;
    delete m_prcSheet;
    delete m_prcPreview;
    // The application hears of a close by a posted command; a frame destroyed with its owner never posts.
    if (CQlyApp* app = QyGetApp(); app && app->m_pLibraryMaker == this) app->m_pLibraryMaker = nullptr;
}

// Drawing, hit tests and the saved layout take their numbers from here, so they agree with each
// other as long as the members are kept up to date.
QyLibraryLayout CLibraryMaker::GetLayout() const {
    QyLibraryLayout layout;
    layout.sheetWidth = m_nSheetWidth;
    layout.sheetHeight = m_nSheetHeight;
    layout.imageCount = m_nImageCount;
    layout.rows = m_nRows;
    layout.columns = m_nColumns;
    return layout;
}

// ---- The frame ----

BOOL CLibraryMaker::CreateFrame() {
    const CString title = m_pLibrary ? m_pLibrary->GetFilePath() : CString("Untitled Library");
    // An existing window is kept and only gets the new title, so opening and creating can both
    // call this each time.
    if (m_hWnd) {
        SetWindowText(title);
        return TRUE;
    }
    HICON icon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_LIBRARY_MAKER));
    HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW);
    HMENU menu = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_LIBRARY_MAKER));
    m_bCreated = TRUE;
    LPCSTR windowClass =
        AfxRegisterWndClass(CS_BYTEALIGNCLIENT | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, arrow, nullptr, icon);
    CWnd* mainWindow = AfxGetMainWnd();
    m_strTitle = title;
    if (!CreateEx(WS_EX_ACCEPTFILES | WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE, windowClass, title,
                  WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_VISIBLE, 20, 20, 370, 370,
                  mainWindow ? mainWindow->m_hWnd : nullptr, menu)) {
        m_bCreated = FALSE;
        // A window that was created owns its menu and destroys it; after a failed creation the
        // menu has to be freed here.
        if (menu) ::DestroyMenu(menu);
        return FALSE;
    }
    m_hMenuDefault = menu;
    m_hAccelTable = ::LoadAccelerators(AfxGetResourceHandle(), QY_LIBRARY_MAKER_ACCEL);
    return TRUE;
}

int CLibraryMaker::OnCreate(LPCREATESTRUCT cs) {
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    DragAcceptFiles(TRUE);
    return 0;
}

void CLibraryMaker::OnClose() {
    if (m_pOwner && m_pOwner->GetSafeHwnd()) m_pOwner->PostMessage(WM_COMMAND, ID_LIBRARY_MAKER_CLOSED, 0);
    // The library must be closed before DestroyWindow: the frame deletes itself with its window,
    // so no member may be touched after that call.
    CloseLibrary();
    DestroyWindow();
}

void CLibraryMaker::OnFileCloseLibrary() { OnClose(); }

// ---- Libraries ----

BOOL CLibraryMaker::OpenLibrary(CResFile* library) {
    // There are three ways in. A library given by the caller is used but not owned; with null the
    // present m_pLibrary goes on, which is how NewLibrary ends; with null and no library the
    // person picks a file. A refused or cancelled choice returns before m_pLibrary is changed.
    if (library) {
        if (!IsWritable(library)) return FALSE;
        m_pLibrary = library;
        m_bOwnFile = FALSE;
    } else if (!m_pLibrary) {
        CFileDialog dialog(TRUE, "qyl", "*.qyl", OFN_HIDEREADONLY | OFN_NOVALIDATE | OFN_FILEMUSTEXIST | OFN_LONGNAMES,
                           m_szFilter, nullptr);
        if (dialog.DoModal() != IDOK) return FALSE;
        const CString path = dialog.GetPathName();
        // Library records written into a document would overwrite its own image records.
        if (IsDocumentPath(path)) return FALSE;
        CQlyApp* app = QyGetApp();
        // A file the application already has open is shared and not opened a second time, because
        // libraries are opened with exclusive sharing. Only a file opened here becomes the maker's
        // own.
        CResFile* open = app ? app->FindOpenFile(path, FALSE) : nullptr;
        if (open) {
            if (!IsWritable(open)) return FALSE;
            m_pLibrary = open;
            m_bOwnFile = FALSE;
        } else {
            auto* opened = new CResFile;
            if (!opened->OpenResFile(path, CFile::modeReadWrite | CFile::shareExclusive)) {
                delete opened;
                return FALSE;
            }
            m_pLibrary = opened;
            m_bOwnFile = TRUE;
        }
    }
    // Set directly, because SelectCell(1) returns at once when cell 1 is already selected and
    // would leave the former library's picture in m_pCellImage.
    m_nSelected = 1;
    DropCellImage();
    if (m_pLibrary->GetRecordSize(RT_IMAGEBITS, QY_LIBRARY_SHEET_ID) <= 0) MakeFreshSheet();
    if (!CreateFrame()) return FALSE;
    ReadLayout();
    ShowWindow(SW_SHOW);
    Invalidate(FALSE);
    return TRUE;
}

void CLibraryMaker::ReadLayout() {
    QyLibraryLayout layout;
    QyReadLibraryLayout(m_pLibrary, &layout);
    m_nImageCount = layout.imageCount;
    m_nSheetWidth = layout.sheetWidth;
    m_nSheetHeight = layout.sheetHeight;
    m_nRows = layout.rows;
    m_nColumns = layout.columns;
    m_nCellHeight = layout.CellHeight();
    m_nCellWidth = layout.CellWidth();
    // The preview keeps its place beside the sheet's right and bottom edges.
    const LONG dx = m_prcSheet->left + m_nSheetWidth - m_prcSheet->right;
    const LONG dy = m_prcSheet->top + m_nSheetHeight - m_prcSheet->bottom;
    // A sheet at 10 to 170 that becomes 200 wide gives dx = 10 + 200 - 170 = 40: its right edge
    // goes to 210 and the preview moves 40 to the right.
    if (dx || dy) {
        m_prcSheet->right += dx;
        m_prcSheet->bottom += dy;
        OffsetRect(m_prcPreview, dx, dy);
    }
    // A library with fewer images can leave the selection past its end.
    if (m_nSelected > m_nImageCount) m_nSelected = 1;

    QyBeginWaitCursor();
    CDibSurface* sheet = QyReadImageRecord(m_pLibrary, QY_LIBRARY_SHEET_ID);
    if (!sheet) {
        // A sheet that cannot be read is as good as missing: the cells are still there.
        MakeFreshSheet();
        sheet = QyReadImageRecord(m_pLibrary, QY_LIBRARY_SHEET_ID);
    }
    QyEndWaitCursor();
    delete m_pSheet;
    m_pSheet = sheet;
    delete m_pUndoSheet;
    m_pUndoSheet = nullptr;
    // The second read can fail as well; DrawSheet then fills the sheet's place with the background
    // colour.
    if (!m_pSheet) return;
    // The Undo copy is taken of the sheet as decoded, whatever size the layout record claims.
    SIZE size;
    m_pSheet->GetSize(&size);
    m_pUndoSheet = new CDibSurface;
    // Create answers 0 on success. A failure costs only the Undo copy, and the null pointer
    // records that there is none.
    if (m_pUndoSheet->Create(size.cx, size.cy, 32, TRUE) != 0) {
        delete m_pUndoSheet;
        m_pUndoSheet = nullptr;
    }
}

// Writes the sheet record alone; m_pSheet keeps its old picture until ReadLayout reads the record
// again. Without a library or the bitmap nothing is written.
void CLibraryMaker::MakeFreshSheet() {
    if (!m_pLibrary) return;
    CDibSurface* sheet = QyLoadBitmapSurface(IDB_EMPTY_SHEET);
    if (!sheet) return;
    QyBeginWaitCursor();
    QyWriteImageRecord(m_pLibrary, QY_LIBRARY_SHEET_ID, *sheet);
    QyEndWaitCursor();
    delete sheet;
}

// Overwrites the record of the selected cell, so the selection must be set first, as NewLibrary
// does.
void CLibraryMaker::WriteBlankCell() {
    if (!m_pLibrary || m_nSelected < 1) return;
    CDibSurface* blank = QyLoadBitmapSurface(IDB_BLANK_CELL);
    if (!blank) return;
    WriteCell(*blank);
    delete blank;
}

// Cell n lies in record QY_LIBRARY_SHEET_ID + n and the sheet itself at + 0, so a write with
// selection 0 would hit the sheet; the test prevents that and returns 0. The cached m_pCellImage
// is not refreshed here.
LONG CLibraryMaker::WriteCell(const CDibSurface& image) {
    if (!m_pLibrary || m_nSelected < 1) return 0;
    QyBeginWaitCursor();
    const LONG written = QyWriteImageRecord(m_pLibrary, QY_LIBRARY_SHEET_ID + m_nSelected, image);
    QyEndWaitCursor();
    return written;
}

BOOL CLibraryMaker::NewLibrary(const char* path) {
    m_bOwnFile = TRUE;
    // path points into chosen when the person picked the name, and DeleteFile still needs it near
    // the end, so chosen must outlive the dialog's block.
    CString chosen;
    if (!path) {
        CFileDialog dialog(FALSE, "qyl", "*.qyl",
                           OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN | OFN_LONGNAMES, m_szFilter,
                           nullptr);
        if (dialog.DoModal() != IDOK) return FALSE;
        chosen = dialog.GetPathName();
        path = chosen;
    }
    auto* library = new CResFile;
    BOOL created = FALSE;
    try {
        created = library->CreateResFile(path, TRUE);
    } catch (CFileException* e) {
        // A disk too full for the container's header: the half-made file is of no use.
        e->Delete();
        library->Abort();
        DeleteFile(path);
    }
    if (!created) {
        delete library;
        return FALSE;
    }
    // Set before CreateFrame, which takes the window title from the library's path.
    m_pLibrary = library;
    if (!CreateFrame()) {
        m_pLibrary = nullptr;
        CloseAndDelete(library);
        return FALSE;
    }
    // ReadLayout loads the sheet written here and sets m_nImageCount, from which the number of
    // cells to write follows.
    MakeFreshSheet();
    ReadLayout();

    const int count = m_nImageCount;
    // With 120 images the 121 steps are one for the first blank cell and 120 for its copies, cells
    // 2 to 121.
    CProgressDlg* progress = BeginProgress("New Library Progress", count + 1);
    SelectCell(1);
    StepProgress(progress, nullptr);
    WriteBlankCell();
    // One blank cell more than the sheet shows; every one a copy of the first.
    const LONG size = m_pLibrary->GetRecordSize(RT_IMAGEBITS, QY_LIBRARY_SHEET_ID + 1);
    // The first cell is read back as raw record bytes, so the copies need not go through
    // QyWriteImageRecord. If it is missing, no copies are made and the check below fails.
    if (void* blank = size > 0 ? m_pLibrary->ReadRecord(RT_IMAGEBITS, QY_LIBRARY_SHEET_ID + 1) : nullptr) {
        for (int n = 2; n <= count + 1; ++n) {
            QyWriteLibraryRecord(m_pLibrary, RT_IMAGEBITS, QY_LIBRARY_SHEET_ID + n, blank, size);
            StepProgress(progress, nullptr);
        }
        m_pLibrary->FreeRecord(blank);
    }
    EndProgress(progress, TRUE);
    // A disk that filled up on the way leaves cells missing, which every later import would trip over.
    if (!HasSheetAndCells(library, count + 1)) {
        m_pLibrary = nullptr;
        CloseAndDelete(library);
        DeleteFile(path);
        return FALSE;
    }
    SelectCell(1);
    return OpenLibrary(nullptr);
}

void CLibraryMaker::CloseLibrary() {
    if (m_pLibrary) {
        // The layout is written and committed for a borrowed library too; only the question and
        // the closing are kept for the maker's own file.
        QyWriteLibraryLayout(m_pLibrary, GetLayout());
        QyCommitLibrary(m_pLibrary);
        if (m_bOwnFile) {
            // HandToApplication runs only after Yes; when it answers FALSE, the file is closed
            // just as after No.
            if (AfxMessageBox(IDS_ADD_LIBRARY_TO_PROJECT, MB_YESNO) == IDYES && HandToApplication(m_pLibrary))
                m_bOwnFile = FALSE;
            else
                CloseAndDelete(m_pLibrary);
        }
    }
    m_pLibrary = nullptr;
    delete m_pSheet;
    m_pSheet = nullptr;
    delete m_pUndoSheet;
    m_pUndoSheet = nullptr;
    DropCellImage();
    // The Undo copy belongs to this library; the next one starts without.
    DropUndo();
    if (m_hWnd) Invalidate(FALSE);
}

CResFile* CLibraryMaker::TakeLibraryFile() {
    // Only the ownership goes. m_pLibrary stays set, so a following CloseLibrary still writes the
    // layout but neither asks nor closes the file.
    if (m_pLibrary) m_bOwnFile = FALSE;
    return m_pLibrary;
}

BOOL CLibraryMaker::ReplaceLibrary(const std::function<BOOL()>& open) {
    // The order matters: wasOwn is read before TakeLibraryFile clears the flag, and the former
    // library is saved but left open while open() runs, so that a cancelled dialog or a failure
    // can return to it.
    const BOOL wasOwn = m_bOwnFile;
    CResFile* previous = TakeLibraryFile();
    CloseLibrary();
    if (open()) {
        // A file the maker owned has nobody else to close it.
        if (previous && wasOwn && previous != m_pLibrary) CloseAndDelete(previous);
        return TRUE;
    }
    if (previous) {
        OpenLibrary(previous);
        // OpenLibrary marks a library it is given as not owned, so the former state is put back
        // after the call.
        m_bOwnFile = wasOwn;
    }
    return FALSE;
}

void CLibraryMaker::OnFileNewLibrary() {
    ReplaceLibrary([this] { return NewLibrary(nullptr); });
}

void CLibraryMaker::OnFileOpenLibrary() {
    ReplaceLibrary([this] { return OpenLibrary(nullptr); });
}

void CLibraryMaker::OnFileSaveLibrary() {
    if (m_pLibrary) QyCommitLibrary(m_pLibrary);
}

void CLibraryMaker::OnFileSaveLibraryAs() {
    if (!m_pLibrary) return;
    // A copy of a file whose map could not be written would not open.
    if (!QyCommitLibrary(m_pLibrary)) return;
    const CString name = PathFileName(m_pLibrary->GetFilePath());
    CFileDialog dialog(FALSE, "qyl", name, OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN | OFN_LONGNAMES,
                       m_szFilter, nullptr);
    if (dialog.DoModal() != IDOK) return;
    const CString path = dialog.GetPathName();
    // The maker moves to the copy only once it is made and open; until then a failure leaves the
    // old library in use.
    if (!CopyLibraryFile(m_pLibrary, path)) return;
    auto* copy = new CResFile;
    if (!copy->OpenResFile(path, CFile::modeReadWrite | CFile::shareExclusive)) {
        delete copy;
        return;
    }
    // A library of the application's list stays there as it is; the maker goes on with the copy, its own.
    if (m_bOwnFile) CloseAndDelete(m_pLibrary);
    // The copy has the same contents, so the sheet, the selection and the Undo copy stay; only the
    // file, its ownership and the title change.
    m_pLibrary = copy;
    m_bOwnFile = TRUE;
    SetWindowText(path);
}

void CLibraryMaker::OnFileAddLibraryToToolbar() {
    // Clearing the flag also greys the menu item through OnUpdateFileAddLibraryToToolbar, so the
    // same library is not handed over twice.
    if (m_pLibrary && m_bOwnFile && HandToApplication(m_pLibrary)) m_bOwnFile = FALSE;
}

void CLibraryMaker::OnUpdateFileAddLibraryToToolbar(CCmdUI* ui) { ui->Enable(m_pLibrary && m_bOwnFile); }

void CLibraryMaker::OnUpdateNeedsLibrary(CCmdUI* ui) { ui->Enable(m_pLibrary != nullptr); }

// ---- Progress ----

CProgressDlg* CLibraryMaker::BeginProgress(LPCSTR caption, int range) {
    CString title(caption);
    auto* progress = new CProgressDlg(IDD_PROGRESS, IDC_PROGRESS_BAR, IDC_PROGRESS_TEXT, &title, this);
    // Without a window the answer is null, which StepProgress and EndProgress accept, so the work
    // goes on without a display. Otherwise EndProgress must follow, as it deletes the dialog.
    if (!progress->Create()) {
        delete progress;
        return nullptr;
    }
    progress->SetRange(range);
    progress->ShowWindow(SW_SHOW);
    return progress;
}

void CLibraryMaker::StepProgress(CProgressDlg* progress, const CString* text) {
    if (!progress) return;
    if (text) {
        CString shown = *text;
        progress->SetText(&shown);
    }
    progress->StepIt();
}

void CLibraryMaker::EndProgress(CProgressDlg* progress, BOOL complete) {
    if (!progress) return;
    if (complete) progress->Complete();
    progress->DestroyWindow();
    delete progress;
}

// ---- Painting ----

void CLibraryMaker::OnPaint() {
    CPaintDC dc(this);
    PaintBackground(&dc);
    DrawSheet(&dc);
    DrawPreview(&dc);
}

void CLibraryMaker::PaintBackground(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    client.InflateRect(2, 2);
    CRgn area, sheet, preview;
    area.CreateRectRgnIndirect(&client);
    sheet.CreateRectRgnIndirect(m_prcSheet);
    preview.CreateRectRgnIndirect(m_prcPreview);
    // Sheet and preview are cut out of the region because DrawSheet and DrawPreview fill them
    // afterwards; painting them twice would flicker.
    area.CombineRgn(&area, &sheet, RGN_DIFF);
    area.CombineRgn(&area, &preview, RGN_DIFF);
    CBrush brush(kBackground);
    CPen* oldPen = static_cast<CPen*>(dc->SelectStockObject(NULL_PEN));
    dc->FillRgn(&area, &brush);
    dc->SelectObject(oldPen);
}

void CLibraryMaker::DrawSheet(CDC* dc) {
    const int width = m_prcSheet->right - m_prcSheet->left, height = m_prcSheet->bottom - m_prcSheet->top;
    CDC* source = m_pSheet ? m_pSheet->GetDC(dc) : nullptr;
    if (source) {
        dc->BitBlt(m_prcSheet->left, m_prcSheet->top, width, height, source, 0, 0, SRCCOPY);
        m_pSheet->ReleaseDC();
    } else {
        // No library: an empty sheet.
        CBrush brush(kBackground);
        dc->FillRect(m_prcSheet, &brush);
    }
    DrawSheetFrame(dc);
    if (m_pLibrary && m_nSelected > 0) {
        // CellRect counts from the sheet's corner, so the rectangle is then moved to where the
        // sheet is drawn.
        RECT cell = GetLayout().CellRect(m_nSelected);
        OffsetRect(&cell, m_prcSheet->left, m_prcSheet->top);
        // A second inversion would undo the mark, so it is done only here, over a freshly painted
        // sheet.
        dc->InvertRect(&cell);
    }
}

void CLibraryMaker::DrawSheetFrame(CDC* dc) {
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = dc->SelectObject(&pen);
    // Rectangle also fills its inside; the null brush leaves the sheet's picture there.
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    dc->Rectangle(m_prcSheet);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

void CLibraryMaker::DrawPreviewFrame(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    // The preview's right and bottom edges follow the window at each paint: a client width of 354
    // puts the right edge at 344.
    m_prcPreview->right = client.Width() - kMargin;
    m_prcPreview->bottom = client.Height() - kMargin;
    CPen pen(PS_INSIDEFRAME, 2, RGB(0, 0, 0));
    CBrush white(RGB(255, 255, 255));
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&white);
    dc->Rectangle(m_prcPreview);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

void CLibraryMaker::DrawPreview(CDC* dc) {
    DrawPreviewFrame(dc);
    if (m_nSelected == 0 || !m_pLibrary) return;
    RECT area = *m_prcPreview;
    InflateRect(&area, -kMargin, -kMargin);
    // The clip keeps a large picture off the frame, and RestoreDC takes it away again for later
    // drawing.
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(&area);
    if (LoadCellImage()) {
        SIZE size;
        m_pCellImage->GetSize(&size);
        if (CDC* source = m_pCellImage->GetDC(dc)) {
            // Stretched, the picture fills the area whatever its proportions; otherwise it is
            // drawn pixel for pixel from the top left corner and cut off at the clip.
            if (m_bStretchPreview) {
                const int oldMode = dc->SetStretchBltMode(HALFTONE);
                dc->StretchBlt(area.left, area.top, area.right - area.left, area.bottom - area.top, source, 0, 0,
                               size.cx, size.cy, SRCCOPY);
                dc->SetStretchBltMode(oldMode);
            } else {
                dc->BitBlt(area.left, area.top, size.cx, size.cy, source, 0, 0, SRCCOPY);
            }
            m_pCellImage->ReleaseDC();
        }
    }
    dc->RestoreDC(saved);
}

BOOL CLibraryMaker::LoadCellImage() {
    // m_pCellImage keeps the selected cell until DropCellImage, so repeated paints do not read the
    // file. A failed read is not remembered and is tried again at the next paint.
    if (m_pCellImage) return TRUE;
    if (!m_pLibrary || m_nSelected < 1) return FALSE;
    QyBeginWaitCursor();
    m_pCellImage = QyReadImageRecord(m_pLibrary, QY_LIBRARY_SHEET_ID + m_nSelected);
    QyEndWaitCursor();
    return m_pCellImage != nullptr;
}

void CLibraryMaker::DropCellImage() {
    delete m_pCellImage;
    m_pCellImage = nullptr;
}

void CLibraryMaker::InvalidateCells() {
    if (!m_hWnd) return;
    InvalidateRect(m_prcSheet, FALSE);
    InvalidateRect(m_prcPreview, FALSE);
}

void CLibraryMaker::RedrawSheet() {
    if (!m_hWnd) return;
    if (CDC* dc = GetDC()) {
        DrawSheet(dc);
        ReleaseDC(dc);
    }
}

// ---- Selection, keys and mouse ----

BOOL CLibraryMaker::SelectCell(int n) {
    // TRUE is returned only when the number had to wrap. FALSE also covers a cell that was
    // selected already; nothing is redrawn then and m_pCellImage stays, so code that changes the
    // selected cell's record must drop the picture itself.
    if (n == m_nSelected) return FALSE;
    // At least 1, or the remainders below would divide by zero in a library without images.
    const int count = m_nImageCount > 0 ? m_nImageCount : 1;
    BOOL wrapped = FALSE;
    if (n < 1) {
        // With 120 cells in 8 columns, going up from cell 1 gives -7 and 120 - 7 = 113, the first
        // cell of the last row; 0 gives 120.
        n = count - (-n % count);
        wrapped = TRUE;
    } else if (n > count) {
        // With 120 cells, 121 becomes 120 % 120 + 1 = 1, and 128 becomes 127 % 120 + 1 = 8, so
        // going down from the last row keeps the column.
        n = (n - 1) % count + 1;
        wrapped = TRUE;
    }
    m_nSelected = n;
    DropCellImage();
    InvalidateCells();
    return wrapped;
}

BOOL CLibraryMaker::InSheet(CPoint pt) const { return PtInRect(m_prcSheet, pt); }

int CLibraryMaker::CellAtPoint(CPoint pt) const {
    const int cell = GetLayout().CellAt(pt.x - m_prcSheet->left, pt.y - m_prcSheet->top);
    // A layout from elsewhere may show more places than the library has cells; those are no cell,
    // or the selection would wrap onto another one.
    return cell <= m_nImageCount ? cell : 0;
}

void CLibraryMaker::OnChar(UINT ch, UINT repeat, UINT flags) {
    switch (ch) {
    // A negative GetKeyState means that Shift is down, which makes Tab go backwards.
    case VK_TAB: SelectCell(m_nSelected + (GetKeyState(VK_SHIFT) < 0 ? -1 : 1)); break;
    case 'a': SelectCell(m_nSelected - 1); break;
    case 's': SelectCell(m_nSelected + 1); break;
    case 'w': SelectCell(m_nSelected - m_nColumns); break;
    case 'z': SelectCell(m_nSelected + m_nColumns); break;
    default: CFrameWnd::OnChar(ch, repeat, flags); break;
    }
}

void CLibraryMaker::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    // Arrow keys produce no character message, so they are handled here and not in OnChar.
    switch (ch) {
    case VK_LEFT: SelectCell(m_nSelected - 1); break;
    case VK_RIGHT: SelectCell(m_nSelected + 1); break;
    case VK_UP: SelectCell(m_nSelected - m_nColumns); break;
    case VK_DOWN: SelectCell(m_nSelected + m_nColumns); break;
    default: CFrameWnd::OnKeyDown(ch, repeat, flags); break;
    }
}

void CLibraryMaker::OnLButtonDown(UINT flags, CPoint pt) {
    // Set for a press outside the sheet too, so a drag that enters the sheet starts selecting
    // there.
    m_bTracking = TRUE;
    if (!InSheet(pt))
        CFrameWnd::OnLButtonDown(flags, pt);
    else if (const int cell = CellAtPoint(pt))
        SelectCell(cell);
}

void CLibraryMaker::OnMouseMove(UINT flags, CPoint pt) {
    if (!m_bTracking || !InSheet(pt))
        CFrameWnd::OnMouseMove(flags, pt);
    else if (const int cell = CellAtPoint(pt))
        SelectCell(cell);
}

void CLibraryMaker::OnLButtonUp(UINT flags, CPoint pt) {
    m_bTracking = FALSE;
    CFrameWnd::OnLButtonUp(flags, pt);
}

void CLibraryMaker::OnLButtonDblClk(UINT flags, CPoint pt) {
    if (PtInRect(m_prcPreview, pt)) {
        m_bStretchPreview = !m_bStretchPreview;
        InvalidateRect(m_prcPreview, FALSE);
    } else if (InSheet(pt)) {
        const int cell = CellAtPoint(pt);
        // The first press of a double click has already gone through OnLButtonDown and selected
        // the cell there, so double-clicking a cell normally leads to the import.
        if (cell && cell == m_nSelected)
            OnFileImportFile();
        else if (cell)
            SelectCell(cell);
    } else {
        CFrameWnd::OnLButtonDblClk(flags, pt);
    }
}

void CLibraryMaker::OnRButtonDown(UINT flags, CPoint pt) {
    if (!InSheet(pt)) {
        // A right click beside the sheet is treated as a left double click: over the preview it
        // switches between stretched and actual size.
        OnLButtonDblClk(flags, pt);
        return;
    }
    const int cell = CellAtPoint(pt);
    if (!cell) return;
    // Selected before the menu opens, so that the clicked cell is the selection when the menu's
    // commands come to this window.
    SelectCell(cell);
    CMenu* bar = GetMenu();
    CMenu* edit = bar ? bar->GetSubMenu(1) : nullptr;
    if (!edit) return;
    CPoint screen = pt;
    ClientToScreen(&screen);
    edit->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, screen.x, screen.y, this);
}

void CLibraryMaker::OnRButtonDblClk(UINT flags, CPoint pt) { CFrameWnd::OnRButtonDblClk(flags, pt); }
