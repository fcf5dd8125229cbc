#include "objects/image_graphic.h"

#include <climits>
#include <cstring>

#include "images/dib_surface.h"
#include "images/masked_sprite.h"
#include "library/library_file.h"
#include "objects/coords.h"
#include "objects/decoded_images.h"
#include "objects/image_host.h"
#include "platform/base/paths.h"
#include "platform/framework.h"
#include "platform/framework/common_dialogs.h"
#include "storage/record_types.h"
#include "storage/res_file.h"

namespace {

CImageGraphicHost g_plainHost;
CImageGraphicHost* g_host = nullptr;

// Key colours travel as COLORREFs (red in the low byte); pixels hold red in bits 16-23.
DWORD SwapRedBlue(DWORD c) { return (c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu); }

// A library search asks the person and runs a modal loop, which may paint the same objects again;
// those draws do not ask a second time.
bool g_searching = false;

// Image ids present one after the other from first on (at most the type's record count).
int CountConsecutiveImages(CResFile* file, LONG first) {
    const LONG limit = file->CountRecords(RT_IMAGEBITS);
    int count = 0;
    for (LONGLONG id = first; count < limit && id <= LONG_MAX; ++id, ++count)
        if (file->TestRecord(RT_IMAGEBITS, static_cast<LONG>(id)) != RESFILE_OK) break;
    return count;
}

}  // namespace

CImageGraphicHost* QyImageGraphicHost() { return g_host ? g_host : &g_plainHost; }

void QySetImageGraphicHost(CImageGraphicHost* host) { g_host = host; }

CImageGraphic::CImageGraphic() : CGraphic(GRAPHIC_IMAGE) {}

CImageGraphic::CImageGraphic(int imageId, CResFile* container)
    : CGraphic(GRAPHIC_IMAGE), m_pResFile(container), m_bFromLibrary(TRUE), m_nImageId(imageId), m_crKey(0xFFFFFF) {
    if (!container) return;
    SetLibraryPath(container->GetFilePath());
    BITMAPINFOHEADER header{};
    if (container->ReadRecordPart(RT_IMAGEBITS, imageId, 0, &header, sizeof header) == RESFILE_OK) {
        const LONG width = header.biWidth > 0 ? header.biWidth : 0;
        const LONG height = header.biHeight > 0 ? header.biHeight : 0;
        SetRect(0, 0, width, height);
        SetOriginalRect(0, 0, width, height);
    }
    // The cells are the records that follow on from the id without a gap.
    m_nCellCount = CountConsecutiveImages(container, imageId);
    if (m_nCellCount < 1) m_nCellCount = 1;
}

CImageGraphic::~CImageGraphic() = default;

void CImageGraphic::SetLibraryPath(LPCSTR path) {
    std::memset(m_szLibraryPath, 0, sizeof m_szLibraryPath);
    if (!path) return;
    // A full path too long to store keeps the file name, by which a loaded library is found too.
    CString kept = path;
    if (kept.GetLength() >= IMAGE_PATH_BUFFER) kept = PathFileName(kept);
    if (kept.GetLength() >= IMAGE_PATH_BUFFER) return;
    std::memcpy(m_szLibraryPath, static_cast<LPCSTR>(kept), static_cast<size_t>(kept.GetLength()));
}

// --- key colour

void CImageGraphic::SetKeyColor(COLORREF color) {
    const int key = static_cast<int>(SwapRedBlue(color & 0xFFFFFFu));
    if (!m_bTransparent) {
        m_bTransparent = TRUE;
        m_crKey = key;
        m_bMaskBuilt = FALSE;
    } else if (m_crKey != key) {
        m_crKey = key;
        m_bMaskBuilt = FALSE;
    }
}

void CImageGraphic::ClearKeyColor() {
    m_bTransparent = FALSE;
    m_bMaskBuilt = FALSE;
}

COLORREF CImageGraphic::GetKeyColor() const {
    if (!m_bTransparent) return 0xFFFFFF;
    return SwapRedBlue(static_cast<DWORD>(m_crKey) & 0xFFFFFFu);
}

// --- records

int CImageGraphic::GetStoredSize() const {
    if (!m_bFromLibrary) return IMAGE_RECORD_SIZE;
    return IMAGE_RECORD_SIZE + 4 + static_cast<int>(std::strlen(m_szLibraryPath));
}

