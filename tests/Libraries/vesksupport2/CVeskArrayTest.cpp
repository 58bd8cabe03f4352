/*
 * Drives the growable array through its public calls: growth by doubling or by the missing count,
 * with the heap's spare room taken as capacity; inserts that shift in place or move to new
 * storage; removal and clearing that release exactly what they drop; and find and copy. Elements
 * are 32-bit words, shared-buffer strings and reference-counted pointers, so reference counts and
 * buffer pointers show what was copied, shared or released. Capacities are checked as exact
 * numbers, so they follow the heap's granted sizes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"

namespace CVeskArrayTestFile {

namespace {

// An empty reference-counted type, whose count shows how many holders there are.
struct Counted : CVeskRC {};

// Copies that share the elements' buffers, so those buffers stay alive and their pointers can be
// compared after the array moves.
std::vector<VeskString> Texts(const CVeskArray<VeskString>& array) {
    std::vector<VeskString> texts;
    for (int i = 0; i < array.GetCount(); ++i) texts.push_back(array[i]);
    return texts;
}

std::vector<std::string> Strings(const CVeskArray<VeskString>& array) {
    std::vector<std::string> out;
    for (int i = 0; i < array.GetCount(); ++i) out.emplace_back(array[i].GetText());
    return out;
}

}  // namespace

TEST(CVeskArrayTest, GrowthDoublesAndTakesTheHeapsSpareRoomAsCapacity) {
    CVeskArray<int32_t> array;
    EXPECT_EQ(array.GetData(), nullptr);
    std::vector<int> capacities;
    for (int i = 0; i < 9; ++i) {
        array.Add(i);
        // The capacity after each add: the ninth add finds 8 of 8 used, so doubling asks for 16
        // words.
        capacities.push_back(array.GetCapacity());
    }
    // 1, 2, 4 and 8 words are granted exactly; 16 words (64 bytes) are granted 76 bytes.
    EXPECT_EQ(capacities, (std::vector<int>{1, 2, 4, 4, 8, 8, 8, 8, 19}));
    for (int i = 0; i < 9; ++i) EXPECT_EQ(array[i], i);

    CVeskArray<int32_t> three;
    // Reserve(3) gives exactly 3, and the fourth Add then doubles it to 6.
    three.Reserve(3);
    for (int i = 0; i < 3; ++i) three.Add(i);
    EXPECT_EQ(three.GetCapacity(), 3);
    three.Add(3);
    EXPECT_EQ(three.GetCapacity(), 6);

    // 4 + max(4, 10) = 14 elements asked for: 56 bytes, granted 60.
    CVeskArray<int32_t> four;
    four.Reserve(4);
    for (int i = 0; i < 4; ++i) four.Add(i);
    // GrowCapacity reports the 14 the growth rule asks for; the capacity after the insert is 15
    // because 60 bytes were granted.
    EXPECT_EQ(four.GrowCapacity(14), 14);
    // Ten copies of 7 go in at index 2, so the old elements 2 and 3 end at indices 12 and 13.
    four.InsertAt(2, 10, 7);
    EXPECT_EQ(four.GetCount(), 14);
    EXPECT_EQ(four.GetCapacity(), 15);
    EXPECT_EQ(four[0], 0);
    EXPECT_EQ(four[1], 1);
    for (int i = 2; i < 12; ++i) EXPECT_EQ(four[i], 7);
    EXPECT_EQ(four[12], 2);
    EXPECT_EQ(four[13], 3);
}

TEST(CVeskArrayTest, GrowsPast65535Elements) {
    CVeskArray<int32_t> words;
    CVeskArray<VeskString> texts;
    const VeskString text("entry");
    for (int i = 0; i < 70000; ++i) {
        ASSERT_NE(words.Add(i), nullptr);
        ASSERT_NE(texts.Add(text), nullptr);
    }
    EXPECT_EQ(words.GetCount(), 70000);
    EXPECT_GE(words.GetCapacity(), 70000);
    for (int i = 0; i < 70000; ++i) ASSERT_EQ(words[i], i);
    EXPECT_EQ(words.Find(69999), 69999);
    // The local text plus 70000 copies that share its buffer.
    EXPECT_EQ(text.GetRefCount(), 70001u);

    words.InsertAt(0, 70000, -1);
    EXPECT_EQ(words.GetCount(), 140000);
    EXPECT_EQ(words[69999], -1);
    EXPECT_EQ(words[70000], 0);
    EXPECT_EQ(words[139999], 69999);

    texts.Clear(true);
    EXPECT_EQ(text.GetRefCount(), 1u);
}

TEST(CVeskArrayTest, InsertionWithoutGrowthShiftsBothWays) {
    // Fewer elements behind the position than inserted copies, and more.
    struct Case {
        int position;
        int n;
        std::vector<std::string> result;
    };
    // Behind position 3 lie 2 elements for 4 copies; behind 1 lie 4 for 2; position 5 appends;
    // position 0 moves all five.
    for (const Case& c : {Case{3, 4, {"a", "b", "c", "X", "X", "X", "X", "d", "e"}},
                          Case{1, 2, {"a", "X", "X", "b", "c", "d", "e"}},
                          Case{5, 2, {"a", "b", "c", "d", "e", "X", "X"}},
                          Case{0, 5, {"X", "X", "X", "X", "X", "a", "b", "c", "d", "e"}}}) {
        CVeskArray<VeskString> array;
        array.Reserve(16);
        for (const char* t : {"a", "b", "c", "d", "e"}) array.Add(VeskString(t));
        const VeskString* storage = array.GetData();
        const VeskString x("X");
        array.InsertAt(c.position, c.n, x);
        // Reserve(16) leaves room for every result, so the insert stays in the same storage.
        EXPECT_EQ(array.GetData(), storage);
        EXPECT_EQ(Strings(array), c.result);
        // One reference for x itself plus one for each inserted copy.
        EXPECT_EQ(x.GetRefCount(), static_cast<uint32_t>(c.n + 1));
    }
}

TEST(CVeskArrayTest, InsertingAnElementOfTheArrayItself) {
    // With no reserve the insert needs new storage while its argument still refers into the old;
    // with 16 reserved the element it names is shifted. Either way "c", the value before the
    // insert, must be copied.
    for (int reserve : {0, 16}) {
        CVeskArray<VeskString> array;
        array.Reserve(reserve);
        for (const char* t : {"a", "b", "c"}) array.Add(VeskString(t));
        array.InsertAt(0, 2, array[2]);
        array.Add(array[0]);
        EXPECT_EQ(Strings(array), (std::vector<std::string>{"c", "c", "a", "b", "c", "c"})) << reserve;
    }
}

TEST(CVeskArrayTest, RemovingReleasesExactlyTheRemovedElements) {
    CVeskRCPtr<Counted> objects[4] = {new Counted, new Counted, new Counted, new Counted};
    CVeskArray<CVeskRCPtr<Counted>> array;
    for (auto& o : objects) array.Add(o);
    const void* storage = array.GetData();
    array.RemoveAt(1);
    // Each object holds one reference from the local array and one from the array under test.
    EXPECT_EQ(objects[0]->GetRefCount(), 2);
    EXPECT_EQ(objects[1]->GetRefCount(), 1);
    EXPECT_EQ(objects[2]->GetRefCount(), 2);
    EXPECT_EQ(objects[3]->GetRefCount(), 2);
    EXPECT_EQ(array.GetCount(), 3);
    EXPECT_TRUE(array[1] == objects[2]);
    EXPECT_EQ(array.GetData(), storage);

    // A count of 0 and an index past the end both remove nothing.
    array.RemoveAt(0, 0);
    array.RemoveAt(7);
    EXPECT_EQ(array.GetCount(), 3);
    // Asking for 5 from index 1 with 3 elements removes the 2 there are, releasing objects[2] and
    // objects[3].
    array.RemoveAt(1, 5);
    EXPECT_EQ(array.GetCount(), 1);
    EXPECT_EQ(objects[2]->GetRefCount(), 1);
    EXPECT_EQ(objects[3]->GetRefCount(), 1);

    // Only objects[0] is left: removing objects[3] finds nothing and leaves 1 element, and
    // removing objects[0] leaves 0 and drops its reference.
    EXPECT_EQ(array.Remove(objects[3]), 1);
    EXPECT_EQ(array.Remove(objects[0]), 0);
    EXPECT_EQ(objects[0]->GetRefCount(), 1);
}

TEST(CVeskArrayTest, ClearKeepsOrFreesTheStorage) {
    CVeskArray<VeskString> array;
    const VeskString text("kept");
    for (int i = 0; i < 5; ++i) array.Add(text);
    const VeskString* storage = array.GetData();
    const int capacity = array.GetCapacity();

    // Clear(false) releases the elements but keeps the storage, so filling back up to the old
    // capacity needs no new block.
    array.Clear(false);
    EXPECT_EQ(array.GetCount(), 0);
    EXPECT_EQ(text.GetRefCount(), 1u);
    for (int i = 0; i < capacity; ++i) array.Add(text);
    EXPECT_EQ(array.GetData(), storage);
    EXPECT_EQ(array.GetCapacity(), capacity);

    array.Clear(true);
    EXPECT_EQ(array.GetData(), nullptr);
    EXPECT_EQ(array.GetCapacity(), 0);
    EXPECT_EQ(text.GetRefCount(), 1u);
}

TEST(CVeskArrayTest, ReserveMovesElementsAndNeverDropsBelowTheCount) {
    CVeskArray<VeskString> array;
    for (const char* t : {"a", "b", "c"}) array.Add(VeskString(t));
    const std::vector<VeskString> before = Texts(array);
    EXPECT_TRUE(array.Reserve(40));
    EXPECT_GE(array.GetCapacity(), 40);
    // Reserve never shrinks below the 3 elements held.
    EXPECT_TRUE(array.Reserve(1));
    EXPECT_EQ(array.GetCapacity(), 3);
    EXPECT_EQ(Strings(array), (std::vector<std::string>{"a", "b", "c"}));
    // Moving copied each element's buffer, not its characters.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(array[i].GetText(), before[static_cast<size_t>(i)].GetText());
}

TEST(CVeskArrayTest, AppendGrowsOnceByTheGrowthRule) {
    const VeskString kTexts[] = {VeskString("a"), VeskString("b"), VeskString("c"), VeskString("d"), VeskString("e")};
    // Appending to an empty array takes the count asked for; to a full one, the count doubles or
    // grows by the missing amount (4 + max(4, 5) = 9), with whatever room the heap grants.
    CVeskArray<int32_t> words;
    const int32_t values[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_TRUE(words.Append(values, 4));
    EXPECT_EQ(words.GetCapacity(), 4);
    EXPECT_TRUE(words.Append(values + 4, 5));
    EXPECT_EQ(words.GetCount(), 9);
    EXPECT_EQ(words.GetCapacity(), 9);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(words[i], i);
    // 9 + max(9, 9) = 18 words asked for: 72 bytes, granted 76.
    EXPECT_TRUE(words.Append(values, 9));
    EXPECT_EQ(words.GetCapacity(), 19);
    // With room left nothing moves; nothing appended changes nothing.
    const int32_t* data = words.GetData();
    EXPECT_TRUE(words.Append(values + 5, 1));
    EXPECT_TRUE(words.Append(values, 0));
    EXPECT_EQ(words.GetData(), data);
    EXPECT_EQ(words.GetCount(), 19);
    EXPECT_EQ(words[17], 8);
    EXPECT_EQ(words[18], 5);

    CVeskArray<VeskString> texts;
    texts.Add(VeskString("x"));
    // The array holds 1 element at capacity 1, so it must grow before copying the 5.
    EXPECT_TRUE(texts.Append(kTexts, 5));
    EXPECT_EQ(Strings(texts), (std::vector<std::string>{"x", "a", "b", "c", "d", "e"}));
    // The copies share the elements' buffers.
    EXPECT_EQ(texts[1].GetText(), kTexts[0].GetText());
    // More than any array may hold: refused, and the array is as it was.
    EXPECT_FALSE(texts.Append(kTexts, INT32_MAX));
    EXPECT_EQ(texts.GetCount(), 6);
}

TEST(CVeskArrayTest, FindAndCopy) {
    CVeskArray<int32_t> array;
    for (int v : {5, 7, 5, 9}) array.Add(v);
    EXPECT_EQ(array.Find(5), 0);
    EXPECT_EQ(array.Find(5, 1), 2);
    // 9 sits at index 3, outside a range ending at 2; an end of -1 searches to the last element.
    EXPECT_EQ(array.Find(9, 0, 2), -1);
    EXPECT_EQ(array.Find(9, 0, -1), 3);
    EXPECT_EQ(array.Find(4), -1);

    CVeskArray<VeskString> texts;
    texts.Add(VeskString("Alpha"));
    texts.Add(VeskString("alpha"));
    // Matching is case-sensitive: "alpha" is found at index 1, not at "Alpha".
    EXPECT_EQ(texts.Find(VeskString("alpha")), 1);

    CVeskArray<int32_t> copy;
    copy.Add(1);
    // CopyFrom replaces the earlier element and sizes the capacity to exactly the 4 copied.
    EXPECT_TRUE(copy.CopyFrom(array));
    EXPECT_EQ(copy.GetCount(), 4);
    EXPECT_EQ(copy.GetCapacity(), 4);
    EXPECT_EQ(copy[3], 9);
    CVeskArray<int32_t> empty;
    EXPECT_TRUE(copy.CopyFrom(empty));
    EXPECT_EQ(copy.GetCount(), 0);
    EXPECT_EQ(copy.GetData(), nullptr);
}

}  // namespace CVeskArrayTestFile
