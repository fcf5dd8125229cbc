// Image files made into objects of the applet: their pixels are written into the document's own
// container as image records, so the document carries them from then on.
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "document/doc_host.h"
#include "document/import_paths.h"
#include "document/qly_doc.h"
#include "document/refusal_batch.h"
#include "images/dib_surface.h"
#include "images/gif_decoder.h"
#include "images/image_file.h"
#include "images/utilities.h"
#include "library/library_file.h"
#include "platform/framework/common_dialogs.h"
#include "objects/image_graphic.h"
#include "objects/object_node.h"
#include "objects/text_graphic.h"
#include "resources/resource_ids.h"
#include "storage/record_types.h"
#include "storage/res_file.h"

namespace {

// Where a run of image records of any length can start: past the highest id in use, so that the
// cells of one object stay consecutive whatever their number. Ids from 128 up, as everywhere.
LONGLONG FreeRunStart(CResFile* file) {
    LONGLONG highest = 127;
    const LONG count = file->CountRecords(RT_IMAGEBITS);
    for (LONG i = 1; i <= count; ++i) {
        const LONG id = file->GetIdByIndex(RT_IMAGEBITS, i);
        if (id > highest) highest = id;
    }
    // No room above the highest id: from the first free one, for as long as the ids stay free.
    return highest < LONG_MAX ? highest + 1 : file->GetUnusedId(RT_IMAGEBITS);
}

// The bytes of a text file up to its first NUL; FALSE for a file that cannot be read, is empty or is
// too large for one text. The file is only read: importing never needs to write it.
BOOL ReadTextFile(const CString& path, CString* text) {
    CFile file;
    if (!file.Open(path.GetString(), CFile::modeRead | CFile::shareDenyWrite)) return FALSE;
    const ULONGLONG length = file.GetLength();
    if (length == 0 || length > static_cast<ULONGLONG>(INT_MAX)) return FALSE;
    std::string bytes(static_cast<size_t>(length), '\0');
    const UINT read = file.Read(bytes.data(), static_cast<UINT>(length));
    if (read == 0) return FALSE;
    bytes.resize(read);
    *text = CString(bytes.c_str());
    return TRUE;
}

// Delays in hundredths of a second become the animation's interval in milliseconds.
int CellInterval(int delay) {
    const LONGLONG ms = LONGLONG(delay) * 10;
    if (ms < 10) return 10;
    if (ms > 10000) return 9999;
    return static_cast<int>(ms);
}

// The batch running now, if any.
CRefusalBatch* g_pRefusalBatch = nullptr;

}  // namespace

CRefusalBatch::CRefusalBatch() : m_bOuter(g_pRefusalBatch == nullptr) {
    if (m_bOuter) g_pRefusalBatch = this;
}

CRefusalBatch::~CRefusalBatch() {
    if (m_bOuter) g_pRefusalBatch = nullptr;
}

BOOL CRefusalBatch::FirstTelling(UINT text) {
    if (!g_pRefusalBatch) return TRUE;
    std::vector<UINT>& told = g_pRefusalBatch->m_told;
    if (std::find(told.begin(), told.end(), text) != told.end()) return FALSE;
    told.push_back(text);
    return TRUE;
}

void CQlyDoc::ReportRefusedRecord(LONG status, UINT otherText) {
    const UINT text = status == RESFILE_DISKFULL  ? IDS_DISK_FULL
                      : status == RESFILE_MEMFULL ? IDS_NOT_ENOUGH_MEMORY
                                                  : otherText;
    if (CRefusalBatch::FirstTelling(text)) AfxMessageBox(text, MB_ICONEXCLAMATION);
}

int CQlyDoc::WriteImageRecord(CDibSurface* surface, int id, LONG* status) {
    if (status) *status = RESFILE_IOERR;
    if (!m_pResFile || !surface) return 0;
    QyBeginWaitCursor();
    const LONG written = QyWriteImageRecord(m_pResFile, id, *surface, status);
    QyEndWaitCursor();
    return static_cast<int>(written);
}

CRect CQlyDoc::GetAppletFrame() const {
    CRect applet;
    if (CView* view = GetFirstView()) {
        view->GetClientRect(&applet);
    } else {
        SIZE size;
        GetAppletSize(&size);
        applet.SetRect(0, 0, size.cx, size.cy);
    }
    return applet;
}

void CQlyDoc::CenterInFrame(CGraphic* graphic) {
    const CRect applet = GetAppletFrame();
    const CRect rect = graphic->GetRect();
    const std::unique_ptr<POINT> frameCentre(RectCenter(&applet));
    const std::unique_ptr<POINT> objectCentre(RectCenter(&rect));
    const POINT delta{frameCentre->x - objectCentre->x, frameCentre->y - objectCentre->y};
    graphic->Offset(&delta);
}

void CQlyDoc::ImportTextFile(CString path) {
    CString text;
    if (!ReadTextFile(path, &text)) return;
    const CRect applet = GetAppletFrame();
    QyDocHost()->ResetToSelectTool();
    auto graphic = std::make_unique<CTextGraphic>(applet);
    graphic->SetText(text, GetFirstView());
    CenterInFrame(graphic.get());
    AddObject(std::move(graphic));
}

