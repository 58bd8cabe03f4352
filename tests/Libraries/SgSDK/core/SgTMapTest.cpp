/*
 * Tests the hash map SgTMap and its string-keyed form SgTStringMap. The unsigned-int tests check
 * that 37 buckets are walked in index order with the newest entry of a bucket first, that SetAt
 * replaces a value in place, and that SgPointer values hold one reference per entry. The string
 * tests check SgStringMapHash and SgStringMapKeysEqual in the exact, case-folding and path modes,
 * the iteration order those hashes produce, and whether the map copies its keys or keeps the
 * caller's pointer. Walk and WalkStrings turn a map into a vector of pairs so whole contents
 * compare in one expectation.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/core/SgTMap.h"
#include "Libraries/SgSDK/core/SgTStringMap.h"
#include "tests/Libraries/SgSDK/core/SgTestObjects.h"

namespace {

// Reads every entry in position order; GetNext writes the key and value out and advances pos,
// which becomes null after the last entry.
template <class K, class V>
std::vector<std::pair<K, V>> Walk(const SgTMap<K, V>& kMap) {
    std::vector<std::pair<K, V>> kItems;
    auto pos = kMap.GetFirstPos();
    while (pos) {
        K key{};
        V val{};
        kMap.GetNext(pos, key, val);
        kItems.emplace_back(key, val);
    }
    return kItems;
}

std::vector<std::pair<std::string, int>> WalkStrings(const SgTStringMap<int>& kMap) {
    std::vector<std::pair<std::string, int>> kItems;
    // Copies each key into a std::string so the expected lists compare by text rather than by
    // pointer.
    for (const auto& [pcKey, iValue] : Walk<const char*, int>(kMap)) kItems.emplace_back(pcKey, iValue);
    return kItems;
}

}  // namespace

TEST(SgTMap, IterationGoesBucketByBucketNewestFirst) {
    SgTMap<unsigned int, int> kMap;
    EXPECT_EQ(kMap.GetFirstPos(), nullptr);
    // 1, 38 and 75 share bucket 1 of 37.
    const unsigned int auiKeys[] = {1, 38, 2, 75, 0, 36};
    for (unsigned int i = 0; i < 6; ++i) kMap.SetAt(auiKeys[i], static_cast<int>(i));
    EXPECT_EQ(kMap.GetCount(), 6u);
    // Bucket 0 holds 0; bucket 1 holds 1, 38 and 75, listed as 75, 38, 1 because each insertion
    // goes in front; then 2 from bucket 2 and 36 from bucket 36.
    const std::vector<std::pair<unsigned int, int>> kExpected = {{0, 4}, {75, 3}, {38, 1}, {1, 0}, {2, 2}, {36, 5}};
    EXPECT_EQ(Walk(kMap), kExpected);
}

TEST(SgTMap, SetGetRemove) {
    SgTMap<unsigned int, int> kMap;
    kMap.SetAt(5, 50);
    kMap.SetAt(42, 420);  // same bucket as 5
    // Setting an existing key replaces its value, so the count stays 2.
    kMap.SetAt(5, 51);
    EXPECT_EQ(kMap.GetCount(), 2u);

    int iValue = 0;
    EXPECT_TRUE(kMap.GetAt(5, iValue));
    EXPECT_EQ(iValue, 51);
    // 79 also falls in bucket 5 but matches no key there; a failed GetAt leaves the output
    // untouched at 51.
    EXPECT_FALSE(kMap.GetAt(79, iValue));
    EXPECT_EQ(iValue, 51);

    EXPECT_TRUE(kMap.RemoveAt(42));
    EXPECT_FALSE(kMap.RemoveAt(42));
    EXPECT_EQ(kMap.GetCount(), 1u);
    EXPECT_TRUE(kMap.GetAt(5, iValue));
    kMap.RemoveAll();
    EXPECT_EQ(kMap.GetCount(), 0u);
    EXPECT_FALSE(kMap.GetAt(5, iValue));
    EXPECT_EQ(kMap.GetFirstPos(), nullptr);
}

TEST(SgTMap, PointerValuesHoldOneReferencePerItem) {
    int iDestroyed = 0;
    SgPointer<TestLeaf> spFirst(new TestLeaf(1, &iDestroyed));
    {
        SgTMap<int, SgPointer<TestLeaf>> kMap;
        kMap.SetAt(1, spFirst);
        kMap.SetAt(2, spFirst);
        // The local pointer plus two map entries make 3.
        EXPECT_EQ(spFirst->GetRefCount(), 3u);

        // Replacing a value releases the old one and keeps the item count.
        kMap.SetAt(1, new TestLeaf(2, &iDestroyed));
        EXPECT_EQ(kMap.GetCount(), 2u);
        EXPECT_EQ(spFirst->GetRefCount(), 2u);
        // Writing spFirst back over key 1 releases leaf 2, its only holder, and brings the count
        // back to 3.
        kMap.SetAt(1, spFirst);
        EXPECT_EQ(iDestroyed, 1);

        // The value written out holds a reference of its own.
        SgPointer<TestLeaf> spOut;
        EXPECT_TRUE(kMap.GetAt(2, spOut));
        // spOut adds one reference, giving 4; the value GetNext writes out below adds another.
        EXPECT_EQ(spFirst->GetRefCount(), 4u);
        auto pos = kMap.GetFirstPos();
        int iKey = 0;
        SgPointer<TestLeaf> spWalked;
        kMap.GetNext(pos, iKey, spWalked);
        EXPECT_EQ(spFirst->GetRefCount(), 5u);

        EXPECT_TRUE(kMap.RemoveAt(2));
        EXPECT_EQ(spFirst->GetRefCount(), 4u);
        kMap.SetAt(3, new TestLeaf(3, &iDestroyed));
    }
    // The map's destruction released the rest.
    EXPECT_EQ(iDestroyed, 2);
    // Leaves 2 and 3 were destroyed; spOut and spWalked went with the scope, so only the local
    // pointer still holds the first leaf.
    EXPECT_EQ(spFirst->GetRefCount(), 1u);
}

TEST(SgTStringMap, HashesOfTheThreeModes) {
    struct Case {
        const char* pcKey;
        SgStringMapMode eMode;
        unsigned int uiHash;
        unsigned int uiBucket;
    };
    // The expected hashes fit h = h * 33 + c over the key's characters: "Ab" gives 65 * 33 + 98 =
    // 2243, and folded to "ab" 97 * 33 + 98 = 3299. The bucket is the hash modulo 37, so 2243
    // lands in 23 and 3299 in 6. Path mode hashes "/" as 92, the code of '\\', so both separators
    // hash alike.
    const Case akCases[] = {
        {"", SG_STRINGMAP_EXACT, 0, 0},
        {"a", SG_STRINGMAP_EXACT, 97, 23},
        {"A", SG_STRINGMAP_EXACT, 65, 28},
        {"A", SG_STRINGMAP_NOCASE, 97, 23},
        {"Ab", SG_STRINGMAP_EXACT, 2243, 23},
        {"Ab", SG_STRINGMAP_NOCASE, 3299, 6},
        // A byte above 127 counts as negative in the exact mode only.
        {"\xE9", SG_STRINGMAP_EXACT, 4294967273u, 21},
        {"\xE9", SG_STRINGMAP_NOCASE, 233, 11},
        {"\xE9", SG_STRINGMAP_PATH, 233, 11},
        {"/", SG_STRINGMAP_NOCASE, 47, 10},
        {"/", SG_STRINGMAP_PATH, 92, 18},
        {"maps/wood.bmp", SG_STRINGMAP_EXACT, 554176614u, 12},
        {"Maps\\Wood.bmp", SG_STRINGMAP_EXACT, 650912083u, 17},
        {"Maps\\Wood.bmp", SG_STRINGMAP_NOCASE, 2598890899u, 21},
        {"maps/wood.bmp", SG_STRINGMAP_PATH, 2598890899u, 21},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::string(kCase.pcKey) + " mode " + std::to_string(kCase.eMode));
        EXPECT_EQ(SgStringMapHash(kCase.pcKey, kCase.eMode), kCase.uiHash);
        // Capacity 37 without key copying; KeyToHashIndex applies the mode's hash and takes it
        // modulo the bucket count.
        SgTStringMap<int> kMap(37, false, kCase.eMode);
        EXPECT_EQ(kMap.KeyToHashIndex(kCase.pcKey), kCase.uiBucket);
    }
}

TEST(SgTStringMap, KeyEqualityOfTheThreeModes) {
    struct Case {
        const char* pcKey1;
        const char* pcKey2;
        bool abEqual[3];
    };
    // abEqual is indexed by the mode's numeric value 0, 1, 2, which the rows show to be exact,
    // case-folding and path; an empty key and a null key compare equal in every mode.
    const Case akCases[] = {
        {"Wood", "Wood", {true, true, true}},
        {"Wood", "wood", {false, true, true}},
        {"maps/wood.bmp", "Maps\\Wood.bmp", {false, false, true}},
        {"a/b", "a/b", {true, true, true}},
        {"abc", "abcd", {false, false, false}},
        {"", nullptr, {true, true, true}},
        {"\xC9", "\xE9", {false, false, false}},  // only A-Z fold
    };
    for (const Case& kCase : akCases) {
        for (int iMode = 0; iMode < 3; ++iMode) {
            SCOPED_TRACE(std::string(kCase.pcKey1) + " mode " + std::to_string(iMode));
            const SgStringMapMode eMode = static_cast<SgStringMapMode>(iMode);
            EXPECT_EQ(SgStringMapKeysEqual(kCase.pcKey1, kCase.pcKey2, eMode), kCase.abEqual[iMode]);
            // Each pair is also checked in reverse order, so the comparison must be symmetric,
            // including the null case.
            EXPECT_EQ(SgStringMapKeysEqual(kCase.pcKey2, kCase.pcKey1, eMode), kCase.abEqual[iMode]);
        }
    }
}

TEST(SgTStringMap, SameInsertionsInEachModeIterateInBucketOrder) {
    const char* apcKeys[] = {"b", "A", "a", "\xE9", "ab", "Ab", "x/y", "X\\Y"};
    struct Case {
        SgStringMapMode eMode;
        std::vector<std::pair<std::string, int>> kItems;
    };
    // The orders follow bucket index: exact "x/y" hashes to (120 * 33 + 47) * 33 + 121 = 132352,
    // bucket 3, and "X\\Y" lands in bucket 19, while "Ab" and "a" share bucket 23 with the later
    // one first. In path mode both slash spellings become one key in bucket 8 and keep value 8
    // from the last SetAt.
    const Case akCases[] = {
        {SG_STRINGMAP_EXACT,
         {{"x/y", 7}, {"ab", 5}, {"X\\Y", 8}, {"\xE9", 4}, {"Ab", 6}, {"a", 3}, {"b", 1}, {"A", 2}}},
        // A and a, ab and Ab are one key each; the entry keeps the spelling of the last SetAt.
        {SG_STRINGMAP_NOCASE, {{"x/y", 7}, {"Ab", 6}, {"X\\Y", 8}, {"\xE9", 4}, {"a", 3}, {"b", 1}}},
        {SG_STRINGMAP_PATH, {{"Ab", 6}, {"X\\Y", 8}, {"\xE9", 4}, {"a", 3}, {"b", 1}}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.eMode);
        // true makes the map copy each key it stores.
        SgTStringMap<int> kMap(37, true, kCase.eMode);
        for (int i = 0; i < 8; ++i) kMap.SetAt(apcKeys[i], i + 1);
        EXPECT_EQ(kMap.GetCount(), kCase.kItems.size());
        EXPECT_EQ(WalkStrings(kMap), kCase.kItems);
    }
}

TEST(SgTStringMap, PathModeFindsAKeyWrittenTheOtherWay) {
    SgTStringMap<int> kPaths(37, true, SG_STRINGMAP_PATH);
    kPaths.SetAt("maps/wood.bmp", 1);
    int iValue = 0;
    // Path mode folds case and treats the two separators alike, so a path written the other way
    // finds the entry and removes it.
    EXPECT_TRUE(kPaths.GetAt("Maps\\Wood.bmp", iValue));
    EXPECT_EQ(iValue, 1);
    EXPECT_TRUE(kPaths.RemoveAt("MAPS\\WOOD.BMP"));
    EXPECT_EQ(kPaths.GetCount(), 0u);

    SgTStringMap<int> kExact(37, false, SG_STRINGMAP_EXACT);
    kExact.SetAt("Wood", 1);
    kExact.SetAt("wood", 2);
    EXPECT_EQ(kExact.GetCount(), 2u);
    EXPECT_TRUE(kExact.GetAt("Wood", iValue));
    EXPECT_EQ(iValue, 1);
    // Exact mode keeps "Wood" and "wood" as two entries and finds neither under "WOOD".
    EXPECT_FALSE(kExact.GetAt("WOOD", iValue));
}

TEST(SgTStringMap, CopiedKeysAreTheMapsOwnAndOthersAreTheCallers) {
    char acKey[] = "Name";
    SgTStringMap<int> kCopied(37, true, SG_STRINGMAP_EXACT);
    SgTStringMap<int> kBorrowed(37, false, SG_STRINGMAP_EXACT);
    kCopied.SetAt(acKey, 1);
    kBorrowed.SetAt(acKey, 1);

    auto pos = kCopied.GetFirstPos();
    const char* pcKey = nullptr;
    int iValue = 0;
    kCopied.GetNext(pos, pcKey, iValue);
    // The copying map hands back its own buffer, while the borrowing map hands back the caller's
    // array itself.
    EXPECT_NE(pcKey, acKey);
    pos = kBorrowed.GetFirstPos();
    kBorrowed.GetNext(pos, pcKey, iValue);
    EXPECT_EQ(pcKey, acKey);

    acKey[0] = 'G';
    // Changing the caller's buffer afterwards leaves the copied key as "Name".
    EXPECT_TRUE(kCopied.GetAt("Name", iValue));
    EXPECT_FALSE(kCopied.GetAt("Game", iValue));
}

TEST(SgTStringMap, ReplacingThroughTheMapsOwnKeyIsSafe) {
    // Replacing frees the old key copy before taking the new key; the map's own copy handed back
    // as the new key must survive that.
    SgTStringMap<SgPointer<TestLeaf>> kMap(37, true, SG_STRINGMAP_PATH);
    int iDestroyed = 0;
    kMap.SetAt("Maps\\Stone.bmp", new TestLeaf(1, &iDestroyed));
    auto pos = kMap.GetFirstPos();
    const char* pcOwnKey = nullptr;
    SgPointer<TestLeaf> spValue;
    kMap.GetNext(pos, pcOwnKey, spValue);
    // Clearing spValue leaves the map's entry as the only holder of leaf 1, so the replacement
    // must destroy it.
    spValue = nullptr;

    kMap.SetAt(pcOwnKey, new TestLeaf(2, &iDestroyed));
    EXPECT_EQ(iDestroyed, 1);
    EXPECT_EQ(kMap.GetCount(), 1u);
    pos = kMap.GetFirstPos();
    const char* pcKey = nullptr;
    kMap.GetNext(pos, pcKey, spValue);
    // The key text comes through the replacement unchanged, and the value is the new leaf.
    EXPECT_STREQ(pcKey, "Maps\\Stone.bmp");
    EXPECT_EQ(spValue->m_iValue, 2);
}
