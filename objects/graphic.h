// CGraphic: the geometry every applet object shares (bounds, crop window, original rectangle), its
// clipped drawing, corner handles, hit tests, flips, rotation, resizing and the 56-byte base record.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "objects/record_io.h"
#include "platform/winapi.h"
#include "resources/resource_ids.h"

class CDC;
class CRgn;
class CWnd;
class CResFile;

// Type codes: the first word of every graphic record.
enum : int {
    GRAPHIC_PATH_POLYLINE = 1,  // never stored
    GRAPHIC_SENTINEL = 2,       // never stored
    GRAPHIC_BASE = 3,
    GRAPHIC_RECT = 4,
    GRAPHIC_ROUNDRECT = 5,
    GRAPHIC_CIRCLE = 6,
    GRAPHIC_SHAPE = 7,
    GRAPHIC_POINTLIST = 8,
    GRAPHIC_POLYGON = 9,
    GRAPHIC_IMAGE = 10,
    GRAPHIC_GROUP = 11,
    GRAPHIC_TEXTFIELD = 12,
    GRAPHIC_TEXT = 13,
};

// Handle codes, shared with the editing controller's interaction modes.
enum : int {
    HANDLE_TOP_LEFT = 3,
    HANDLE_TOP_RIGHT = 4,
    HANDLE_BOTTOM_LEFT = 5,
    HANDLE_BOTTOM_RIGHT = 6,
    HANDLE_CROP_TOP_LEFT = 9,
    HANDLE_CROP_TOP_RIGHT = 10,
    HANDLE_CROP_BOTTOM_LEFT = 11,
    HANDLE_CROP_BOTTOM_RIGHT = 12,
};

constexpr int GRAPHIC_RECORD_SIZE = 56;
// What Load returns for a record that is short, inconsistent or of another kind.
constexpr int GRAPHIC_BAD_RECORD = -1;

class CGraphic {
public:
    CGraphic();
    explicit CGraphic(const RECT& rect);
    virtual ~CGraphic();
    CGraphic(const CGraphic&) = delete;
    CGraphic& operator=(const CGraphic&) = delete;

    // A default-constructed graphic of the stored kind (3 to 13); none for any other code.
    static std::unique_ptr<CGraphic> CreateByType(int code);

    int GetType() const { return m_nType; }

    virtual void ResetResizeCarry();
    virtual BOOL IsShape() const { return FALSE; }
    // 0: nothing to confirm; kinds tied to a library ask and give 1 or -1.
    virtual int ConfirmLibraryDetach(const CString* /*verb*/) { return 0; }
    virtual BOOL StepLibraryCell(int /*dx*/, int /*dy*/) { return FALSE; }
    virtual BOOL GetFont(LOGFONT* /*font*/, COLORREF* /*color*/) const { return FALSE; }
    virtual BOOL SetFont(const LOGFONT* /*font*/, COLORREF /*color*/, CWnd* /*view*/) { return FALSE; }
    virtual void CopyCellsToStore(CResFile* /*source*/, CResFile* /*destination*/) {}
    // A document's own image without a container yet takes the document's.
    virtual void BindToContainer(CResFile* /*container*/) {}
    virtual BOOL AllowsActions() const { return FALSE; }
    virtual BOOL IsImage() const { return FALSE; }
    virtual void SetKeyColor(COLORREF /*color*/) {}
    virtual void ClearKeyColor() {}
    virtual COLORREF GetKeyColor() const { return static_cast<COLORREF>(-1); }
    virtual BOOL HasKeyColor() const { return FALSE; }
    virtual void SetPen(const LOGPEN* /*pen*/) {}
    virtual void SetFillColor(COLORREF /*color*/) {}
    virtual void SetBrush(const LOGBRUSH* /*brush*/) {}

    // Bytes read, or GRAPHIC_BAD_RECORD (the graphic is then unchanged).
    virtual int Load(const BYTE* data, int length);
    // Bytes written; the buffer holds GetStoredSize() bytes.
    virtual int Store(BYTE* buffer) const;
    virtual int GetStoredSize() const { return GRAPHIC_RECORD_SIZE; }
    virtual int GetCellCount() const { return 1; }

    // Where the object and its visible part land when fitted into target, keeping the aspect ratio.
    void FitIntoRect(const RECT* target, RECT* outBounds, RECT* outVisible) const;
    virtual void DrawInRect(const RECT* target, CDC* dc);
    // A new region of the object's outline (the caller deletes it), or none.
    virtual std::unique_ptr<CRgn> CreateRegion() const;
    virtual BOOL IntersectsRegion(CRgn* region) const;
    // Empty for kinds without a name.
    virtual CString GetTypeName() const;