void CQlyDoc::ImportSoundFile(const CString& path) {
    const LONG status = WriteSoundRecord(path);
    if (status != RESFILE_OK) ReportRefusedRecord(status, IDS_IMPORT_NOT_WRITTEN);
}

std::unique_ptr<CImageGraphic> CQlyDoc::NewImportedImage(int id, int cells) {
    auto image = std::make_unique<CImageGraphic>(id, m_pResFile);
    image->SetFromLibrary(FALSE);
    image->SetCellCount(cells);
    return image;
}

CObjectNode* CQlyDoc::AddImportedImage(int id, int cells) {
    std::unique_ptr<CImageGraphic> image = NewImportedImage(id, cells);
    CenterInFrame(image.get());
    return AddObject(std::move(image));
}

int CQlyDoc::ImportImageFile(CString path, int code) {
    int format = CImageFile::formatUnknown;
    switch (static_cast<DWORD>(code)) {
    case PathKind(".bmp"):
    case PathKind(".dib"): format = CImageFile::formatBmp; break;
    case PathKind(".jpg"):
    case PathKind("jpeg"): format = CImageFile::formatJpeg; break;
    case PathKind(".gif"): return ImportGifFile(path);
    default: return 0;
    }
    QyDocHost()->ResetToSelectTool();
    if (!m_pResFile) return 0;
    CDibSurface surface;
    {
        CImageFile file;
        if (!file.ReadFile(path, format) || !file.IsValid() || !file.GetInfoHeader()) return 0;
        if (surface.Create(file.GetWidth(), file.GetHeight(), 32, TRUE) != 0) return 0;
        ConvertImageFile(file, &surface);
    }
    const LONG id = m_pResFile->GetUnusedId(RT_IMAGEBITS);
    // An object without its record would show whatever picture a later import puts under that id.
    LONG status = RESFILE_OK;
    if (WriteImageRecord(&surface, id, &status) == 0) {
        ReportRefusedRecord(status, IDS_IMPORT_NOT_WRITTEN);
        return 0;
    }
    // One picture is one cell, whatever records follow its id.
    AddImportedImage(id, 1);
    return 0;
}

int CQlyDoc::ImportGifFile(CString path) {
    if (!m_pResFile) return 0;
    CGifDecoder decoder(path);
    const LONGLONG start = FreeRunStart(m_pResFile);
    CObjectNode* node = nullptr;
    int cells = 0;
    int result = 0;
    for (int k = 1; (result = decoder.Decode(k)) == 0; ++k) {
        if (decoder.GetPackedSize() == 0) continue;
        // Cells are read from consecutive ids: the import ends where the run does.
        const LONGLONG id = start + cells;
        if (id > LONG_MAX || m_pResFile->TestRecord(RT_IMAGEBITS, static_cast<LONG>(id)) == RESFILE_OK) break;
        LONG status = RESFILE_OK;
        if (WriteImageRecord(decoder.GetSurface(), static_cast<int>(id), &status) == 0) {
            ReportRefusedRecord(status, IDS_IMPORT_NOT_WRITTEN);
            break;
        }
        ++cells;
        if (!node) node = AddImportedImage(static_cast<int>(id), 1);
        if (!node) break;
        // The cells are the images written so far (also when the file breaks off after some of
        // them), so the newest one is a cell the object can draw.
        if (auto* image = dynamic_cast<CImageGraphic*>(node->GetGraphic())) image->SetCellCount(cells);
        // The decoder gives every image the same key colour for what shows nothing.
        if (decoder.m_bTransparent) node->SetKeyColor(decoder.GetTransparentColorRef());
        // The person sees the images arrive.
        if (CView* view = GetFirstView()) {
            CClientDC dc(view);
            node->DrawCell(&dc, cells, FALSE);
        }
    }
    if (!node) return result;
    if (cells > 1) node->SetCellsAndInterval(cells, CellInterval(decoder.m_nDelay));
    node->Invalidate(GetFirstView());
    m_bFrameDirty = TRUE;
    return result;
}

// --- the Import command

void CQlyDoc::OnFileImport() {
    QyDocHost()->ResetToSelectTool();
    ImportFile();
}

void CQlyDoc::ImportFile() {
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_LONGNAMES,
                       "All Imports|*.txt;*.dib;*.bmp;*.jpg;*.gif;*.wav;*.jpeg|BMP Image (*.bmp)|*.bmp|"
                       "DIB Image (*.dib)|*.dib|GIF Image (*.GIF)|*.GIF;*.gif|"
                       "JPEG Image (*.JPG)|*.JPEG;*.jpeg;*.JPG;*.jpg|Text File(*.txt)|*.txt|"
                       "Sound File (*.wav)|*.wav||",
                       GetFirstView());
    dialog.m_ofn.lpstrTitle = "Import";
    if (dialog.DoModal() != IDOK) return;
    const CString path = dialog.GetPathName();
    DWORD kind = 0;
    switch (ClassifyImportPath(path, true, &kind)) {
    case IMPORT_IMAGE: ImportImageFile(path, static_cast<int>(kind)); break;
    case IMPORT_LIBRARY:
        if (!QyDocHost()->FindOpenFile(path, FALSE)) QyDocHost()->AddLibrary(path);
        break;
    case IMPORT_TEXT: ImportTextFile(path); break;
    case IMPORT_SOUND: ImportSoundFile(path); break;
    default: break;  // a folder, a document or another kind of file
    }
}
