/*
 * Checks CVeskIntPairList, a named list of name/number pairs. Names are found without regard to
 * case; a lookup returns the pair's index, or -1 or a caller's default when nothing matches. The
 * list keeps one reference on each pair it holds. Two iterators walk the pairs through GetPairs:
 * CVeskArrayIterator visits each pair, and CVeskFilteredArrayIterator stops only on pairs its
 * callback accepts. Both iterators are driven by First, IsDone, Next and Current, also through the
 * CVeskIterator base.
 */
#include <gtest/gtest.h>

#include "Libraries/vesksupport2/CVeskIntPairList.h"
#include "Libraries/vesksupport2/CVeskFilteredArrayIterator.h"
#include "Libraries/vesksupport2/CVeskIterator.h"

namespace {

// The values are 0 to 3 in insertion order, so each pair's index and value are the same number in
// these tests.
CVeskRCPtr<CVeskIntPairList> PlayModes() {
    CVeskRCPtr<CVeskIntPairList> list(new CVeskIntPairList(VeskString("Play Mode")));
    list->Add("Race", 0);
    list->Add("TimeTrial", 1);
    list->Add("Duel", 2);
    list->Add("VersusCop", 3);
    return list;
}

}  // namespace

TEST(CVeskIntPairListTest, NamesAndNumbersAreLookedUpIgnoringCase) {
    const CVeskRCPtr<CVeskIntPairList> list = PlayModes();
    EXPECT_STREQ(list->GetName().GetText(), "Play Mode");
    EXPECT_EQ(list->GetCount(), 4);
    EXPECT_EQ(list->IndexOf("duel"), 2);
    EXPECT_EQ(list->FindName("VERSUSCOP"), 3);
    // Only whole names match: "Duels" finds nothing even though "Duel" starts it.
    EXPECT_EQ(list->IndexOf("Duels"), -1);
    EXPECT_EQ(list->IndexOf(nullptr), -1);
    EXPECT_EQ(list->FindValue(1), 1);
    EXPECT_EQ(list->FindValue(7), -1);
    EXPECT_EQ(list->FindValueByName("timetrial"), 1);
    // With no matching name, the second argument comes back instead of -1.
    EXPECT_EQ(list->FindValueByName("Sprint", -5), -5);
    EXPECT_STREQ(list->GetAt(3)->GetName().GetText(), "VersusCop");
}

TEST(CVeskIntPairListTest, TheListHoldsOneReferenceOnEachPair) {
    CVeskRCPtr<CVeskIntPair> pair(new CVeskIntPair(VeskString("Morning"), 0));
    {
        CVeskRCPtr<CVeskIntPairList> list(new CVeskIntPairList(VeskString("TimeOfDay")));
        // The fillers are handed over as raw new pointers, and the list's reference is their only
        // one, as the count of 1 below shows.
        for (int i = 0; i < 5; ++i) list->Add(new CVeskIntPair(VeskString::Format("Filler%d", i), i));
        EXPECT_TRUE(list->Add(pair.Get()));
        // The pair is held by the local pointer and by the list, so its count is 2. When the list
        // goes at the end of the block, it drops back to 1.
        EXPECT_EQ(pair->GetRefCount(), 2);
        EXPECT_EQ(list->GetAt(0)->GetRefCount(), 1);
    }
    EXPECT_EQ(pair->GetRefCount(), 1);
}

TEST(CVeskIntPairListTest, ArrayIteratorWalksThePairs) {
    const CVeskRCPtr<CVeskIntPairList> list = PlayModes();
    CVeskArrayIterator<CVeskRCPtr<CVeskIntPair>> it(list->GetPairs());
    // Before First there is no current element.
    EXPECT_TRUE(it.Current().IsNull());
    VeskString names;
    int steps = 0;
    for (it.First(); !it.IsDone(); it.Next()) {
        names += it.Current()->GetName();
        names += ",";
        ++steps;
    }
    EXPECT_EQ(steps, 4);
    EXPECT_STREQ(names.GetText(), "Race,TimeTrial,Duel,VersusCop,");
    // After the last pair, Current is null again, just as it was before First.
    EXPECT_TRUE(it.Current().IsNull());

    // Through the abstract base, as the menus walk.
    CVeskIterator<CVeskRCPtr<CVeskIntPair>>* walk = new CVeskArrayIterator<CVeskRCPtr<CVeskIntPair>>(list->GetPairs());
    walk->First();
    walk->Next();
    EXPECT_EQ(walk->Current()->GetValue(), 1);
    // The iterator is deleted through its abstract base. The pair's count afterwards is back to
    // the list's single reference.
    delete walk;
    EXPECT_EQ(list->GetAt(1)->GetRefCount(), 1);
}

TEST(CVeskIntPairListTest, FilteredIteratorStopsOnlyOnAcceptedPairs) {
    const CVeskRCPtr<CVeskIntPairList> list = PlayModes();
    // Odd values only; the first pair (value 0) is passed over by First already.
    auto odd = [](const CVeskRCPtr<CVeskIntPair>& pair, void*) { return (pair->GetValue() & 1) != 0; };
    CVeskFilteredArrayIterator<CVeskRCPtr<CVeskIntPair>> it(list->GetPairs(), odd, nullptr);
    VeskString names;
    for (it.First(); !it.IsDone(); it.Next()) {
        names += it.Current()->GetName();
        names += ",";
    }
    // Only values 1 and 3 pass the filter.
    EXPECT_STREQ(names.GetText(), "TimeTrial,VersusCop,");

    // Nothing accepted: First is already past the end. No filter: every pair.
    auto none = [](const CVeskRCPtr<CVeskIntPair>&, void*) { return false; };
    CVeskFilteredArrayIterator<CVeskRCPtr<CVeskIntPair>> empty(list->GetPairs(), none, nullptr);
    empty.First();
    EXPECT_TRUE(empty.IsDone());
    // A null filter accepts every pair.
    CVeskFilteredArrayIterator<CVeskRCPtr<CVeskIntPair>> all(list->GetPairs(), nullptr, nullptr);
    int steps = 0;
    for (all.First(); !all.IsDone(); all.Next()) ++steps;
    EXPECT_EQ(steps, 4);
}
