// Kernel objects behind HANDLE values: files and file mappings. CloseHandle accepts only live handles
// of ours, so a stale or foreign value fails with ERROR_INVALID_HANDLE instead of freeing memory.
#pragma once

#include <memory>

#include "platform/base/types.h"

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

class KernelObject {
public:
    enum class Kind { File, FileMapping };
    explicit KernelObject(Kind kind) : m_kind(kind) {}
    virtual ~KernelObject() = default;
    KernelObject(const KernelObject&) = delete;
    KernelObject& operator=(const KernelObject&) = delete;
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// Takes ownership; the handle is the object's address.
HANDLE RegisterKernelObject(std::unique_ptr<KernelObject> object);
// The live object of that kind behind the handle, else nullptr.
KernelObject* LookupKernelObject(HANDLE handle, KernelObject::Kind kind);

template <class T> T* LookupKernelObjectAs(HANDLE handle) {
    return static_cast<T*>(LookupKernelObject(handle, T::kKind));
}

BOOL CloseHandle(HANDLE handle);
