// Puts the document's editing controller behind the view's calls: mouse, keys, focus, cursors and
// the Undo item.
#pragma once

void QyLinkEditingController();
