/*
 * Tests two array templates. SgTArray tracks three counts: allocated slots, size (one past the
 * highest used slot), and effective size (non-empty slots). It adds by growing its allocation in
 * steps of its grow-by. Because these arrays hold SgPointer entries, reference counts show when
 * entries are released. SgTPrimitiveArray tracks size and capacity, and its Add doubles a full
 * capacity.
 */
#include <gtest/gtest.h>

#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/core/SgTArray.h"
#include "Libraries/SgSDK/core/SgTPrimitiveArray.h"
#include "tests/Libraries/SgSDK/core/SgTestObjects.h"

namespace {

// These fields mirror GetAllocatedSize, GetSize and GetEffectiveSize in that order.
struct Counts {
    unsigned int uiMax;
    unsigned int uiSize;
    unsigned int uiEffective;
};

template <class T>
Counts CountsOf(const SgTArray<T>& kArray) {
    return {kArray.GetAllocatedSize(), kArray.GetSize(), kArray.GetEffectiveSize()};
}

// gtest needs this equality for EXPECT_EQ on Counts, and PrintTo makes a failing comparison print
// the three counts.
bool operator==(const Counts& a, const Counts& b) {
    return a.uiMax == b.uiMax && a.uiSize == b.uiSize && a.uiEffective == b.uiEffective;
}
void PrintTo(const Counts& c, std::ostream* os) { *os << "{max " << c.uiMax << ", size " << c.uiSize << ", effective " << c.uiEffective << "}"; }

}  // namespace

TEST(SgTArray, AddGrowsByTheGrowByAndHolesAreFilledFirst) {
    SgPointer<TestLeaf> aspLeaf[4] = {new TestLeaf(0), new TestLeaf(1), new TestLeaf(2), new TestLeaf(3)};
    // The array starts with 1 slot and a grow-by of 1, so the three adds grow the allocation from
    // 1 to 2 to 3.
    SgTArray<SgPointer<TestLeaf>> kArray(1, 1);
    EXPECT_EQ(kArray.Add(aspLeaf[0].Get()), 0);
    EXPECT_EQ(kArray.Add(aspLeaf[1].Get()), 1);
    EXPECT_EQ(kArray.Add(aspLeaf[2].Get()), 2);
    EXPECT_EQ(CountsOf(kArray), (Counts{3, 3, 3}));
    // The count is 2 because both aspLeaf and the array's slot hold the leaf.
    EXPECT_EQ(aspLeaf[1]->GetRefCount(), 2u);

    // Emptying a slot keeps the size at 3, lowers the effective size to 2 and drops the array's
    // reference.
    kArray.SetAt(1, nullptr);
    EXPECT_EQ(CountsOf(kArray), (Counts{3, 3, 2}));
    EXPECT_EQ(aspLeaf[1]->GetRefCount(), 1u);

    // AddFirstEmpty fills the lowest empty slot below the size, which is slot 1 here.
    EXPECT_EQ(kArray.AddFirstEmpty(aspLeaf[3].Get()), 1);
    EXPECT_EQ(kArray.GetAt(1).Get(), aspLeaf[3].Get());
    EXPECT_EQ(CountsOf(kArray), (Counts{3, 3, 3}));

    // No hole left: the value goes at the end, growing the array.
    EXPECT_EQ(kArray.AddFirstEmpty(aspLeaf[1].Get()), 3);
    EXPECT_EQ(CountsOf(kArray), (Counts{4, 4, 4}));
    // A null value is not stored.
    EXPECT_EQ(kArray.AddFirstEmpty(nullptr), -1);
    EXPECT_EQ(CountsOf(kArray), (Counts{4, 4, 4}));
}

TEST(SgTArray, SetAtKeepsTheCounts) {
    // The array has a maximum of 4 and a grow-by of 2, but SetAt never grows it, as the steps at
    // index 4 and 100 show.
    SgTArray<unsigned int> kArray(4, 2);
    struct Step {
        unsigned int uiIndex;
        unsigned int uiValue;
        Counts kAfter;
    };
    const Step akSteps[] = {
        {2, 7, {4, 3, 1}},  // past the size: the size follows the index
        {3, 0, {4, 4, 1}},  // an empty value past the size still raises the size
        {0, 5, {4, 4, 2}},  // into an empty slot
        {0, 6, {4, 4, 2}},  // replacing a value
        {2, 0, {4, 4, 1}},  // emptying a slot keeps the size
        {4, 9, {4, 4, 1}},  // at the maximum size: nothing stored
        {100, 9, {4, 4, 1}},
    };
    for (const Step& kStep : akSteps) {
        SCOPED_TRACE(kStep.uiIndex);
        kArray.SetAt(kStep.uiIndex, kStep.uiValue);
        EXPECT_EQ(CountsOf(kArray), kStep.kAfter);
    }
    EXPECT_EQ(kArray.GetAt(0), 6u);
    EXPECT_EQ(kArray.GetAt(4), 0u);
}