int CImageGraphic::Store(BYTE* buffer) const {
    CFieldWriter writer(buffer);
    WriteBase(writer);
    writer.Int(m_nImageId);
    writer.Int(m_bFromLibrary);
    writer.Int(m_crKey);
    writer.Int(m_bTransparent);
    writer.Int(m_nCellCount);
    int written = writer.Written();
    if (m_bFromLibrary) {
        const int n = static_cast<int>(std::strlen(m_szLibraryPath));
        writer.Int(n);
        std::memcpy(buffer + writer.Written(), m_szLibraryPath, static_cast<size_t>(n));
        written = writer.Written() + n;
    }
    return written;
}

int CImageGraphic::Load(const BYTE* data, int length) {
    if (!data || length < IMAGE_RECORD_SIZE) return GRAPHIC_BAD_RECORD;
    // Read into a scratch object first, so that a damaged record leaves this one as it was.
    CImageGraphic read;
    CFieldReader reader(data, length);
    if (!read.ReadBase(reader)) return GRAPHIC_BAD_RECORD;
    const LONG id = reader.Int();
    const LONG fromLibrary = reader.Int();
    const LONG key = reader.Int();
    const LONG transparent = reader.Int();
    const LONG cells = reader.Int();
    int used = IMAGE_RECORD_SIZE;
    CString path;
    if (fromLibrary) {
        const LONG n = reader.Int();
        // The path must fit both the record's bytes and the buffer it is kept in.
        if (!reader.Ok() || n < 0 || n >= IMAGE_PATH_BUFFER || !reader.Holds(n, 1)) return GRAPHIC_BAD_RECORD;
        path = CString(reinterpret_cast<const char*>(data) + IMAGE_RECORD_SIZE + 4, static_cast<int>(n));
        used += 4 + static_cast<int>(n);
    }
    if (!reader.Ok()) return GRAPHIC_BAD_RECORD;

    CGraphic::CopyFrom(&read);
    ReleaseCache();
    m_nImageId = id;
    m_bFromLibrary = fromLibrary ? TRUE : FALSE;
    m_crKey = key;
    m_bTransparent = transparent ? TRUE : FALSE;
    m_nCellCount = cells < 1 ? 1 : cells;
    std::memset(m_szLibraryPath, 0, sizeof m_szLibraryPath);
    std::memcpy(m_szLibraryPath, static_cast<LPCSTR>(path), static_cast<size_t>(path.GetLength()));
    m_nImageWidth = m_nImageHeight = 0;
    // A library image binds to a loaded library at once; anything else is found at the first draw.
    m_pResFile = m_bFromLibrary ? FindLoadedLibrary() : nullptr;
    return used;
}

// --- finding and decoding

CResFile* CImageGraphic::FindLoadedLibrary() const {
    CImageGraphicHost* host = QyImageGraphicHost();
    const CString path(m_szLibraryPath);
    if (CResFile* file = host->FindOpenFile(path, FALSE)) return file;
    // The same library may be loaded from another folder: its file name and extension find it.
    return host->FindOpenFile(PathFileName(path), TRUE);
}

CResFile* CImageGraphic::AskForLibrary() {
    CString question;
    AfxFormatString1(question, IDS_LIBRARY_NOT_FOUND, m_szLibraryPath);
    if (AfxMessageBox(question, MB_YESNO) != IDYES) return nullptr;
    CFileDialog dialog(TRUE, "qyl", PathFileName(CString(m_szLibraryPath)),
                       OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_LONGNAMES, "Quillory Library (*.qyl)|*.qyl||");
    if (dialog.DoModal() != IDOK) return nullptr;
    const CString chosen = dialog.GetPathName();
    CImageGraphicHost* host = QyImageGraphicHost();
    if (CResFile* open = host->FindOpenFile(chosen, FALSE)) return open;
    return host->AddLibrary(chosen);
}

void CImageGraphic::FindContainer() {
    if (m_pResFile) return;
    CImageGraphicHost* host = QyImageGraphicHost();
    if (!m_bFromLibrary) {
        m_pResFile = host->FindContainerOfObject(this);
        return;
    }
    // A library not loaded yet is opened where the document says it lies, when the file there is
    // one. Past that, the person is asked.
    m_pResFile = FindLoadedLibrary();
    if (!m_pResFile) m_pResFile = host->OpenStoredLibrary(CString(m_szLibraryPath));
    if (m_pResFile || g_searching) return;
    g_searching = true;
    m_pResFile = AskForLibrary();
    g_searching = false;
}

void CImageGraphic::BindToContainer(CResFile* container) {
    if (!m_bFromLibrary && !m_pResFile) m_pResFile = container;
}

