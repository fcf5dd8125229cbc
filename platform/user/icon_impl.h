// The object behind an HICON or HCURSOR.
#pragma once

#include <QCursor>
#include <QImage>

#include "platform/base/types.h"

struct HICON__ {};

namespace qy::user {

struct IconObject : HICON__ {
    bool isCursor = false;
    UINT standardId = 0;  // 32512... for the standard cursors and icons, which are never destroyed
    bool shared = false;  // loaded from resources: every LoadCursor gets the same handle, nobody destroys it
    QImage image;         // ARGB32; transparent where the mask is set
    QImage small;         // the 16 x 16 picture of an icon that has one
    POINT hotspot{0, 0};
    QCursor ToQCursor() const;
};

// A live icon or cursor behind a handle, or nullptr.
IconObject* IconFromHandle(HICON h);
// A new program icon or cursor made from an image (ownership goes to the handle).
HICON CreateIconObject(const QImage& image, bool isCursor, POINT hotspot);

}  // namespace qy::user
