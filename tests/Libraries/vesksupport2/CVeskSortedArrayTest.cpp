/*
 * Checks CVeskSortedArray. The array is built with a three-way compare and an order flag: 0 keeps
 * the elements ascending and 1 keeps them descending. Search returns the element's index when the
 * key is present, or else the index where the key would be inserted, and reports which case it was
 * through its bool out value. SearchEndsFirst must agree with Search on every key. InsertSorted
 * and InsertUnique follow a uniqueness flag given at construction, and reference-counted pointers
 * stored in the array hold one extra reference each until they are removed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/CVeskSortedArray.h"

namespace {

// Returns -1, 0 or 1 as the element sorts before, equal to or after the key, the sign convention
// the array's searches and inserts are driven by.
int CompareInts(const int32_t& element, const int32_t& key) { return element < key ? -1 : (element > key ? 1 : 0); }


}  // namespace

TEST(CVeskSortedArrayTest, SearchGivesTheIndexFoundOrTheInsertionIndexInBothOrders) {
    struct Case {
        int order;
        int32_t key;
        int index;
        bool found;
    };
    const std::vector<int32_t> ascending{10, 20, 30, 40, 50};
    const std::vector<int32_t> descending{50, 40, 30, 20, 10};
    // In descending order the insertion index still counts from the front: 45 goes between 50 and
    // 40 at index 1, and 5 goes after the last element at index 5.
    for (const Case& c : {Case{0, 10, 0, true}, Case{0, 30, 2, true}, Case{0, 50, 4, true}, Case{0, 5, 0, false},
                          Case{0, 15, 1, false}, Case{0, 45, 4, false}, Case{0, 55, 5, false},
                          Case{1, 50, 0, true}, Case{1, 20, 3, true}, Case{1, 55, 0, false},
                          Case{1, 45, 1, false}, Case{1, 15, 4, false}, Case{1, 5, 5, false}}) {
        CVeskSortedArray<int32_t> array(CompareInts, c.order);
        for (int32_t v : c.order ? descending : ascending) array.Add(v);
        // Seeds found with the opposite of the expected answer, so the check fails unless Search
        // writes it.
        bool found = !c.found;
        EXPECT_EQ(array.Search(c.key, &found), c.index) << c.order << " " << c.key;
        EXPECT_EQ(found, c.found) << c.order << " " << c.key;
    }
    // Built without an order argument; an empty array gives index 0 and not found.
    CVeskSortedArray<int32_t> empty(CompareInts);
    bool found = true;
    EXPECT_EQ(empty.Search(1, &found), 0);
    EXPECT_FALSE(found);
}

TEST(CVeskSortedArrayTest, EveryKeyLandsBetweenItsNeighboursAndTheEndCheckAgrees) {
    for (int order : {0, 1}) {
        for (int size = 0; size <= 20; ++size) {
            std::vector<int32_t> values;
            for (int i = 0; i < size; ++i) values.push_back(order ? 10 * (size - i) : 10 * (i + 1));
            CVeskSortedArray<int32_t> array(CompareInts, order);
            for (int32_t v : values) array.Add(v);
            // Keys step by 5 from 0 to 15 past the largest element. Every multiple of 10 in the
            // array is a hit, and the odd fives fall between neighbours or beyond either end. For
            // example, with size 3 ascending (10, 20, 30), key 25 must give index 2 and not found.
            for (int32_t key = 0; key <= 10 * size + 15; key += 5) {
                bool found = false;
                const int index = array.Search(key, &found);
                ASSERT_EQ(found, key % 10 == 0 && key >= 10 && key <= 10 * size);
                if (found) {
                    ASSERT_EQ(array[index], key);
                } else {
                    // Everything before the index sorts before the key, everything from it on after.
                    for (int i = 0; i < size; ++i) {
                        // In descending order, sorting before the key means being larger than it.
                        const bool before = order ? array[i] > key : array[i] < key;
                        ASSERT_EQ(before, i < index) << order << " size " << size << " key " << key;
                    }
                }
                // Seeded against the found result, so SearchEndsFirst has to set it itself.
                bool foundEnds = !found;
                ASSERT_EQ(array.SearchEndsFirst(key, &foundEnds), index) << order << " " << size << " " << key;
                ASSERT_EQ(foundEnds, found);
            }
        }
    }
}

TEST(CVeskSortedArrayTest, UniqueInsertionRefusesEqualKeys) {
    // The third argument true refuses equal keys: of 30, 10, 20, 30, 10 only three stay, stored as
    // 10, 20, 30.
    CVeskSortedArray<int32_t> unique(CompareInts, 0, true);
    for (int32_t v : {30, 10, 20, 30, 10}) unique.InsertSorted(v);
    EXPECT_EQ(unique.GetCount(), 3);
    EXPECT_EQ(unique[0], 10);
    EXPECT_EQ(unique[2], 30);
    // A refused insert returns -1; an accepted one returns its index, here 2 for 25 in 10, 20, 30.
    EXPECT_EQ(unique.InsertSorted(20), -1);
    EXPECT_EQ(unique.InsertSorted(25), 2);
    EXPECT_TRUE(unique.InsertUnique(5));
    EXPECT_FALSE(unique.InsertUnique(5));
    EXPECT_EQ(unique.GetCount(), 5);

    // Descending with repeats allowed: 1, 3, 2, 3 is stored as 3, 3, 2, 1.
    CVeskSortedArray<int32_t> repeats(CompareInts, 1, false);
    for (int32_t v : {1, 3, 2, 3}) repeats.InsertSorted(v);
    EXPECT_EQ(repeats.GetCount(), 4);
    EXPECT_EQ(repeats[0], 3);
    EXPECT_EQ(repeats[1], 3);
    EXPECT_EQ(repeats[3], 1);
    // InsertUnique refuses an equal element whatever the flag says.
    EXPECT_FALSE(repeats.InsertUnique(2));
}

TEST(CVeskSortedArrayTest, PointersSortedByAddressKeepTheirReferences) {
    struct Counted : CVeskRC {};
    using Ptr = CVeskRCPtr<Counted>;
    auto byAddress = [](const Ptr& element, const Ptr& key) {
        const uintptr_t a = reinterpret_cast<uintptr_t>(element.Get());
        const uintptr_t b = reinterpret_cast<uintptr_t>(key.Get());
        return a < b ? -1 : (a > b ? 1 : 0);
    };
    // Elements compare by the address they point to, so the order checked below is address order.
    CVeskSortedArray<Ptr> array(byAddress, 0, true);
    Ptr objects[5] = {new Counted, new Counted, new Counted, new Counted, new Counted};
    for (const Ptr& p : objects) EXPECT_TRUE(array.InsertUnique(p));
    for (const Ptr& p : objects) EXPECT_FALSE(array.InsertUnique(p));
    for (int i = 1; i < array.GetCount(); ++i) EXPECT_LT(array[i - 1].Get(), array[i].Get());
    // Each object is held once by the objects array and once by the sorted array.
    for (const Ptr& p : objects) EXPECT_EQ(p->GetRefCount(), 2);
    bool found = false;
    // Removing the element that Search finds releases the sorted array's reference, leaving only
    // the one in objects.
    array.RemoveAt(array.Search(objects[2], &found));
    EXPECT_TRUE(found);
    EXPECT_EQ(objects[2]->GetRefCount(), 1);
}
