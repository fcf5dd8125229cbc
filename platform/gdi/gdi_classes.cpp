/*
 * Ties GDI handles to C++ wrapper objects through two maps, one for wrappers that own their handle
 * and one for borrowed temporaries. Attach enters a wrapper as owner, and its destructor then
 * deletes the handle; FromHandle returns the mapped wrapper or makes a temporary that must never
 * delete anything. A hook set when the maps are first used clears wrappers whose handle is
 * destroyed elsewhere. Pointers to temporaries last only until DeleteTempMap, an Attach of the
 * same handle, or the end of the handle.
 */
#include "platform/gdi/gdi_classes.h"

#include <memory>
#include <unordered_map>

#include "platform/gdi/objects.h"

namespace {

// Wrappers by handle: the ones Attach made, and the temporaries FromHandle made for the others.
struct Maps {
    std::unordered_map<void*, CObject*> permanent;
    std::unordered_map<void*, std::unique_ptr<CObject>> temporary;
};

void HandleGone(void* h);

Maps& TheMaps() {
    // The maps are created on first use and never freed, so wrappers with static lifetime can
    // still unmap themselves while the program exits.
    static Maps* maps = [] {
        qy::gdi::SetHandleGoneHook(&HandleGone);
        return new Maps;
    }();
    return *maps;
}

void ForgetTemporary(void* h) {
    Maps& m = TheMaps();
    auto it = m.temporary.find(h);
    if (it == m.temporary.end()) return;
    // Taken out of the map first, so the wrapper outlives the erase and is destroyed at the end of
    // the function, after its handle is cleared. Destroyed with the handle still set, it would
    // delete an object it only borrowed.
    std::unique_ptr<CObject> w = std::move(it->second);
    m.temporary.erase(it);
    // A temporary never owns its handle.
    if (auto* dc = dynamic_cast<CDC*>(w.get())) dc->m_hDC = dc->m_hAttribDC = nullptr;
    if (auto* g = dynamic_cast<CGdiObject*>(w.get())) g->m_hObject = nullptr;
}

// Finds nothing when a wrapper deletes its own handle, because DeleteObject and DeleteDC detach
// before they destroy.
void HandleGone(void* h) {
    Maps& m = TheMaps();
    ForgetTemporary(h);
    auto it = m.permanent.find(h);
    if (it == m.permanent.end()) return;
    // The handle went under an attached wrapper: the wrapper lets go instead of keeping a stale handle.
    if (auto* dc = dynamic_cast<CDC*>(it->second)) dc->m_hDC = dc->m_hAttribDC = nullptr;
    if (auto* g = dynamic_cast<CGdiObject*>(it->second)) g->m_hObject = nullptr;
    m.permanent.erase(it);
}

// Makes w the permanent wrapper of h, or lets go of h.
void MapPermanent(void* h, CObject* w) {
    // Drops the borrowed wrapper, so pointers to it from an earlier FromHandle are dead after an
    // Attach.
    ForgetTemporary(h);
    TheMaps().permanent[h] = w;
}
void UnmapPermanent(void* h) {
    if (h) TheMaps().permanent.erase(h);
}

// The wrapper already mapped to h, permanent or temporary, or null.
CObject* Mapped(void* h) {
    Maps& m = TheMaps();
    if (auto it = m.permanent.find(h); it != m.permanent.end()) return it->second;
    if (auto it = m.temporary.find(h); it != m.temporary.end()) return it->second.get();
    return nullptr;
}

// Keeps a new temporary wrapper of h.
template <class T>
T* AddTemporary(void* h, std::unique_ptr<T> w) {
    T* raw = w.get();
    TheMaps().temporary[h] = std::move(w);
    return raw;
}

void DeleteTemporaries(bool dcs) {
    Maps& m = TheMaps();
    // Handles are collected first because ForgetTemporary erases from the map, which would
    // invalidate the loop's iterator.
    std::vector<void*> gone;
    for (auto& [h, w] : m.temporary)
        if ((dynamic_cast<CDC*>(w.get()) != nullptr) == dcs) gone.push_back(h);
    for (void* h : gone) ForgetTemporary(h);
}

}  // namespace

// CGdiObject

CGdiObject::~CGdiObject() { DeleteObject(); }

// Refusing null lets the Create methods pass a result straight in: a failed creation comes back as
// FALSE. On success the wrapper owns h.
BOOL CGdiObject::Attach(HGDIOBJ h) {
    if (!h) return FALSE;
    MapPermanent(h, this);
    m_hObject = h;
    return TRUE;
}

