/*
 * Tracks what each window still has to paint, and hands out device contexts that draw into the
 * window's own pixel surface rather than onto the screen. Invalidation adds to the window's update
 * region and sets flags; NextWindowToPaint finds a window with such work, and BeginPaint takes the
 * region over as the clip of its DC. EndPaint and ReleaseDC then ask the Qt widget to show the
 * changed pixels. DCs refer to the surface by plain pointer, so whatever replaces the surface must
 * retarget every open DC. Messages sent from here can destroy the window, which is why handles are
 * looked up again afterwards.
 */
#include "platform/user/paint.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <algorithm>
#include <map>

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/user/message_internal.h"
#include "platform/user/window.h"
#include "platform/user/window_impl.h"
#include "platform/user/window_widget.h"

namespace qy::user {
namespace {

using qy::gdi::DeviceContext;
using qy::gdi::Region;

// The client area moved to origin zero: a client at (4,23)-(204,123) in the window gives
// (0,0)-(200,100), the coordinates update regions are kept in. ClientOffset supplies the (4,23)
// that turns them back into surface coordinates.
RECT ClientBox(const Window* w) {
    const RECT c = ClientInWindow(w);
    return RECT{0, 0, c.right - c.left, c.bottom - c.top};
}

POINT ClientOffset(const Window* w) {
    const RECT c = ClientInWindow(w);
    return POINT{c.left, c.top};
}

// Creates the region on first use, so a window never invalidated or asked about has a null update;
// NeedsPaint checks for that instead of calling this.
Region& UpdateOf(Window* w) {
    if (!w->update) w->update = std::make_unique<Region>();
    return *w->update;
}

// The part of the window a DC may touch, in surface coordinates.
Region VisibleFor(const Window* w, bool client) {
    if (!client) return Region(RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top});
    RECT c = ClientInWindow(w);
    return Region(c);
}

// Needed whenever the surface, the frame or the window size changes, since the DC holds the
// surface pointer, origin and visible region it was last given. A handle that names no DC is
// ignored, and a null surface is passed on as it is.
void Retarget(Window* w, HDC hdc, bool client) {
    if (DeviceContext* dc = DeviceContext::FromHandle(hdc))
        dc->Retarget(w->surface.get(), client ? ClientOffset(w) : POINT{0, 0}, VisibleFor(w, client));
}

// The caller must store the handle in openDCs or ownDC, or neither a resize nor ForgetWindowPaint
// will reach it.
HDC NewDC(Window* w, bool client) {
    DeviceContext* dc = DeviceContext::CreateOnSurface(w->surface.get(), client ? ClientOffset(w) : POINT{0, 0},
                                                       VisibleFor(w, client), qy::gdi::ScreenCaps());
    return dc ? dc->Handle() : nullptr;
}

// CS_CLASSDC is handled like CS_OWNDC: the DC is kept per window, not shared across the class.
bool HasOwnDC(const Window* w) { return (w->cls->wc.style & (CS_OWNDC | CS_CLASSDC)) != 0; }

// windowArea is in window coordinates, null for the whole widget. QWidget::update only schedules a
// repaint, so several calls can merge into one; ShowDrawn uses repaint, which happens at once.
void ShowChanges(Window* w, const RECT* windowArea) {
    if (!w->ownWidget || !w->widget) return;
    if (windowArea)
        w->widget->update(QRect(windowArea->left, windowArea->top, windowArea->right - windowArea->left,
                                windowArea->bottom - windowArea->top));
    else
        w->widget->update();
}

// What a window DC drew shows on the screen at once, as it does on Windows (an animation's frame is
// on the screen when its DC is released); nothing else of the window is repainted for it.
void ShowDrawn(Window* w, HDC hdc) {
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc || !w->ownWidget || !w->widget) return;
    QRegion drawn;
    for (const RECT& r : dc->TakeDrawn()) drawn += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    if (!drawn.isEmpty()) w->widget->repaint(drawn);
}

// Work on a window that is not visible stays recorded but does not count, so it produces no
// WM_PAINT until the window can be seen.
bool NeedsPaint(const Window* w) {
    return (w->ncPending || (w->update && !w->update->IsEmpty())) && IsReallyVisible(w);
}

