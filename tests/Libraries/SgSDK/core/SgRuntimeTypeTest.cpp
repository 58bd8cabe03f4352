/*
 * Tests the SgRuntimeType records: each class's record names it and points to its base's record,
 * ending at SgObject. IsKindOf walks that chain and IsExactKindOf checks only the object's own
 * record, both comparing records by address. SgDynamicCast returns the pointer only when the kind
 * test passes.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Libraries/SgSDK/core/SgObject.h"
#include "tests/Libraries/SgSDK/core/SgTestObjects.h"

namespace {

// Evaluated during dynamic initialisation of this file, while the records live in other files:
// they are usable only because they are constant-initialised.
const bool g_bChainReadyBeforeMain = TestSubLeaf::ms_RTTI.IsKindOf(&SgObject::ms_RTTI) &&
                                     SgObject::ms_RTTI.GetName() != nullptr &&
                                     strcmp(TestSubLeaf::ms_RTTI.GetBaseType()->GetName(), "TestLeaf") == 0;

}  // namespace

// The flag is computed during static initialisation of this file; the test only reports it.
TEST(SgRuntimeType, RecordsAreReadyBeforeMain) { EXPECT_TRUE(g_bChainReadyBeforeMain); }

// The expected chain is TestSubLeaf, TestLeaf, TestObject, SgObject, then null.
TEST(SgRuntimeType, RecordsNameTheClassAndChainToSgObject) {
    EXPECT_STREQ(SgObject::ms_RTTI.GetName(), "SgObject");
    EXPECT_EQ(SgObject::ms_RTTI.GetBaseType(), nullptr);
    EXPECT_STREQ(TestSubLeaf::ms_RTTI.GetName(), "TestSubLeaf");
    EXPECT_EQ(TestSubLeaf::ms_RTTI.GetBaseType(), &TestLeaf::ms_RTTI);
    EXPECT_EQ(TestLeaf::ms_RTTI.GetBaseType(), &TestObject::ms_RTTI);
    EXPECT_EQ(TestObject::ms_RTTI.GetBaseType(), &SgObject::ms_RTTI);
}

TEST(SgRuntimeType, KindTestsFollowTheBaseChain) {
    SgPointer<SgObject> spSub(new TestSubLeaf);
    SgPointer<SgObject> spLeaf(new TestLeaf);
    SgPointer<SgObject> spGroup(new TestGroup);
    SgPointer<SgObject> spTwin(new TestLeafTwin);

    struct Case {
        const SgObject* pkObject;
        const SgRuntimeType* pkType;
        bool bKind;
        bool bExact;
    };
    // bKind is true when the type appears anywhere on the object's chain. bExact is true only for
    // the object's own record.
    const Case akCases[] = {
        {spSub, &TestSubLeaf::ms_RTTI, true, true},
        {spSub, &TestLeaf::ms_RTTI, true, false},
        {spSub, &TestObject::ms_RTTI, true, false},
        {spSub, &SgObject::ms_RTTI, true, false},
        {spSub, &TestGroup::ms_RTTI, false, false},
        {spLeaf, &TestSubLeaf::ms_RTTI, false, false},
        {spLeaf, &TestLeaf::ms_RTTI, true, true},
        {spGroup, &TestLeaf::ms_RTTI, false, false},
        {spGroup, &SgObject::ms_RTTI, true, false},
        // Records are compared by address, not by name.
        {spTwin, &TestLeaf::ms_RTTI, false, false},
        {spLeaf, &TestLeafTwin::ms_RTTI, false, false},
        {spTwin, &SgObject::ms_RTTI, true, false},
    };
    for (const Case& kCase : akCases) {
        // The trace names both types, so a failing row can be identified.
        SCOPED_TRACE(std::string(kCase.pkObject->GetRuntimeType()->GetName()) + " vs " + kCase.pkType->GetName());
        EXPECT_EQ(kCase.pkObject->IsKindOf(kCase.pkType), kCase.bKind);
        EXPECT_EQ(kCase.pkObject->IsExactKindOf(kCase.pkType), kCase.bExact);
    }
}

TEST(SgRuntimeType, DynamicCastUsesTheKindTest) {
    SgPointer<SgObject> spSub(new TestSubLeaf(7));
    SgPointer<SgObject> spGroup(new TestGroup);
    SgObject* pkNull = nullptr;
    // The cast to a base class succeeds and returns the original object, whose m_iValue of 7 is
    // still readable.
    ASSERT_NE(SgDynamicCast<TestLeaf>(spSub.Get()), nullptr);
    EXPECT_EQ(SgDynamicCast<TestLeaf>(spSub.Get())->m_iValue, 7);
    EXPECT_EQ(SgDynamicCast<TestLeaf>(spGroup.Get()), nullptr);
    // A null input gives null instead of being tested.
    EXPECT_EQ(SgDynamicCast<TestLeaf>(pkNull), nullptr);
    // The const overload returns the same address as the non-const one.
    const SgObject* pkConst = spGroup;
    EXPECT_EQ(SgDynamicCast<TestGroup>(pkConst), spGroup.Get());
}
