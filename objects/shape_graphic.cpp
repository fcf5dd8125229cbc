/*
 * Holds the pen and fill of a shape, copies and stores them, and draws the rectangle, the rounded
 * rectangle and the ellipse with them. BeginClip sets the base's clip and puts a GDI pen and brush
 * into m_tools; DrawShape then issues a single outline call that uses whatever is selected, and
 * EndClip undoes both. Load and Store go through the same fields in the same order: the base, the
 * nine shape fields, then a kind's own additions. Clone fills a fresh object through
 * CopyShapeFrom, which duplicates the pattern bitmap so that two shapes don't share a handle.
 */
#include "objects/shape_graphic.h"

#include "platform/framework.h"

namespace {

// A pixel copy of a bitmap, of the same size and depth; none when it cannot be made.
std::unique_ptr<CBitmap> CopyBitmap(const CBitmap* source) {
    HBITMAP from = source ? static_cast<HBITMAP>(source->GetSafeHandle()) : nullptr;
    BITMAP bm{};
    // GetObject gives the number of bytes it filled in, so a short count means the handle is not a
    // bitmap whose size can be relied on.
    if (!from || GetObject(from, sizeof bm, &bm) < static_cast<int>(sizeof bm)) return nullptr;
    HDC src = CreateCompatibleDC(nullptr);
    HDC dst = CreateCompatibleDC(nullptr);
    HBITMAP to = nullptr;
    if (src && dst) {
        HGDIOBJ oldSrc = SelectObject(src, from);
        // The source must already be selected into src: a fresh memory DC holds a monochrome
        // bitmap, and a bitmap made compatible with it would lose the colours.
        to = CreateCompatibleBitmap(src, bm.bmWidth, bm.bmHeight);
        if (to) {
            HGDIOBJ oldDst = SelectObject(dst, to);
            BitBlt(dst, 0, 0, bm.bmWidth, bm.bmHeight, src, 0, 0, SRCCOPY);
            // The copy leaves its DC before the DCs are deleted, since it is handed out for use
            // elsewhere and a bitmap can be selected into just one DC at a time.
            SelectObject(dst, oldDst);
        }
        SelectObject(src, oldSrc);
    }
    if (src) DeleteDC(src);
    if (dst) DeleteDC(dst);
    if (!to) return nullptr;
    auto copy = std::make_unique<CBitmap>();
    // From here the CBitmap holds the handle; nothing in this function deletes it.
    copy->Attach(to);
    return copy;
}

}  // namespace

CShapeGraphic::CShapeGraphic() : CGraphic(GRAPHIC_SHAPE) {}

CShapeGraphic::CShapeGraphic(const RECT& rect) : CGraphic(GRAPHIC_SHAPE, rect) {}

CShapeGraphic::CShapeGraphic(int type) : CGraphic(type) {}

CShapeGraphic::CShapeGraphic(int type, const RECT& rect) : CGraphic(type, rect) {}

CShapeGraphic::~CShapeGraphic() = default;

void CShapeGraphic::SetPen(const LOGPEN* pen) { m_logpen = *pen; }

// With the zeroed brush of a new shape the style is BS_SOLID, so the colour fills plainly; a hatch
// style set earlier would still show as a hatch in the new colour.
void CShapeGraphic::SetFillColor(COLORREF color) {
    m_nFillKind = FILL_SOLID;
    m_logbrush.lbColor = color;
}

void CShapeGraphic::SetBrush(const LOGBRUSH* brush) { m_logbrush = *brush; }

// BeginClip makes a pen for the value 1 alone, although HasPen answers yes for anything but 0.
void CShapeGraphic::SetPenFlag(int flag) {
    m_bPen = flag;
    // The old width is not remembered: a pen of width 5 switched off and on again has width 0,
    // which GDI draws one pixel wide.
    if (flag == 0) m_logpen.lopnWidth = POINT{0, 0};
}

void CShapeGraphic::SetLogPen(const LOGPEN* pen) {
    m_bPen = 1;
    m_logpen = *pen;
}

void CShapeGraphic::SetFillPattern(std::unique_ptr<CBitmap> pattern) {
    // Only the kind changes. A bitmap set earlier stays owned by the shape, unused by BeginClip,
    // and CopyShapeFrom still copies it.
    if (!pattern) {
        m_nFillKind = FILL_NONE;
        return;
    }
    m_pPattern = std::move(pattern);
    m_nFillKind = FILL_PATTERN;
}

