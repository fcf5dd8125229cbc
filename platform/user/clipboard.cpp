/*
 * Provides the Win32 clipboard calls on top of Qt's system clipboard. One shared record holds
 * either blocks this program placed or blocks made on demand from what other programs offer, and
 * its `ours` flag says which of the two is read. To write, a caller opens, empties, sets data and
 * closes; the close is what publishes pictures and text to the system. A change made by another
 * program arrives through a Qt signal, which tells our owner window, frees the blocks and turns
 * reading back to the system's content.
 */
#include "platform/user/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "platform/base/memory.h"
#include "platform/base/text_codec.h"
#include "platform/gdi/gdi.h"
#include "platform/user/dib_check.h"
#include "platform/user/message_internal.h"
#include "platform/user/window.h"

namespace qy::user {
namespace {

struct Entry {
    UINT format;
    HANDLE data;
};

struct Clipboard {
    HWND openedBy = nullptr;
    bool open = false;
    HWND owner = nullptr;
    bool ours = false;         // the entries are what this program placed; else the system's content counts
    bool changed = false;      // set since the clipboard was opened
    std::vector<Entry> entries;
    std::vector<Entry> fromOutside;  // blocks made from the system clipboard's content, freed on change
    // Raised around our own writes to the system clipboard, so the change handler does not take
    // them for another program's.
    bool publishing = false;
    bool watching = false;
    std::map<CString, UINT> registered;
};

// The record is never deleted, so it can still be used while static objects are being destroyed at
// exit.
Clipboard& C() {
    static Clipboard* c = new Clipboard;
    return *c;
}

QClipboard* System() { return QGuiApplication::instance() ? QGuiApplication::clipboard() : nullptr; }

void FreeAll(std::vector<Entry>& v) {
    for (const Entry& e : v)
        if (e.data) GlobalFree(e.data);
    v.clear();
}

// The owner field is cleared before the message goes out, so a handler that leads back here is not
// told twice. The blocks are freed afterwards, so they still exist while the owner handles the
// message.
void TellOwnerAndEmpty() {
    Clipboard& c = C();
    HWND previous = c.owner;
    c.owner = nullptr;
    if (previous && IsWindow(previous)) SendMessage(previous, WM_DESTROYCLIPBOARD, 0, 0);
    FreeAll(c.entries);
    FreeAll(c.fromOutside);
}

// Connects once. Without a QGuiApplication there is nothing to connect to, and the next
// OpenClipboard tries again.
void Watch() {
    Clipboard& c = C();
    QClipboard* sys = System();
    if (c.watching || !sys) return;
    c.watching = true;
    QObject::connect(sys, &QClipboard::dataChanged, sys, [] {
        Clipboard& cb = C();
        if (cb.publishing) return;
        // Another program took the clipboard: our owner hears of it as from EmptyClipboard.
        if (cb.ours) {
            TellOwnerAndEmpty();
            cb.ours = false;
        }
        FreeAll(cb.fromOutside);
    });
}

HANDLE Find(const std::vector<Entry>& v, UINT format) {
    for (const Entry& e : v)
        if (e.format == format) return e.data;
    return nullptr;
}

// The picture a CF_DIB block holds; a null image when the block is shorter than its header says.
QImage ImageFromDibBlock(HANDLE block) {
    const auto* p = static_cast<const BYTE*>(GlobalLock(block));
    QImage out;
    if (p) {
        if (auto s = DecodePackedDib(p, GlobalSize(block))) out = ImageFromSurface(*s, QRect(0, 0, s->Width(), s->Height()));
        GlobalUnlock(block);
    }
    return out;
}

// Text up to the block's end or its first NUL, whichever comes first.
CString TextFromBlock(HANDLE block) {
    const SIZE_T size = GlobalSize(block);
    const auto* p = static_cast<const char*>(GlobalLock(block));
    CString text;
    if (p) {
        const void* nul = std::memchr(p, 0, size);
        text = CString(p, static_cast<int>(nul ? static_cast<const char*>(nul) - p : static_cast<ptrdiff_t>(size)));
        GlobalUnlock(block);
    }
    return text;
}

// Does nothing while the system's content counts, as there is nothing of ours to offer. A CF_DIB
// that cannot be decoded is left out, and the text can still go.
void Publish() {
    Clipboard& c = C();
    QClipboard* sys = System();
    if (!sys || !c.ours) return;
    auto* mime = new QMimeData;
    bool any = false;
    if (HANDLE dib = Find(c.entries, CF_DIB)) {
        QImage img = ImageFromDibBlock(dib);
        if (!img.isNull()) mime->setImageData(img), any = true;
    }
    if (HANDLE text = Find(c.entries, CF_TEXT)) mime->setText(ToQString(TextFromBlock(text))), any = true;
    c.publishing = true;
    // Private formats never leave: the system clipboard then holds nothing of ours.
    if (any)
        sys->setMimeData(mime);
    else
        delete mime, sys->clear();
    c.publishing = false;
}

// At 4 bytes a pixel this is 256 MiB, which still fits biSizeImage; 8192 by 8192 is exactly the
// limit and passes.
constexpr int64_t kMaxOutsidePixels = int64_t{1} << 26;

// Builds a 32-bit DIB and records it in fromOutside, so a second request for the format gets the
// same block until that list is freed.
HANDLE DibFromOutside() {
    QClipboard* sys = System();
    if (!sys) return nullptr;
    const QMimeData* mime = sys->mimeData();
    if (!mime || !mime->hasImage()) return nullptr;
    QImage img = sys->image().convertToFormat(QImage::Format_RGB32);
    // A picture from outside is taken only at a size our blocks can hold.
    if (img.isNull() || int64_t{img.width()} * img.height() > kMaxOutsidePixels) return nullptr;
    const int w = img.width(), h = img.height();
    HGLOBAL block = QyNewClipboardBlock(sizeof(BITMAPINFOHEADER) + static_cast<SIZE_T>(w) * h * 4, [&](BYTE* p) {
        BITMAPINFOHEADER hdr{};
        hdr.biSize = sizeof hdr;
        hdr.biWidth = w;
        hdr.biHeight = h;
        hdr.biPlanes = 1;
        hdr.biBitCount = 32;
        hdr.biCompression = BI_RGB;
        hdr.biSizeImage = static_cast<DWORD>(static_cast<SIZE_T>(w) * h * 4);
        std::memcpy(p, &hdr, sizeof hdr);
        auto* rows = reinterpret_cast<uint32_t*>(p + sizeof hdr);
        for (int y = 0; y < h; ++y) {
            const auto* from = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
            // With a positive height, DIB rows run from the bottom up: of 3 rows, image row 0 goes
            // to block row 2.
            uint32_t* to = rows + static_cast<size_t>(h - 1 - y) * w;
            // Format_RGB32 keeps 0xFF in the top byte; the fourth byte of a BI_RGB pixel is
            // reserved and is set to zero.
            for (int x = 0; x < w; ++x) to[x] = from[x] & 0x00FFFFFFu;
        }
    });
    if (block) C().fromOutside.push_back({CF_DIB, block});
    return block;
}

HANDLE TextFromOutside() {
    QClipboard* sys = System();
    const QMimeData* mime = sys ? sys->mimeData() : nullptr;
    if (!mime || !mime->hasText()) return nullptr;
    const CString text = CStringFromQString(mime->text());
    HGLOBAL block = QyNewClipboardBlock(static_cast<SIZE_T>(text.GetLength()) + 1, [&](BYTE* p) {
        std::memcpy(p, text.GetString(), static_cast<size_t>(text.GetLength()) + 1);
    });
    if (block) C().fromOutside.push_back({CF_TEXT, block});
    return block;
}

// The formats other programs offer, in the order a picture-aware program looks for them.
std::vector<UINT> OutsideFormats() {
    std::vector<UINT> v;
    QClipboard* sys = System();
    const QMimeData* mime = sys ? sys->mimeData() : nullptr;
    if (!mime) return v;
    if (mime->hasImage()) v.push_back(CF_DIB);
    if (mime->hasText()) v.push_back(CF_TEXT);
    return v;
}

std::vector<UINT> Formats() {
    Clipboard& c = C();
    if (!c.ours) return OutsideFormats();
    std::vector<UINT> v;
    for (const Entry& e : c.entries) v.push_back(e.format);
    return v;
}

}  // namespace

// Drops a window's handle so that later calls do not name it; the blocks it placed stay on the
// clipboard.
void ForgetWindowClipboard(Window* w) {
    Clipboard& c = C();
    HWND h = w->Handle();
    if (c.openedBy == h) c.openedBy = nullptr;
    if (c.owner == h) c.owner = nullptr;
}

}  // namespace qy::user

