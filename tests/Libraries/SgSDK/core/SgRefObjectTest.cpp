/*
 * Tests SgRefObject's intrusive reference count together with SgPointer, which holds one reference
 * per non-null pointer. Counts start at zero, and the release that reaches zero deletes the
 * object. Releasing an unheld object wraps the unsigned count instead of deleting. SgPointer
 * copies, moves, converts to a base pointer and assigns by adding the new reference before
 * dropping the old one.
 */
#include <gtest/gtest.h>

#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/core/SgRefObject.h"
#include "tests/Libraries/SgSDK/core/SgTestObjects.h"

TEST(SgRefObject, CountStartsAtZeroAndTheLastReleaseDeletes) {
    // The live count is measured against its value on entry, so objects alive elsewhere do not
    // affect the check.
    const unsigned int uiLive = SgRefObject::GetLiveObjectCount();
    int iDestroyed = 0;
    TestLeaf* pkLeaf = new TestLeaf(1, &iDestroyed);
    // A new object is not held until something calls AddRef.
    EXPECT_EQ(pkLeaf->GetRefCount(), 0u);
    EXPECT_EQ(SgRefObject::GetLiveObjectCount(), uiLive + 1);

    pkLeaf->AddRef();
    pkLeaf->AddRef();
    EXPECT_EQ(pkLeaf->GetRefCount(), 2u);
    pkLeaf->Release();
    EXPECT_EQ(iDestroyed, 0);
    pkLeaf->Release();
    // The release that takes the count from 1 to 0 destroys the object and lowers the live count.
    EXPECT_EQ(iDestroyed, 1);
    EXPECT_EQ(SgRefObject::GetLiveObjectCount(), uiLive);
}

TEST(SgRefObject, NoMarkerIsWrittenWhileTheObjectDies) {
    // The framework's count reads -1 during destruction; the engine's reads 0.
    unsigned int uiCountSeen = 12345;
    TestLeaf* pkLeaf = new TestLeaf;
    // The destructor stores the count it sees here. The 12345 sentinel shows that it was written.
    pkLeaf->m_puiCountInDestructor = &uiCountSeen;
    pkLeaf->AddRef();
    pkLeaf->Release();
    EXPECT_EQ(uiCountSeen, 0u);
}

TEST(SgRefObject, ReleaseOfAnObjectNeverHeldWrapsAndDeletesNothing) {
    int iDestroyed = 0;
    TestLeaf* pkLeaf = new TestLeaf(1, &iDestroyed);
    pkLeaf->Release();
    EXPECT_EQ(iDestroyed, 0);
    // Release on a zero count wraps to 0xFFFFFFFF and deletes nothing. The object stays allocated.
    EXPECT_EQ(pkLeaf->GetRefCount(), 0xFFFFFFFFu);

    // Back to 0, then held and let go once more: that release deletes.
    pkLeaf->AddRef();
    SgPointer<TestLeaf> spLeaf(pkLeaf);
    spLeaf = nullptr;
    EXPECT_EQ(iDestroyed, 1);
}

TEST(SgPointer, HoldsOneReferencePerPointer) {
    const unsigned int uiLive = SgRefObject::GetLiveObjectCount();
    int iDestroyed = 0;
    {
        SgPointer<TestLeaf> spA(new TestLeaf(1, &iDestroyed));
        EXPECT_EQ(spA->GetRefCount(), 1u);
        SgPointer<TestLeaf> spB(spA);
        // A pointer to the base type shares the same count and address.
        SgPointer<SgObject> spBase(spA);
        EXPECT_EQ(spA->GetRefCount(), 3u);
        EXPECT_EQ(spBase.Get(), spA.Get());

        SgPointer<TestLeaf> spMoved(std::move(spB));
        // A move transfers the reference: the source becomes null and the count is unchanged.
        EXPECT_EQ(spB.Get(), nullptr);
        EXPECT_EQ(spA->GetRefCount(), 3u);

        spBase = nullptr;
        spMoved = nullptr;
        EXPECT_EQ(spA->GetRefCount(), 1u);
        EXPECT_EQ(iDestroyed, 0);

        SgPointer<TestLeaf> spNull;
        SgPointer<TestLeaf> spNullCopy(spNull);
        // Copying and assigning null pointers touches no count.
        spNullCopy = spNull;
        EXPECT_FALSE(spNullCopy);
    }
    EXPECT_EQ(iDestroyed, 1);
    EXPECT_EQ(SgRefObject::GetLiveObjectCount(), uiLive);
}

TEST(SgPointer, AssignmentAddsTheNewReferenceBeforeReleasingTheOld) {
    int iOuterDestroyed = 0;
    int iInnerDestroyed = 0;

    // Assigning the object already held keeps it alive.
    SgPointer<TestLeaf> spLeaf(new TestLeaf(1, &iOuterDestroyed));
    // Self-assignment through both overloads: adding before releasing keeps the count from ever
    // reaching zero in between.
    spLeaf = spLeaf.Get();
    spLeaf = spLeaf;
    EXPECT_EQ(iOuterDestroyed, 0);
    EXPECT_EQ(spLeaf->GetRefCount(), 1u);

    // The inner object is held only by the outer one: moving the pointer from the outer to the
    // inner object destroys the outer object and leaves the inner alive.
    TestLeaf* pkInner = new TestLeaf(2, &iInnerDestroyed);
    spLeaf->m_spHeld = pkInner;
    // The inner object gains a second reference before the outer is released. Destroying the outer
    // drops its m_spHeld, leaving the inner at 1.
    spLeaf = pkInner;
    EXPECT_EQ(iOuterDestroyed, 1);
    EXPECT_EQ(iInnerDestroyed, 0);
    EXPECT_EQ(spLeaf->GetRefCount(), 1u);
    EXPECT_EQ(spLeaf->m_iValue, 2);
    spLeaf = nullptr;
    EXPECT_EQ(iInnerDestroyed, 1);
}
