// GDI objects behind the handles: pens, brushes, bitmaps, regions, palettes, fonts.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "platform/base/types.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"

class QFont;

namespace qy::gdi {

class DeviceContext;

// The live objects of one kind, so that a handle can be checked before it is followed.
template <class T>
class HandleTable {
public:
    void Add(T* p) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_live.insert(p);
    }
    void Remove(T* p) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_live.erase(p);
    }
    T* Find(T* p) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_live.count(p) ? p : nullptr;
    }

private:
    std::mutex m_mutex;
    std::unordered_set<T*> m_live;
};

class GdiObject {
public:
    explicit GdiObject(DWORD type) : m_type(type) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    DWORD Type() const { return m_type; }
    HGDIOBJ Handle() { return this; }

    // A selected object (in a DC or one of its saved states) outlives DeleteObject until it is let go.
    void AddRef() { ++m_refs; }
    void Release();
    bool MarkDeleted();  // false for stock objects, which never go
    bool Stock() const { return m_stock; }
    void SetStock() { m_stock = true; }

private:
    DWORD m_type;
    int m_refs = 0;
    bool m_deleted = false;
    bool m_stock = false;
};

struct PenObject : GdiObject {
    explicit PenObject(const LOGPEN& p) : GdiObject(OBJ_PEN), pen(p) {}
    LOGPEN pen;
    int Style() const { return static_cast<int>(pen.lopnStyle & PS_STYLE_MASK); }
    // Wider than any surface draws the same as this.
    int Width() const { return pen.lopnWidth.x < 1 ? 1 : pen.lopnWidth.x > (1 << 16) ? (1 << 16) : pen.lopnWidth.x; }
};

struct BrushObject : GdiObject {
    explicit BrushObject(const LOGBRUSH& b) : GdiObject(OBJ_BRUSH), brush(b) {}
    LOGBRUSH brush;
    // Pattern brushes keep their own copy of the bitmap, as GDI does.
    std::shared_ptr<const Surface> pattern;
};

struct BitmapObject : GdiObject {
    explicit BitmapObject(std::unique_ptr<Surface> s, bool dibSection)
        : GdiObject(OBJ_BITMAP), surface(std::move(s)), isDibSection(dibSection) {}
    std::unique_ptr<Surface> surface;
    bool isDibSection;
    DeviceContext* selectedIn = nullptr;  // a bitmap lives in one DC at a time
};

struct RegionObject : GdiObject {
    RegionObject() : GdiObject(OBJ_REGION) {}
    explicit RegionObject(Region r) : GdiObject(OBJ_REGION), region(std::move(r)) {}
    Region region;
};

struct PaletteObject : GdiObject {
    explicit PaletteObject(std::vector<PALETTEENTRY> e) : GdiObject(OBJ_PAL), entries(std::move(e)) {}
    std::vector<PALETTEENTRY> entries;
};

struct FontObject : GdiObject {
    explicit FontObject(const LOGFONT& f);
    ~FontObject() override;
    LOGFONT font;
    const QFont& Font();  // made on first use

private:
    std::unique_ptr<QFont> m_qfont;
};

// Adds a new object to the handle table and returns its handle.
HGDIOBJ Register(std::unique_ptr<GdiObject> obj);
// The live object behind a handle, or null for a stale or foreign handle.
GdiObject* Lookup(HGDIOBJ h);
template <class T>
T* LookupAs(HGDIOBJ h, DWORD type) {
    GdiObject* o = Lookup(h);
    return o && o->Type() == type ? static_cast<T*>(o) : nullptr;
}
inline PenObject* LookupPen(HGDIOBJ h) { return LookupAs<PenObject>(h, OBJ_PEN); }
inline BrushObject* LookupBrush(HGDIOBJ h) { return LookupAs<BrushObject>(h, OBJ_BRUSH); }
inline BitmapObject* LookupBitmap(HGDIOBJ h) { return LookupAs<BitmapObject>(h, OBJ_BITMAP); }
inline RegionObject* LookupRegion(HGDIOBJ h) { return LookupAs<RegionObject>(h, OBJ_REGION); }
inline PaletteObject* LookupPalette(HGDIOBJ h) { return LookupAs<PaletteObject>(h, OBJ_PAL); }
inline FontObject* LookupFont(HGDIOBJ h) { return LookupAs<FontObject>(h, OBJ_FONT); }

// Stock objects; the 1x1 monochrome bitmap every new memory DC starts with.
GdiObject* Stock(int index);
BitmapObject* StockBitmap();

// The 20 static colours of the default palette and the 256-entry system palette around them.
const std::vector<PALETTEENTRY>& DefaultPaletteEntries();
PALETTEENTRY SystemPaletteEntry(int index);

// Called when a handle goes away, so wrappers that map handles can forget it.
using HandleGoneHook = void (*)(void* handle);
void SetHandleGoneHook(HandleGoneHook hook);
void NotifyHandleGone(void* handle);

}  // namespace qy::gdi