using namespace qy::user;

BOOL OpenClipboard(HWND owner) {
    Clipboard& c = C();
    Watch();
    if (c.open && c.openedBy != owner) return FALSE;
    c.open = true;
    c.openedBy = owner;
    c.changed = false;
    return TRUE;
}

BOOL CloseClipboard() {
    Clipboard& c = C();
    if (!c.open) return FALSE;
    c.open = false;
    c.openedBy = nullptr;
    // Publishing waits for the close, so the formats set in one session go out together in one
    // QMimeData.
    if (c.changed) Publish();
    c.changed = false;
    return TRUE;
}

BOOL EmptyClipboard() {
    Clipboard& c = C();
    if (!c.open) return FALSE;
    TellOwnerAndEmpty();
    c.owner = c.openedBy;
    c.ours = true;
    c.changed = true;
    return TRUE;
}

// Refused until EmptyClipboard has made the content ours. On success the clipboard owns the block
// and later frees it with GlobalFree, so the caller must not. Replacing a format keeps its place
// in the enumeration order, and passing the block already stored frees nothing.
HANDLE SetClipboardData(UINT format, HANDLE data) {
    Clipboard& c = C();
    if (!c.open || !c.ours || format == 0) return nullptr;
    for (Entry& e : c.entries)
        if (e.format == format) {
            if (e.data && e.data != data) GlobalFree(e.data);
            e.data = data;
            c.changed = true;
            return data;
        }
    c.entries.push_back({format, data});
    c.changed = true;
    return data;
}

