/*
 * Keeps resources in memory, one set of tables per module, and turns them into live handles on
 * request. The registration calls fill maps keyed by QyResName in the module that Mod picks, and
 * the lookups search the same maps. Menus, accelerator tables and bitmaps are built anew at each
 * load, while cursors and icons are made once and shared. A null module means the current resource
 * module, so QySetResourceModule changes what later calls with a null module find. Bitmaps travel
 * as raw resources: LoadBitmap gets its bytes through FindResource.
 */
#include "platform/user/resources.h"

#include <cstring>
#include <map>
#include <memory>
#include <unordered_set>

#include "platform/gdi/gdi.h"
#include "platform/user/dib_check.h"
#include "platform/user/icon_impl.h"
#include "platform/user/window.h"
#include "platform/user/input.h"

struct HINSTANCE__ {};
struct HRSRC__ {};

namespace {

// Derives from HRSRC__ so that the object's own address serves as the handle, and a static_cast
// leads back to the bytes without another table.
struct RawResource : HRSRC__ {
    std::vector<BYTE> bytes;
};

struct Module : HINSTANCE__ {
    CString name;
    std::map<UINT, CString> strings;
    std::map<QyResName, std::vector<QyMenuItemSpec>> menus;
    std::map<QyResName, std::vector<ACCEL>> accels;
    std::map<QyResName, std::unique_ptr<QyDialogResource>> dialogs;
    std::map<QyResName, std::unique_ptr<QyToolbarSpec>> toolbars;
    std::map<QyResName, std::pair<QImage, POINT>> cursors, icons;
    std::map<QyResName, QImage> smallIcons;
    std::map<QyResName, HICON> loadedCursors, loadedIcons;
    // An HRSRC stays good until the same type and name are registered again, since that frees the
    // object it points to.
    std::map<std::pair<QyResName, QyResName>, std::unique_ptr<RawResource>> raw;  // (type, name)
};

struct Registry {
    std::vector<std::unique_ptr<Module>> modules;
    HINSTANCE resourceModule = nullptr;
};

Registry& R() {
    // Allocated once and not freed, so module handles still work while other statics are being
    // destroyed. The program's module goes in first because QyProgramModule takes the front of the
    // list.
    static Registry* r = [] {
        auto* reg = new Registry;
        auto program = std::make_unique<Module>();
        program->name = "Quillory";
        reg->modules.push_back(std::move(program));
        return reg;
    }();
    return *r;
}

// Only compares the address with the known modules and does not read through it, so a handle from
// elsewhere gives nullptr.
Module* Mod(HINSTANCE h) {
    if (!h) h = QyResourceModule();
    for (auto& m : R().modules)
        if (m.get() == h) return m.get();
    return nullptr;
}

void AddItems(HMENU menu, const std::vector<QyMenuItemSpec>& items) {
    for (const QyMenuItemSpec& it : items) {
        if (it.flags & MF_POPUP) {
            // The submenu is filled by recursion first; its handle then travels in the id
            // argument, where AppendMenu expects it for MF_POPUP.
            HMENU sub = CreatePopupMenu();
            AddItems(sub, it.popup);
            AppendMenu(menu, it.flags, reinterpret_cast<UINT_PTR>(sub), it.text);
        } else {
            AppendMenu(menu, it.flags, it.id, it.text);
        }
    }
}

}  // namespace

// The integer test must come first, because a MAKEINTRESOURCE value is no readable address. A null
// pointer passes that test too and becomes number 0.
QyResName::QyResName(LPCSTR s) {
    if (IS_INTRESOURCE(s)) {
        id = static_cast<UINT>(reinterpret_cast<uintptr_t>(s));
    } else {
        name = s;
        name.MakeUpper();
        // "#123" names the number 123.
        if (name.GetLength() > 1 && name[0] == '#') id = static_cast<UINT>(std::strtoul(name.GetString() + 1, nullptr, 10)), name.Empty();
    }
}

// Orders the map keys: numbers come before strings, numbers sort by id and strings by their
// upper-cased text. An empty name is what marks a key as a number.
bool QyResName::operator<(const QyResName& o) const {
    if (name.IsEmpty() != o.name.IsEmpty()) return name.IsEmpty();
    if (name.IsEmpty()) return id < o.id;
    return name < o.name;
}

HINSTANCE QyProgramModule() { return R().modules.front().get(); }

// Registering a name again returns the module that already has it, tables included. Each module
// sits behind a unique_ptr, so its handle survives growth of the vector.
HINSTANCE QyRegisterModule(const char* name) {
    for (auto& m : R().modules)
        if (m->name == name) return m.get();
    auto m = std::make_unique<Module>();
    m->name = name;
    R().modules.push_back(std::move(m));
    return R().modules.back().get();
}

