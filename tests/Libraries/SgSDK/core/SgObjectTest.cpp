/*
 * Tests the base object: equality by class name, its viewer lines and the viewer-string formatting
 * helpers, the rules of Clone and the clone map, and the name-copy settings. Clone installs a map
 * in SgCoreState for the length of one run, so a sub-object met twice gets one copy and a second
 * pass can point cross links at copies; the tests check that the map is null again after each run.
 * The helpers copy every string the library allocates and then free it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgCloneMap.h"
#include "Libraries/SgSDK/core/SgCoreState.h"
#include "Libraries/SgSDK/core/SgObject.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "tests/Libraries/SgSDK/core/SgTestObjects.h"

namespace {

// Copies the lines out before SgDeleteViewerStrings frees them.
std::vector<std::string> Lines(const SgObject& kObject) {
    SgTArray<char*> kStrings(1, 4);
    kObject.GetViewerStrings(kStrings);
    std::vector<std::string> kLines;
    for (unsigned int i = 0; i < kStrings.GetSize(); ++i) kLines.push_back(kStrings.GetAt(i));
    SgDeleteViewerStrings(kStrings);
    return kLines;
}

// Takes a library-allocated string: copies it, maps null to "(null)" so a failed format shows in
// the test output, and frees it with VeskMem::FreeObject.
std::string Take(char* pcText) {
    std::string kText = pcText ? pcText : "(null)";
    VeskMem::FreeObject(pcText);
    return kText;
}

}  // namespace

TEST(SgObject, EqualityComparesClassNamesOnly) {
    SgPointer<TestLeaf> spA(new TestLeaf(1));
    SgPointer<TestLeaf> spB(new TestLeaf(2));
    SgPointer<TestSubLeaf> spSub(new TestSubLeaf(1));
    SgPointer<TestLeafTwin> spTwin(new TestLeafTwin);

    EXPECT_FALSE(spA->IsEqual(nullptr));
    // The leaves hold 1 and 2 yet compare equal, since only class names are compared.
    EXPECT_TRUE(spA->IsEqual(spB));
    EXPECT_TRUE(spA->IsEqual(spA));
    // A subclass is another class, even with all shared members equal.
    EXPECT_FALSE(spA->IsEqual(spSub));
    EXPECT_FALSE(spSub->IsEqual(spA));
    // A record at another address with the same name counts as the same class.
    EXPECT_TRUE(spA->IsEqual(spTwin));
}

TEST(SgObject, ViewerStringsOfTheBase) {
    SgPointer<TestLeaf> spLeaf(new TestLeaf);
    // The second pointer is what makes the reference count 2.
    SgPointer<TestLeaf> spSecond(spLeaf);
    char acThis[64];
    // The expected line is built with the same %p format, since the address differs from run to
    // run.
    snprintf(acThis, sizeof(acThis), "this = %p", static_cast<const void*>(spLeaf.Get()));
    const std::vector<std::string> kExpected = {"--- SgObject ---", acThis, "m_uiRefCount = 2"};
    EXPECT_EQ(Lines(*spLeaf), kExpected);
}

TEST(SgViewerString, FormatsOfTheFamily) {
    // Each helper returns a newly allocated string; floats print in %g style, so 1e20 comes out as
    // 1e+20.
    const std::pair<char*, const char*> akCases[] = {
        {SgViewerTitle("SgNode"), "--- SgNode ---"},
        {SgViewerString("m_bOn", true), "m_bOn = true"},
        {SgViewerString("m_bOn", false), "m_bOn = false"},
        {SgViewerString("m_ucByte", static_cast<unsigned char>(254)), "m_ucByte = 254"},
        {SgViewerString("m_sShort", static_cast<short>(-2)), "m_sShort = -2"},
        {SgViewerString("m_usShort", static_cast<unsigned short>(65535)), "m_usShort = 65535"},
        {SgViewerString("m_iInt", -7), "m_iInt = -7"},
        {SgViewerString("m_uiInt", 4000000000u), "m_uiInt = 4000000000"},
        {SgViewerString("m_fFloat", 1.5f), "m_fFloat = 1.5"},
        {SgViewerString("m_fFloat", 1e20f), "m_fFloat = 1e+20"},
        {SgViewerFormat("%s = (%g,%g,%g)", "m_kCenter", 1.0, -2.5, 0.0), "m_kCenter = (1,-2.5,0)"},
    };
    for (const auto& kCase : akCases) EXPECT_EQ(Take(kCase.first), kCase.second);

    int iValue = 0;
    char acExpected[64];
    snprintf(acExpected, sizeof(acExpected), "m_pTarget = %p", static_cast<void*>(&iValue));
    EXPECT_EQ(Take(SgViewerString("m_pTarget", static_cast<const void*>(&iValue))), acExpected);
}

TEST(SgObjectClone, AClassWithoutItsOwnCopyReturnsItself) {
    const unsigned int uiLive = SgRefObject::GetLiveObjectCount();
    SgPointer<TestObject> spObject(new TestObject);
    // Clone hands back the object itself: no new object appears and no map is left installed.
    EXPECT_EQ(spObject->Clone(), spObject.Get());
    EXPECT_EQ(SgRefObject::GetLiveObjectCount(), uiLive + 1);
    EXPECT_EQ(SgCoreState::Get().m_pkCloneMap, nullptr);
}

TEST(SgObjectClone, SharedSubObjectsStaySharedAndCrossPointersFollow) {
    // root: [leaf, group, leaf, abstract]; group: [leaf], partner = root. Outside: a partner that
    // is not part of the copied tree.
    int iDestroyed = 0;
    SgPointer<TestGroup> spRoot(new TestGroup);
    SgPointer<TestGroup> spGroup(new TestGroup);
    SgPointer<TestLeaf> spLeaf(new TestLeaf(5, &iDestroyed));
    SgPointer<TestObject> spAbstract(new TestObject);
    SgPointer<TestLeaf> spOutside(new TestLeaf(9));
    spRoot->m_kChildren.SetAtGrow(0, spLeaf.Get());
    spRoot->m_kChildren.SetAtGrow(1, spGroup.Get());
    spRoot->m_kChildren.SetAtGrow(2, spLeaf.Get());
    spRoot->m_kChildren.SetAtGrow(3, spAbstract.Get());
    spGroup->m_kChildren.SetAtGrow(0, spLeaf.Get());
    spGroup->m_pkPartner = spRoot;
    spRoot->m_pkPartner = spOutside;

    const unsigned int uiLive = SgRefObject::GetLiveObjectCount();
    // The root copy comes back with reference count 0; wrapping it in a pointer below gives it its
    // only owner.
    SgObject* pkCloneObject = spRoot->Clone();
    ASSERT_NE(pkCloneObject, nullptr);
    EXPECT_EQ(pkCloneObject->GetRefCount(), 0u);
    EXPECT_EQ(SgCoreState::Get().m_pkCloneMap, nullptr);
    SgPointer<TestGroup> spClone(static_cast<TestGroup*>(pkCloneObject));

    // One clone each of root, group and leaf.
    EXPECT_EQ(SgRefObject::GetLiveObjectCount(), uiLive + 3);
    EXPECT_NE(spClone.Get(), spRoot.Get());
    EXPECT_TRUE(spClone->m_bMapSeen);

    TestLeaf* pkLeafClone = static_cast<TestLeaf*>(spClone->m_kChildren.GetAt(0).Get());
    TestGroup* pkGroupClone = static_cast<TestGroup*>(spClone->m_kChildren.GetAt(1).Get());
    ASSERT_NE(pkLeafClone, nullptr);
    ASSERT_NE(pkGroupClone, nullptr);
    EXPECT_NE(pkLeafClone, spLeaf.Get());
    EXPECT_EQ(pkLeafClone->m_iValue, 5);
    EXPECT_NE(pkGroupClone, spGroup.Get());
    EXPECT_EQ(spClone->m_kChildren.GetAt(2).Get(), pkLeafClone);
    EXPECT_EQ(pkGroupClone->m_kChildren.GetAt(0).Get(), pkLeafClone);
    // The leaf clone is held by the root clone's two slots and the group clone's one slot, hence
    // three references.
    EXPECT_EQ(pkLeafClone->GetRefCount(), 3u);
    // The abstract child is not copied: the clone shares it.
    EXPECT_EQ(spClone->m_kChildren.GetAt(3).Get(), spAbstract.Get());

    // Second pass: a pointer into the copied tree follows to the clone, one leaving it stays.
    EXPECT_EQ(pkGroupClone->m_pkPartner, spClone.Get());
    EXPECT_EQ(spClone->m_pkPartner, spOutside.Get());

    spClone = nullptr;
    // Dropping the clone releases all three copies; the leaf clone is gone, yet the counter given
    // to the source leaf stays 0.
    EXPECT_EQ(SgRefObject::GetLiveObjectCount(), uiLive);
    EXPECT_EQ(iDestroyed, 0);
}

// Installs a map by hand to call RegisterClone directly; registering a source twice keeps the
// later clone, and lookups go by source only.
TEST(SgObjectClone, RegisteringAgainReplacesTheClone) {
    SgPointer<TestLeaf> spSource(new TestLeaf);
    SgPointer<TestLeaf> spFirst(new TestLeaf);
    SgPointer<TestLeaf> spSecond(new TestLeaf);
    SgCloneMap kMap;
    SgCoreState::Get().m_pkCloneMap = &kMap;
    SgObject::RegisterClone(spSource, spFirst);
    SgObject::RegisterClone(spSource, spSecond);
    EXPECT_EQ(SgObject::LookupClone(spSource), spSecond.Get());
    EXPECT_EQ(SgObject::LookupClone(spFirst), nullptr);
    EXPECT_EQ(kMap.GetCount(), 1u);
    // The map lives on the stack, so the state's pointer is cleared before the test returns.
    SgCoreState::Get().m_pkCloneMap = nullptr;
}

TEST(SgObjectClone, OutsideACloningRunThereIsNoMap) {
    // A member copy called without Clone registers nothing and finds nothing.
    SgPointer<TestLeaf> spLeaf(new TestLeaf(3));
    SgPointer<SgObject> spCopy(spLeaf->CreateClone());
    EXPECT_EQ(SgObject::LookupClone(spLeaf), nullptr);
    EXPECT_EQ(static_cast<TestLeaf*>(spCopy.Get())->m_iValue, 3);
}

// TestGroup's copy of m_spSeparate clones it in a run of its own inside the outer run; afterwards
// the outer map is back, and no map remains once the outer run ends.
TEST(SgObjectClone, ARunInsideAnotherGivesTheOuterMapBack) {
    SgPointer<TestGroup> spRoot(new TestGroup);
    SgPointer<TestLeaf> spLeaf(new TestLeaf(4));
    spRoot->m_spSeparate = spLeaf.Get();
    spRoot->m_kChildren.SetAtGrow(0, spLeaf.Get());

    SgPointer<SgObject> spClone(spRoot->Clone());
    TestGroup* pkClone = static_cast<TestGroup*>(spClone.Get());
    EXPECT_TRUE(pkClone->m_bMapSeen);
    // The inner run's copy of the leaf is not known to the outer run, which copies it again.
    ASSERT_NE(pkClone->m_spSeparate.Get(), nullptr);
    EXPECT_NE(pkClone->m_spSeparate.Get(), spLeaf.Get());
    EXPECT_NE(pkClone->m_kChildren.GetAt(0).Get(), pkClone->m_spSeparate.Get());
    EXPECT_EQ(SgCoreState::Get().m_pkCloneMap, nullptr);
}

// ResetForTests restores the defaults, so the first check does not depend on earlier tests and the
// last shows the reset undoes both setters.
TEST(SgObject, NameCopySettingsStartAsNoneAndDollar) {
    SgCoreState::ResetForTests();
    EXPECT_EQ(SgObject::GetNameCopyMode(), SgObject::NAME_COPY_NONE);
    EXPECT_EQ(SgObject::GetNameCopySuffix(), '$');
    SgObject::SetNameCopyMode(SgObject::NAME_COPY_SUFFIX);
    SgObject::SetNameCopySuffix('#');
    EXPECT_EQ(SgObject::GetNameCopyMode(), SgObject::NAME_COPY_SUFFIX);
    EXPECT_EQ(SgObject::GetNameCopySuffix(), '#');
    SgCoreState::ResetForTests();
    EXPECT_EQ(SgObject::GetNameCopyMode(), SgObject::NAME_COPY_NONE);
    EXPECT_EQ(SgObject::GetNameCopySuffix(), '$');
}