TEST(SgTArray, SlotsSkippedBySetAtGrowReadEmpty) {
    // SetAtGrow at index 5 grows a zero-slot array to 9 slots. The five skipped slots read 0 and
    // count as empty, so the next AddFirstEmpty reuses slot 0.
    SgTArray<unsigned int> kArray(0, 4);
    EXPECT_EQ(kArray.SetAtGrow(5, 11u), 5);
    EXPECT_EQ(CountsOf(kArray), (Counts{9, 6, 1}));
    for (unsigned int i = 0; i < 5; ++i) EXPECT_EQ(kArray.GetAt(i), 0u) << i;
    EXPECT_EQ(kArray.AddFirstEmpty(3u), 0);
}

TEST(SgTArray, AGrowByOfZeroReportsTheValueNotStored) {
    // A grow-by of 0 means a full array cannot grow, so the third add returns -1 and the counts
    // stay at 2.
    SgTArray<unsigned int> kArray(2, 0);
    EXPECT_EQ(kArray.Add(1u), 0);
    EXPECT_EQ(kArray.Add(2u), 1);
    EXPECT_EQ(kArray.Add(3u), -1);
    EXPECT_EQ(kArray.AddFirstEmpty(3u), -1);
    EXPECT_EQ(CountsOf(kArray), (Counts{2, 2, 2}));
}

TEST(SgTArray, SetSizeBelowTheSizeReleasesTheDroppedEntries) {
    int iDestroyed = 0;
    SgTArray<SgPointer<TestLeaf>> kArray(3, 1);
    SgPointer<TestLeaf> spKept(new TestLeaf(0, &iDestroyed));
    SgPointer<TestLeaf> spShared(new TestLeaf(1, &iDestroyed));
    kArray.Add(spKept.Get());
    kArray.Add(spShared.Get());
    kArray.Add(new TestLeaf(2, &iDestroyed));  // referenced only by the array

    // Shrinking below the size also shrinks the allocation to 1 and releases slots 1 and 2. Leaf
    // 2, held only by the array, is destroyed, and the shared leaf falls back to its one
    // reference.
    kArray.SetSize(1);
    EXPECT_EQ(iDestroyed, 1);
    EXPECT_EQ(spShared->GetRefCount(), 1u);
    EXPECT_EQ(spKept->GetRefCount(), 2u);
    EXPECT_EQ(CountsOf(kArray), (Counts{1, 1, 1}));
    EXPECT_EQ(kArray.GetAt(0).Get(), spKept.Get());

    // Growing keeps the entries (one reference each) and the new slots read empty.
    kArray.SetSize(5);
    EXPECT_EQ(CountsOf(kArray), (Counts{5, 1, 1}));
    EXPECT_EQ(spKept->GetRefCount(), 2u);
    EXPECT_EQ(kArray.GetAt(4).Get(), nullptr);

    // SetSize(0) releases the last entry, and a later Add still works by growing from zero slots.
    kArray.SetSize(0);
    EXPECT_EQ(CountsOf(kArray), (Counts{0, 0, 0}));
    EXPECT_EQ(spKept->GetRefCount(), 1u);
    EXPECT_EQ(kArray.Add(spKept.Get()), 0);
    EXPECT_EQ(CountsOf(kArray), (Counts{1, 1, 1}));
}

TEST(SgTArray, RemoveAtAndFillMovesTheLastEntryIntoTheHole) {
    SgPointer<TestLeaf> spA(new TestLeaf(1)), spB(new TestLeaf(2)), spC(new TestLeaf(3));
    SgTArray<SgPointer<TestLeaf>> kArray(4, 1);
    kArray.Add(spA.Get());
    kArray.Add(spB.Get());
    kArray.Add(spC.Get());

    // The last entry (C in slot 2) moves into the hole, so order is not kept and the size drops to
    // 2. The returned pointer carries the removed entry's reference.
    SgPointer<TestLeaf> spRemoved = kArray.RemoveAtAndFill(0);
    EXPECT_EQ(spRemoved.Get(), spA.Get());
    EXPECT_EQ(CountsOf(kArray), (Counts{4, 2, 2}));
    EXPECT_EQ(kArray.GetAt(0).Get(), spC.Get());
    EXPECT_EQ(kArray.GetAt(1).Get(), spB.Get());
    EXPECT_EQ(kArray.GetAt(2).Get(), nullptr);
    EXPECT_EQ(spC->GetRefCount(), 2u);
    EXPECT_EQ(spA->GetRefCount(), 2u);  // ours and the returned pointer
    spRemoved = nullptr;
    EXPECT_EQ(spA->GetRefCount(), 1u);

    // The last entry itself, an empty entry, and an index past the size.
    EXPECT_EQ(kArray.RemoveAtAndFill(1).Get(), spB.Get());
    EXPECT_EQ(CountsOf(kArray), (Counts{4, 1, 1}));
    kArray.SetAt(2, nullptr);
    // SetAt raised the size to 3 with slot 2 empty. Removing empty slot 1 still moves the last
    // slot down and lowers the size to 2.
    EXPECT_EQ(kArray.RemoveAtAndFill(1).Get(), nullptr);
    EXPECT_EQ(CountsOf(kArray), (Counts{4, 2, 1}));
    // Index 2 now equals the size, so nothing changes and null is returned.
    EXPECT_EQ(kArray.RemoveAtAndFill(2).Get(), nullptr);
    EXPECT_EQ(CountsOf(kArray), (Counts{4, 2, 1}));
}

