/*
 * Tests two pointer-item lists: SgTList, which keeps a first node that takes the first item and
 * receives the second item when the first is removed, and SgTPointerList, which can also be walked
 * from the tail. Each test builds a list, changes it, then reads it back through Forward and
 * Backward, which walk positions the way callers do. The reference-count tests store SgPointer
 * items and watch TestLeaf destruction counters to show that each node holds one reference and
 * gives it up when the node goes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/core/SgTList.h"
#include "Libraries/SgSDK/core/SgTPointerList.h"
#include "tests/Libraries/SgSDK/core/SgTestObjects.h"

namespace {

// Works for both list types: GetNext returns the item at pos and moves pos on, so the loop ends
// when the position after the last node comes back null.
template <class List>
std::vector<int*> Forward(const List& kList) {
    std::vector<int*> kItems;
    auto pos = kList.GetHeadPos();
    while (pos) kItems.push_back(kList.GetNext(pos));
    return kItems;
}

// Only SgTPointerList walks from the tail; GetPrev mirrors GetNext, so comparing both walks shows
// the prev links agree with the next links.
std::vector<int*> Backward(const SgTPointerList<int*>& kList) {
    std::vector<int*> kItems;
    auto pos = kList.GetTailPos();
    while (pos) kItems.push_back(kList.GetPrev(pos));
    return kItems;
}

}  // namespace

TEST(SgTList, AddHeadAndAddTailKeepTheFirstNodeInFront) {
    int a = 0, b = 0, c = 0, d = 0;
    SgTList<int*> kList;
    EXPECT_TRUE(kList.IsEmpty());
    EXPECT_EQ(kList.GetHeadPos(), nullptr);
    EXPECT_EQ(kList.GetSize(), 0u);

    kList.AddTail(&b);  // the empty first node takes it
    kList.AddHead(&a);
    kList.AddTail(&c);
    // Null items are ignored at either end: the size stays 3 and neither the walk nor Contains
    // sees a null.
    kList.AddHead(nullptr);
    kList.AddTail(nullptr);
    EXPECT_EQ(Forward(kList), (std::vector<int*>{&a, &b, &c}));
    EXPECT_EQ(kList.GetSize(), 3u);
    EXPECT_TRUE(kList.Contains(&b));
    EXPECT_FALSE(kList.Contains(&d));
    EXPECT_FALSE(kList.Contains(nullptr));

    // Once the list holds items, AddHead puts d ahead of the first node's item, so the walk starts
    // with d.
    kList.AddHead(&d);
    EXPECT_EQ(Forward(kList), (std::vector<int*>{&d, &a, &b, &c}));
}

TEST(SgTList, RemoveFromTheFirstNodeAndFromInside) {
    int a = 0, b = 0, c = 0, x = 0;
    struct Case {
        std::vector<int*> kBefore;
        int* pRemoved;
        std::vector<int*> kAfter;
    };
    // The last three rows remove something absent (an item not in the list, a null, anything from
    // an empty list), and each leaves the list unchanged.
    const Case akCases[] = {
        {{&a, &b}, &a, {&b}},  // the second item moves into the first node
        {{&a}, &a, {}},
        {{&a, &b, &c}, &b, {&a, &c}},
        {{&a, &b, &c}, &c, {&a, &b}},
        {{&a, &b}, &x, {&a, &b}},
        {{&a, &b}, nullptr, {&a, &b}},
        {{}, &a, {}},
    };
    for (const Case& kCase : akCases) {
        SgTList<int*> kList;
        for (int* p : kCase.kBefore) kList.AddTail(p);
        kList.Remove(kCase.pRemoved);
        EXPECT_EQ(Forward(kList), kCase.kAfter);
        EXPECT_EQ(kList.GetSize(), kCase.kAfter.size());
        EXPECT_EQ(kList.IsEmpty(), kCase.kAfter.empty());
    }
}

TEST(SgTList, PointerItemsHoldAReferencePerNode) {
    int iDestroyed = 0;
    SgPointer<TestLeaf> spA(new TestLeaf(1, &iDestroyed));
    SgPointer<TestLeaf> spB(new TestLeaf(2, &iDestroyed));
    {
        SgTList<SgPointer<TestLeaf>> kList;
        kList.AddHead(spB);
        kList.AddHead(spA);
        kList.AddTail(new TestLeaf(3, &iDestroyed));
        // Each SgPointer stored in a node adds one reference to the local one, so A and B count 2;
        // leaf 3, added by raw pointer, has only the list's reference.
        EXPECT_EQ(spA->GetRefCount(), 2u);
        EXPECT_EQ(spB->GetRefCount(), 2u);

        auto pos = kList.GetHeadPos();
        // GetNext hands back a copy, raising A to 3 until spItem is cleared.
        SgPointer<TestLeaf> spItem = kList.GetNext(pos);
        EXPECT_EQ(spItem.Get(), spA.Get());
        EXPECT_EQ(spA->GetRefCount(), 3u);
        spItem = nullptr;

        // Removing the first item moves B into the first node: still one reference from the list.
        kList.Remove(spA);
        EXPECT_EQ(spA->GetRefCount(), 1u);
        EXPECT_EQ(spB->GetRefCount(), 2u);
        EXPECT_EQ(kList.GetSize(), 2u);
        EXPECT_EQ(iDestroyed, 0);
    }
    // Destroying the list kills only leaf 3, which nothing else held, and B drops back to the
    // local pointer's single reference.
    EXPECT_EQ(iDestroyed, 1);
    EXPECT_EQ(spB->GetRefCount(), 1u);
}

TEST(SgTPointerList, AddHeadAndRemovePosKeepBothDirectionsLinked) {
    int a = 0, b = 0, c = 0, d = 0;
    struct Case {
        int iRemovedIndex;  // position in head-first order
        std::vector<int*> kAfter;
        int* pNextPos;  // item at the position after the removal, null when none
    };
    const Case akCases[] = {
        {0, {&b, &c, &d}, &b},
        {1, {&a, &c, &d}, &c},
        {3, {&a, &b, &c}, nullptr},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.iRemovedIndex);
        SgTPointerList<int*> kList;
        // Adding d, c, b, a at the head gives the head-first order a, b, c, d.
        for (int* p : {&d, &c, &b, &a}) kList.AddHead(p);
        EXPECT_EQ(Forward(kList), (std::vector<int*>{&a, &b, &c, &d}));

        auto pos = kList.GetHeadPos();
        for (int i = 0; i < kCase.iRemovedIndex; ++i) kList.GetNext(pos);
        // RemovePos unlinks the node, returns its item and moves pos to the next node, so removing
        // the tail at index 3 leaves pos null.
        int* pRemoved = kList.RemovePos(pos);
        EXPECT_EQ(pRemoved, (std::vector<int*>{&a, &b, &c, &d})[kCase.iRemovedIndex]);
        EXPECT_EQ(pos ? pos->m_item : nullptr, kCase.pNextPos);
        EXPECT_EQ(kList.GetSize(), 3u);
        EXPECT_EQ(Forward(kList), kCase.kAfter);
        const std::vector<int*> kReversed(kCase.kAfter.rbegin(), kCase.kAfter.rend());
        // The reversed walk catches a prev link or tail still pointing at the removed node.
        EXPECT_EQ(Backward(kList), kReversed);
    }
}

TEST(SgTPointerList, RemovingEverythingEmptiesHeadAndTail) {
    int a = 0, b = 0;
    SgTPointerList<int*> kList;
    kList.AddHead(&a);
    auto pos = kList.GetHeadPos();
    EXPECT_EQ(kList.RemovePos(pos), &a);
    EXPECT_EQ(pos, nullptr);
    EXPECT_EQ(kList.GetHeadPos(), nullptr);
    EXPECT_EQ(kList.GetTailPos(), nullptr);
    // A null position removes nothing and returns null.
    EXPECT_EQ(kList.RemovePos(pos), nullptr);

    // The tail is set again by the first AddHead of an empty list.
    kList.AddHead(&a);
    kList.AddHead(&b);
    // a went in first and b in front of it, so the walk from the tail gives a then b.
    EXPECT_EQ(Backward(kList), (std::vector<int*>{&a, &b}));
    kList.RemoveAll();
    EXPECT_EQ(kList.GetSize(), 0u);
    EXPECT_TRUE(kList.IsEmpty());
    EXPECT_EQ(kList.GetHeadPos(), nullptr);
    EXPECT_EQ(kList.GetTailPos(), nullptr);
    kList.AddHead(&b);
    EXPECT_EQ(Forward(kList), (std::vector<int*>{&b}));
}

TEST(SgTPointerList, PointerItemsAreReleasedWithTheirNodes) {
    int iDestroyed = 0;
    {
        SgTPointerList<SgPointer<TestLeaf>> kList;
        kList.AddHead(new TestLeaf(1, &iDestroyed));
        kList.AddHead(new TestLeaf(2, &iDestroyed));
        kList.AddHead(new TestLeaf(3, &iDestroyed));
        auto pos = kList.GetHeadPos();
        SgPointer<TestLeaf> spRemoved = kList.RemovePos(pos);
        EXPECT_EQ(spRemoved->m_iValue, 3);
        // The removed node no longer holds a reference, so the returned pointer's is the only one
        // and clearing it destroys leaf 3 at once.
        EXPECT_EQ(spRemoved->GetRefCount(), 1u);
        spRemoved = nullptr;
        EXPECT_EQ(iDestroyed, 1);
    }
    // The list's destruction releases leaves 1 and 2.
    EXPECT_EQ(iDestroyed, 3);
}
