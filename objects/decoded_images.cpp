#include "objects/decoded_images.h"

#include <map>
#include <tuple>

#include "images/dib_surface.h"

namespace {

using Key = std::tuple<ULONGLONG, LONG, int>;

std::map<Key, std::weak_ptr<CDibSurface>>& Shared() {
    static std::map<Key, std::weak_ptr<CDibSurface>> shared;
    return shared;
}

}  // namespace

std::shared_ptr<CDibSurface> QyFindDecodedImage(ULONGLONG stamp, LONG id, int key) {
    auto& shared = Shared();
    const auto it = shared.find(Key{stamp, id, key});
    if (it == shared.end()) return nullptr;
    std::shared_ptr<CDibSurface> surface = it->second.lock();
    if (!surface) shared.erase(it);
    return surface;
}

void QyShareDecodedImage(ULONGLONG stamp, LONG id, int key, const std::shared_ptr<CDibSurface>& surface) {
    auto& shared = Shared();
    // Surfaces nobody holds any more go as the table grows, so it stays as large as what is in use.
    if (shared.size() >= 64 && (shared.size() & (shared.size() - 1)) == 0)
        std::erase_if(shared, [](const auto& entry) { return entry.second.expired(); });
    shared[Key{stamp, id, key}] = surface;
}
