// The class library's drawing wrappers: CGdiObject and its kinds, and CDC.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/geometry.h"
#include "platform/base/object.h"
#include "platform/gdi/gdi.h"

class CGdiObject : public CObject {
public:
    // Null while nothing is attached. The inline methods forward it without a null check, so an
    // empty wrapper gets whatever the global function answers for a null handle.
    HGDIOBJ m_hObject = nullptr;

    CGdiObject() = default;
    ~CGdiObject() override;  // deletes the object it holds

    // Lets a wrapper stand where a raw handle is expected. Ownership stays with the wrapper, so a
    // copy of the handle must not be used after the wrapper is destroyed, unless Detach was called
    // first.
    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    BOOL Attach(HGDIOBJ h);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    int GetObject(int size, LPVOID out) const { return ::GetObject(m_hObject, size, out); }
    UINT GetObjectType() const { return ::GetObjectType(m_hObject); }
    // A stock handle is shared by the whole process, not made for this wrapper.
    // GdiObject::MarkDeleted refuses stock objects, which is what lets an owning wrapper hold one.
    BOOL CreateStockObject(int index) { return Attach(::GetStockObject(index)); }
    // Does no GDI work; the result only tells whether a handle is held.
    BOOL UnrealizeObject() { return m_hObject != nullptr; }

    // The wrapper of a handle: the attached one, else a temporary that lives until DeleteTempMap or until
    // the handle goes away.
    static CGdiObject* FromHandle(HGDIOBJ h);
    // A pointer that FromHandle returned for an unattached handle must not be kept across this
    // call.
    static void DeleteTempMap();
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    // The result of CreatePen is dropped here. A caller that must know whether the pen was made
    // should use the default constructor and test CreatePen, or check the handle afterwards.
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    BOOL CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
    BOOL CreatePenIndirect(const LOGPEN* lp) { return Attach(::CreatePenIndirect(lp)); }
    int GetLogPen(LOGPEN* out) const { return GetObject(sizeof(LOGPEN), out); }
    operator HPEN() const { return m_hObject; }
    // The downcast is unchecked, here and in the other kinds: the caller must pass a handle of the
    // matching kind. The kinds add no data members to CGdiObject, and new ones should not either,
    // because the wrapper comes from the base class.
    static CPen* FromHandle(HPEN h) { return static_cast<CPen*>(CGdiObject::FromHandle(h)); }
};

// CBrush needs only the name, since CBitmap is defined further down; the members that take a
// bitmap are therefore declared here without bodies.
class CBitmap;

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    // Explicit, so that a bare colour value is not silently turned into a brush object that owns a
    // handle.
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }
    explicit CBrush(CBitmap* bitmap);
    BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
    BOOL CreateHatchBrush(int hatch, COLORREF color) { return Attach(::CreateHatchBrush(hatch, color)); }
    // The brush keeps its own copy of the pattern, so the bitmap need not outlive this call.
    BOOL CreatePatternBrush(CBitmap* bitmap);
    BOOL CreateBrushIndirect(const LOGBRUSH* lb) { return Attach(::CreateBrushIndirect(lb)); }
    int GetLogBrush(LOGBRUSH* out) const { return GetObject(sizeof(LOGBRUSH), out); }
    operator HBRUSH() const { return m_hObject; }
    static CBrush* FromHandle(HBRUSH h) { return static_cast<CBrush*>(CGdiObject::FromHandle(h)); }
};

class CFont : public CGdiObject {
public:
    BOOL CreateFontIndirect(const LOGFONT* lf) { return Attach(::CreateFontIndirect(lf)); }
    // The arguments go on in the order of the global CreateFont. Neighbouring numbers convert into
    // each other silently, so two swapped arguments still compile; CreateFontIndirect with named
    // LOGFONT fields avoids that.
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, LPCSTR face) {
        return Attach(::CreateFont(height, width, escapement, orientation, weight, italic, underline, strikeOut,
                                   charSet, outPrecision, clipPrecision, quality, pitchAndFamily, face));
    }
    int GetLogFont(LOGFONT* out) const { return GetObject(sizeof(LOGFONT), out); }
    operator HFONT() const { return m_hObject; }
    static CFont* FromHandle(HFONT h) { return static_cast<CFont*>(CGdiObject::FromHandle(h)); }
};