// area is in client coordinates and is cut to the client box: in a 100 by 50 client,
// (80,40)-(200,90) adds (80,40)-(100,50). Nothing is recorded for an invisible window. A request
// to erase stays set even if a later call passes erase as false.
void Invalidate(Window* w, const Region& area, bool erase) {
    if (!IsReallyVisible(w)) return;
    Region r = area.Intersect(ClientBox(w));
    if (r.IsEmpty()) return;
    Region& u = UpdateOf(w);
    u = Region::Combine(u, r, RGN_OR);
    if (erase) w->erasePending = true;
    WakeQueue();
}

// A null area clears everything, the pending erase included. A partial one keeps the erase until
// the last piece of the region is gone. The frame's ncPending is not touched here.
void Validate(Window* w, const Region* area) {
    if (!area) {
        UpdateOf(w) = Region();
        w->erasePending = false;
        return;
    }
    Region& u = UpdateOf(w);
    u = Region::Combine(u, *area, RGN_DIFF);
    if (u.IsEmpty()) w->erasePending = false;
}

// Null means the handle names no region, which callers treat as the whole client area, or in
// RedrawWindow as a reason to use the rectangle. The pointer belongs to the region object and must
// not outlive it.
const Region* RegionOf(HRGN rgn) {
    qy::gdi::RegionObject* o = qy::gdi::LookupRegion(rgn);
    return o ? &o->region : nullptr;
}

// A top-level caption shows the active window; a child's (a document window's) only the frontmost
// captioned child of the active window.
bool CaptionIsActive(Window* w) {
    if (GetActiveWindow() != TopLevelOf(w)->Handle()) return false;
    if (!w->parent) return true;
    // WS_CAPTION is two bits, one of them WS_BORDER, so the full mask is compared; otherwise a
    // merely bordered child would count. The first visible captioned child decides the answer for
    // all its siblings.
    for (Window* sibling : w->parent->children)
        if ((sibling->style & WS_CAPTION) == WS_CAPTION && (sibling->style & WS_VISIBLE)) return sibling == w;
    return false;
}

// QyCaptionFitWidth measures with this same font, so the fitted width matches what PaintFrame
// draws. A caption height of 19 gives 12 pixel text; anything below 16 stays at 9.
QFont CaptionFont(const Frame& f) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(std::max(9, f.captionHeight - 7));
    font.setBold(true);
    return font;
}

// The caption's text runs from 4 pixels into the bar to the close box's square at its end.
int CaptionTextRoom(const Frame& f, int width) { return width - 2 * f.captionTop - 4 - f.captionHeight; }

