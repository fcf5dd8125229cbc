/*
 * Gives do-nothing bodies: the resource loaders return nullptr, and the clipboard and drop hooks
 * ignore their arguments.
 */
#include "platform/user/resources.h"
#include "platform/user/message_internal.h"
#include "platform/user/window_widget.h"
HCURSOR QyLoadResourceCursor(HINSTANCE, LPCSTR) { return nullptr; }
HICON QyLoadResourceIcon(HINSTANCE, LPCSTR) { return nullptr; }
namespace qy::user {
void ForgetWindowClipboard(Window*) {}
void DeliverDrop(Window*, QDropEvent*) {}
}
