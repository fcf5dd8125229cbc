// What the window layer's parts share about the queue.
#pragma once

#include "platform/user/message_queue.h"
#include "platform/user/window_impl.h"

namespace qy::user {

// Input from Qt: mouse moves in a row for one window collapse into the last one.
void EnqueueInput(const MSG& msg);
// A paint or a timer is due: wakes a waiting GetMessage and lets the Qt loop pump.
void WakeQueue();
// A control's own widget took a mouse button (a push button): the position and time it came with become
// the last message's, as if it had come through the queue.
void NoteControlInput(POINT screen, DWORD time);
// Drops queued messages and timers of a destroyed window.
void ForgetWindowMessages(Window* w);
void ForgetWindowInput(Window* w);
void ForgetWindowPaint(Window* w);
void ForgetWindowClipboard(Window* w);
// The next window that needs WM_PAINT among hwnd (or any, when null) and its descendants.
Window* NextWindowToPaint(HWND filter);

}  // namespace qy::user