BOOL CImageGraphic::EnsureImage() {
    if (!m_pResFile) FindContainer();
    if (!m_pResFile) return FALSE;
    if (!m_pImage) {
        const ULONGLONG stamp = m_pResFile->GetChangeStamp();
        std::shared_ptr<CDibSurface> image = QyFindDecodedImage(stamp, m_nImageId, DECODED_IMAGE);
        if (!image) {
            image = DecodeImage();
            if (!image) return FALSE;
            QyShareDecodedImage(stamp, m_nImageId, DECODED_IMAGE, image);
        }
        SIZE extent;
        image->GetSize(&extent);
        m_pImage = std::move(image);
        m_nImageStamp = stamp;
        m_pMask.reset();
        m_nImageWidth = extent.cx;
        m_nImageHeight = extent.cy;
        m_bMaskBuilt = FALSE;
    }
    if (m_bTransparent && !m_bMaskBuilt) {
        // Only a keyed-out picture needs its mask; a mask another object holds is never built over.
        std::shared_ptr<CDibSurface> mask = QyFindDecodedImage(m_nImageStamp, m_nImageId, m_crKey & 0xFFFFFF);
        if (!mask) {
            mask = std::make_shared<CDibSurface>();
            // Made white throughout: the pixels unlike the key are then set.
            if (mask->Create(m_nImageWidth, m_nImageHeight, 1, TRUE) != 0) return FALSE;
            AddMaskOfPixelsUnlike(*m_pImage, static_cast<DWORD>(m_crKey) & 0xFFFFFFu, mask.get());
            QyShareDecodedImage(m_nImageStamp, m_nImageId, m_crKey & 0xFFFFFF, mask);
        }
        m_pMask = std::move(mask);
        m_bMaskBuilt = TRUE;
    }
    return TRUE;
}

std::shared_ptr<CDibSurface> CImageGraphic::DecodeImage() const {
    const LONG size = m_pResFile->GetRecordSize(RT_IMAGEBITS, m_nImageId);
    if (size < static_cast<LONG>(sizeof(BITMAPINFOHEADER))) return nullptr;
    // The rows go from the file straight into the surface.
    BITMAPINFOHEADER header;
    if (m_pResFile->ReadRecordPart(RT_IMAGEBITS, m_nImageId, 0, &header, sizeof header) != RESFILE_OK)
        return nullptr;
    auto image = std::make_shared<CDibSurface>();
    const size_t bytes = image->CreateForPacked(header, static_cast<size_t>(size));
    if (bytes == 0 || m_pResFile->ReadRecordPart(RT_IMAGEBITS, m_nImageId, sizeof header, image->GetBits(),
                                                 static_cast<LONG>(bytes)) != RESFILE_OK)
        return nullptr;
    image->SpreadPackedRows();
    return image;
}

void CImageGraphic::ReleaseCache() {
    m_pImage.reset();
    m_pMask.reset();
    m_bMaskBuilt = FALSE;
}

// --- drawing

void CImageGraphic::DrawMasked(const RECT* bounds, CDC* dc) {
    const int w = bounds->right - bounds->left, h = bounds->bottom - bounds->top;
    if (w <= 0 || h <= 0) return;
    CDC* image = m_pImage->GetDC(dc);
    CDC* mask = m_pMask->GetDC(dc);
    if (image && mask) {
        dc->StretchBlt(bounds->left, bounds->top, w, h, image, 0, 0, m_nImageWidth, m_nImageHeight, SRCINVERT);
        dc->StretchBlt(bounds->left, bounds->top, w, h, mask, 0, 0, m_nImageWidth, m_nImageHeight, SRCAND);
        dc->StretchBlt(bounds->left, bounds->top, w, h, image, 0, 0, m_nImageWidth, m_nImageHeight, SRCINVERT);
    }
    if (image) m_pImage->ReleaseDC();
    if (mask) m_pMask->ReleaseDC();
}

void CImageGraphic::DrawShape(const RECT* bounds, CDC* dc) {
    HDC hdc = dc ? dc->GetSafeHdc() : nullptr;
    if (!hdc) return;
    if (!EnsureImage()) {
        Rectangle(hdc, bounds->left, bounds->top, bounds->right, bounds->bottom);
        return;
    }
    if (m_bTransparent) {
        DrawMasked(bounds, dc);
        return;
    }
    const int w = bounds->right - bounds->left, h = bounds->bottom - bounds->top;
    if (w <= 0 || h <= 0) return;
    if (CDC* image = m_pImage->GetDC(dc)) {
        dc->StretchBlt(bounds->left, bounds->top, w, h, image, 0, 0, m_nImageWidth, m_nImageHeight, SRCCOPY);
        m_pImage->ReleaseDC();
    }
}

