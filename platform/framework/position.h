// An iterator over the framework's lists: an index + 1 in disguise, nullptr past the end.
#pragma once

#include <cstddef>

using POSITION = struct QyPosition__*;
inline POSITION QyPositionOf(size_t index) { return reinterpret_cast<POSITION>(index + 1); }
inline size_t QyIndexOf(POSITION p) { return reinterpret_cast<size_t>(p) - 1; }
