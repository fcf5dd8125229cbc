// What the art's source files share.
#pragma once

#include "resources/art.h"
#include "resources/art_canvas.h"

namespace qy::art {

// One toolbar button's image for a command, drawn at the canvas origin (16 x 15, or 16 x 16 for the
// library toolbar).
void DrawToolButton(UINT command, Canvas& c);

}  // namespace qy::art
