// CImageGraphic: a bitmap object. It keeps only a reference to its pixels (the container, the first
// image record, the number of cells, the key colour); the pixels are decoded on the first draw and a
// 1-bit mask is built from the key colour when the object is transparent. Changed pixels always go
// into the document's own container, so a library is never changed by editing an object.
#pragma once

#include <memory>

#include "objects/graphic.h"

class CDibSurface;

constexpr int IMAGE_RECORD_SIZE = 76;
// The library path's buffer; a stored path of this length or more does not fit.
constexpr int IMAGE_PATH_BUFFER = 260;
// The default library layout the Grid commands step through: 8 columns, 15 rows, cells 257 to 376.
constexpr LONG IMAGE_LIBRARY_FIRST_CELL = 257;
constexpr LONG IMAGE_LIBRARY_LAST_CELL = 376;

class CImageGraphic : public CGraphic {
public:
    CImageGraphic();
    // The object for image record id of the container, sized to the image; a library image until the
    // caller says otherwise. A missing record leaves it empty and drawn as the placeholder.
    CImageGraphic(int imageId, CResFile* container);
    ~CImageGraphic() override;

    int ConfirmLibraryDetach(const CString* verb) override;
    BOOL StepLibraryCell(int dx, int dy) override;
    void CopyCellsToStore(CResFile* source, CResFile* destination) override;
    void BindToContainer(CResFile* container) override;
    BOOL AllowsActions() const override { return TRUE; }
    BOOL IsImage() const override { return TRUE; }
    // The colour comes as a COLORREF and is kept in pixel order.
    void SetKeyColor(COLORREF color) override;
    void ClearKeyColor() override;
    // 0xFFFFFF when not transparent.
    COLORREF GetKeyColor() const override;
    BOOL HasKeyColor() const override { return m_bTransparent; }
    int Load(const BYTE* data, int length) override;
    int Store(BYTE* buffer) const override;
    int GetStoredSize() const override;
    int GetCellCount() const override { return m_nCellCount; }
    // "Library" or "Import".
    CString GetTypeName() const override;
    // A cell outside 1 to the cell count draws the nearest one there is.
    void DrawCell(CDC* dc, int cell, BOOL atOrigin) override;
    void DrawShape(const RECT* bounds, CDC* dc) override;
    // Once the mask is built, only opaque pixels hit.
    BOOL HitTest(const POINT* point) const override;
    void FlipVertical(const POINT* axis) override;
    void FlipHorizontal(const POINT* axis) override;
    void Rotate90(int degrees, const POINT* centre) override;
    void ReleaseCache() override;
    std::unique_ptr<CGraphic> Clone() const override;
    void CopyFrom(const CImageGraphic* other);

    void SetFromLibrary(BOOL fromLibrary) { m_bFromLibrary = fromLibrary ? TRUE : FALSE; }
    void SetCellCount(int cells) { m_nCellCount = cells; }
    BOOL IsFromLibrary() const { return m_bFromLibrary; }
    int GetImageId() const { return m_nImageId; }
    CResFile* GetContainer() const { return m_pResFile; }
    LPCSTR GetLibraryPath() const { return m_szLibraryPath; }
    BOOL IsMaskBuilt() const { return m_bMaskBuilt; }
    const CDibSurface* GetImage() const { return m_pImage.get(); }
    const CDibSurface* GetMask() const { return m_pMask.get(); }

    // Decodes the image (and builds the mask of a transparent one) when needed; FALSE when no
    // container can be found or the record cannot be read.
    BOOL EnsureImage();
    // Resolves the container when there is none yet.
    void FindContainer();

    // The flips' and the rotation's result: the bytes of the record written, 0 when nothing changed.
    int FlipImage(BOOL vertical, const POINT* axis);
    int RotateImage(int degrees, const POINT* centre);

private:
    // The record's pixels in a surface of their own; NULL when the record cannot be read.
    std::shared_ptr<CDibSurface> DecodeImage() const;
    void DrawMasked(const RECT* bounds, CDC* dc);
    // Where changed pixels go: the document's container for a library image, else the image's own.
    CResFile* ChangeTarget() const;
    // Writes the surface under the target's first unused image id and binds the object to it alone;
    // the bytes written, 0 (nothing changed) when the write failed.
    int Rebind(CResFile* target, const CDibSurface& image);
    void SetLibraryPath(LPCSTR path);
    // The loaded library of the stored path, or of its file name and extension in another folder.
    CResFile* FindLoadedLibrary() const;
    // The library chosen by the person when the stored one is not loaded.
    CResFile* AskForLibrary();

    // Shared with the other objects that show the same record (see decoded_images.h).
    std::shared_ptr<CDibSurface> m_pMask;
    std::shared_ptr<CDibSurface> m_pImage;
    // The container's change stamp when the image was decoded: with the id, what the pixels stand for.
    ULONGLONG m_nImageStamp = 0;
    BOOL m_bMaskBuilt = FALSE;
    int m_nImageWidth = 0;
    int m_nImageHeight = 0;
    CResFile* m_pResFile = nullptr;
    char m_szLibraryPath[IMAGE_PATH_BUFFER] = {};
    BOOL m_bFromLibrary = FALSE;
    int m_nImageId = 0;
    int m_crKey = -1;
    BOOL m_bTransparent = FALSE;
    int m_nCellCount = 0;
};
