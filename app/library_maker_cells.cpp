// The library maker's cell editing: one level of undo, the clipboard, and importing files, folders and
// dropped items into consecutive cells.
#include <cstring>
#include <utility>
#include <vector>

#include "app/library_maker.h"
#include "app/progress_dlg.h"
#include "images/clipboard_dib.h"
#include "images/dib_surface.h"
#include "images/gif_decoder.h"
#include "images/image_file.h"
#include "images/utilities.h"
#include "platform/base/paths.h"
#include "platform/framework/common_dialogs.h"
#include "platform/user/clipboard.h"
#include "platform/user/drop.h"
#include "storage/record_types.h"
#include "storage/res_file.h"

namespace {

// Every edit of a cell, whether by paste, delete or import, goes through ChangeCell, which saves
// the undo copies, writes the selected cell's record or a blank one, and draws the result on the
// sheet. The importers call it once per picture and move the selection on by one after each, so
// consecutive pictures land in consecutive cells until the selection wraps. Undo exchanges the
// saved record and sheet with the current ones. Copy puts a numbered block on the clipboard beside
// a plain DIB, and the maker keeps the image behind that number until the clipboard is emptied.
constexpr char kImportFilter[] =
    "All Imports|*.dib;*.bmp;*.jpg;*.gif;*.jpeg|BMP Image (*.bmp)|*.bmp|DIB Image (*.dib)|*.dib|GIF Image "
    "(*.GIF)|*.GIF;*.gif|JPEG Image (*.JPG)|*.JPEG;*.jpeg;*.JPG;*.jpg||";


bool IsBitmapKind(DWORD kind) { return kind == PathKind(".bmp") || kind == PathKind(".dib"); }
bool IsJpegKind(DWORD kind) { return kind == PathKind(".jpg") || kind == PathKind("jpeg"); }
bool IsImageKind(DWORD kind) { return IsBitmapKind(kind) || IsJpegKind(kind) || kind == PathKind(".gif"); }

// Each CF_QLYIMAGE block gets a number of its own; the block holds only that number.
DWORD g_lastClipToken = 0;

}  // namespace

// ---- Changing a cell ----

int CLibraryMaker::DrawIntoCell(CDibSurface* image) {
    // Without a library or a sheet nothing is drawn, yet the result is still 1.
    if (m_pLibrary && m_pSheet) QyDrawIntoCell(m_pLibrary, m_pSheet, GetLayout(), m_nSelected, image);
    return 1;
}

// The image stays the caller's: it is neither kept nor deleted here. NULL blanks the cell. Cell
// numbers start at 1, so with nothing selected the call does nothing.
void CLibraryMaker::ChangeCell(CDibSurface* image) {
    if (!m_pLibrary || m_nSelected < 1) return;
    // Must come before the write and the drawing, because it copies the record and the sheet as
    // they are now.
    SaveUndo();
    if (!image || !WriteCell(*image)) {
        // What cannot be written leaves the cell blank, never half-written.
        WriteBlankCell();
        image = nullptr;
    }
    DrawIntoCell(image);
    DropCellImage();
    ++m_nCellChanges;
}

// Keeps one level only: the copies made here replace those of the previous change. The cell number
// is saved too, so Undo reaches the right cell after the selection has moved.
void CLibraryMaker::SaveUndo() {
    if (!m_pLibrary) return;
    m_nUndoCell = m_nSelected;
    if (m_pSheet && m_pUndoSheet) {
        CDC* from = m_pSheet->GetDC(nullptr);
        CDC* to = from ? m_pUndoSheet->GetDC(from) : nullptr;
        if (to) {
            SIZE size;
            m_pSheet->GetSize(&size);
            to->BitBlt(0, 0, size.cx, size.cy, from, 0, 0, SRCCOPY);
            m_pUndoSheet->ReleaseDC();
        }
        if (from) m_pSheet->ReleaseDC();
    }
    DropUndo();
    const LONG id = QY_LIBRARY_SHEET_ID + m_nSelected;
    m_cbUndoCell = m_pLibrary->GetRecordSize(RT_IMAGEBITS, id);
    // A cell without a record leaves no copy, and Undo is then disabled.
    m_pUndoCell = m_cbUndoCell > 0 ? m_pLibrary->ReadRecord(RT_IMAGEBITS, id) : nullptr;
}