// Hands ownership to the caller; the wrapper's destructor then has nothing to delete.
HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    UnmapPermanent(h);
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    return ::DeleteObject(Detach());
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ h) {
    if (!h) return nullptr;
    if (CObject* known = Mapped(h)) return static_cast<CGdiObject*>(known);
    std::unique_ptr<CGdiObject> w;
    // The real object type picks the class, so a caller may cast the result to CPen, CBrush and so
    // on. Types not listed give null.
    switch (::GetObjectType(h)) {
    case OBJ_PEN: w = std::make_unique<CPen>(); break;
    case OBJ_BRUSH: w = std::make_unique<CBrush>(); break;
    case OBJ_FONT: w = std::make_unique<CFont>(); break;
    case OBJ_BITMAP: w = std::make_unique<CBitmap>(); break;
    case OBJ_REGION: w = std::make_unique<CRgn>(); break;
    case OBJ_PAL: w = std::make_unique<CPalette>(); break;
    default: return nullptr;
    }
    // Set directly instead of through Attach, which would enter the wrapper as owner.
    w->m_hObject = h;
    return AddTemporary(h, std::move(w));
}

void CGdiObject::DeleteTempMap() { DeleteTemporaries(false); }

CBrush::CBrush(CBitmap* bitmap) { CreatePatternBrush(bitmap); }

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) {
    return bitmap ? Attach(::CreatePatternBrush(bitmap->m_hObject)) : FALSE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    return dc ? Attach(::CreateCompatibleBitmap(dc->m_hDC, width, height)) : FALSE;
}

// CDC

CDC::~CDC() { DeleteDC(); }

BOOL CDC::Attach(HDC hdc) {
    if (!hdc) return FALSE;
    MapPermanent(hdc, this);
    m_hDC = m_hAttribDC = hdc;
    return TRUE;
}

HDC CDC::Detach() {
    HDC h = m_hDC;
    UnmapPermanent(h);
    m_hDC = m_hAttribDC = nullptr;
    return h;
}

// A null dc passes a null handle on, and a failed creation makes Attach return FALSE.
BOOL CDC::CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)); }

BOOL CDC::DeleteDC() {
    if (!m_hDC) return FALSE;
    return ::DeleteDC(Detach());
}

CDC* CDC::FromHandle(HDC hdc) {
    if (!hdc) return nullptr;
    if (CObject* known = Mapped(hdc)) return static_cast<CDC*>(known);
    auto w = std::make_unique<CDC>();
    w->m_hDC = w->m_hAttribDC = hdc;
    return AddTemporary(hdc, std::move(w));
}

void CDC::DeleteTempMap() { DeleteTemporaries(true); }

namespace {

CPoint OldPoint(BOOL (*set)(HDC, int, int, LPPOINT), HDC hdc, int x, int y) {
    // Starts at zero so that a call which writes nothing yields (0, 0) instead of garbage.
    POINT old{0, 0};
    set(hdc, x, y, &old);
    return CPoint(old);
}

}  // namespace

CPoint CDC::SetViewportOrg(int x, int y) { return OldPoint(::SetViewportOrgEx, m_hDC, x, y); }
CPoint CDC::OffsetViewportOrg(int dx, int dy) { return OldPoint(::OffsetViewportOrgEx, m_hDC, dx, dy); }
CPoint CDC::SetWindowOrg(int x, int y) { return OldPoint(::SetWindowOrgEx, m_hDC, x, y); }
CPoint CDC::MoveTo(int x, int y) { return OldPoint(::MoveToEx, m_hDC, x, y); }

CPoint CDC::GetViewportOrg() const {
    POINT p{0, 0};
    ::GetViewportOrgEx(m_hDC, &p);
    return CPoint(p);
}

CPoint CDC::GetWindowOrg() const {
    POINT p{0, 0};
    ::GetWindowOrgEx(m_hDC, &p);
    return CPoint(p);
}

CPoint CDC::GetCurrentPosition() const {
    POINT p{0, 0};
    ::GetCurrentPositionEx(m_hDC, &p);
    return CPoint(p);
}

// Leaves the context's background colour set to color, which later opaque text and dashed lines
// will show.
void CDC::FillSolidRect(LPCRECT rc, COLORREF color) {
    if (!rc) return;
    ::SetBkColor(m_hDC, color);
    HBRUSH b = ::CreateSolidBrush(color);
    ::FillRect(m_hDC, rc, b);
    ::DeleteObject(b);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    // Turns a size into exclusive edges: x = 5 with cx = 10 gives right = 15, covering columns 5
    // to 14.
    const RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, color);
}

CSize CDC::GetTextExtent(LPCSTR text, int length) const {
    SIZE s{0, 0};
    ::GetTextExtentPoint32(m_hDC, text, length, &s);
    return CSize(s);
}
