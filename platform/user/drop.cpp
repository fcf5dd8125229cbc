/*
 * Turns a Qt drop into a posted WM_DROPFILES message and keeps the HDROP behind it. DeliverDrop
 * gathers the local paths, QyDropFiles builds the object and posts it, the query functions read it
 * and DragFinish deletes it. Each handle is looked up in a shared set before use, so an unknown
 * one gives an empty answer. Once posted, the object lives until the receiver calls DragFinish.
 */
#include "platform/user/drop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "platform/base/text_codec.h"
#include "platform/user/window.h"
#include "platform/user/window_impl.h"
#include "platform/user/window_widget.h"

struct HDROP__ {};

namespace {

struct DropObject : HDROP__ {
    std::vector<CString> paths;
    POINT pt{0, 0};
    BOOL inClient = TRUE;
};

std::unordered_set<const HDROP__*>& Live() {
    static auto* live = new std::unordered_set<const HDROP__*>;
    return *live;
}

DropObject* Lookup(HDROP h) { return h && Live().count(h) ? static_cast<DropObject*>(h) : nullptr; }

}  // namespace

namespace qy::user {

void DeliverDrop(Window* w, QDropEvent* e) {
    std::vector<CString> paths;
    for (const QUrl& url : e->mimeData()->urls())
        if (url.isLocalFile()) paths.push_back(CStringFromQString(url.toLocalFile()));
    if (paths.empty()) return;
    e->acceptProposedAction();
    // The client rectangle's offset inside the window is taken off the event position: x 50 with a
    // left edge of 4 gives client x 46.
    const RECT c = ClientInWindow(w);
    const POINT client{static_cast<LONG>(e->position().x()) - c.left, static_cast<LONG>(e->position().y()) - c.top};
    QyDropFiles(w->Handle(), paths, client);
}

}  // namespace qy::user

void DragAcceptFiles(HWND hwnd, BOOL accept) {
    qy::user::Window* w = qy::user::FromHandle(hwnd);
    if (!w) return;
    if (accept)
        w->exStyle |= WS_EX_ACCEPTFILES;
    else
        w->exStyle &= ~WS_EX_ACCEPTFILES;
    if (w->widget) w->widget->setAcceptDrops(accept != 0);
}

UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size) {
    DropObject* d = Lookup(drop);
    if (!d) return 0;
    if (index == 0xFFFFFFFFu) return static_cast<UINT>(d->paths.size());
    if (index >= d->paths.size()) return 0;
    const CString& p = d->paths[index];
    if (!buffer) return static_cast<UINT>(p.GetLength());
    if (size == 0) return 0;
    // One byte is kept for the terminator: a 10-byte path into a size of 8 copies 7 bytes and
    // returns 7.
    const UINT n = std::min<UINT>(static_cast<UINT>(p.GetLength()), size - 1);
    std::memcpy(buffer, p.GetString(), n);
    buffer[n] = 0;
    return n;
}

CString DragQueryPath(HDROP drop, UINT index) {
    DropObject* d = Lookup(drop);
    if (!d || index >= d->paths.size()) return CString();
    return d->paths[index];
}

BOOL DragQueryPoint(HDROP drop, LPPOINT pt) {
    DropObject* d = Lookup(drop);
    if (!d || !pt) return FALSE;
    *pt = d->pt;
    return d->inClient;
}

void DragFinish(HDROP drop) {
    if (DropObject* d = Lookup(drop)) {
        Live().erase(d);
        delete d;
    }
}

BOOL QyDropFiles(HWND hwnd, const std::vector<CString>& paths, POINT client) {
    if (!IsWindow(hwnd) || paths.empty()) return FALSE;
    auto* d = new DropObject;
    d->paths = paths;
    d->pt = client;
    RECT c;
    GetClientRect(hwnd, &c);
    d->inClient = PtInRect(&c, client);
    // Must come before the post: DragFinish frees only what the set holds, so the failure path
    // below depends on it.
    Live().insert(d);
    if (!PostMessage(hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(static_cast<HDROP>(d)), 0)) {
        DragFinish(d);
        return FALSE;
    }
    return TRUE;
}