class CDC;

class CBitmap : public CGdiObject {
public:
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
        return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
    }
    BOOL CreateBitmapIndirect(const BITMAP* bm) { return Attach(::CreateBitmapIndirect(bm)); }
    // Only declared here because CDC is still an incomplete type at this point.
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    int GetBitmap(BITMAP* out) const { return GetObject(sizeof(BITMAP), out); }
    operator HBITMAP() const { return m_hObject; }
    static CBitmap* FromHandle(HBITMAP h) { return static_cast<CBitmap*>(CGdiObject::FromHandle(h)); }
};

class CRgn : public CGdiObject {
public:
    BOOL CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
    BOOL CreateRectRgnIndirect(LPCRECT rc) { return Attach(::CreateRectRgnIndirect(rc)); }
    BOOL CreateEllipticRgn(int l, int t, int r, int b) { return Attach(::CreateEllipticRgn(l, t, r, b)); }
    BOOL CreateEllipticRgnIndirect(LPCRECT rc) { return Attach(::CreateEllipticRgnIndirect(rc)); }
    // w and h are the full width and height of the corner ellipse, not radii: 10 and 10 give
    // corners of radius 5.
    BOOL CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) {
        return Attach(::CreateRoundRectRgn(l, t, r, b, w, h));
    }
    BOOL CreatePolygonRgn(const POINT* pts, int count, int mode) { return Attach(::CreatePolygonRgn(pts, count, mode)); }
    // Reshapes the region already held instead of creating one, so the handle stays the same and a
    // Create call must have come first.
    void SetRectRgn(int l, int t, int r, int b) { ::SetRectRgn(m_hObject, l, t, r, b); }
    void SetRectRgn(LPCRECT rc) { ::SetRectRgn(m_hObject, rc->left, rc->top, rc->right, rc->bottom); }
    // The result goes into this region, which must already exist, even if only as an empty
    // rectangle. A null a or b is passed on as a null handle; with RGN_COPY the second source is
    // not used.
    int CombineRgn(const CRgn* a, const CRgn* b, int mode) {
        return ::CombineRgn(m_hObject, a ? a->m_hObject : nullptr, b ? b->m_hObject : nullptr, mode);
    }
    // Copies the shape, not the handle, so both wrappers go on owning separate regions. Unlike the
    // sources of CombineRgn, src must not be null.
    int CopyRgn(const CRgn* src) { return ::CombineRgn(m_hObject, src->m_hObject, nullptr, RGN_COPY); }
    // Compares the shapes, so two different handles can be equal.
    BOOL EqualRgn(const CRgn* other) const { return ::EqualRgn(m_hObject, other->m_hObject); }
    int OffsetRgn(int dx, int dy) { return ::OffsetRgn(m_hObject, dx, dy); }
    int OffsetRgn(POINT p) { return ::OffsetRgn(m_hObject, p.x, p.y); }
    int GetRgnBox(LPRECT out) const { return ::GetRgnBox(m_hObject, out); }
    BOOL PtInRegion(int x, int y) const { return ::PtInRegion(m_hObject, x, y); }
    BOOL PtInRegion(POINT p) const { return ::PtInRegion(m_hObject, p.x, p.y); }
    BOOL RectInRegion(LPCRECT rc) const { return ::RectInRegion(m_hObject, rc); }
    operator HRGN() const { return m_hObject; }
    static CRgn* FromHandle(HRGN h) { return static_cast<CRgn*>(CGdiObject::FromHandle(h)); }
};