void CLibraryMaker::DropUndo() {
    // Record buffers are whole-page blocks, whichever file they came from.
    if (m_pUndoCell) VirtualFree(m_pUndoCell, 0, MEM_RELEASE);
    m_pUndoCell = nullptr;
    m_cbUndoCell = 0;
}

void CLibraryMaker::OnEditUndo() {
    if (!m_pUndoCell || !m_pLibrary) return;
    const LONG id = QY_LIBRARY_SHEET_ID + m_nUndoCell;
    const LONG currentSize = m_pLibrary->GetRecordSize(RT_IMAGEBITS, id);
    // Read before the old record is written back, since that write replaces the contents needed
    // for redo.
    void* current = currentSize > 0 ? m_pLibrary->ReadRecord(RT_IMAGEBITS, id) : nullptr;
    QyWriteLibraryRecord(m_pLibrary, RT_IMAGEBITS, id, m_pUndoCell, m_cbUndoCell);
    DropUndo();
    // What was just replaced becomes the copy, so a second Undo redoes.
    m_pUndoCell = current;
    m_cbUndoCell = current ? currentSize : 0;
    if (m_pSheet && m_pUndoSheet) {
        // Swapping the two surfaces keeps the replaced sheet as the redo picture without copying
        // any pixels. The sheet's own record is then written so that the file agrees with what is
        // shown.
        std::swap(m_pSheet, m_pUndoSheet);
        QyWriteImageRecord(m_pLibrary, QY_LIBRARY_SHEET_ID, *m_pSheet);
    }
    const int selected = m_nSelected;
    // Clearing the number first keeps SelectCell from taking the cell as already selected, so its
    // image is shown anew from the restored record.
    m_nSelected = 0;
    SelectCell(selected);
}

void CLibraryMaker::OnUpdateEditUndo(CCmdUI* ui) { ui->Enable(m_pLibrary && m_pUndoCell); }

void CLibraryMaker::OnEditDelete() {
    if (!m_pLibrary) return;
    ChangeCell(nullptr);
    InvalidateCells();
}

void CLibraryMaker::OnEditCut() {
    // Copy reads the cell's record from the library, so it has to run before Delete blanks it.
    OnEditCopy();
    OnEditDelete();
}

// ---- Clipboard ----

void CLibraryMaker::OnEditCopy() {
    if (!m_pLibrary || !OpenClipboard(m_hWnd)) return;
    QyBeginWaitCursor();
    // Makes the previous owner, this maker too, let go of what it placed.
    EmptyClipboard();
    CDibSurface* image = QyReadImageRecord(m_pLibrary, QY_LIBRARY_SHEET_ID + m_nSelected);
    if (image) {
        const DWORD number = ++g_lastClipToken;
        const auto writeNumber = [&](BYTE* p) { std::memcpy(p, &number, sizeof number); };
        if (HGLOBAL token = QyNewClipboardBlock(sizeof number, writeNumber)) {
            // Once SetClipboardData succeeds the system owns the block; when it fails the block is
            // still ours and must be freed. The image passes to m_pClipImage only on success.
            if (SetClipboardData(CF_QLYIMAGE, token)) {
                m_hClipImage = token;
                m_pClipImage = image;
                m_dwClipNumber = number;
            } else {
                GlobalFree(token);
            }
        }
        // The packed DIB is what programs that don't know CF_QLYIMAGE can paste. It is placed
        // second, so a paste here meets the numbered block first.
        const size_t size = image->GetPackedSize();
        if (HGLOBAL dib = size ? QyNewClipboardBlock(size, [&](BYTE* p) { image->WritePacked(p); }) : nullptr) {
            if (SetClipboardData(CF_DIB, dib)) m_hClipDib = dib;
            else GlobalFree(dib);
        }
        // If the numbered block was not placed, nothing else holds the image, so it is deleted
        // here.
        if (m_pClipImage != image) delete image;
    }
    CloseClipboard();
    QyEndWaitCursor();
}

