// CObject and runtime classes: class names, dynamic creation and kind tests, with our own declare and
// implement macros.
#pragma once

#include "platform/base/types.h"

class CObject;
class CArchive;
class CDumpContext;

// One static record stands for each class, and its address is the class's identity: kind tests
// compare pointers, not names. It is a plain aggregate filled by position in
// QY_IMPLEMENT_RUNTIMECLASS, so a new or moved field means changing that macro and classCObject
// too.
struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema; // 0xFFFF for classes that are not serialisable
    CObject* (*m_pfnCreateObject)();
    // nullptr for CObject alone, which is what ends the walk in IsDerivedFrom.
    CRuntimeClass* m_pBaseClass;
    CRuntimeClass* m_pNextClass; // the list FromName walks

    // A new object of the class, or nullptr when the class is not dynamically creatable.
    CObject* CreateObject() const;
    // A class counts as derived from itself; a null base gives FALSE.
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
    // The registered class of that name, or nullptr.
    static CRuntimeClass* FromName(LPCSTR className);
};

// Links a class into the FromName list; IMPLEMENT_DYNAMIC makes one per class.
struct QyClassRegistration {
    // Register a record once only, and let it live as long as the list. Adding the head record
    // again would make it its own successor, and FromName would loop on a name it does not find.
    explicit QyClassRegistration(CRuntimeClass* runtimeClass);
};

class CObject {
public:
    static CRuntimeClass classCObject;
    // Has the same name in each declared class, so a template can ask T::GetThisClass(). A class
    // without DECLARE_DYNAMIC inherits its base's version, and kind tests then cannot tell it from
    // that base.
    static CRuntimeClass* GetThisClass() { return &classCObject; }
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;

    virtual void Serialize(CArchive&) {}
    virtual void AssertValid() const {}
    virtual void Dump(CDumpContext&) const {}

    BOOL IsKindOf(const CRuntimeClass* runtimeClass) const;
    BOOL IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

    // Objects are handled by pointer; a copy through a base reference would slice them.
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

protected:
    CObject() = default;
};

// Pastes the name into a member name: CFoo becomes &CFoo::classCFoo. The argument must therefore
// be a plain identifier, without a namespace prefix.
#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// Leaves the access level at public, so members declared after the macro need their own access
// label.
#define DECLARE_DYNAMIC(class_name)                                                                          \
public:                                                                                                      \
    static CRuntimeClass class##class_name;                                                                  \
    static CRuntimeClass* GetThisClass() {                                                                   \
        return &class##class_name;                                                                           \
    }                                                                                                        \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                                        \
    DECLARE_DYNAMIC(class_name)                                                                              \
    static CObject* CreateObject();

// Declares the same members as DECLARE_DYNCREATE; the schema given to IMPLEMENT_SERIAL is what
// makes IsSerializable true.
#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

// Belongs in one source file, where the class is complete, since it takes sizeof and defines the
// static record. The base needs a record of its own. The fields are constants, so a record is
// filled before any registration constructor links it.
#define QY_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, create)                               \
    CRuntimeClass class_name::class##class_name = {                                                          \
        #class_name, static_cast<int>(sizeof(class_name)), schema,                                           \
        create,      RUNTIME_CLASS(base_class_name),       nullptr};                                         \
    CRuntimeClass* class_name::GetRuntimeClass() const {                                                     \
        return RUNTIME_CLASS(class_name);                                                                    \
    }                                                                                                        \
    static const QyClassRegistration qyRegistration##class_name(RUNTIME_CLASS(class_name));

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                       \
    QY_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

// The class needs a default constructor. The new object belongs to whoever called CreateObject.
#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                                     \
    CObject* class_name::CreateObject() {                                                                    \
        return new class_name;                                                                               \
    }                                                                                                        \
    QY_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, schema)                                                \
    CObject* class_name::CreateObject() {                                                                    \
        return new class_name;                                                                               \
    }                                                                                                        \
    QY_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, class_name::CreateObject)

// A null object gives nullptr without a kind test. The static_cast is reached only after IsKindOf
// succeeds; it does not compile if T derives virtually from CObject.
template <class T> T* QyDynamicDowncast(CObject* object) {
    return object && object->IsKindOf(T::GetThisClass()) ? static_cast<T*>(object) : nullptr;
}
template <class T> const T* QyDynamicDowncast(const CObject* object) {
    return object && object->IsKindOf(T::GetThisClass()) ? static_cast<const T*>(object) : nullptr;
}

// The object as class_name when it is one, else nullptr.
#define DYNAMIC_DOWNCAST(class_name, object) (QyDynamicDowncast<class_name>(object))
// The caller knows the kind; the cast is not checked.
#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))
