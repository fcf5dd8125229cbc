// Puts the document's editing controller behind the calls the view and the application make of
// it: mouse, keys, focus, cursors, tool changes and the Undo item.
#pragma once

void QyLinkEditingController();