// Our own frame: borders, caption with its close box, a client edge.
void PaintFrame(Window* w) {
    qy::gdi::Surface* s = w->surface.get();
    if (!s) return;
    const int width = s->Width(), height = s->Height();
    const Frame f = FrameOf(w);
    const RECT client = ClientInWindow(w);
    if (f.left == 0 && f.top == 0 && f.right == 0 && f.bottom == 0) return;
    // The image wraps the surface's own memory, so the painter draws straight into it without a
    // copy.
    QImage img(s->Bits(), width, height, s->Stride(), QImage::Format_RGB32);
    {
        // The inner block ends the painter before the pixels are masked below.
        QPainter p(&img);
        // Clipping away the client area lets the frame be repainted at any time without wiping
        // what the program drew inside it.
        const QRegion frame = QRegion(0, 0, width, height).subtracted(
            QRegion(client.left, client.top, client.right - client.left, client.bottom - client.top));
        p.setClipRegion(frame);
        p.fillRect(0, 0, width, height, QColor(192, 192, 192));
        // A captioned window has WS_DLGFRAME as part of WS_CAPTION, so it takes the raised edge
        // below and not this single black line.
        if ((w->style & WS_BORDER) && !(w->style & (WS_THICKFRAME | WS_DLGFRAME))) {
            p.setPen(Qt::black);
            p.drawRect(0, 0, width - 1, height - 1);
        } else if (w->style & (WS_THICKFRAME | WS_DLGFRAME)) {
            p.setPen(QColor(255, 255, 255));
            p.drawLine(1, 1, width - 2, 1);
            p.drawLine(1, 1, 1, height - 2);
            p.setPen(QColor(0, 0, 0));
            p.drawLine(0, height - 1, width - 1, height - 1);
            p.drawLine(width - 1, 0, width - 1, height - 1);
            p.setPen(QColor(128, 128, 128));
            p.drawLine(1, height - 2, width - 2, height - 2);
            p.drawLine(width - 2, 1, width - 2, height - 2);
        }
        if (f.captionHeight > 0) {
            const bool active = CaptionIsActive(w);
            // The left edge works out to captionTop, so the bar is inset equally on both sides:
            // with captionTop 3 and a width of 200 it covers x from 3 to 196.
            const QRect cap(f.left - (f.left - f.captionTop), f.captionTop, width - 2 * f.captionTop, f.captionHeight - 1);
            p.fillRect(cap, active ? QColor(0, 0, 128) : QColor(128, 128, 128));
            p.setFont(CaptionFont(f));
            p.setPen(active ? Qt::white : QColor(192, 192, 192));
            p.drawText(QRect(cap.left() + 4, cap.top(), CaptionTextRoom(f, width), cap.height()),
                       Qt::AlignVCenter | Qt::AlignLeft, WindowTextForQt(w));
            if (w->style & WS_SYSMENU) {
                // The box is always a little smaller than the bar: a caption height of 19 gives a
                // box 14 wide and 13 high, starting 2 pixels below the bar's top.
                const int b = f.captionHeight - 5;
                const QRect box(cap.right() - b - 1, cap.top() + 2, b, b - 1);
                p.fillRect(box, QColor(192, 192, 192));
                p.setPen(Qt::black);
                p.drawLine(box.left() + 3, box.top() + 3, box.right() - 3, box.bottom() - 3);
                p.drawLine(box.right() - 3, box.top() + 3, box.left() + 3, box.bottom() - 3);
            }
        }
        if (w->exStyle & WS_EX_CLIENTEDGE) {
            const QRect e(client.left - 2, client.top - 2, client.right - client.left + 4, client.bottom - client.top + 4);
            p.setPen(QColor(128, 128, 128));
            p.drawLine(e.left(), e.top(), e.right(), e.top());
            p.drawLine(e.left(), e.top(), e.left(), e.bottom());
            p.setPen(Qt::white);
            p.drawLine(e.left(), e.bottom(), e.right(), e.bottom());
            p.drawLine(e.right(), e.top(), e.right(), e.bottom());
            p.setPen(Qt::black);
            p.drawLine(e.left() + 1, e.top() + 1, e.right() - 1, e.top() + 1);
            p.drawLine(e.left() + 1, e.top() + 1, e.left() + 1, e.bottom() - 1);
        }
    }
    // Surface pixels keep their top byte clear.
    for (int y = 0; y < height; ++y) {
        // Qt stores 0xFF in the top byte of Format_RGB32 pixels it paints, so the rows are masked
        // afterwards.
        uint32_t* row = s->Row32(y);
        for (int x = 0; x < width; ++x) row[x] &= 0x00FFFFFFu;
    }
    ShowChanges(w, nullptr);
}

// beganPaint tells whether the window procedure reached BeginPaint. If it did not, the pending
// work is cleared here; otherwise NeedsPaint would stay true and the same WM_PAINT would come
// again without end.
void SendPaint(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w) return;
    w->beganPaint = false;
    SendMessage(hwnd, WM_PAINT, 0, 0);
    if ((w = FromHandle(hwnd)) && !w->beganPaint) ValidatePending(w);
}

}  // namespace

void ValidatePending(Window* w) {
    if (w->ncPending) {
        // Cleared before the send, so a frame change made by the handler is kept as new work.
        w->ncPending = false;
        SendMessage(w->Handle(), WM_NCPAINT, 1, 0);
        if (!(w = FromHandle(w->Handle()))) return;
    }
    Validate(w, nullptr);
}

// A null filter, or one that names no window, accepts any window. The first match in AllWindows
// order wins; nothing is cleared here, so the same window is found again until it is painted or
// validated.
Window* NextWindowToPaint(HWND filter) {
    Window* root = FromHandle(filter);
    for (Window* w : AllWindows())
        if (NeedsPaint(w) && (!root || IsDescendant(root, w))) return w;
    return nullptr;
}