    // Draws the object with its visible part's top-left corner at (0, 0) when atOrigin is set.
    virtual void DrawCell(CDC* dc, int cell, BOOL atOrigin);
    virtual void Draw(CDC* dc);
    // A null clip leaves the drawing unclipped; an empty one lets nothing through.
    virtual void BeginClip(const RECT* clip, CDC* dc);
    virtual void DrawClipped(const RECT* bounds, const RECT* clip, CDC* dc);
    virtual void DrawShape(const RECT* /*bounds*/, CDC* /*dc*/) {}
    virtual void EndClip(CDC* dc);
    virtual void DrawOutline(CDC* dc);
    // XOR: drawing twice erases the handles.
    virtual void DrawHandles(CDC* dc, int tool);
    void GetHandleRect(const POINT* corner, RECT* out) const;
    virtual BOOL HitTest(const POINT* point) const;
    virtual BOOL HitTestHandle(const POINT* point, int* outCode, int tool) const;

    virtual BOOL IsCropped() const { return m_bCropped; }
    void SetCropped(BOOL cropped) { m_bCropped = cropped ? TRUE : FALSE; }
    void SetCropRect(const RECT* rect) { m_rectCrop = *rect; }
    void SetCropRect(int left, int top, int right, int bottom) { ::SetRect(&m_rectCrop, left, top, right, bottom); }
    CRect GetCropRect() const { return m_rectCrop; }
    CRect GetRect() const { return m_rect; }
    CRect GetVisibleRect() const;
    CRect GetInvalidRect() const;
    void SetRect(const RECT* rect) { m_rect = *rect; }
    void SetRect(int left, int top, int right, int bottom) { ::SetRect(&m_rect, left, top, right, bottom); }
    void SetOriginalRect(const RECT* rect) { m_rectOriginal = *rect; }
    void SetOriginalRect(int left, int top, int right, int bottom) {
        ::SetRect(&m_rectOriginal, left, top, right, bottom);
    }
    CRect GetOriginalRect() const { return m_rectOriginal; }

    virtual void FlipVertical(const POINT* axis);
    virtual void FlipHorizontal(const POINT* axis);
    // 90 turns clockwise, any other value counter-clockwise; a null centre is the bounds' centre.
    virtual void Rotate90(int degrees, const POINT* centre);
    virtual void Offset(const POINT* delta);
    void MoveCrop(const POINT* delta);
    void InflateCrop(const RECT* delta);
    virtual void Inflate(const RECT* delta);
    // Asks the view to repaint the invalid rectangle, without erasing.
    virtual void Invalidate(CWnd* view);
    // Proportional resize by a corner handle; the carries pass the fractions on to the next call.
    void ResizeByHandle(int handle, int widthDelta);
    void ResizeCropByHandle(int handle, int widthDelta);
    void EnsureMinSize();
    virtual void ReleaseCache() {}

    void CopyFrom(const CGraphic* other);
    virtual std::unique_ptr<CGraphic> Clone() const;

    virtual BOOL HasEditablePoints() const { return FALSE; }
    virtual int FindEdge(const POINT* /*point*/) const { return 0; }
    virtual void InsertPoint(const POINT* /*point*/, int /*index*/) {}
    virtual void DeletePoint(int /*index*/) {}
    virtual void MovePoint(int /*index*/, const POINT* /*point*/) {}

protected:
    explicit CGraphic(int type) : CGraphic() { m_nType = type; }
    CGraphic(int type, const RECT& rect) : CGraphic(rect) { m_nType = type; }

    // The base record's fields; the caller has checked that the record holds them.
    bool ReadBase(CFieldReader& reader);
    void WriteBase(CFieldWriter& writer) const;
    // The clip pairing of the base, for kinds that add to BeginClip and EndClip.
    void BeginBaseClip(const RECT* clip, CDC* dc);
    void EndBaseClip(CDC* dc);
    // The centre a null rotation or flip centre stands for.
    POINT BoundsCentre() const;
    // Rectangle helpers shared by the rotating kinds.
    static RECT RotateRect(const RECT& r, int degrees, POINT centre);
    static POINT RotatePoint(POINT p, int degrees, POINT centre);
    // The base hit test, then the kind's own region; without a region the base test decides.
    BOOL HitTestInRegion(const POINT* point) const;
    // A region object owning h; none for a null handle.
    static std::unique_ptr<CRgn> AttachRegion(HRGN h);

    int m_nType = GRAPHIC_BASE;
    RECT m_rect{};
    RECT m_rectCrop{};
    RECT m_rectOriginal{};
    BOOL m_bCropped = FALSE;
    BOOL m_bDrawingInRect = FALSE;
    // Per open BeginClip, innermost last: the device context and the clip region it had (null for
    // none). More than one is open when the object is drawn elsewhere meanwhile, as another window
    // paints while a question of its drawing is up.
    std::vector<std::pair<HDC, HRGN>> m_savedClips;
    double m_dCarryX = 0;
    double m_dCarryY = 0;

private:
    // Makes sure a crop window exists before a crop operation.
    void EnsureCropWindow();
    // The proportional resize of r; false (r unchanged) when the result is rejected.
    bool ResizeProportional(RECT* r, int corner, int widthDelta);
};
