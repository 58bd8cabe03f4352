/*
 * Checks the table of per-kind key function pointers that engine start-up fills, the registration
 * calls that fill it, and the key arrays and values those entries produce. EntriesOf turns one
 * kind's twelve pointers into a bit set, so a whole kind can be compared in one expectation. The
 * expected table lays the kinds out five per content, in the order none, linear, Bezier, TCB,
 * Euler. The tests rely on start-up having already run. The registration test empties and refills
 * the shared tables, and it ends with them filled again because SgEngineResetForTests re-runs
 * start-up.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "Libraries/SgSDK/animation/SgColorKey.h"
#include "Libraries/SgSDK/animation/SgEulerRotKey.h"
#include "Libraries/SgSDK/animation/SgFloatKey.h"
#include "Libraries/SgSDK/animation/SgKeyFunctionTables.h"
#include "Libraries/SgSDK/animation/SgPosKey.h"
#include "Libraries/SgSDK/animation/SgRotKey.h"
#include "Libraries/SgSDK/core/SgEngineStartup.h"
#include "Libraries/SgSDK/core/SgKeyTypeRegistration.h"
#include "tests/Libraries/SgSDK/animation/SgKeyTestSupport.h"

namespace {

// Each bit matches one slot of abSet in EntriesOf, in the same order, so bit i is set exactly when
// the i-th function pointer is non-null.
enum Entry : unsigned int {
    LOAD = 1u << 0,
    SAVE = 1u << 1,
    COPY = 1u << 2,
    CREATE = 1u << 3,
    DELETE = 1u << 4,
    CURVATURE = 1u << 5,
    INTERPOLATE = 1u << 6,
    D1 = 1u << 7,
    D2 = 1u << 8,
    EQUAL = 1u << 9,
    FILL = 1u << 10,
    INSERT = 1u << 11,
};
// ALL_KINDS holds the entries that every registered kind carries; POSITION adds the three that
// only the position kinds have in the expected table.
constexpr unsigned int ALL_KINDS = LOAD | SAVE | COPY | CREATE | DELETE | INTERPOLATE | EQUAL;
constexpr unsigned int POSITION = CURVATURE | D1 | D2;

unsigned int EntriesOf(unsigned int uiIndex) {
    // Reads the raw slot by index rather than through Find, so it also works for kinds that Find
    // reports as absent; an unfilled slot yields 0.
    const SgKeyFunctions& k = SgKeyFunctionTables::Get().m_akKinds[uiIndex];
    const bool abSet[] = {
        k.m_pfnLoadKeys != nullptr,       k.m_pfnSaveKeys != nullptr,          k.m_pfnCopyKey != nullptr,
        k.m_pfnCreateKeyArray != nullptr, k.m_pfnDeleteKeyArray != nullptr,    k.m_pfnGetMaxCurvature != nullptr,
        k.m_pfnInterpolate != nullptr,    k.m_pfnInterpolateD1 != nullptr,     k.m_pfnInterpolateD2 != nullptr,
        k.m_pfnIsKeyEqual != nullptr,     k.m_pfnFillDerivedValues != nullptr, k.m_pfnInsertKey != nullptr,
    };
    unsigned int uiEntries = 0;
    // The bound 12 is both the length of abSet and the number of Entry bits; a new function
    // pointer needs a new slot, a new bit and a larger bound together.
    for (unsigned int i = 0; i < 12; ++i) {
        if (abSet[i]) uiEntries |= 1u << i;
    }
    return uiEntries;
}

// Holds one registration function per filled kind, fifteen in all, matching the fifteen non-zero
// rows of the expected table.
bool (*const g_apfnRegister[])() = {
    &RegisterFloatKeyType,    &RegisterLinFloatKeyType, &RegisterBezFloatKeyType, &RegisterTCBFloatKeyType,
    &RegisterPosKeyType,      &RegisterLinPosKeyType,   &RegisterBezPosKeyType,   &RegisterTCBPosKeyType,
    &RegisterRotKeyType,      &RegisterLinRotKeyType,   &RegisterBezRotKeyType,   &RegisterTCBRotKeyType,
    &RegisterEulerRotKeyType, &RegisterColorKeyType,    &RegisterLinColorKeyType,
};

}  // namespace

TEST(SgKeyFunctionTables, StartUpFillsEveryKindWithItsEntries) {
    // Worked row: float linear is ALL_KINDS | FILL | INSERT, so every bit except CURVATURE, D1 and
    // D2 is set; the none kinds lack INSERT, and the colour kinds lack both FILL and INSERT.
    const unsigned int auiExpected[SG_KEY_KIND_COUNT] = {
        // float: none, linear, Bezier, TCB, (Euler)
        ALL_KINDS | FILL,
        ALL_KINDS | FILL | INSERT,
        ALL_KINDS | FILL | INSERT,
        ALL_KINDS | FILL | INSERT,
        0,
        // position
        ALL_KINDS | POSITION | FILL,
        ALL_KINDS | POSITION | FILL | INSERT,
        ALL_KINDS | POSITION | FILL | INSERT,
        ALL_KINDS | POSITION | FILL | INSERT,
        0,
        // rotation, Euler included
        ALL_KINDS | FILL,
        ALL_KINDS | FILL | INSERT,
        ALL_KINDS | FILL | INSERT,
        ALL_KINDS | FILL | INSERT,
        ALL_KINDS | FILL | INSERT,
        // colour: none and linear only, nothing derived or inserted
        ALL_KINDS,
        ALL_KINDS,
        0,
        0,
        0,
    };
    for (unsigned int i = 0; i < SG_KEY_KIND_COUNT; ++i) {
        EXPECT_EQ(EntriesOf(i), auiExpected[i]) << "kind " << i;
        // Find must agree with the table, returning a pointer exactly for the kinds that have at
        // least one entry.
        EXPECT_EQ(SgKeyFunctionTables::Find(i) != nullptr, auiExpected[i] != 0) << "kind " << i;
    }
    // An out-of-range type of 5 and a content of 4 must both give null rather than reach into a
    // neighbouring kind.
    EXPECT_EQ(SgKeyFunctionTables::Find(SG_KEYS_FLOAT, 5), nullptr);
    EXPECT_EQ(SgKeyFunctionTables::Find(4, SG_KEY_LINEAR), nullptr);
}

TEST(SgKeyFunctionTables, EachRegistrationIsTrueOnceAndAgainAfterTheReset) {
    // The start-up has run them all.
    for (auto pfnRegister : g_apfnRegister) EXPECT_FALSE(pfnRegister());

    // After the reset every slot is empty. Each registration then returns true the first time it
    // fills its kind and false on a repeat, so the return value tells whether that call did the
    // work.
    ResetKeyTypeRegistrationsForTests();
    for (unsigned int i = 0; i < SG_KEY_KIND_COUNT; ++i) EXPECT_EQ(EntriesOf(i), 0u) << "kind " << i;
    for (auto pfnRegister : g_apfnRegister) EXPECT_TRUE(pfnRegister());
    for (auto pfnRegister : g_apfnRegister) EXPECT_FALSE(pfnRegister());
    EXPECT_NE(SgKeyFunctionTables::Find(SG_KEYS_ROT, SG_KEY_EULER), nullptr);

    // The engine's reset empties the tables and its start-up fills them again.
    SgEngineResetForTests();
    // SgEngineResetForTests both empties the tables and re-runs start-up, which is why the
    // registrations that follow all return false.
    EXPECT_NE(SgKeyFunctionTables::Find(SG_KEYS_COLOR, SG_KEY_LINEAR), nullptr);
    for (auto pfnRegister : g_apfnRegister) EXPECT_FALSE(pfnRegister());
}

// A Row pairs a kind with the size of its key struct, which every created record must carry as its
// stride.
TEST(SgKeyArray, RecordsCarryTheirStrideAndStayAlignedInOneBlock) {
    struct Row {
        unsigned int uiContent, uiType;
        size_t uiSize;
    };
    const Row akRows[] = {
        {SG_KEYS_FLOAT, SG_KEY_LINEAR, sizeof(SgLinFloatKey)}, {SG_KEYS_FLOAT, SG_KEY_BEZIER, sizeof(SgBezFloatKey)},
        {SG_KEYS_FLOAT, SG_KEY_TCB, sizeof(SgTCBFloatKey)},    {SG_KEYS_POS, SG_KEY_LINEAR, sizeof(SgLinPosKey)},
        {SG_KEYS_POS, SG_KEY_BEZIER, sizeof(SgBezPosKey)},     {SG_KEYS_POS, SG_KEY_TCB, sizeof(SgTCBPosKey)},
        {SG_KEYS_ROT, SG_KEY_LINEAR, sizeof(SgLinRotKey)},     {SG_KEYS_ROT, SG_KEY_BEZIER, sizeof(SgBezRotKey)},
        {SG_KEYS_ROT, SG_KEY_TCB, sizeof(SgTCBRotKey)},        {SG_KEYS_ROT, SG_KEY_EULER, sizeof(SgEulerRotKey)},
        {SG_KEYS_COLOR, SG_KEY_LINEAR, sizeof(SgLinColorKey)},
    };
    for (const Row& kRow : akRows) {
        TestKeys kKeys(kRow.uiContent, kRow.uiType);
        // The test sets m_uiCount itself because CreateKeyArray returns only the block, while
        // TestKeys' destructor needs the count to pass to SgDeleteKeys.
        kKeys.m_pkKeys = kKeys.Functions().m_pfnCreateKeyArray(3);
        ASSERT_NE(kKeys.m_pkKeys, nullptr);
        kKeys.m_uiCount = 3;
        // The block keeps its own count in front of the first record, which
        // SgKeyArrayBlock::GetCount reads back.
        EXPECT_EQ(SgKeyArrayBlock::GetCount(kKeys.m_pkKeys), 3u);
        for (unsigned int i = 0; i < 3; ++i) {
            EXPECT_EQ(kKeys.At(i)->m_uiStride, kRow.uiSize) << kRow.uiContent << "/" << kRow.uiType;
            EXPECT_EQ(kKeys.At(i)->m_fTime, 0.0f);
        }
        // Behind the count, the first record is aligned for anything; Euler records hold pointers.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(kKeys.At(0)) % alignof(std::max_align_t), 0u);
        if (kRow.uiType == SG_KEY_EULER) {
            // Checking the third record catches a stride that is not a multiple of pointer
            // alignment, which would leave the axis pointers of later records misaligned.
            EXPECT_EQ(reinterpret_cast<uintptr_t>(kKeys.At(2)) % alignof(void*), 0u);
        }
    }

    // Rotation and colour content starts at zero; an Euler record has empty axes.
    TestKeys kRot(SG_KEYS_ROT, SG_KEY_TCB);
    kRot.m_pkKeys = kRot.Functions().m_pfnCreateKeyArray(1);
    kRot.m_uiCount = 1;
    // With a single record the block pointer is the TCB key itself, so the cast reads its fields
    // directly.
    const SgTCBRotKey& kTCB = *static_cast<SgTCBRotKey*>(kRot.m_pkKeys);
    EXPECT_TRUE(SgQuaternionsEqual(kTCB.m_kQuat, SgQuaternion(0, 0, 0, 0)));
    EXPECT_TRUE(SgQuaternionsEqual(kTCB.m_kIncoming, SgQuaternion(0, 0, 0, 0)));
    TestKeys kEuler(SG_KEYS_ROT, SG_KEY_EULER);
    kEuler.m_pkKeys = kEuler.Functions().m_pfnCreateKeyArray(1);
    kEuler.m_uiCount = 1;
    for (unsigned int uiAxis = 0; uiAxis < 3; ++uiAxis) {
        // A fresh Euler record owns no axis arrays, so its axis pointers are null and its counts
        // are zero.
        EXPECT_EQ(TestEuler(kEuler).m_apkKeys[uiAxis], nullptr);
        EXPECT_EQ(TestEuler(kEuler).m_auiNumKeys[uiAxis], 0u);
    }
}

TEST(SgKeyArray, NoneKindsAndImpossibleCountsGiveNoArray) {
    for (unsigned int uiContent = 0; uiContent < SG_KEY_CONTENT_COUNT; ++uiContent) {
        // Every content's none kind has a create function that returns null, even for a valid
        // count of 2.
        EXPECT_EQ(SgKeyFunctionTables::Find(uiContent, SG_KEY_NONE)->m_pfnCreateKeyArray(2), nullptr);
    }
    // Far more than any heap holds, and a size that overflows.
    EXPECT_EQ(SgKeyFunctionTables::Find(SG_KEYS_ROT, SG_KEY_EULER)->m_pfnCreateKeyArray(0xFFFFFFFFu), nullptr);
    EXPECT_EQ(SgKeyFunctionTables::Find(SG_KEYS_FLOAT, SG_KEY_LINEAR)->m_pfnCreateKeyArray(0x7FFFFFFFu), nullptr);
    // A count of zero also gives null, so a null array stands for an empty channel; TestFillKeys
    // treats it that way by setting the count to 0.
    EXPECT_EQ(SgKeyFunctionTables::Find(SG_KEYS_FLOAT, SG_KEY_LINEAR)->m_pfnCreateKeyArray(0), nullptr);
}

TEST(SgKeyFunctionTables, NoneAndLinearEntriesGiveTheirValues) {
    TestKeys kPos(SG_KEYS_POS, SG_KEY_LINEAR);
    TestFillKeys(kPos, {0.0f, 1.0f});  // points (1, 2, 3) and (11, 12, 13)
    TestKeys kColor(SG_KEYS_COLOR, SG_KEY_LINEAR);
    TestFillKeys(kColor, {0.0f, 1.0f});

    float fValue = 7.0f;
    // The float none entry leaves the result untouched, so the 7 stays 7.
    SgKeyFunctionTables::Find(SG_KEYS_FLOAT, SG_KEY_NONE)->m_pfnInterpolate(0.5f, kPos.At(0), kPos.At(1), &fValue);
    EXPECT_EQ(fValue, 7.0f);

    const SgKeyFunctions& kPosNone = *SgKeyFunctionTables::Find(SG_KEYS_POS, SG_KEY_NONE);
    SgPoint3 kPoint(9, 9, 9);
    kPosNone.m_pfnInterpolate(0.5f, kPos.At(0), kPos.At(1), &kPoint);
    // Position none writes the origin, its first derivative is zero as well, and its curvature is
    // 0 for any keys.
    EXPECT_EQ(kPoint, SgPoint3());
    kPoint = SgPoint3(9, 9, 9);
    kPosNone.m_pfnInterpolateD1(0.5f, kPos.At(0), kPos.At(1), kPoint);
    EXPECT_EQ(kPoint, SgPoint3());
    EXPECT_EQ(kPosNone.m_pfnGetMaxCurvature(kPos.m_pkKeys, 2), 0.0f);

    SgQuaternion kQuat(0, 0, 0, 0);
    // Rotation none overwrites the all-zero quaternion with the identity; colour none writes (0,
    // 0, 0, 1).
    SgKeyFunctionTables::Find(SG_KEYS_ROT, SG_KEY_NONE)->m_pfnInterpolate(0.5f, kPos.At(0), kPos.At(1), &kQuat);
    EXPECT_TRUE(SgQuaternionsEqual(kQuat, SgQuaternion::IDENTITY));

    SgColorA kColorValue;
    SgKeyFunctionTables::Find(SG_KEYS_COLOR, SG_KEY_NONE)
        ->m_pfnInterpolate(0.5f, kColor.At(0), kColor.At(1), &kColorValue);
    EXPECT_EQ(kColorValue, SgColorA(0, 0, 0, 1));
    kColor.Functions().m_pfnInterpolate(0.25f, kColor.At(0), kColor.At(1), &kColorValue);
    // Linear colour at t = 0.25 between (1, 1.25, 1.5, 1.75) and (11, 11.25, 11.5, 11.75) adds a
    // quarter of 10 to each channel, so 1 + 2.5 = 3.5, and so on for the rest.
    EXPECT_EQ(kColorValue, SgColorA(3.5f, 3.75f, 4.0f, 4.25f));

    // The linear path's first derivative is the negated segment direction; it has no curvature.
    const SgKeyFunctions& kPosLin = kPos.Functions();
    kPosLin.m_pfnInterpolate(0.5f, kPos.At(0), kPos.At(1), &kPoint);
    // Half-way from (1, 2, 3) to (11, 12, 13) is (6, 7, 8). The segment runs +10 on each axis, so
    // D1 gives -10 on each and D2 gives zero.
    EXPECT_EQ(kPoint, SgPoint3(6, 7, 8));
    kPosLin.m_pfnInterpolateD1(0.5f, kPos.At(0), kPos.At(1), kPoint);
    EXPECT_EQ(kPoint, SgPoint3(-10, -10, -10));
    kPosLin.m_pfnInterpolateD2(0.5f, kPos.At(0), kPos.At(1), kPoint);
    EXPECT_EQ(kPoint, SgPoint3());
    EXPECT_EQ(kPosLin.m_pfnGetMaxCurvature(kPos.m_pkKeys, 2), 0.0f);
}

TEST(SgKeyFunctionTables, ShortestArcPassKeepsNeighboursOnOneHemisphere) {
    TestKeys kKeys(SG_KEYS_ROT, SG_KEY_LINEAR);
    TestFillKeys(kKeys, {0.0f, 1.0f, 2.0f});
    SgQuaternion& kSecond = static_cast<SgRotKey*>(kKeys.At(1))->m_kQuat;
    const SgQuaternion kStored = kSecond;
    // Negating a quaternion gives the same rotation, but on the hemisphere opposite the first key.
    kSecond = -kStored;
    static_cast<SgRotKey*>(kKeys.At(2))->m_kQuat.w = 1.5f;
    // The derived-values pass is expected to bring the negated second key back to its stored value
    // and to turn the third key's w of 1.5 into exactly 1.
    kKeys.Functions().m_pfnFillDerivedValues(kKeys.m_pkKeys, kKeys.m_uiCount);
    EXPECT_TRUE(SgQuaternionsEqual(kSecond, kStored));
    EXPECT_EQ(static_cast<SgRotKey*>(kKeys.At(2))->m_kQuat.w, 1.0f);
}
