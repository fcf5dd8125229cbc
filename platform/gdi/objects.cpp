/*
 * Manages the life of GDI objects, whose handles are simply their addresses. Register enters an
 * object in the table of live ones, and Lookup compares an address with that table before anyone
 * follows it. Deletion removes the entry at once and tells the hook, but the memory stays until
 * the last selection is released. Stock objects are built together on first request and refuse
 * deletion. The static palette colours at the end also fill the default stock palette.
 */
#include "platform/gdi/objects.h"

#include <array>
#include <cstring>

namespace qy::gdi {

namespace {

HandleTable<GdiObject>& Table() {
    static HandleTable<GdiObject> t;
    return t;
}
// A single slot: setting a hook replaces the earlier one, and null turns notification off.
HandleGoneHook g_goneHook = nullptr;

}  // namespace

void GdiObject::Release() {
    // Reaching zero is not enough: an object that was merely deselected still has a valid handle
    // and must stay.
    if (--m_refs == 0 && m_deleted) delete this;
}

bool GdiObject::MarkDeleted() {
    if (m_stock) return false;
    // The entry goes first, so Lookup already fails while the hook runs and while a DC still holds
    // the object. The hook comes before the delete, so the address cannot yet have been reused by
    // a new object.
    Table().Remove(this);
    NotifyHandleGone(this);
    if (m_refs == 0)
        delete this;
    else
        m_deleted = true;
    return true;
}

HGDIOBJ Register(std::unique_ptr<GdiObject> obj) {
    // From here no smart pointer owns the object; it is freed through MarkDeleted or the last
    // Release.
    GdiObject* o = obj.release();
    Table().Add(o);
    return o;
}

GdiObject* Lookup(HGDIOBJ h) { return h ? Table().Find(static_cast<GdiObject*>(h)) : nullptr; }

void SetHandleGoneHook(HandleGoneHook hook) { g_goneHook = hook; }
void NotifyHandleGone(void* handle) {
    if (g_goneHook) g_goneHook(handle);
}

namespace {

LOGFONT StockFont(const char* face, LONG height, LONG weight, BYTE pitch) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfPitchAndFamily = pitch;
    // lf starts zeroed and the copy stops one short of the array, so even a cut-off name ends in a
    // zero.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

template <class T, class... Args>
GdiObject* MakeStock(Args&&... args) {
    auto* o = static_cast<T*>(Register(std::make_unique<T>(std::forward<Args>(args)...)));
    o->SetStock();
    return o;
}

struct StockSet {
    // Slots that the constructor does not fill stay null, and Stock returns null for them.
    std::array<GdiObject*, 20> objects{};
    BitmapObject* bitmap = nullptr;
    StockSet() {
        auto brush = [](UINT style, COLORREF c) { return MakeStock<BrushObject>(LOGBRUSH{style, c, 0}); };
        auto pen = [](UINT style, COLORREF c) { return MakeStock<PenObject>(LOGPEN{style, {1, 0}, c}); };
        objects[WHITE_BRUSH] = brush(BS_SOLID, RGB(255, 255, 255));
        objects[LTGRAY_BRUSH] = brush(BS_SOLID, RGB(192, 192, 192));
        objects[GRAY_BRUSH] = brush(BS_SOLID, RGB(128, 128, 128));
        objects[DKGRAY_BRUSH] = brush(BS_SOLID, RGB(64, 64, 64));
        objects[BLACK_BRUSH] = brush(BS_SOLID, RGB(0, 0, 0));
        objects[NULL_BRUSH] = brush(BS_NULL, 0);
        objects[WHITE_PEN] = pen(PS_SOLID, RGB(255, 255, 255));
        objects[BLACK_PEN] = pen(PS_SOLID, RGB(0, 0, 0));
        objects[NULL_PEN] = pen(PS_NULL, 0);
        objects[OEM_FIXED_FONT] = MakeStock<FontObject>(StockFont("Courier New", 12, FW_NORMAL, FIXED_PITCH));
        objects[ANSI_FIXED_FONT] = MakeStock<FontObject>(StockFont("Courier New", 13, FW_NORMAL, FIXED_PITCH));
        objects[ANSI_VAR_FONT] = MakeStock<FontObject>(StockFont("Arial", 13, FW_NORMAL, VARIABLE_PITCH));
        objects[SYSTEM_FONT] = MakeStock<FontObject>(StockFont("Arial", 16, FW_BOLD, VARIABLE_PITCH));
        // Two indexes share one object, so both give the same handle.
        objects[DEVICE_DEFAULT_FONT] = objects[SYSTEM_FONT];
        objects[DEFAULT_PALETTE] = MakeStock<PaletteObject>(DefaultPaletteEntries());
        objects[SYSTEM_FIXED_FONT] = MakeStock<FontObject>(StockFont("Courier New", 16, FW_NORMAL, FIXED_PITCH));
        objects[DEFAULT_GUI_FONT] = MakeStock<FontObject>(StockFont("Arial", -11, FW_NORMAL, VARIABLE_PITCH));
        auto s = Surface::Create(1, 1, 1, false);
        s->Set(0, 0, 1);  // white
        bitmap = static_cast<BitmapObject*>(MakeStock<BitmapObject>(std::move(s), false));
    }
};

StockSet& Stocks() {
    static StockSet s;
    return s;
}

}  // namespace

GdiObject* Stock(int index) {
    if (index < 0 || index >= 20) return nullptr;
    return Stocks().objects[static_cast<size_t>(index)];
}

BitmapObject* StockBitmap() { return Stocks().bitmap; }

const std::vector<PALETTEENTRY>& DefaultPaletteEntries() {
    static const std::vector<PALETTEENTRY> entries = {
        {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
        {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
        {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
        {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
    };
    return entries;
}

PALETTEENTRY SystemPaletteEntry(int index) {
    // The static colours sit at both ends; a true-colour screen leaves the middle black.
    const auto& d = DefaultPaletteEntries();
    if (index >= 0 && index < 10) return d[static_cast<size_t>(index)];
    // Maps the upper end onto the second half of the table: 246 gives entry 10 and 255 gives entry
    // 19.
    if (index >= 246 && index < 256) return d[static_cast<size_t>(index - 236)];
    return PALETTEENTRY{0, 0, 0, 0};
}

}  // namespace qy::gdi
