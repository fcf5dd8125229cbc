/*
 * Keeps a linked list of class records, filled during static initialisation, and answers lookups
 * by name from it. Kind tests do not use the list: they start at the record that the object's
 * virtual GetRuntimeClass returns and follow the base pointers up to CObject.
 */
#include "platform/base/object.h"

#include <cstring>

namespace {
// Zero-initialised before any constructor runs, so registrations from any translation unit are safe.
CRuntimeClass* g_firstClass = nullptr;
} // namespace

CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr,
                                       nullptr};
static const QyClassRegistration qyRegistrationCObject(&CObject::classCObject);

QyClassRegistration::QyClassRegistration(CRuntimeClass* runtimeClass) {
    runtimeClass->m_pNextClass = g_firstClass;
    g_firstClass = runtimeClass;
}

CObject* CRuntimeClass::CreateObject() const {
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base) return TRUE;
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR className) {
    if (!className) return nullptr;
    // Registration adds at the head, so of two classes sharing a name the one registered later is
    // found.
    for (CRuntimeClass* c = g_firstClass; c; c = c->m_pNextClass)
        if (std::strcmp(c->m_lpszClassName, className) == 0) return c;
    return nullptr;
}

CRuntimeClass* CObject::GetRuntimeClass() const {
    return &classCObject;
}

BOOL CObject::IsKindOf(const CRuntimeClass* runtimeClass) const {
    return GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}
