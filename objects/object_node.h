// CObjectNode: one element of a document's object list, wrapping one graphic.
#pragma once

#include "platform/framework.h"

class CObjectNode : public CObject {
public:
    // Draws cell number cell (1 = the first) of the node's graphic; with atOrigin the graphic's
    // rectangles are moved so that their top-left corner is at (0, 0).
    virtual void DrawCell(CDC* dc, int cell, BOOL atOrigin);
};
