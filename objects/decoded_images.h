// Decoded image records shared between the objects that show them: one surface per record of one
// container state (its change stamp), and one mask per key colour of it. A surface stays only while
// some object holds it. Shared surfaces are never changed: an object that changes its pixels works
// on a copy of its own.
#pragma once

#include <memory>

#include "platform/base/types.h"

class CDibSurface;

// The mask kind of an image itself (key colours are 24-bit).
constexpr int DECODED_IMAGE = -1;

std::shared_ptr<CDibSurface> QyFindDecodedImage(ULONGLONG stamp, LONG id, int key);
void QyShareDecodedImage(ULONGLONG stamp, LONG id, int key, const std::shared_ptr<CDibSurface>& surface);