CDibSurface* CLibraryMaker::GetClipImage(HANDLE block) const {
    // The handle alone is not enough, because a freed handle's value can be given to a later
    // block. The number inside must match as well.
    if (!block || block != m_hClipImage || GlobalSize(block) != sizeof m_dwClipNumber) return nullptr;
    const void* p = GlobalLock(block);
    if (!p) return nullptr;
    DWORD number = 0;
    std::memcpy(&number, p, sizeof number);
    GlobalUnlock(block);
    return number == m_dwClipNumber ? m_pClipImage : nullptr;
}

void CLibraryMaker::ReleaseClipImage() {
    // The blocks are the clipboard's once placed: it frees them. A block left behind names a number
    // that nothing answers to any more.
    delete m_pClipImage;
    m_pClipImage = nullptr;
    m_dwClipNumber = 0;
    m_hClipImage = nullptr;
    m_hClipDib = nullptr;
}

// Windows sends this when anyone empties the clipboard this window owns, including our own next
// Copy. There it arrives inside EmptyClipboard, before the new image is stored.
void CLibraryMaker::OnDestroyClipboard() { ReleaseClipImage(); }

void CLibraryMaker::OnEditPaste() {
    if (!m_pLibrary || !OpenClipboard(m_hWnd)) return;
    // Formats come in the order they were placed, and the first that yields an image is used. One
    // that yields none is passed over for the next.
    for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format)) {
        if (format == CF_DIB) {
            CDibSurface* image = DibSurfaceFromGlobalBlock(GetClipboardData(CF_DIB));
            if (!image) continue;
            ChangeCell(image);
            // The surface built from the DIB belongs to this call. The one from GetClipImage
            // remains the maker's, so it can be pasted again.
            delete image;
            break;
        }
        if (format == CF_QLYIMAGE) {
            // Only the block this maker placed stands for an image; any other is passed over.
            CDibSurface* image = GetClipImage(GetClipboardData(CF_QLYIMAGE));
            if (!image) continue;
            ChangeCell(image);
            break;
        }
    }
    InvalidateCells();
    CloseClipboard();
}

void CLibraryMaker::OnUpdateEditPaste(CCmdUI* ui) {
    BOOL offered = FALSE;
    if (m_pLibrary && OpenClipboard(m_hWnd)) {
        // Offered only what Paste would take.
        offered = IsReadableGlobalBlock(GetClipboardData(CF_DIB)) || GetClipImage(GetClipboardData(CF_QLYIMAGE)) != nullptr;
        CloseClipboard();
    }
    ui->Enable(offered);
}

// ---- Import ----

int CLibraryMaker::ReadImageFile(CDibSurface* out, CString path, BOOL isJpeg) {
    CImageFile file;
    if (!file.ReadFile(path, isJpeg ? CImageFile::formatJpeg : CImageFile::formatBmp)) return -1;
    const BITMAPINFOHEADER* header = file.GetInfoHeader();
    // Create returns 0 on success, so any other value counts as a failed read.
    if (!header || file.GetWidth() <= 0 || file.GetHeight() <= 0 ||
        out->Create(file.GetWidth(), file.GetHeight(), 32, TRUE) != 0)
        return -1;
    ConvertImageFile(file, out);
    return 0;
}

BOOL CLibraryMaker::ImportFile(CString path, DWORD kind) {
    if (!m_pLibrary) return TRUE;
    if (!IsBitmapKind(kind) && !IsJpegKind(kind)) return ImportGif(path);
    CDibSurface image;
    const BOOL read = ReadImageFile(&image, path, IsJpegKind(kind)) == 0;
    // An unreadable file still takes a cell, left blank, and the selection moves on as usual.
    ChangeCell(read ? &image : nullptr);
    const BOOL wrapped = SelectCell(m_nSelected + 1);
    RedrawSheet();
    return wrapped;
}

