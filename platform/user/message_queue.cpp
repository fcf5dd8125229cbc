#include "platform/user/message_queue.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <deque>
#include <set>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/last_error.h"
#include "platform/user/message_internal.h"
#include "platform/user/drop.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

namespace qy::user {
namespace {

constexpr UINT kMinTimer = 10;  // USER_TIMER_MINIMUM

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT elapse;
    TIMERPROC proc;
    DWORD due;
};

struct Queue {
    std::deque<MSG> messages;  // posted: taken before input, as Windows does
    std::deque<MSG> input;     // mouse and keys from Qt
    std::vector<Timer> timers;
    UINT_PTR nextThreadTimerId = 1;
    bool quit = false;
    int quitCode = 0;
    DWORD lastPos = 0;
    LONG lastTime = 0;
    std::function<BOOL(MSG*)> filter;
    int pumpDepth = 0;       // inside our own processEvents: the Qt-side drain leaves the queue alone
    int pumpLoopLevel = -1;  // Qt's event loop level of the innermost of them
    // A timer, not a posted event: Qt holds back events posted while it delivers posted events, even
    // from a modal loop opened meanwhile, but it fires timers there.
    QTimer* drain = nullptr;
    QTimer* wake = nullptr;  // fires when the next timer is due on the real clock
};

Queue& Q() {
    static thread_local Queue q;
    return q;
}

bool Due(const Timer& t, DWORD now) { return static_cast<int32_t>(now - t.due) >= 0; }

bool InRange(UINT message, UINT first, UINT last) {
    if (first == 0 && last == 0) return true;
    return message >= first && message <= last;
}

bool WindowMatches(HWND filter, HWND hwnd) {
    if (!filter) return true;
    if (filter == reinterpret_cast<HWND>(-1)) return hwnd == nullptr;
    if (hwnd == filter) return true;
    Window* f = FromHandle(filter);
    Window* w = FromHandle(hwnd);
    return f && w && IsDescendant(f, w);
}

// Lets Qt deliver what it has: input becomes messages in our queue, widgets repaint from their surfaces.
void PumpQt(QEventLoop::ProcessEventsFlags flags) {
    if (!QCoreApplication::instance()) return;
    Queue& q = Q();
    const int outerLevel = q.pumpLoopLevel;
    q.pumpLoopLevel = QThread::currentThread()->loopLevel();
    ++q.pumpDepth;
    QCoreApplication::processEvents(flags);
    --q.pumpDepth;
    q.pumpLoopLevel = outerLevel;
}

// Widgets of destroyed windows go once no event that is still running can need them; Qt decides which.
void FlushDeletions() {
    if (QCoreApplication::instance()) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ArmWakeTimer() {
    Queue& q = Q();
    if (!QCoreApplication::instance() || q.timers.empty()) return;
    const DWORD now = GetTickCount();
    int32_t soonest = INT32_MAX;
    for (const Timer& t : q.timers) soonest = std::min(soonest, std::max<int32_t>(0, static_cast<int32_t>(t.due - now)));
    if (!q.wake) {
        q.wake = new QTimer(QCoreApplication::instance());
        q.wake->setSingleShot(true);
        QObject::connect(q.wake, &QTimer::timeout, [] { WakeQueue(); });
    }
    q.wake->start(soonest);
}

void Drain() {
    Queue& q = Q();
    // Our own loop is pumping Qt and takes the messages itself; a modal loop of Qt's (a message box)
    // entered below it is a level deeper, and there nothing else would serve them.
    if (q.pumpDepth > 0 && QThread::currentThread()->loopLevel() == q.pumpLoopLevel) return;
    QyPumpMessages();
    ArmWakeTimer();
}

}  // namespace

void WakeQueue() {
    Queue& q = Q();
    if (!QCoreApplication::instance()) return;
    if (!q.drain) {
        q.drain = new QTimer(QCoreApplication::instance());
        q.drain->setSingleShot(true);
        q.drain->setInterval(0);
        QObject::connect(q.drain, &QTimer::timeout, [] { Drain(); });
    }
    if (!q.drain->isActive()) q.drain->start();
}

void EnqueueInput(const MSG& msg) {
    Queue& q = Q();
    if ((msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) && !q.input.empty() &&
        q.input.back().message == msg.message && q.input.back().hwnd == msg.hwnd) {
        q.input.back() = msg;
    } else {
        q.input.push_back(msg);
    }
    WakeQueue();
}

void ForgetWindowMessages(Window* w) {
    Queue& q = Q();
    HWND h = w->Handle();
    // A drop nobody will read is finished here, or its paths would stay behind.
    for (const MSG& m : q.messages)
        if (m.hwnd == h && m.message == WM_DROPFILES) DragFinish(reinterpret_cast<HDROP>(m.wParam));
    std::erase_if(q.messages, [h](const MSG& m) { return m.hwnd == h; });
    std::erase_if(q.input, [h](const MSG& m) { return m.hwnd == h; });
    std::erase_if(q.timers, [h](const Timer& t) { return t.hwnd == h; });
}

}  // namespace qy::user

