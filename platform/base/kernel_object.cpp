/*
 * Keeps a table of live objects keyed by their own address, which doubles as the handle. The table
 * owns the objects: registering moves one in, lookup lends a plain pointer, and closing takes it
 * out and destroys it. One mutex guards the table but not the use of a looked-up object.
 */
#include "platform/base/kernel_object.h"

#include <mutex>
#include <unordered_map>

#include "platform/base/errors.h"
#include "platform/base/last_error.h"

namespace {
std::mutex g_mutex;
std::unordered_map<HANDLE, std::unique_ptr<KernelObject>>& Objects() {
    static auto* objects = new std::unordered_map<HANDLE, std::unique_ptr<KernelObject>>;
    return *objects;
}
} // namespace

HANDLE RegisterKernelObject(std::unique_ptr<KernelObject> object) {
    HANDLE handle = object.get();
    std::lock_guard lock(g_mutex);
    Objects().emplace(handle, std::move(object));
    return handle;
}

KernelObject* LookupKernelObject(HANDLE handle, KernelObject::Kind kind) {
    std::lock_guard lock(g_mutex);
    auto it = Objects().find(handle);
    // The kind test is what makes the static_cast in LookupKernelObjectAs valid.
    return it != Objects().end() && it->second->kind() == kind ? it->second.get() : nullptr;
}

BOOL CloseHandle(HANDLE handle) {
    std::unique_ptr<KernelObject> object;
    {
        std::lock_guard lock(g_mutex);
        auto it = Objects().find(handle);
        if (it == Objects().end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        object = std::move(it->second);
        Objects().erase(it);
    }
    object.reset(); // outside the lock: a destructor may take other locks
    return TRUE;
}