TEST(SgTArray, RemoveAllReleasesAndKeepsTheStorage) {
    int iDestroyed = 0;
    {
        // With 2 slots and a grow-by of 2, the third add grows the array to 4 slots, and RemoveAll
        // keeps that storage.
        SgTArray<SgPointer<TestLeaf>> kArray(2, 2);
        kArray.Add(new TestLeaf(0, &iDestroyed));
        kArray.Add(new TestLeaf(1, &iDestroyed));
        kArray.Add(new TestLeaf(2, &iDestroyed));
        kArray.RemoveAll();
        EXPECT_EQ(iDestroyed, 3);
        EXPECT_EQ(CountsOf(kArray), (Counts{4, 0, 0}));
        kArray.Add(new TestLeaf(3, &iDestroyed));
    }
    // The destructor releases what is left.
    EXPECT_EQ(iDestroyed, 4);
}

TEST(SgTPrimitiveArray, AddDoublesTheCapacity) {
    SgTPrimitiveArray<unsigned int> kArray;
    // Capacity starts at 0, the first add makes it 1, and each add into a full array doubles it:
    // 1, 2, 4, 8, 16.
    const unsigned int auiCapacities[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
    for (unsigned int i = 0; i < 9; ++i) {
        EXPECT_TRUE(kArray.Add(100 + i));
        EXPECT_EQ(kArray.GetCapacity(), auiCapacities[i]) << i;
        EXPECT_EQ(kArray.GetSize(), i + 1);
    }
    for (unsigned int i = 0; i < 9; ++i) EXPECT_EQ(kArray.GetAt(i), 100 + i);
    // Index 9 lies inside capacity 16 but past the size, and it reads 0.
    EXPECT_EQ(kArray.GetAt(9), 0u);
}

TEST(SgTPrimitiveArray, ReallocKeepsWhatFits) {
    // The fourth add into this capacity-3 array doubles it to 6.
    SgTPrimitiveArray<unsigned int> kArray(3);
    EXPECT_EQ(kArray.GetCapacity(), 3u);
    for (unsigned int i = 0; i < 5; ++i) kArray.Add(i);
    EXPECT_EQ(kArray.GetCapacity(), 6u);

    // Reallocating below the size cuts the size to 2 and keeps entries 0 and 1. Growing afterwards
    // keeps both and leaves the size unchanged.
    EXPECT_TRUE(kArray.Realloc(2));
    EXPECT_EQ(kArray.GetSize(), 2u);
    EXPECT_EQ(kArray.GetAt(1), 1u);
    EXPECT_TRUE(kArray.Realloc(10));
    EXPECT_EQ(kArray.GetSize(), 2u);
    EXPECT_EQ(kArray.GetCapacity(), 10u);
    EXPECT_EQ(kArray.GetAt(0), 0u);
    EXPECT_EQ(kArray.GetAt(1), 1u);

    kArray.RemoveAll();
    EXPECT_EQ(kArray.GetSize(), 0u);
    EXPECT_EQ(kArray.GetCapacity(), 10u);
    // Realloc(0) drops the storage, and the next Add starts again at capacity 1.
    EXPECT_TRUE(kArray.Realloc(0));
    EXPECT_EQ(kArray.GetCapacity(), 0u);
    EXPECT_TRUE(kArray.Add(42u));
    EXPECT_EQ(kArray.GetCapacity(), 1u);
}

TEST(SgTArray, AddingAnEntryOfTheSameArrayWhileItGrows) {
    SgPointer<TestLeaf> spLeaf(new TestLeaf(1));
    SgTArray<SgPointer<TestLeaf>> kArray(1, 1);
    kArray.Add(spLeaf.Get());
    // The added value is a reference to the array's own slot 0 while the array must grow from 1 to
    // 2 slots. The count of 3 is spLeaf plus the two slots.
    EXPECT_EQ(kArray.Add(kArray.GetAt(0)), 1);
    EXPECT_EQ(kArray.GetAt(1).Get(), spLeaf.Get());
    EXPECT_EQ(spLeaf->GetRefCount(), 3u);
}
