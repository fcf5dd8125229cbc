// The thread's message queue: posted messages before input, WM_PAINT and WM_TIMER made when the
// queue is empty, and the pump that feeds it from Qt's event loop.
#pragma once

#include <functional>

#include "platform/base/types.h"
#include "platform/base/geometry.h"
#include "platform/user/constants.h"

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
    // Our own: the character a key press makes, for TranslateMessage (0 when none).
    DWORD lPrivate;
};
using LPMSG = MSG*;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the window procedure at once; 0 for a window that does not exist.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// One thread, so the same as SendMessage.
BOOL SendNotifyMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

// hwnd: that window and its descendants, nullptr: any message, (HWND)-1: messages without a window.
// first = last = 0 takes every message. Pending Qt events are turned into messages first.
BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove);
// Waits for a message; FALSE on WM_QUIT, -1 on a bad window filter.
BOOL GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last);
BOOL WaitMessage();
// A key press with a character posts WM_CHAR (WM_SYSCHAR with Alt), which comes before later input.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
// Screen position and time of the message last taken from the queue.
DWORD GetMessagePos();
LONG GetMessageTime();
BOOL InSendMessage();

// Input messages still in the queue for the window or its descendants (button, key or mouse).
BOOL GetInputState();

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// Our own: turns pending Qt events into messages and dispatches every message the queue holds,
// WM_PAINT and due WM_TIMERs included, until it is empty. Tests and the framework's idle loop use it.
void QyPumpMessages();
// Our own, for waits that take no messages: sends WM_PAINT to the window and its descendants where
// they need it and lets Qt put what the windows hold on the screen. Input stays queued for later.
void QyPaintWhileWaiting(HWND window);
// Our own: the framework's pre-translation (accelerators, PreTranslateMessage), which the pump also
// applies when a foreign Qt event loop (a Qt modal dialog) is running. TRUE means the message is done.
void QySetMessageFilter(std::function<BOOL(MSG*)> filter);
// Our own: drops every queued message, timer and the quit flag of the thread (tests start clean).
void QyResetMessageQueue();