HINSTANCE QyResourceModule() { return R().resourceModule ? R().resourceModule : QyProgramModule(); }
void QySetResourceModule(HINSTANCE module) { R().resourceModule = module; }
HINSTANCE AfxGetInstanceHandle() { return QyProgramModule(); }
HINSTANCE AfxGetResourceHandle() { return QyResourceModule(); }

// Null text is stored as an empty string, which LoadString finds but reports with length 0.
void QyAddString(HINSTANCE module, UINT id, const char* text) {
    if (Module* m = Mod(module)) m->strings[id] = text ? text : "";
}

void QyAddMenu(HINSTANCE module, QyResName name, std::vector<QyMenuItemSpec> items) {
    if (Module* m = Mod(module)) m->menus[name] = std::move(items);
}

void QyAddAccelerators(HINSTANCE module, QyResName name, std::vector<ACCEL> entries) {
    if (Module* m = Mod(module)) m->accels[name] = std::move(entries);
}

void QyAddDialog(HINSTANCE module, QyResName name, QyDialogResource dialog) {
    if (Module* m = Mod(module)) m->dialogs[name] = std::make_unique<QyDialogResource>(std::move(dialog));
}

void QyAddToolbar(HINSTANCE module, QyResName name, QyToolbarSpec toolbar) {
    if (Module* m = Mod(module)) m->toolbars[name] = std::make_unique<QyToolbarSpec>(std::move(toolbar));
}

void QyAddRaw(HINSTANCE module, LPCSTR type, QyResName name, std::vector<BYTE> bytes) {
    Module* m = Mod(module);
    if (!m) return;
    auto r = std::make_unique<RawResource>();
    r->bytes = std::move(bytes);
    m->raw[{QyResName(type), name}] = std::move(r);
}

void QyAddBitmap(HINSTANCE module, QyResName name, std::vector<BYTE> packedDib) {
    QyAddRaw(module, RT_BITMAP, name, std::move(packedDib));
}

void QyAddCursor(HINSTANCE module, QyResName name, const QImage& image, POINT hotspot) {
    if (Module* m = Mod(module)) m->cursors[name] = {image, hotspot};
}

void QyAddIcon(HINSTANCE module, QyResName name, const QImage& image, const QImage& small) {
    Module* m = Mod(module);
    if (!m) return;
    m->icons[name] = {image, POINT{0, 0}};
    if (!small.isNull()) m->smallIcons[name] = small.convertToFormat(QImage::Format_ARGB32);
}

// Cuts the text to fit: with maxCount 5 a six-byte string gives n = 4, so four bytes and the
// terminator are written and 4 is returned. A missing string still leaves an empty, terminated
// buffer.
int LoadString(HINSTANCE module, UINT id, LPSTR buffer, int maxCount) {
    Module* m = Mod(module);
    if (!m || !buffer || maxCount <= 0) return 0;
    auto it = m->strings.find(id);
    if (it == m->strings.end()) {
        buffer[0] = 0;
        return 0;
    }
    const int n = std::min(it->second.GetLength(), maxCount - 1);
    std::memcpy(buffer, it->second.GetString(), static_cast<size_t>(n));
    buffer[n] = 0;
    return n;
}

// Leaves out untouched when the string is missing, so a caller may preset a default.
BOOL QyLoadString(UINT id, CString& out) {
    Module* m = Mod(nullptr);
    if (!m) return FALSE;
    auto it = m->strings.find(id);
    if (it == m->strings.end()) return FALSE;
    out = it->second;
    return TRUE;
}

HMENU LoadMenu(HINSTANCE module, LPCSTR name) {
    Module* m = Mod(module);
    if (!m) return nullptr;
    auto it = m->menus.find(QyResName(name));
    if (it == m->menus.end()) return nullptr;
    HMENU menu = CreateMenu();
    AddItems(menu, it->second);
    return menu;
}

// An empty list counts as missing, so no table without entries is created.
HACCEL LoadAccelerators(HINSTANCE module, LPCSTR name) {
    Module* m = Mod(module);
    if (!m) return nullptr;
    auto it = m->accels.find(QyResName(name));
    if (it == m->accels.end() || it->second.empty()) return nullptr;
    return CreateAcceleratorTable(it->second.data(), static_cast<int>(it->second.size()));
}