class CPalette : public CGdiObject {
public:
    BOOL CreatePalette(const LOGPALETTE* lp) { return Attach(::CreatePalette(lp)); }
    // With a null buffer ::GetPaletteEntries answers with the size of the palette before it looks
    // at start or count. The result is 0 when the handle is not a live palette.
    int GetEntryCount() const { return static_cast<int>(::GetPaletteEntries(m_hObject, 0, 0, nullptr)); }
    UINT GetPaletteEntries(UINT start, UINT count, LPPALETTEENTRY out) const {
        return ::GetPaletteEntries(m_hObject, start, count, out);
    }
    UINT SetPaletteEntries(UINT start, UINT count, const PALETTEENTRY* in) {
        return ::SetPaletteEntries(m_hObject, start, count, in);
    }
    BOOL ResizePalette(UINT count) { return ::ResizePalette(m_hObject, count); }
    UINT GetNearestPaletteIndex(COLORREF c) const { return ::GetNearestPaletteIndex(m_hObject, c); }
    void AnimatePalette(UINT start, UINT count, const PALETTEENTRY* in) {
        ::AnimatePalette(m_hObject, start, count, in);
    }
    operator HPALETTE() const { return m_hObject; }
    static CPalette* FromHandle(HPALETTE h) { return static_cast<CPalette*>(CGdiObject::FromHandle(h)); }
};

// Wraps one device context and forwards its inline drawing and state calls to m_hDC. Selections
// take and return wrappers, so the usual pattern is to keep the returned pointer, draw, and select
// it back. The overloads that take a rectangle by fields read through the pointer at once, so it
// must not be null.
class CDC : public CObject {
public:
    HDC m_hDC = nullptr;
    // The inline methods do not read this field: queries such as GetDeviceCaps and GetTextColor go
    // to m_hDC just as drawing does, so setting another DC here does not redirect them.
    HDC m_hAttribDC = nullptr;
    BOOL m_bPrinting = FALSE;

