// An iterator over the framework's lists: an index + 1 in disguise, nullptr past the end.
#pragma once

#include <cstddef>
#include <vector>

using POSITION = struct QyPosition__*;
inline POSITION QyPositionOf(size_t index) { return reinterpret_cast<POSITION>(index + 1); }
inline size_t QyIndexOf(POSITION p) { return reinterpret_cast<size_t>(p) - 1; }

// The element at pos, moving pos to the next one (nullptr after the last); nullptr past the end.
template <class T> T QyNextAt(const std::vector<T>& list, POSITION& pos) {
    const size_t i = QyIndexOf(pos);
    if (!pos || i >= list.size()) {
        pos = nullptr;
        return T();
    }
    pos = i + 1 < list.size() ? QyPositionOf(i + 1) : nullptr;
    return list[i];
}
inline POSITION QyFirstOf(size_t size) { return size ? QyPositionOf(0) : nullptr; }
