#include "platform/user/message_queue.h"

#include <deque>

#include "platform/base/clock.h"

namespace {

thread_local std::deque<MSG> t_queue;

bool Matches(const MSG& m, HWND hwnd, UINT first, UINT last) {
    if (hwnd && m.hwnd != hwnd) return false;
    if (first == 0 && last == 0) return true;
    return m.message >= first && m.message <= last;
}

}  // namespace

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    t_queue.push_back(MSG{hwnd, message, wParam, lParam, GetTickCount(), POINT{0, 0}});
    return TRUE;
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove) {
    for (auto it = t_queue.begin(); it != t_queue.end(); ++it) {
        if (!Matches(*it, hwnd, first, last)) continue;
        if (msg) *msg = *it;
        if (remove & PM_REMOVE) t_queue.erase(it);
        return TRUE;
    }
    return FALSE;
}

void QyResetMessageQueue() { t_queue.clear(); }
