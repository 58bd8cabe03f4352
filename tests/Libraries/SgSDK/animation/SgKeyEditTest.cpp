/*
 * Drives the key function tables and the range functions directly. It covers key insertion into
 * float, rotation, position and Euler arrays, copying the keys that fall in a time range, adding
 * keys at a range's ends, and deep copy and equality of key records. Each test builds a TestKeys
 * for one content and key type and fills it through TestFillKeys or TestFillEuler, or by creating
 * the array and setting times and values by hand. The functions called may reallocate m_pkKeys and
 * change m_uiCount in place. Hand-set float values run 1, 11, 21, ..., so a value read back shows
 * which old key, or which blend of keys, it came from.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Libraries/SgSDK/animation/SgAnimKeyRange.h"
#include "Libraries/SgSDK/animation/SgEulerRotKey.h"
#include "Libraries/SgSDK/animation/SgFloatKey.h"
#include "Libraries/SgSDK/animation/SgKeyFunctionTables.h"
#include "Libraries/SgSDK/animation/SgPosKey.h"
#include "Libraries/SgSDK/animation/SgRotKey.h"
#include "tests/Libraries/SgSDK/animation/SgKeyTestSupport.h"

namespace SgKeyEditTestFile {

namespace {

// Used for linear, Bezier and TCB float keys alike, reading m_fValue through the SgFloatKey view.
float ValueAt(const TestKeys& kKeys, unsigned int i) { return static_cast<const SgFloatKey*>(kKeys.At(i))->m_fValue; }

}  // namespace

TEST(SgKeyInsertion, NewKeysTakeTheValueOfTheOldKeysAtTheirTime) {
    struct Row {
        const char* pcName;
        unsigned int uiType;
        std::vector<float> kTimes;  // values 1, 11, 21, ...
        float fInsert;
        bool bResult;
        std::vector<float> kTimesAfter;
        unsigned int uiNew;
        float fNewValue;
    };
    // For keys at 0 and 2 holding 1 and 11, time 0.5 is a quarter of the way: 1 + 10 * 0.25 = 3.5.
    // Outside the keys the new key takes the nearer end's value, 1 before and 11 after. An empty
    // array gives 0, and a refused equal time leaves the key at 1 holding 11.
    const Row akRows[] = {
        {"an empty array gives one key of 0", SG_KEY_LINEAR, {}, 2.0f, true, {2.0f}, 0, 0.0f},
        {"an equal time is refused", SG_KEY_LINEAR, {0.0f, 1.0f, 3.0f}, 1.0f, false, {0.0f, 1.0f, 3.0f}, 1, 11.0f},
        {"mid-segment of a linear array", SG_KEY_LINEAR, {0.0f, 2.0f}, 0.5f, true, {0.0f, 0.5f, 2.0f}, 1, 3.5f},
        {"before the first key", SG_KEY_LINEAR, {1.0f, 2.0f}, -1.0f, true, {-1.0f, 1.0f, 2.0f}, 0, 1.0f},
        {"after the last key", SG_KEY_LINEAR, {1.0f, 2.0f}, 4.0f, true, {1.0f, 2.0f, 4.0f}, 2, 11.0f},
        {"a Bezier array", SG_KEY_BEZIER, {0.0f, 2.0f}, 3.0f, true, {0.0f, 2.0f, 3.0f}, 2, 11.0f},
        {"a TCB array", SG_KEY_TCB, {0.0f}, 1.0f, true, {0.0f, 1.0f}, 1, 1.0f},
    };
    for (const Row& kRow : akRows) {
        TestKeys kKeys(SG_KEYS_FLOAT, kRow.uiType);
        if (!kRow.kTimes.empty()) {
            // Made by hand so the times and values are exactly the row's.
            kKeys.m_pkKeys = kKeys.Functions().m_pfnCreateKeyArray(static_cast<unsigned int>(kRow.kTimes.size()));
            kKeys.m_uiCount = static_cast<unsigned int>(kRow.kTimes.size());
            for (unsigned int i = 0; i < kKeys.m_uiCount; ++i) {
                kKeys.At(i)->m_fTime = kRow.kTimes[i];
                static_cast<SgFloatKey*>(kKeys.At(i))->m_fValue = 1.0f + 10.0f * static_cast<float>(i);
            }
        }
        // Kept to show that a refused insertion leaves the array where it was, not reallocated.
        const SgAnimKey* pkBefore = kKeys.m_pkKeys;
        // The array and count are updated through the references passed in; false comes back when
        // a key already sits at that time.
        EXPECT_EQ(kKeys.Functions().m_pfnInsertKey(kRow.fInsert, kKeys.m_pkKeys, kKeys.m_uiCount), kRow.bResult)
            << kRow.pcName;
        if (!kRow.bResult) {
            EXPECT_EQ(kKeys.m_pkKeys, pkBefore) << kRow.pcName;
        }
        EXPECT_EQ(TestKeyTimes(kKeys.m_pkKeys, kKeys.m_uiCount), kRow.kTimesAfter) << kRow.pcName;
        // Guards the index before ValueAt reads the key.
        ASSERT_LT(kRow.uiNew, kKeys.m_uiCount) << kRow.pcName;
        EXPECT_FLOAT_EQ(ValueAt(kKeys, kRow.uiNew), kRow.fNewValue) << kRow.pcName;
        // Every record of the new array is whole: its stride is its kind's.
        for (unsigned int i = 0; i < kKeys.m_uiCount; ++i) EXPECT_EQ(kKeys.At(i)->m_uiStride, kKeys.At(0)->m_uiStride);
    }
}

TEST(SgKeyInsertion, EachContentStartsItsNewKeyAsItsPartSays) {
    // An empty rotation array gives the identity.
    TestKeys kRot(SG_KEYS_ROT, SG_KEY_LINEAR);
    // With no keys to take a value from, the new rotation key is the identity.
    ASSERT_TRUE(kRot.Functions().m_pfnInsertKey(1.0f, kRot.m_pkKeys, kRot.m_uiCount));
    ASSERT_EQ(kRot.m_uiCount, 1u);
    EXPECT_TRUE(SgQuaternionsEqual(static_cast<SgRotKey*>(kRot.At(0))->m_kQuat, SgQuaternion::IDENTITY));

    // Linear rotations come out on one hemisphere.
    TestKeys kArc(SG_KEYS_ROT, SG_KEY_LINEAR);
    TestFillKeys(kArc, {0.0f, 2.0f});
    SgQuaternion& kLast = static_cast<SgRotKey*>(kArc.At(1))->m_kQuat;
    // Negating the later quaternion keeps its rotation but flips its sign. After the insertion
    // each neighbouring pair is expected to have a non-negative dot product.
    kLast = -kLast;
    ASSERT_TRUE(kArc.Functions().m_pfnInsertKey(3.0f, kArc.m_pkKeys, kArc.m_uiCount));
    for (unsigned int i = 0; i + 1 < kArc.m_uiCount; ++i) {
        const SgQuaternion& a = static_cast<SgRotKey*>(kArc.At(i))->m_kQuat;
        const SgQuaternion& b = static_cast<SgRotKey*>(kArc.At(i + 1))->m_kQuat;
        EXPECT_GE(a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z, 0.0f) << i;
    }

    // TCB keys start with tension, continuity and bias 0; the others keep theirs.
    TestKeys kTCB(SG_KEYS_POS, SG_KEY_TCB);
    TestFillKeys(kTCB, {0.0f, 2.0f});
    ASSERT_TRUE(kTCB.Functions().m_pfnInsertKey(1.0f, kTCB.m_pkKeys, kTCB.m_uiCount));
    const SgTCBPosKey* pkTCB = static_cast<const SgTCBPosKey*>(kTCB.m_pkKeys);
    // Index 1 is the new key. Index 2 is the old key from time 2, whose tension is the value
    // TestFillKeys gave it and is unchanged by the insertion.
    EXPECT_EQ(pkTCB[1].m_fTension, 0.0f);
    EXPECT_EQ(pkTCB[1].m_fBias, 0.0f);
    EXPECT_EQ(pkTCB[2].m_fTension, 11.125f);

    // Bezier keys start with zero tangents.
    TestKeys kBez(SG_KEYS_POS, SG_KEY_BEZIER);
    TestFillKeys(kBez, {0.0f});
    // Inserting before the only key copies that key's point, as TestFillKeys set it, with zero
    // tangents.
    ASSERT_TRUE(kBez.Functions().m_pfnInsertKey(-1.0f, kBez.m_pkKeys, kBez.m_uiCount));
    EXPECT_EQ(static_cast<const SgBezPosKey*>(kBez.m_pkKeys)[0].m_kInTan, SgPoint3());
    EXPECT_EQ(static_cast<const SgBezPosKey*>(kBez.m_pkKeys)[0].m_kOutTan, SgPoint3());
    EXPECT_EQ(static_cast<const SgBezPosKey*>(kBez.m_pkKeys)[0].m_kPoint, SgPoint3(1, 2, 3));
}

TEST(SgKeyInsertion, EulerArraysInsertIntoTheirKeyedAxes) {
    // An empty Euler array becomes one record; no axis has keys to take the new one.
    TestKeys kEmpty(SG_KEYS_ROT, SG_KEY_EULER);
    // False because no axis took a key, yet the empty array still becomes one record whose axis
    // arrays are null.
    EXPECT_FALSE(kEmpty.Functions().m_pfnInsertKey(1.0f, kEmpty.m_pkKeys, kEmpty.m_uiCount));
    ASSERT_EQ(kEmpty.m_uiCount, 1u);
    ASSERT_NE(kEmpty.m_pkKeys, nullptr);
    EXPECT_EQ(TestEuler(kEmpty).m_apkKeys[0], nullptr);

    TestKeys kEuler(SG_KEYS_ROT, SG_KEY_EULER);
    TestFillEuler(kEuler, 0, {{SG_KEY_LINEAR, {0.0f, 2.0f}}, {SG_KEY_LINEAR, {}}, {SG_KEY_TCB, {1.0f}}});
    // X {0, 2} gains 1, Y has no keys to add to, and Z already has 1; the call returns true with
    // only X changed.
    EXPECT_TRUE(kEuler.Functions().m_pfnInsertKey(1.0f, kEuler.m_pkKeys, kEuler.m_uiCount));
    const SgEulerRotKey& kRecord = TestEuler(kEuler);
    EXPECT_EQ(TestKeyTimes(kRecord.m_apkKeys[0], kRecord.m_auiNumKeys[0]), (std::vector<float>{0.0f, 1.0f, 2.0f}));
    EXPECT_EQ(kRecord.m_auiNumKeys[1], 0u);
    EXPECT_EQ(kRecord.m_auiNumKeys[2], 1u);
    // Every keyed axis already has a key at 1.
    EXPECT_FALSE(kEuler.Functions().m_pfnInsertKey(1.0f, kEuler.m_pkKeys, kEuler.m_uiCount));
}

TEST(SgKeyRange, CopiesAndInsertionsFollowTheRange) {
    struct Row {
        const char* pcName;
        std::vector<float> kTimes;  // values 1, 11, 21, ...
        SgAnimRange kRange;
        std::vector<float> kCopiedTimes;
        std::vector<float> kCopiedValues;
    };
    // Copied times are shifted back by the range's begin: key 3 in [2, 5] comes out at 1 with
    // value 11. In [3, 6], keys 3 and 6 come out at 0 and 3. The last row's times are out of
    // order: the scan stops at 3, past the end 2, and never reaches the key at 1.
    const Row akRows[] = {
        {"keys at 0, 3 and 6 over [2, 5]", {0.0f, 3.0f, 6.0f}, {2.0f, 5.0f, false}, {1.0f}, {11.0f}},
        {"a range holding no key", {0.0f, 3.0f, 6.0f}, {3.5f, 5.5f, false}, {}, {}},
        {"keys on both ends", {0.0f, 3.0f, 6.0f}, {3.0f, 6.0f, false}, {0.0f, 3.0f}, {11.0f, 21.0f}},
        {"the scan stops after the end", {0.0f, 3.0f, 1.0f}, {0.0f, 2.0f, false}, {0.0f}, {1.0f}},
    };
    for (const Row& kRow : akRows) {
        TestKeys kKeys(SG_KEYS_FLOAT, SG_KEY_TCB);
        kKeys.m_pkKeys = kKeys.Functions().m_pfnCreateKeyArray(static_cast<unsigned int>(kRow.kTimes.size()));
        kKeys.m_uiCount = static_cast<unsigned int>(kRow.kTimes.size());
        for (unsigned int i = 0; i < kKeys.m_uiCount; ++i) {
            kKeys.At(i)->m_fTime = kRow.kTimes[i];
            static_cast<SgTCBFloatKey*>(kKeys.At(i))->m_fValue = 1.0f + 10.0f * static_cast<float>(i);
            // A nonzero out-tangent lets the copy show that derived fields travel with each key.
            static_cast<SgTCBFloatKey*>(kKeys.At(i))->m_fOutTan = 0.5f;
        }
        TestKeys kCopy(SG_KEYS_FLOAT, SG_KEY_TCB);
        SgCopyKeysInRange(SG_KEYS_FLOAT, SG_KEY_TCB, kKeys.m_pkKeys, kKeys.m_uiCount, kRow.kRange, kCopy.m_pkKeys,
                          kCopy.m_uiCount);
        EXPECT_EQ(TestKeyTimes(kCopy.m_pkKeys, kCopy.m_uiCount), kRow.kCopiedTimes) << kRow.pcName;
        // An empty result is expected as a null array, not as an empty allocation.
        EXPECT_EQ(kCopy.m_pkKeys == nullptr, kRow.kCopiedTimes.empty()) << kRow.pcName;
        for (unsigned int i = 0; i < kCopy.m_uiCount && i < kRow.kCopiedValues.size(); ++i) {
            EXPECT_EQ(ValueAt(kCopy, i), kRow.kCopiedValues[i]) << kRow.pcName;
            // Derived fields come along; the stride is the copy's own.
            EXPECT_EQ(static_cast<SgTCBFloatKey*>(kCopy.At(i))->m_fOutTan, 0.5f) << kRow.pcName;
            EXPECT_EQ(kCopy.At(i)->m_uiStride, sizeof(SgTCBFloatKey));
        }
    }

    // The none types give nothing.
    TestKeys kLinear(SG_KEYS_FLOAT, SG_KEY_LINEAR);
    TestFillKeys(kLinear, {0.0f, 1.0f});
    // A non-null pointer and a nonzero count that the call must overwrite, so the test can see
    // both reset.
    SgAnimKey* pkNone = reinterpret_cast<SgAnimKey*>(1);
    unsigned int uiNone = 5;
    SgCopyKeysInRange(SG_KEYS_FLOAT, SG_KEY_NONE, kLinear.m_pkKeys, 2, {0.0f, 1.0f, false}, pkNone, uiNone);
    EXPECT_EQ(pkNone, nullptr);
    EXPECT_EQ(uiNone, 0u);
}

TEST(SgKeyRange, InsertsKeysAtTheEndsUnlessTheOnlyKeyIsAtBegin) {
    struct Row {
        const char* pcName;
        std::vector<float> kTimes;
        SgAnimRange kRange;
        std::vector<float> kTimesAfter;
    };
    // A lone key at the begin gains no key at the end either, while a lone key at 1 gains both
    // ends. End keys already present are not duplicated.
    const Row akRows[] = {
        {"keys inside the range", {1.0f, 2.0f}, {0.0f, 3.0f, false}, {0.0f, 1.0f, 2.0f, 3.0f}},
        {"a lone key at the range's begin", {0.0f}, {0.0f, 3.0f, false}, {0.0f}},
        {"a lone key elsewhere", {1.0f}, {0.0f, 3.0f, false}, {0.0f, 1.0f, 3.0f}},
        {"keys on the ends already", {0.0f, 3.0f}, {0.0f, 3.0f, false}, {0.0f, 3.0f}},
    };
    for (const Row& kRow : akRows) {
        TestKeys kKeys(SG_KEYS_POS, SG_KEY_LINEAR);
        kKeys.m_pkKeys = kKeys.Functions().m_pfnCreateKeyArray(static_cast<unsigned int>(kRow.kTimes.size()));
        kKeys.m_uiCount = static_cast<unsigned int>(kRow.kTimes.size());
        for (unsigned int i = 0; i < kKeys.m_uiCount; ++i) {
            kKeys.At(i)->m_fTime = kRow.kTimes[i];
            static_cast<SgPosKey*>(kKeys.At(i))->m_kPoint = SgPoint3(static_cast<float>(i), 0, 0);
        }
        SgInsertKeysAtRange(SG_KEYS_POS, SG_KEY_LINEAR, kKeys.m_pkKeys, kKeys.m_uiCount, kRow.kRange);
        EXPECT_EQ(TestKeyTimes(kKeys.m_pkKeys, kKeys.m_uiCount), kRow.kTimesAfter) << kRow.pcName;
    }

    // The end keys hold the values at the range's ends.
    TestKeys kKeys(SG_KEYS_FLOAT, SG_KEY_LINEAR);
    // The new end keys take the nearer key's value: 1 at time 0 and 11 at time 3.
    TestFillKeys(kKeys, {1.0f, 2.0f});  // 1 and 11
    SgInsertKeysAtRange(SG_KEYS_FLOAT, SG_KEY_LINEAR, kKeys.m_pkKeys, kKeys.m_uiCount, {0.0f, 3.0f, false});
    ASSERT_EQ(kKeys.m_uiCount, 4u);
    EXPECT_EQ(ValueAt(kKeys, 0), 1.0f);
    EXPECT_EQ(ValueAt(kKeys, 3), 11.0f);
}

TEST(SgKeyRange, EulerRecordsAreCutAxisByAxis) {
    TestKeys kEuler(SG_KEYS_ROT, SG_KEY_EULER);
    // X holds linear keys 0, 3 and 6, Y has a Bezier type but no keys, and Z holds TCB keys 1 and
    // 4.
    TestFillEuler(kEuler, 7, {{SG_KEY_LINEAR, {0.0f, 3.0f, 6.0f}}, {SG_KEY_BEZIER, {}}, {SG_KEY_TCB, {1.0f, 4.0f}}});
    SgEulerRotKey& kSource = TestEuler(kEuler);
    // Nonzero last indices on the source show that the copy resets them to 0.
    kSource.m_auiLastIndex[0] = 2;
    kSource.m_auiLastIndex[2] = 1;

    TestKeys kCopy(SG_KEYS_ROT, SG_KEY_EULER);
    // Over [2, 5], X keeps 3 and Z keeps 4, shifted by 2 to 1 and 2. Y has no keys, so its array
    // is null and its type comes out 0 instead of Bezier.
    SgCopyKeysInRange(SG_KEYS_ROT, SG_KEY_EULER, kEuler.m_pkKeys, kEuler.m_uiCount, {2.0f, 5.0f, true}, kCopy.m_pkKeys,
                      kCopy.m_uiCount);
    ASSERT_EQ(kCopy.m_uiCount, 1u);
    const SgEulerRotKey& kCut = TestEuler(kCopy);
    EXPECT_EQ(kCut.m_uiAxisOrder, 7u);
    EXPECT_EQ(TestKeyTimes(kCut.m_apkKeys[0], kCut.m_auiNumKeys[0]), std::vector<float>{1.0f});
    EXPECT_EQ(kCut.m_auiKeyType[0], static_cast<unsigned int>(SG_KEY_LINEAR));
    EXPECT_EQ(kCut.m_apkKeys[1], nullptr);
    EXPECT_EQ(kCut.m_auiKeyType[1], 0u);
    EXPECT_EQ(TestKeyTimes(kCut.m_apkKeys[2], kCut.m_auiNumKeys[2]), std::vector<float>{2.0f});
    EXPECT_EQ(kCut.m_auiKeyType[2], static_cast<unsigned int>(SG_KEY_TCB));
    for (unsigned int uiAxis = 0; uiAxis < 3; ++uiAxis) EXPECT_EQ(kCut.m_auiLastIndex[uiAxis], 0u);

    // The ends go into the keyed axes only.
    SgInsertKeysAtRange(SG_KEYS_ROT, SG_KEY_EULER, kEuler.m_pkKeys, kEuler.m_uiCount, {-1.0f, 7.0f, false});
    EXPECT_EQ(TestKeyTimes(kSource.m_apkKeys[0], kSource.m_auiNumKeys[0]),
              (std::vector<float>{-1.0f, 0.0f, 3.0f, 6.0f, 7.0f}));
    EXPECT_EQ(kSource.m_auiNumKeys[1], 0u);
    EXPECT_EQ(kSource.m_auiNumKeys[2], 4u);
}

TEST(SgKeyCopy, EulerCopiesAreDeepAndEqualityFollowsTheFields) {
    TestKeys kEuler(SG_KEYS_ROT, SG_KEY_EULER);
    TestFillEuler(kEuler, 3, {{SG_KEY_BEZIER, {0.0f, 1.0f}}, {SG_KEY_LINEAR, {}}, {SG_KEY_LINEAR, {2.0f}}});
    TestKeys kCopy(SG_KEYS_ROT, SG_KEY_EULER);
    TestFillEuler(kCopy, 0, {{SG_KEY_TCB, {5.0f}}});  // replaced by the copy, freed on the way
    const SgKeyFunctions& kFunctions = kEuler.Functions();
    // The copy lands in the existing record, and its per-axis arrays are fresh allocations, as the
    // pointer check below shows.
    kFunctions.m_pfnCopyKey(kCopy.m_pkKeys, kEuler.m_pkKeys);
    EXPECT_TRUE(kFunctions.m_pfnIsKeyEqual(kCopy.m_pkKeys, kEuler.m_pkKeys));
    EXPECT_NE(TestEuler(kCopy).m_apkKeys[0], TestEuler(kEuler).m_apkKeys[0]);
    // The copied record carries the stride of its own kind.
    EXPECT_EQ(kCopy.At(0)->m_uiStride, sizeof(SgEulerRotKey));

    // A change in one axis key, or in the axis order, makes them differ.
    static_cast<SgBezFloatKey*>(TestEuler(kCopy).m_apkKeys[0])->m_fOutTan += 1.0f;
    EXPECT_FALSE(kFunctions.m_pfnIsKeyEqual(kCopy.m_pkKeys, kEuler.m_pkKeys));
    static_cast<SgBezFloatKey*>(TestEuler(kCopy).m_apkKeys[0])->m_fOutTan -= 1.0f;
    TestEuler(kCopy).m_uiAxisOrder = 4;
    EXPECT_FALSE(kFunctions.m_pfnIsKeyEqual(kCopy.m_pkKeys, kEuler.m_pkKeys));

    // Position Bezier keys compare point and tangents, not the coefficients; TCB keys compare all.
    TestKeys kBez(SG_KEYS_POS, SG_KEY_BEZIER);
    TestFillKeys(kBez, {0.0f, 1.0f});
    SgBezPosKey* pkBez = static_cast<SgBezPosKey*>(kBez.m_pkKeys);
    // After copying the whole record, a change to m_kC still leaves the keys equal, while a change
    // to the in-tangent does not.
    pkBez[1] = pkBez[0];
    pkBez[1].m_kC = SgPoint3(1, 1, 1);
    EXPECT_TRUE(kBez.Functions().m_pfnIsKeyEqual(&pkBez[0], &pkBez[1]));
    pkBez[1].m_kInTan.y += 1.0f;
    EXPECT_FALSE(kBez.Functions().m_pfnIsKeyEqual(&pkBez[0], &pkBez[1]));
    TestKeys kTCB(SG_KEYS_POS, SG_KEY_TCB);
    TestFillKeys(kTCB, {0.0f, 1.0f});
    SgTCBPosKey* pkTCB = static_cast<SgTCBPosKey*>(kTCB.m_pkKeys);
    pkTCB[1] = pkTCB[0];
    // On a TCB key m_kD takes part in the comparison, unlike m_kC on a Bezier key.
    pkTCB[1].m_kD = SgPoint3(1, 1, 1);
    EXPECT_FALSE(kTCB.Functions().m_pfnIsKeyEqual(&pkTCB[0], &pkTCB[1]));
}

}  // namespace SgKeyEditTestFile
