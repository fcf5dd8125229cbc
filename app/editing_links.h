// Puts the document's editing controller behind the view's calls: mouse, keys, focus, cursors and
// the Undo item, and the selection's clipboard commands.
#pragma once

void QyLinkEditingController();