// Unlike SetBrush this also switches the fill on, replacing a pattern fill; the pattern bitmap
// itself is kept.
void CShapeGraphic::SetLogBrush(const LOGBRUSH* brush) {
    m_nFillKind = FILL_SOLID;
    m_logbrush = *brush;
}

BOOL CShapeGraphic::CopyShapeFrom(const CShapeGraphic* other) {
    CopyFrom(other);
    m_bPen = other->m_bPen;
    m_logpen = other->m_logpen;
    m_nFillKind = other->m_nFillKind;
    m_logbrush = other->m_logbrush;
    // The own pattern goes before the other's is read, so other has to be a different shape.
    m_pPattern.reset();
    if (!other->m_pPattern) return TRUE;
    m_pPattern = CopyBitmap(other->m_pPattern.get());
    // On failure the kind can still be FILL_PATTERN with no bitmap behind it. BeginClip copes with
    // that, so Clone ignores the result and gives an unfilled copy.
    return m_pPattern != nullptr;
}

std::unique_ptr<CGraphic> CShapeGraphic::Clone() const {
    auto copy = std::make_unique<CShapeGraphic>();
    copy->CopyShapeFrom(this);
    return copy;
}

// --- records

void CShapeGraphic::ReadShape(CFieldReader& reader) {
    // The order has to match WriteShape field for field. Nine fields of 4 bytes make 36, which
    // after the 56 bytes of the base give SHAPE_RECORD_SIZE, 92. The kind is not range-checked
    // here; BeginClip makes no brush for values it doesn't know.
    m_nFillKind = reader.Int();
    m_bPen = reader.Int();
    m_logbrush.lbStyle = static_cast<UINT>(reader.Int());
    m_logbrush.lbColor = static_cast<COLORREF>(reader.Int());
    m_logbrush.lbHatch = static_cast<ULONG>(reader.Int());
    m_logpen.lopnStyle = static_cast<UINT>(reader.Int());
    m_logpen.lopnWidth.x = reader.Int();
    m_logpen.lopnWidth.y = reader.Int();
    m_logpen.lopnColor = static_cast<COLORREF>(reader.Int());
}

void CShapeGraphic::WriteShape(CFieldWriter& writer) const {
    writer.Int(m_nFillKind);
    writer.Int(m_bPen);
    writer.Int(static_cast<LONG>(m_logbrush.lbStyle));
    writer.Int(static_cast<LONG>(m_logbrush.lbColor));
    writer.Int(static_cast<LONG>(m_logbrush.lbHatch));
    writer.Int(static_cast<LONG>(m_logpen.lopnStyle));
    writer.Int(m_logpen.lopnWidth.x);
    writer.Int(m_logpen.lopnWidth.y);
    writer.Int(static_cast<LONG>(m_logpen.lopnColor));
}

int CShapeGraphic::Load(const BYTE* data, int length) {
    // Checking the whole length first means that the shape fields after the base need no check of
    // their own.
    if (length < SHAPE_RECORD_SIZE) return GRAPHIC_BAD_RECORD;
    CFieldReader reader(data, length);
    if (!ReadBase(reader)) return GRAPHIC_BAD_RECORD;
    ReadShape(reader);
    return SHAPE_RECORD_SIZE;
}

// The writer does not check for space: the buffer must have room for GetStoredSize() bytes.
int CShapeGraphic::Store(BYTE* buffer) const {
    CFieldWriter writer(buffer);
    WriteBase(writer);
    WriteShape(writer);
    return writer.Written();
}

// --- drawing

void CShapeGraphic::BeginClip(const RECT* clip, CDC* dc) {
    if (m_tools.IsSelected()) EndClip(dc);  // an unpaired BeginClip: put that one back first
    BeginBaseClip(clip, dc);
    HDC hdc = dc ? dc->GetSafeHdc() : nullptr;
    if (!hdc) return;
    // Without a pen or brush a null handle goes to Select, so the flag and kind are decided here
    // and DrawShape needn't look at them.
    HPEN pen = m_bPen == 1 ? CreatePenIndirect(&m_logpen) : nullptr;
    // A pattern fill read from a record has no bitmap (patterns are not stored): no fill then.
    HBRUSH brush = nullptr;
    if (m_nFillKind == FILL_SOLID) brush = CreateBrushIndirect(&m_logbrush);
    else if (m_nFillKind == FILL_PATTERN && m_pPattern)
        brush = CreatePatternBrush(static_cast<HBITMAP>(m_pPattern->GetSafeHandle()));
    m_tools.Select(hdc, pen, brush);
}