void CImageGraphic::DrawCell(CDC* dc, int cell, BOOL atOrigin) {
    if (cell > m_nCellCount) cell = m_nCellCount;
    if (cell < 1) cell = 1;
    const int first = m_nImageId;
    const LONGLONG id = LONGLONG(first) + cell - 1;
    if (id > INT_MAX) return;
    m_nImageId = static_cast<int>(id);
    ReleaseCache();
    CGraphic::DrawCell(dc, cell, atOrigin);
    m_nImageId = first;
    ReleaseCache();
}

BOOL CImageGraphic::HitTest(const POINT* point) const {
    if (!m_bMaskBuilt || !m_pMask) return CGraphic::HitTest(point);
    if (!CGraphic::HitTest(point)) return FALSE;
    const RECT r = GetRect();
    const LONGLONG w = LONGLONG(r.right) - r.left, h = LONGLONG(r.bottom) - r.top;
    if (w <= 0 || h <= 0) return FALSE;
    SIZE mask;
    m_pMask->GetSize(&mask);
    const LONGLONG x = LONGLONG(mask.cx) * (LONGLONG(point->x) - r.left) / w;
    const LONGLONG y = LONGLONG(mask.cy) * (LONGLONG(point->y) - r.top) / h;
    // The margin around the rectangle lies outside the mask: no pixel there to hit.
    if (LONGLONG(point->x) < r.left || LONGLONG(point->y) < r.top || x >= mask.cx || y >= mask.cy) return FALSE;
    // A set bit (opaque) reads as black.
    return m_pMask->GetPixel(static_cast<int>(x), static_cast<int>(y)) == 0;
}

// --- library cells

int CImageGraphic::ConfirmLibraryDetach(const CString* verb) {
    if (!m_bFromLibrary) return 0;
    CString text;
    AfxFormatString1(text, IDS_DETACH_FROM_LIBRARY, verb ? static_cast<LPCSTR>(*verb) : "");
    return AfxMessageBox(text, MB_OKCANCEL) == IDOK ? 1 : -1;
}

BOOL CImageGraphic::StepLibraryCell(int dx, int dy) {
    if (!m_bFromLibrary) return FALSE;
    // A damaged record may hold any id: the steps wrap as stored words would instead of overflowing.
    auto step = [this](LONGLONG by) {
        m_nImageId = WrapLong(m_nImageId + by);
        ReleaseCache();
    };
    for (; dx > 0; --dx) step((m_nImageId & 7) == 0 ? -7 : 1);
    for (; dx < 0; ++dx) step((m_nImageId & 7) == 1 ? 7 : -1);
    for (; dy < 0; ++dy) step(m_nImageId > 264 ? -8 : 112);
    for (; dy > 0; --dy) step(m_nImageId <= 368 ? 8 : -112);
    return TRUE;
}

void CImageGraphic::CopyCellsToStore(CResFile* source, CResFile* destination) {
    if (m_bFromLibrary || !source || !destination || m_nCellCount < 1) return;
    // Cells the source cannot hold all of cannot be copied; the object keeps its binding.
    if (m_nCellCount > source->CountRecords(RT_IMAGEBITS)) return;
    LONGLONG start = destination->GetUnusedId(RT_IMAGEBITS);
    if (m_nCellCount > 1) {
        int run = 0;
        for (LONGLONG id = start; run < m_nCellCount; ++id) {
            if (id > LONG_MAX) return;
            if (destination->TestRecord(RT_IMAGEBITS, static_cast<LONG>(id)) == RESFILE_NOTFOUND) {
                ++run;
            } else {
                run = 0;
                start = id + 1;
            }
        }
    }
    if (start + m_nCellCount - 1 > LONG_MAX || LONGLONG(m_nImageId) + m_nCellCount - 1 > LONG_MAX) return;
    for (int k = 0; k < m_nCellCount; ++k) {
        const LONG from = m_nImageId + k, to = static_cast<LONG>(start + k);
        const LONG size = source->GetRecordSize(RT_IMAGEBITS, from);
        void* record = size > 0 ? source->ReadRecord(RT_IMAGEBITS, from) : nullptr;
        // The file layer throws on a full disk; here that refuses the cell as any failed write does.
        const bool added = record && QyGuardedChange([&] {
                                         return destination->AddRecord(RT_IMAGEBITS, to, record, size);
                                     }) == RESFILE_OK;
        if (record) source->FreeRecord(record);
        if (!added) {
            // A cell that cannot be copied takes back the ones already copied.
            for (int j = 0; j < k; ++j) {
                const LONG copied = static_cast<LONG>(start + j);
                QyGuardedChange([&] { return destination->DeleteRecord(RT_IMAGEBITS, copied); });
            }
            return;
        }
    }
    m_nImageId = static_cast<int>(start);
    m_pResFile = destination;
    std::memset(m_szLibraryPath, 0, sizeof m_szLibraryPath);
}

