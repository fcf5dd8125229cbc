// The thread's message queue: posted messages in order, taken out by PeekMessage.
#pragma once

#include "platform/base/types.h"
#include "platform/user/constants.h"

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using LPMSG = MSG*;

// Adds the message at the end of this thread's queue; hwnd nullptr makes a message for no window.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The oldest message for hwnd (nullptr: any) whose number lies in first..last (both 0: every number).
// PM_REMOVE takes it out of the queue; FALSE when none matches.
BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove);
// Our own: drops every queued message of the thread (tests start clean).
void QyResetMessageQueue();
