/*
 * Checks the run-time class records that the DECLARE and IMPLEMENT macros attach to CObject
 * descendants. Three small classes use three different macro pairs, so the tests can compare a
 * class that is only identifiable, one that can be created by name and one that can be serialized.
 * The tests read records through live objects, then go from a name to a record to a new object,
 * which the test must delete.
 */
#include "platform/base/object.h"

#include <gtest/gtest.h>

#include "platform/base/file.h"

namespace {

class CShape : public CObject {
    DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape {
    DECLARE_DYNCREATE(CCircle)
public:
    // The initializer shows that CreateObject runs the constructor: memory that was merely
    // allocated would not hold 7.
    int m_radius = 7;
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

class CStored : public CObject {
    DECLARE_SERIAL(CStored)
};
IMPLEMENT_SERIAL(CStored, CObject, 0)

TEST(RuntimeClass, NamesSizesAndKinds) {
    CCircle circle;
    // Through the base reference the name still comes from the dynamic type, so GetRuntimeClass
    // has to be virtual.
    const CObject& object = circle;
    EXPECT_STREQ(object.GetRuntimeClass()->m_lpszClassName, "CCircle");
    EXPECT_EQ(RUNTIME_CLASS(CCircle)->m_nObjectSize, static_cast<int>(sizeof(CCircle)));
    EXPECT_EQ(RUNTIME_CLASS(CCircle)->m_pBaseClass, RUNTIME_CLASS(CShape));
    EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(object.IsKindOf(RUNTIME_CLASS(CStored)));
    EXPECT_FALSE(RUNTIME_CLASS(CShape)->IsDerivedFrom(RUNTIME_CLASS(CCircle)));
    EXPECT_FALSE(object.IsSerializable());
    EXPECT_TRUE(CStored().IsSerializable());
    EXPECT_TRUE(CFileException().IsKindOf(RUNTIME_CLASS(CException)));
}

TEST(RuntimeClass, DynamicCreationAndLookupByName) {
    ASSERT_EQ(CRuntimeClass::FromName("CCircle"), RUNTIME_CLASS(CCircle));
    EXPECT_EQ(CRuntimeClass::FromName("CFile"), RUNTIME_CLASS(CFile));
    EXPECT_EQ(CRuntimeClass::FromName("CNothing"), nullptr);
    CObject* made = CRuntimeClass::FromName("CCircle")->CreateObject();
    ASSERT_NE(made, nullptr);
    CCircle* circle = DYNAMIC_DOWNCAST(CCircle, made);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->m_radius, 7);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CStored, made), nullptr);
    delete made;
    EXPECT_EQ(RUNTIME_CLASS(CShape)->CreateObject(), nullptr); // not creatable
    CObject* stored = RUNTIME_CLASS(CStored)->CreateObject();
    EXPECT_TRUE(stored && stored->IsKindOf(RUNTIME_CLASS(CStored)));
    delete stored;
}

} // namespace