void CShapeGraphic::EndClip(CDC* dc) {
    // Undone in the reverse order of BeginClip: the tools first, then the base's clip.
    m_tools.Restore(dc ? dc->GetSafeHdc() : nullptr);
    EndBaseClip(dc);
}

// --- kinds

void CRectGraphic::DrawShape(const RECT* bounds, CDC* dc) {
    // GDI leaves out the right and bottom edges: bounds from 0 to 10 cover the pixels 0 to 9.
    if (HDC hdc = dc ? dc->GetSafeHdc() : nullptr) Rectangle(hdc, bounds->left, bounds->top, bounds->right, bounds->bottom);
}

std::unique_ptr<CGraphic> CRectGraphic::Clone() const {
    auto copy = std::make_unique<CRectGraphic>();
    copy->CopyKindFrom(this);
    return copy;
}

int CRoundRectGraphic::Load(const BYTE* data, int length) {
    if (length < ROUNDRECT_RECORD_SIZE) return GRAPHIC_BAD_RECORD;
    CFieldReader reader(data, length);
    if (!ReadBase(reader)) return GRAPHIC_BAD_RECORD;
    ReadShape(reader);
    // The two corner fields follow the common 92 bytes and bring the record to 100.
    m_nCornerWidth = reader.Int();
    m_nCornerHeight = reader.Int();
    return ROUNDRECT_RECORD_SIZE;
}

int CRoundRectGraphic::Store(BYTE* buffer) const {
    CFieldWriter writer(buffer);
    WriteBase(writer);
    WriteShape(writer);
    writer.Int(m_nCornerWidth);
    writer.Int(m_nCornerHeight);
    return writer.Written();
}

std::unique_ptr<CRgn> CRoundRectGraphic::CreateRegion() const {
    // The corner sizes are the full width and height of the corner ellipse, so the default 16
    // rounds with a radius of 8. They must be the same ones DrawShape uses, or the region would
    // not fit the drawn outline.
    return AttachRegion(CreateRoundRectRgn(m_rect.left, m_rect.top, m_rect.right, m_rect.bottom, m_nCornerWidth,
                                           m_nCornerHeight));
}

void CRoundRectGraphic::DrawShape(const RECT* bounds, CDC* dc) {
    if (HDC hdc = dc ? dc->GetSafeHdc() : nullptr)
        RoundRect(hdc, bounds->left, bounds->top, bounds->right, bounds->bottom, m_nCornerWidth, m_nCornerHeight);
}

// No pen or brush is selected here: the outline appears with whatever the caller has in the DC.
void CRoundRectGraphic::DrawOutline(CDC* dc) { DrawShape(&m_rect, dc); }

BOOL CRoundRectGraphic::HitTest(const POINT* point) const { return HitTestInRegion(point); }

BOOL CRoundRectGraphic::CopyRoundRectFrom(const CRoundRectGraphic* other) {
    m_nCornerWidth = other->m_nCornerWidth;
    m_nCornerHeight = other->m_nCornerHeight;
    // A false result concerns the pattern alone; the corner sizes and the other fields have been
    // taken over by then.
    return CopyKindFrom(other);
}

std::unique_ptr<CGraphic> CRoundRectGraphic::Clone() const {
    auto copy = std::make_unique<CRoundRectGraphic>();
    copy->CopyRoundRectFrom(this);
    return copy;
}

// The ellipse is inscribed in m_rect, the rectangle DrawOutline also uses, whereas DrawShape
// follows the bounds passed to it.
std::unique_ptr<CRgn> CCircleGraphic::CreateRegion() const { return AttachRegion(CreateEllipticRgnIndirect(&m_rect)); }

void CCircleGraphic::DrawShape(const RECT* bounds, CDC* dc) {
    if (HDC hdc = dc ? dc->GetSafeHdc() : nullptr) Ellipse(hdc, bounds->left, bounds->top, bounds->right, bounds->bottom);
}

void CCircleGraphic::DrawOutline(CDC* dc) { DrawShape(&m_rect, dc); }

BOOL CCircleGraphic::HitTest(const POINT* point) const { return HitTestInRegion(point); }

std::unique_ptr<CGraphic> CCircleGraphic::Clone() const {
    auto copy = std::make_unique<CCircleGraphic>();
    copy->CopyKindFrom(this);
    return copy;
}