HBITMAP LoadBitmap(HINSTANCE module, LPCSTR name) {
    HRSRC r = FindResource(module, name, RT_BITMAP);
    if (!r) return nullptr;
    const std::vector<BYTE>& bytes = static_cast<RawResource*>(r)->bytes;
    std::unique_ptr<qy::gdi::Surface> pixels = qy::user::DecodePackedDib(bytes.data(), bytes.size());
    if (!pixels) return nullptr;
    const int width = pixels->Width(), height = pixels->Height();
    BITMAPINFO out{};
    out.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    out.bmiHeader.biWidth = width;
    // A positive height makes the section bottom-up, which is why the rows are copied in reverse
    // below.
    out.bmiHeader.biHeight = height;
    out.bmiHeader.biPlanes = 1;
    out.bmiHeader.biBitCount = 32;
    out.bmiHeader.biCompression = BI_RGB;
    void* dst = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &out, DIB_RGB_COLORS, &dst, nullptr, 0);
    if (!bmp || !dst) return nullptr;
    auto* rowsOut = static_cast<uint32_t*>(dst);
    // The decoded rows run from the top: with height 3, row 0 lands in row 2 of the section.
    // Pixels of four bytes leave no padding between rows.
    for (int y = 0; y < height; ++y)
        std::memcpy(rowsOut + static_cast<size_t>(height - 1 - y) * width, pixels->Row32(y), static_cast<size_t>(width) * 4);
    return bmp;
}

const QyDialogResource* QyFindDialog(HINSTANCE module, QyResName name) {
    Module* m = Mod(module);
    if (!m) return nullptr;
    auto it = m->dialogs.find(name);
    return it == m->dialogs.end() ? nullptr : it->second.get();
}

const QyToolbarSpec* QyFindToolbar(HINSTANCE module, QyResName name) {
    Module* m = Mod(module);
    if (!m) return nullptr;
    auto it = m->toolbars.find(name);
    return it == m->toolbars.end() ? nullptr : it->second.get();
}

// Horizontal units are quarters of the base width, vertical ones eighths of the base height. With
// 8 x 16, left 50 becomes 50 * 8 / 4 = 100. Multiplying first keeps the division from dropping
// precision early.
BOOL QyMapDialogRect(LPRECT r) {
    if (!r) return FALSE;
    const LONG base = GetDialogBaseUnits();
    const int bx = LOWORD(base), by = HIWORD(base);
    r->left = r->left * bx / 4;
    r->right = r->right * bx / 4;
    r->top = r->top * by / 8;
    r->bottom = r->bottom * by / 8;
    return TRUE;
}

HRSRC FindResource(HINSTANCE module, LPCSTR name, LPCSTR type) {
    Module* m = Mod(module);
    if (!m) return nullptr;
    auto it = m->raw.find({QyResName(type), QyResName(name)});
    return it == m->raw.end() ? nullptr : it->second.get();
}

// The bytes are already in memory, so the HRSRC itself doubles as the loaded handle that
// LockResource casts back.
HGLOBAL LoadResource(HINSTANCE, HRSRC resource) { return resource; }

// Points into the registry's own bytes, not a copy, so the caller must not free them.
LPVOID LockResource(HGLOBAL loaded) {
    if (!loaded) return nullptr;
    auto* r = static_cast<RawResource*>(static_cast<HRSRC>(loaded));
    return r->bytes.empty() ? nullptr : r->bytes.data();
}

DWORD SizeofResource(HINSTANCE, HRSRC resource) {
    return resource ? static_cast<DWORD>(static_cast<RawResource*>(resource)->bytes.size()) : 0;
}

// There is nothing to release; FALSE is the value that means success for this call.
BOOL FreeResource(HGLOBAL) { return FALSE; }

namespace {
// Every load of one cursor or icon gives the same handle, which nobody destroys.
HICON LoadShared(std::map<QyResName, std::pair<QImage, POINT>>& images, std::map<QyResName, HICON>& loaded,
                 LPCSTR name, bool cursor) {
    const QyResName key(name);
    if (auto it = loaded.find(key); it != loaded.end()) return it->second;
    // A missing name is not remembered, so an image registered later is still found.
    auto it = images.find(key);
    if (it == images.end()) return nullptr;
    HICON h = qy::user::CreateIconObject(it->second.first, cursor, it->second.second);
    qy::user::IconFromHandle(h)->shared = true;
    loaded[key] = h;
    return h;
}
}  // namespace

HCURSOR QyLoadResourceCursor(HINSTANCE module, LPCSTR name) {
    Module* m = Mod(module);
    return m ? LoadShared(m->cursors, m->loadedCursors, name, true) : nullptr;
}

HICON QyLoadResourceIcon(HINSTANCE module, LPCSTR name) {
    Module* m = Mod(module);
    if (!m) return nullptr;
    HICON h = LoadShared(m->icons, m->loadedIcons, name, false);
    auto small = m->smallIcons.find(QyResName(name));
    // Set at each load on the shared object, so a small picture registered after the first load is
    // picked up as well.
    if (h && small != m->smallIcons.end()) qy::user::IconFromHandle(h)->small = small->second;
    return h;
}