// Width is limited first, and height then gets what the pixel budget leaves for that width. Zero
// or negative sides become 1, so a surface always has at least one pixel. kMaxBackingPixels must
// be no less than kMaxBackingSide, or the second clamp's upper bound could fall below 1.
SIZE BackingSizeFor(int64_t width, int64_t height) {
    const int64_t w = std::clamp<int64_t>(width, 1, kMaxBackingSide);
    const int64_t h = std::clamp<int64_t>(height, 1, kMaxBackingPixels / w);
    return SIZE{static_cast<LONG>(w), static_cast<LONG>(h)};
}

void OnWindowResized(Window* w) {
    // Widened to 64 bits before subtracting, as extreme coordinates would overflow a 32-bit
    // difference.
    const SIZE backing = BackingSizeFor(int64_t{w->rect.right} - w->rect.left, int64_t{w->rect.bottom} - w->rect.top);
    const int width = backing.cx, height = backing.cy;
    if (w->surface && w->surface->Width() == width && w->surface->Height() == height) {
        // Even at an unchanged size the client area may have moved within the window, so the DCs
        // need a fresh origin and visible region.
        for (const auto& d : w->openDCs) Retarget(w, d.hdc, d.client);
        if (w->ownDC) Retarget(w, w->ownDC, true);
        return;
    }
    std::unique_ptr<qy::gdi::Surface> next = qy::gdi::Surface::Create(width, height, 32, false);
    if (!next) {
        // Without memory for it the window shows white and its DCs draw nothing, rather than into a
        // surface of another size.
        w->surface.reset();
        for (const auto& d : w->openDCs) Retarget(w, d.hdc, d.client);
        if (w->ownDC) Retarget(w, w->ownDC, true);
        ShowChanges(w, nullptr);
        return;
    }
    const uint32_t white = 0x00FFFFFFu;
    for (int y = 0; y < height; ++y) std::fill_n(next->Row32(y), width, white);
    if (w->surface) {
        // Only the overlap at the top left is kept: going from 200 by 100 to 150 by 120 copies 150
        // by 100 and leaves the 20 new rows white.
        const int cw = std::min(width, w->surface->Width()), ch = std::min(height, w->surface->Height());
        for (int y = 0; y < ch; ++y) std::copy_n(w->surface->Row32(y), cw, next->Row32(y));
    }
    // This frees the old surface, so the DCs must be retargeted right after it, before anything
    // can draw through them.
    w->surface = std::move(next);
    for (const auto& d : w->openDCs) Retarget(w, d.hdc, d.client);
    if (w->ownDC) Retarget(w, w->ownDC, true);
    w->ncPending = true;
    // What the window showed is gone from the screen when it shrinks; what it grew by needs painting.
    ShowChanges(w, nullptr);
}

// Destroys the DCs the program has not released. The list and ownDC are emptied too, so a second
// call finds nothing to destroy.
void ForgetWindowPaint(Window* w) {
    for (const auto& d : w->openDCs) DeviceContext::Destroy(d.hdc);
    w->openDCs.clear();
    if (w->ownDC) DeviceContext::Destroy(w->ownDC);
    w->ownDC = nullptr;
}

void DefaultNcPaint(Window* w) { PaintFrame(w); }

}  // namespace qy::user

using namespace qy::user;