using namespace qy::user;

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !IsWindow(hwnd)) {
        SetLastError(1400);  // ERROR_INVALID_WINDOW_HANDLE
        return FALSE;
    }
    MSG m{hwnd, message, wParam, lParam, GetTickCount(), POINT{0, 0}, 0};
    GetCursorPos(&m.pt);
    Q().messages.push_back(m);
    WakeQueue();
    return TRUE;
}

BOOL PostThreadMessage(DWORD, UINT message, WPARAM wParam, LPARAM lParam) {
    return PostMessage(nullptr, message, wParam, lParam);
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = FromHandle(hwnd);
    if (!w) {
        SetLastError(1400);
        return 0;
    }
    return CallWindowProc(w->proc, hwnd, message, wParam, lParam);
}

BOOL SendNotifyMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(hwnd)) return FALSE;
    SendMessage(hwnd, message, wParam, lParam);
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    Q().quit = true;
    Q().quitCode = exitCode;
    WakeQueue();
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove) {
    if (!msg) return FALSE;
    if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !IsWindow(hwnd)) {
        SetLastError(1400);
        return FALSE;
    }
    PumpQt(QEventLoop::AllEvents);
    Queue& q = Q();
    auto taken = [&](const MSG& m) {
        *msg = m;
        q.lastPos = static_cast<DWORD>(MAKELONG(static_cast<WORD>(m.pt.x), static_cast<WORD>(m.pt.y)));
        q.lastTime = static_cast<LONG>(m.time);
        return TRUE;
    };
    for (std::deque<MSG>* list : {&q.messages, &q.input}) {
        for (auto it = list->begin(); it != list->end(); ++it) {
            if (!InRange(it->message, first, last) || !WindowMatches(hwnd, it->hwnd)) continue;
            const MSG m = *it;
            if (remove & PM_REMOVE) list->erase(it);
            return taken(m);
        }
    }
    if (q.quit && (!hwnd || hwnd == reinterpret_cast<HWND>(-1)) && InRange(WM_QUIT, first, last)) {
        MSG m{nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, GetTickCount(), POINT{0, 0}, 0};
        GetCursorPos(&m.pt);
        if (remove & PM_REMOVE) q.quit = false;
        return taken(m);
    }
    if (InRange(WM_PAINT, first, last) && hwnd != reinterpret_cast<HWND>(-1)) {
        if (Window* w = NextWindowToPaint(hwnd)) {
            // WM_PAINT stays until the window is validated, so it is never removed here.
            MSG m{w->Handle(), WM_PAINT, 0, 0, GetTickCount(), POINT{0, 0}, 0};
            GetCursorPos(&m.pt);
            return taken(m);
        }
    }
    if (InRange(WM_TIMER, first, last)) {
        const DWORD now = GetTickCount();
        for (Timer& t : q.timers) {
            if (!Due(t, now) || !WindowMatches(hwnd, t.hwnd)) continue;
            // Made now, so it carries where the pointer is now: timer handlers read it with GetMessagePos.
            MSG m{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), now, POINT{0, 0}, 0};
            GetCursorPos(&m.pt);
            if (remove & PM_REMOVE) t.due = now + t.elapse;
            return taken(m);
        }
    }
    return FALSE;
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last) {
    if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !IsWindow(hwnd)) {
        SetLastError(1400);
        return -1;
    }
    for (;;) {
        if (PeekMessage(msg, hwnd, first, last, PM_REMOVE)) return msg->message != WM_QUIT;
        if (!QCoreApplication::instance()) return -1;
        FlushDeletions();
        ArmWakeTimer();
        PumpQt(QEventLoop::WaitForMoreEvents);
    }
}