    CDC() = default;
    ~CDC() override;  // deletes the DC it holds

    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }
    BOOL Attach(HDC hdc);
    HDC Detach();
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    static CDC* FromHandle(HDC hdc);
    static void DeleteTempMap();
    BOOL IsPrinting() const { return m_bPrinting; }

    // The returned level is what RestoreDC takes to come back to this state; -1 there means the
    // latest saved one. Objects selected in a saved state are kept alive until that state lets
    // them go.
    int SaveDC() { return ::SaveDC(m_hDC); }
    BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

    // Returns the pen that was selected before. Select it back before the new pen is destroyed,
    // and do not store the pointer for long, as it may be a temporary wrapper.
    CPen* SelectObject(CPen* pen) { return static_cast<CPen*>(Select(pen)); }
    CBrush* SelectObject(CBrush* brush) { return static_cast<CBrush*>(Select(brush)); }
    CFont* SelectObject(CFont* font) { return static_cast<CFont*>(Select(font)); }
    // A bitmap lives in one DC at a time, so select it out of this one before selecting it into
    // another.
    CBitmap* SelectObject(CBitmap* bitmap) { return static_cast<CBitmap*>(Select(bitmap)); }
    // For objects whose kind is known only at run time. A region belongs in the CRgn overload,
    // because for regions GDI returns a region code and not a handle to wrap.
    CGdiObject* SelectObject(CGdiObject* obj) { return Select(obj); }
    // Sets the clip region and returns the kind of the resulting region, so there is no previous
    // object to select back.
    int SelectObject(CRgn* rgn) { return SelectClipRgn(rgn); }
    HGDIOBJ SelectObject(HGDIOBJ obj) { return ::SelectObject(m_hDC, obj); }
    // The previous object has the kind of the stock object asked for, but comes back as the base
    // class; the caller casts it if it needs more.
    CGdiObject* SelectStockObject(int index) { return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index))); }
    // A null pal becomes a null handle, which ::SelectPalette refuses, so the current palette
    // stays in place.
    CPalette* SelectPalette(CPalette* pal, BOOL background) {
        return CPalette::FromHandle(::SelectPalette(m_hDC, pal ? pal->m_hObject : nullptr, background));
    }
    UINT RealizePalette() { return ::RealizePalette(m_hDC); }
    // The GetCurrent methods go through FromHandle: a wrapper already attached to the handle is
    // returned itself, otherwise a temporary one.
    CPen* GetCurrentPen() const { return CPen::FromHandle(::GetCurrentObject(m_hDC, OBJ_PEN)); }
    CBrush* GetCurrentBrush() const { return CBrush::FromHandle(::GetCurrentObject(m_hDC, OBJ_BRUSH)); }
    CFont* GetCurrentFont() const { return CFont::FromHandle(::GetCurrentObject(m_hDC, OBJ_FONT)); }
    CBitmap* GetCurrentBitmap() const { return CBitmap::FromHandle(::GetCurrentObject(m_hDC, OBJ_BITMAP)); }
    CPalette* GetCurrentPalette() const { return CPalette::FromHandle(::GetCurrentObject(m_hDC, OBJ_PAL)); }

    // The setters in this group return the former value, so a caller can change a mode, draw, and
    // put the old one back without a separate query.
    int SetROP2(int rop2) { return ::SetROP2(m_hDC, rop2); }
    int GetROP2() const { return ::GetROP2(m_hDC); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    int GetBkMode() const { return ::GetBkMode(m_hDC); }
    COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
    int GetStretchBltMode() const { return ::GetStretchBltMode(m_hDC); }
    int SetPolyFillMode(int mode) { return ::SetPolyFillMode(m_hDC, mode); }
    int GetPolyFillMode() const { return ::GetPolyFillMode(m_hDC); }

    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    CPoint OffsetViewportOrg(int dx, int dy);
    CPoint GetViewportOrg() const;
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
    CPoint GetWindowOrg() const;
    void LPtoDP(LPPOINT pts, int count = 1) const { ::LPtoDP(m_hDC, pts, count); }
    // Treats the rectangle as two points, left/top and right/bottom, which works because RECT is
    // four consecutive LONGs. With only the viewport origin moved to (10, 20), {0, 0, 5, 5}
    // becomes {10, 20, 15, 25}.
    void LPtoDP(LPRECT rc) const { ::LPtoDP(m_hDC, reinterpret_cast<LPPOINT>(rc), 2); }
    void DPtoLP(LPPOINT pts, int count = 1) const { ::DPtoLP(m_hDC, pts, count); }
    void DPtoLP(LPRECT rc) const { ::DPtoLP(m_hDC, reinterpret_cast<LPPOINT>(rc), 2); }

    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    CPoint GetCurrentPosition() const;
    // The end point itself is not drawn but becomes the current position, so chained calls do not
    // paint the shared pixel twice.
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT p) { return ::LineTo(m_hDC, p.x, p.y); }
    BOOL Polyline(const POINT* pts, int count) { return ::Polyline(m_hDC, pts, count); }
    BOOL Polygon(const POINT* pts, int count) { return ::Polygon(m_hDC, pts, count); }
    // Outlines with the selected pen and fills with the selected brush; select NULL_BRUSH to get
    // the outline alone.
    BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
    BOOL Rectangle(LPCRECT rc) { return ::Rectangle(m_hDC, rc->left, rc->top, rc->right, rc->bottom); }
    BOOL RoundRect(int l, int t, int r, int b, int w, int h) { return ::RoundRect(m_hDC, l, t, r, b, w, h); }
    BOOL RoundRect(LPCRECT rc, POINT corner) {
        return ::RoundRect(m_hDC, rc->left, rc->top, rc->right, rc->bottom, corner.x, corner.y);
    }
    BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
    BOOL Ellipse(LPCRECT rc) { return ::Ellipse(m_hDC, rc->left, rc->top, rc->right, rc->bottom); }
    // Uses the brush given here, not the selected one. A null brush is passed on as a null handle.
    void FillRect(LPCRECT rc, CBrush* brush) { ::FillRect(m_hDC, rc, brush ? brush->m_hObject : nullptr); }
    void FrameRect(LPCRECT rc, CBrush* brush) { ::FrameRect(m_hDC, rc, brush ? brush->m_hObject : nullptr); }
    void InvertRect(LPCRECT rc) { ::InvertRect(m_hDC, rc); }
    // Leaves the background colour set to the fill colour, as the class library does.
    void FillSolidRect(LPCRECT rc, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    // The region calls read rgn and brush without a check, so neither may be null, unlike the
    // brush of FillRect.
    BOOL FillRgn(CRgn* rgn, CBrush* brush) { return ::FillRgn(m_hDC, rgn->m_hObject, brush->m_hObject); }
    BOOL PaintRgn(CRgn* rgn) { return ::PaintRgn(m_hDC, rgn->m_hObject); }
    BOOL FrameRgn(CRgn* rgn, CBrush* brush, int w, int h) {
        return ::FrameRgn(m_hDC, rgn->m_hObject, brush->m_hObject, w, h);
    }
    BOOL InvertRgn(CRgn* rgn) { return ::InvertRgn(m_hDC, rgn->m_hObject); }

    BOOL PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }
    // src may be null for raster operations that read no source, such as BLACKNESS or WHITENESS.
    BOOL BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop) {
        return ::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, rop);
    }
    BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, DWORD rop) {
        return ::StretchBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, sw, sh, rop);
    }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF GetPixel(POINT p) const { return ::GetPixel(m_hDC, p.x, p.y); }
    COLORREF SetPixel(int x, int y, COLORREF c) { return ::SetPixel(m_hDC, x, y, c); }
    COLORREF SetPixel(POINT p, COLORREF c) { return ::SetPixel(m_hDC, p.x, p.y, c); }
    // Reports only success, where SetPixel returns the colour that was actually set.
    BOOL SetPixelV(int x, int y, COLORREF c) { return ::SetPixelV(m_hDC, x, y, c); }

    // GDI copies the region, so rgn can be reused or deleted right afterwards. Null removes the
    // clip region.
    int SelectClipRgn(CRgn* rgn) { return ::SelectClipRgn(m_hDC, rgn ? rgn->m_hObject : nullptr); }
    int SelectClipRgn(CRgn* rgn, int mode) { return ::ExtSelectClipRgn(m_hDC, rgn ? rgn->m_hObject : nullptr, mode); }
    // Can only shrink the clip area. To widen it again, restore a saved state or select a new clip
    // region.
    int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
    int IntersectClipRect(LPCRECT rc) { return ::IntersectClipRect(m_hDC, rc->left, rc->top, rc->right, rc->bottom); }
    int ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(m_hDC, l, t, r, b); }
    int ExcludeClipRect(LPCRECT rc) { return ::ExcludeClipRect(m_hDC, rc->left, rc->top, rc->right, rc->bottom); }
    int OffsetClipRgn(int dx, int dy) { return ::OffsetClipRgn(m_hDC, dx, dy); }
    int GetClipBox(LPRECT out) const { return ::GetClipBox(m_hDC, out); }
    BOOL RectVisible(LPCRECT rc) const { return ::RectVisible(m_hDC, rc); }
    BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
    BOOL PtVisible(POINT p) const { return ::PtVisible(m_hDC, p.x, p.y); }

    BOOL TextOut(int x, int y, LPCSTR text, int length) { return ::TextOut(m_hDC, x, y, text, length); }
    // Passes the stored length, so the text is not scanned for a terminator.
    BOOL TextOut(int x, int y, const CString& s) { return ::TextOut(m_hDC, x, y, s.GetString(), s.GetLength()); }
    // A length of -1 means zero-terminated text. rc is not const because DT_CALCRECT writes the
    // measured size into it.
    int DrawText(LPCSTR text, int length, LPRECT rc, UINT format) { return ::DrawText(m_hDC, text, length, rc, format); }
    int DrawText(const CString& s, LPRECT rc, UINT format) {
        return ::DrawText(m_hDC, s.GetString(), s.GetLength(), rc, format);
    }
    CSize GetTextExtent(LPCSTR text, int length) const;
    CSize GetTextExtent(const CString& s) const { return GetTextExtent(s.GetString(), s.GetLength()); }
    BOOL GetTextMetrics(LPTEXTMETRIC out) const { return ::GetTextMetrics(m_hDC, out); }

private:
    // Common path of the typed overloads. GDI hands back the previous object of the same kind as
    // the one selected, which is what makes their downcasts fit. A null obj is sent on as a null
    // handle.
    CGdiObject* Select(CGdiObject* obj) {
        return CGdiObject::FromHandle(::SelectObject(m_hDC, obj ? obj->m_hObject : nullptr));
    }
};