int QyCaptionFitWidth(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w) return 0;
    const Frame f = FrameOf(w);
    if (f.captionHeight <= 0) return 0;
    // Solves CaptionTextRoom for the width. With 100 pixels of text, captionTop 3 and
    // captionHeight 19 the result is 100 + 1 + 29 = 130, and a window that wide has room for 101.
    const int text = QFontMetrics(CaptionFont(f)).horizontalAdvance(WindowTextForQt(w));
    // Room for the text, plus the pixel the text keeps from the close box.
    return text + 1 - CaptionTextRoom(f, 0);
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
    Window* w = FromHandle(hwnd);
    if (!w || !ps) return nullptr;
    *ps = PAINTSTRUCT{};
    w->beganPaint = true;
    // The frame is painted first, and before the update region is read, so areas invalidated by
    // the WM_NCPAINT handler still belong to this paint.
    if (w->ncPending) {
        w->ncPending = false;
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
        if (!(w = FromHandle(hwnd))) return nullptr;
    }
    Region area = UpdateOf(w).Intersect(ClientBox(w));
    const bool erase = w->erasePending;
    // Validated before the erase and before the program draws, so an invalidation made during
    // painting survives and leads to another WM_PAINT.
    Validate(w, nullptr);
    Region visible = area;
    const POINT off = ClientOffset(w);
    // The DC clips in surface coordinates while rcPaint stays in client ones: with the client at
    // (4,23), an area (10,10)-(50,50) clips at (14,33)-(54,73).
    visible.Offset(off.x, off.y);
    HDC hdc;
    if (HasOwnDC(w)) {
        if (!w->ownDC) w->ownDC = NewDC(w, true);
        hdc = w->ownDC;
        if (DeviceContext* dc = DeviceContext::FromHandle(hdc)) dc->Retarget(w->surface.get(), off, visible);
    } else {
        DeviceContext* dc = DeviceContext::CreateOnSurface(w->surface.get(), off, visible, qy::gdi::ScreenCaps());
        hdc = dc ? dc->Handle() : nullptr;
        if (hdc) w->openDCs.push_back({hdc, true});
    }
    ps->hdc = hdc;
    ps->rcPaint = area.Box();
    if (erase) {
        // fErase is TRUE when the handler returned 0, which leaves the background to the painting
        // code.
        ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
    }
    return hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    Window* w = FromHandle(hwnd);
    if (!w || !ps) return FALSE;
    if (ps->hdc && ps->hdc == w->ownDC) {
        // The painted area shows as a whole below.
        if (DeviceContext* dc = DeviceContext::FromHandle(ps->hdc)) dc->TakeDrawn();
        // BeginPaint narrowed the lasting DC to the update region; this opens it to the whole
        // client area again.
        Retarget(w, w->ownDC, true);
    } else if (ps->hdc) {
        // Only a DC listed for this window is destroyed, so a stale or foreign handle in ps is
        // left alone.
        auto it = std::find_if(w->openDCs.begin(), w->openDCs.end(), [&](const auto& d) { return d.hdc == ps->hdc; });
        if (it != w->openDCs.end()) {
            DeviceContext::Destroy(ps->hdc);
            w->openDCs.erase(it);
        }
    }
    RECT shown = ps->rcPaint;
    const POINT off = ClientOffset(w);
    ::OffsetRect(&shown, off.x, off.y);
    ShowChanges(w, &shown);
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    if (!hwnd) {
        // The screen DC has no surface and an empty visible region: it serves for measuring and
        // capabilities. No window lists it, so it lives until ReleaseDC is called with a null
        // window.
        DeviceContext* dc = DeviceContext::CreateOnSurface(nullptr, POINT{0, 0}, Region(), qy::gdi::ScreenCaps());
        return dc ? dc->Handle() : nullptr;
    }
    Window* w = FromHandle(hwnd);
    if (!w) return nullptr;
    if (HasOwnDC(w)) {
        if (!w->ownDC) w->ownDC = NewDC(w, true);
        else Retarget(w, w->ownDC, true);
        return w->ownDC;
    }
    HDC hdc = NewDC(w, true);
    if (hdc) w->openDCs.push_back({hdc, true});
    return hdc;
}

HDC GetWindowDC(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w) return GetDC(nullptr);
    // Made new even for a class with its own DC, because that one covers just the client area. The
    // false stored with it makes a later resize retarget it to the whole window.
    HDC hdc = NewDC(w, false);
    if (hdc) w->openDCs.push_back({hdc, false});
    return hdc;
}

int ReleaseDC(HWND hwnd, HDC hdc) {
    Window* w = FromHandle(hwnd);
    if (!w) {
        // A screen DC, or the DC of a window that is gone.
        return DeviceContext::FromHandle(hdc) && !hwnd ? (DeviceContext::Destroy(hdc), 1) : 0;
    }
    if (hdc && hdc == w->ownDC) {
        // The window's own DC is not destroyed on release; its drawing is shown and the handle
        // stays valid.
        ShowDrawn(w, hdc);
        return 1;
    }
    auto it = std::find_if(w->openDCs.begin(), w->openDCs.end(), [&](const auto& d) { return d.hdc == hdc; });
    if (it == w->openDCs.end()) return 0;
    // Must come before Destroy, since the list of drawn rectangles is held by the DC.
    ShowDrawn(w, hdc);
    DeviceContext::Destroy(hdc);
    w->openDCs.erase(it);
    return 1;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    Window* w = FromHandle(hwnd);
    if (!w) {
        // No window: every window of the program.
        if (hwnd) return FALSE;
        for (Window* t : AllWindows()) Invalidate(t, Region(ClientBox(t)), erase != 0);
        return TRUE;
    }
    Invalidate(w, Region(rect ? *rect : ClientBox(w)), erase != 0);
    return TRUE;
}

BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    const Region* r = RegionOf(rgn);
    Invalidate(w, r ? *r : Region(ClientBox(w)), erase != 0);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    if (!rect) {
        Validate(w, nullptr);
    } else {
        const Region r(*rect);
        Validate(w, &r);
    }
    return TRUE;
}

BOOL ValidateRgn(HWND hwnd, HRGN rgn) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    Validate(w, RegionOf(rgn));
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    const Region& u = UpdateOf(w);
    if (rect) *rect = u.IsEmpty() ? RECT{0, 0, 0, 0} : u.Box();
    // Erases now and drops the flag, so the next BeginPaint does not erase again. The update
    // region itself stays, and the window still gets its WM_PAINT.
    if (erase && w->erasePending && !u.IsEmpty()) {
        HDC hdc = GetDC(hwnd);
        w->erasePending = false;
        SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
        ReleaseDC(hwnd, hdc);
    }
    return !u.IsEmpty();
}

int GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
    Window* w = FromHandle(hwnd);
    qy::gdi::RegionObject* o = qy::gdi::LookupRegion(rgn);
    if (!w || !o) return ERROR;
    // Copied before the erase message goes out, so the caller's region and the returned kind
    // describe the state before the handler ran. GetUpdateRect is called just for its erase step.
    o->region = UpdateOf(w);
    RECT unused;
    GetUpdateRect(hwnd, &unused, erase);
    return o->region.Kind();
}

BOOL UpdateWindow(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    // Sends WM_PAINT directly, past the queue. With nothing to paint no message is sent, and the
    // result is still TRUE.
    if (NeedsPaint(w)) SendPaint(hwnd);
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN rgn, UINT flags) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    const Region* r = RegionOf(rgn);
    // A valid region wins over the rectangle; with neither, the whole client area is meant.
    const Region area = r ? *r : Region(rect ? *rect : ClientBox(w));
    if (flags & RDW_INVALIDATE) {
        Invalidate(w, area, (flags & RDW_ERASE) != 0);
        if ((flags & RDW_FRAME) && IsReallyVisible(w)) {
            w->ncPending = true;
            WakeQueue();
        }
    }
    if (flags & RDW_VALIDATE) {
        Validate(w, &area);
        if (flags & RDW_NOFRAME) w->ncPending = false;
    }
    if (flags & RDW_NOERASE) w->erasePending = false;
    if (flags & RDW_ALLCHILDREN) {
        // Handles are copied first because the messages sent on the way may destroy children or
        // change the list.
        std::vector<HWND> kids;
        for (Window* c : w->children) kids.push_back(c->Handle());
        // RDW_UPDATENOW is held back so that no child paints yet; the walk at the end paints each
        // parent before its children.
        for (HWND k : kids) RedrawWindow(k, nullptr, nullptr, flags & ~RDW_UPDATENOW);
    }
    if (!(w = FromHandle(hwnd))) return TRUE;
    if (flags & RDW_ERASENOW) {
        if (w->ncPending) {
            w->ncPending = false;
            SendMessage(hwnd, WM_NCPAINT, 1, 0);
        }
        if ((w = FromHandle(hwnd)) && w->erasePending) {
            w->erasePending = false;
            HDC hdc = GetDC(hwnd);
            SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
            ReleaseDC(hwnd, hdc);
        }
    }
    if (flags & RDW_UPDATENOW) {
        std::function<void(HWND)> paint = [&](HWND h) {
            UpdateWindow(h);
            Window* x = FromHandle(h);
            if (!x || !(flags & RDW_ALLCHILDREN)) return;
            std::vector<HWND> kids;
            for (Window* c : x->children) kids.push_back(c->Handle());
            for (HWND k : kids) paint(k);
        };
        paint(hwnd);
    }
    return TRUE;
}