BOOL WaitMessage() {
    MSG m;
    if (PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) return TRUE;
    ArmWakeTimer();
    PumpQt(QEventLoop::WaitForMoreEvents);
    return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) || !(msg->lPrivate & 0x10000))
        return FALSE;
    const bool sys = msg->message == WM_SYSKEYDOWN && (msg->lParam & (1 << 29));
    MSG c = *msg;
    c.message = sys ? WM_SYSCHAR : WM_CHAR;
    c.wParam = msg->lPrivate & 0xFF;
    c.lPrivate = 0;
    // Posted, so it comes before any later input.
    Q().messages.push_back(c);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    // The handler may open a modal loop of Qt's (a message box): what else is queued, the other
    // windows' painting first, is served there.
    WakeQueue();
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    Window* w = FromHandle(msg->hwnd);
    if (!w) return 0;
    if (msg->message == WM_PAINT) {
        w->beganPaint = false;
        const LRESULT r = CallWindowProc(w->proc, msg->hwnd, WM_PAINT, msg->wParam, msg->lParam);
        // A window procedure that neither painted nor passed WM_PAINT on would get it forever.
        if ((w = FromHandle(msg->hwnd)) && !w->beganPaint) ValidatePending(w);
        return r;
    }
    return CallWindowProc(w->proc, msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

namespace qy::user {

void NoteControlInput(POINT screen, DWORD time) {
    Queue& q = Q();
    q.lastPos = static_cast<DWORD>(MAKELONG(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
    q.lastTime = static_cast<LONG>(time);
}

}  // namespace qy::user

DWORD GetMessagePos() { return Q().lastPos; }
LONG GetMessageTime() { return Q().lastTime; }
BOOL InSendMessage() { return FALSE; }

BOOL GetInputState() {
    for (const MSG& m : Q().input)
        if ((m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) ||
            (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
            (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK))
            return TRUE;
    return FALSE;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    if (hwnd && !IsWindow(hwnd)) {
        SetLastError(1400);
        return 0;
    }
    Queue& q = Q();
    elapse = std::clamp<UINT>(elapse, kMinTimer, 0x7FFFFFFF);
    const DWORD now = GetTickCount();
    for (Timer& t : q.timers)
        if (t.hwnd == hwnd && t.id == id && (hwnd || id)) {
            t.elapse = elapse, t.proc = proc, t.due = now + elapse;
            ArmWakeTimer();
            return hwnd ? (id ? id : 1) : id;
        }
    if (!hwnd) {
        id = q.nextThreadTimerId++;
        if (q.nextThreadTimerId == 0) q.nextThreadTimerId = 1;
    }
    q.timers.push_back(Timer{hwnd, id, elapse, proc, now + elapse});
    ArmWakeTimer();
    return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    Queue& q = Q();
    const size_t before = q.timers.size();
    std::erase_if(q.timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    return q.timers.size() != before;
}

void QyPumpMessages() {
    Queue& q = Q();
    std::set<std::pair<HWND, UINT_PTR>> timersFired;
    MSG m;
    for (int guard = 0; guard < 100000; ++guard) {
        if (!PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) break;
        if (m.message == WM_QUIT) {
            // Left for the loop that owns the program's end.
            q.quit = true;
            q.quitCode = static_cast<int>(m.wParam);
            break;
        }
        bool again = false;
        if (m.message == WM_TIMER) again = !timersFired.insert({m.hwnd, m.wParam}).second;
        if (!q.filter || !q.filter(&m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
        if (again) break;  // a timer that is due on every pass: once per pump is enough
    }
    FlushDeletions();
}

void QyPaintWhileWaiting(HWND window) {
    if (!IsWindow(window)) return;
    // A window that invalidates itself while painting gets one pass, not a loop.
    for (size_t painted = 0, all = AllWindows().size(); painted <= all; ++painted) {
        Window* w = NextWindowToPaint(window);
        if (!w) break;
        MSG m{w->Handle(), WM_PAINT, 0, 0, GetTickCount(), POINT{0, 0}, 0};
        DispatchMessage(&m);
    }
    PumpQt(QEventLoop::ExcludeUserInputEvents);
}

void QySetMessageFilter(std::function<BOOL(MSG*)> filter) { Q().filter = std::move(filter); }

void QyResetMessageQueue() {
    Queue& q = Q();
    q.messages.clear();
    q.input.clear();
    q.timers.clear();
    q.quit = false;
    q.quitCode = 0;
    q.lastPos = 0;
    q.lastTime = 0;
}