HANDLE GetClipboardData(UINT format) {
    Clipboard& c = C();
    if (!c.open) return nullptr;
    if (c.ours) return Find(c.entries, format);
    if (HANDLE made = Find(c.fromOutside, format)) return made;
    if (format == CF_DIB) return DibFromOutside();
    if (format == CF_TEXT) return TextFromOutside();
    return nullptr;
}

// With CF_DIB and CF_TEXT present in that order, 0 gives CF_DIB, CF_DIB gives CF_TEXT, and CF_TEXT
// gives 0. A format that is not present also ends the walk.
UINT EnumClipboardFormats(UINT format) {
    if (!C().open) return 0;
    const std::vector<UINT> v = Formats();
    if (format == 0) return v.empty() ? 0 : v.front();
    auto it = std::find(v.begin(), v.end(), format);
    return (it == v.end() || it + 1 == v.end()) ? 0 : *(it + 1);
}

int CountClipboardFormats() { return static_cast<int>(Formats().size()); }

BOOL IsClipboardFormatAvailable(UINT format) {
    const std::vector<UINT> v = Formats();
    return std::find(v.begin(), v.end(), format) != v.end();
}

HWND GetClipboardOwner() { return C().ours && IsWindow(C().owner) ? C().owner : nullptr; }
HWND GetOpenClipboardWindow() { return C().open ? C().openedBy : nullptr; }

UINT RegisterClipboardFormat(LPCSTR name) {
    if (!name || !*name) return 0;
    CString key(name);
    key.MakeUpper();
    auto& reg = C().registered;
    auto it = reg.find(key);
    if (it != reg.end()) return it->second;
    // Names are never removed, so the map's size gives a fresh id: the first name gets 0xC000, the
    // second 0xC001. The upper-cased key makes names match whatever their case.
    const UINT id = 0xC000 + static_cast<UINT>(reg.size());
    reg[key] = id;
    return id;
}

// `fill` runs while the block is locked and must write no more than `bytes`. The caller owns the
// block until SetClipboardData takes it.
HGLOBAL QyNewClipboardBlock(SIZE_T bytes, const std::function<void(BYTE*)>& fill) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes);
    auto* p = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
    if (!p) {
        if (block) GlobalFree(block);
        return nullptr;
    }
    fill(p);
    GlobalUnlock(block);
    return block;
}