// Puts each image of the GIF in its own cell, starting at the selected one. Returns 0 when all
// were taken, 1 when the selection wrapped, otherwise the decoder's code.
int CLibraryMaker::ImportGif(CString path) {
    if (!m_pLibrary) return 1;
    CGifDecoder decoder(path);
    int result = 0;
    for (int k = 1;; ++k) {
        const int code = decoder.Decode(k);
        if (code != 0) {
            // 1: the file ended before image k, so every image was taken.
            result = code == 1 ? 0 : code;
            break;
        }
        // An image without pixels uses no cell; the loop goes on to the next number.
        if (decoder.GetPackedSize() == 0 || !decoder.GetSurface()) continue;
        ChangeCell(decoder.GetSurface());
        if (SelectCell(m_nSelected + 1)) {
            result = 1;
            break;
        }
        RedrawSheet();
    }
    return result;
}

void CLibraryMaker::OnFileImportFile() {
    if (!m_pLibrary) return;
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_LONGNAMES, kImportFilter,
                       this);
    dialog.m_ofn.lpstrTitle = "Import";
    if (dialog.DoModal() != IDOK) return;
    const CString path = dialog.GetPathName();
    DWORD kind = 0;
    if (GetPathKind(path, &kind) || !IsImageKind(kind)) return;
    const int changes = m_nCellChanges;
    ImportFile(path, kind);
    // The last cell filled stays selected.
    if (m_nCellChanges != changes) SelectCell(m_nSelected - 1);
    Invalidate(FALSE);
}

int CLibraryMaker::ImportFolder(CString folder, CProgressDlg* progress) {
    std::vector<CString> names;
    if (!m_pLibrary || !ListFolderFiles(folder, "*.*", &names) || names.empty()) return 0;
    CProgressDlg* own = nullptr;
    // Only a window made here is remembered in own and ended below; one passed in stays open for
    // its caller. Fewer than three files get no window.
    if (names.size() >= 3 && !progress) progress = own = BeginProgress("Import Progress", static_cast<int>(names.size()));
    int result = 0;
    for (const CString& name : names) {
        StepProgress(progress, &name);
        const CString path = PathJoin(folder, name);
        DWORD kind = 0;
        if (!GetPathKind(path, &kind) && IsImageKind(kind)) result = ImportFile(path, kind);
        RedrawSheet();
        // Stopping at the wrap keeps the import from overwriting the first cells. With 120 cells
        // and a start at 118, five bitmaps fill 118, 119 and 120, and the last two are not read.
        if (result) break;
    }
    EndProgress(own, FALSE);
    return result;
}

void CLibraryMaker::OnDropFiles(HDROP drop) {
    POINT at{0, 0};
    const UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    // DragQueryPoint is FALSE for a drop outside the client area, which is ignored. DragFinish is
    // still needed on this path to free the drop's memory.
    if (!DragQueryPoint(drop, &at) || count == 0 || !m_pLibrary) {
        DragFinish(drop);
        return;
    }
    // A drop on a cell starts the import there; a drop elsewhere in the window starts at the
    // current selection.
    if (InSheet(at)) {
        const int cell = CellAtPoint(at);
        if (cell >= 1 && cell <= m_nImageCount) {
            m_nSelected = cell;
            DropCellImage();
            InvalidateCells();
        }
    }
    QyBeginWaitCursor();
    CProgressDlg* progress = count > 1 ? BeginProgress("Import Progress", static_cast<int>(count) + 1) : nullptr;
    const int changes = m_nCellChanges;
    for (UINT i = 0; i < count; ++i) {
        // Each path is read whole: a path cut to a fixed buffer could name another file.
        std::vector<char> buffer(DragQueryFile(drop, i, nullptr, 0) + 1, '\0');
        DragQueryFile(drop, i, buffer.data(), static_cast<UINT>(buffer.size()));
        const CString path(buffer.data());
        StepProgress(progress, &path);
        DWORD kind = 0;
        int result = 0;
        // A nonzero result from GetPathKind marks a folder, whose files are imported under the
        // same progress window. Library files are passed over.
        if (GetPathKind(path, &kind))
            result = ImportFolder(path, progress);
        else if (kind != PathKind(".qly"))
            result = ImportFile(path, kind);
        RedrawSheet();
        if (result) break;
    }
    // The last cell filled stays selected; a drop that filled none leaves the selection alone.
    if (m_nCellChanges != changes) SelectCell(m_nSelected - 1);
    Invalidate(FALSE);
    EndProgress(progress, TRUE);
    DragFinish(drop);
    QyEndWaitCursor();
}