// --- changing the pixels

CResFile* CImageGraphic::ChangeTarget() const {
    return m_bFromLibrary ? QyImageGraphicHost()->FindContainerOfObject(this) : m_pResFile;
}

int CImageGraphic::Rebind(CResFile* target, const CDibSurface& image) {
    const LONG id = target->GetUnusedId(RT_IMAGEBITS);
    const LONG written = QyWriteImageRecord(target, id, image);
    if (written == 0) return 0;
    m_pResFile = target;
    m_nImageId = id;
    std::memset(m_szLibraryPath, 0, sizeof m_szLibraryPath);
    m_nCellCount = 1;
    m_bFromLibrary = FALSE;
    return written;
}

int CImageGraphic::FlipImage(BOOL vertical, const POINT* axis) {
    if (!EnsureImage()) return 0;
    CResFile* target = ChangeTarget();
    if (!target) return 0;
    // Other objects may show the same decoded pixels: the flip works on a copy.
    auto flipped = std::make_shared<CDibSurface>();
    if (!m_pImage->CopyInto(flipped.get())) {
        AfxMessageBox(IDS_NOT_ENOUGH_MEMORY);
        return 0;
    }
    vertical ? flipped->MirrorVertical() : flipped->MirrorHorizontal();
    const int written = Rebind(target, *flipped);
    if (written == 0) return 0;
    if (vertical) CGraphic::FlipVertical(axis);
    else CGraphic::FlipHorizontal(axis);
    m_pImage = std::move(flipped);
    m_nImageStamp = target->GetChangeStamp();
    m_pMask.reset();
    m_bMaskBuilt = FALSE;
    return written;
}

void CImageGraphic::FlipVertical(const POINT* axis) { FlipImage(TRUE, axis); }

void CImageGraphic::FlipHorizontal(const POINT* axis) { FlipImage(FALSE, axis); }

int CImageGraphic::RotateImage(int degrees, const POINT* centre) {
    if (!EnsureImage()) return 0;
    CResFile* target = ChangeTarget();
    if (!target) return 0;
    CDibSurface turned;
    if (turned.Create(m_nImageHeight, m_nImageWidth, 32, TRUE) != 0) {
        AfxMessageBox(IDS_NOT_ENOUGH_MEMORY);
        return 0;
    }
    if (degrees == 90) m_pImage->RotateClockwiseInto(&turned);
    else m_pImage->RotateCounterclockwiseInto(&turned);
    const int written = Rebind(target, turned);
    if (written == 0) return 0;
    CGraphic::Rotate90(degrees, centre);
    std::swap(m_nImageWidth, m_nImageHeight);
    // The next draw decodes the new record.
    ReleaseCache();
    return written;
}

void CImageGraphic::Rotate90(int degrees, const POINT* centre) { RotateImage(degrees, centre); }

// --- copies

CString CImageGraphic::GetTypeName() const { return m_bFromLibrary ? "Library" : "Import"; }

void CImageGraphic::CopyFrom(const CImageGraphic* other) {
    CGraphic::CopyFrom(other);
    ReleaseCache();
    m_pResFile = other->m_pResFile;
    m_bFromLibrary = other->m_bFromLibrary;
    m_nImageWidth = other->m_nImageWidth;
    m_nImageHeight = other->m_nImageHeight;
    m_nImageId = other->m_nImageId;
    m_crKey = other->m_crKey;
    m_bTransparent = other->m_bTransparent;
    std::memcpy(m_szLibraryPath, other->m_szLibraryPath, sizeof m_szLibraryPath);
    m_nCellCount = other->m_nCellCount;
}

std::unique_ptr<CGraphic> CImageGraphic::Clone() const {
    auto copy = std::make_unique<CImageGraphic>();
    // Resolving the container only fills in where the pixels are; the object itself stays the same.
    const_cast<CImageGraphic*>(this)->FindContainer();
    copy->CopyFrom(this);
    return copy;
}
