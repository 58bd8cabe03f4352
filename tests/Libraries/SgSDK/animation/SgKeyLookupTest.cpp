/*
 * Checks segment lookup over key arrays. SgLookup*Keys finds the pair of keys around a time using
 * a cached index that the caller holds and the call updates. SgGet*KeyValue takes no cache and
 * clamps times that fall outside the key range. The float tests use linear keys with values 1, 11
 * and 21, so each expected value is a straight-line blend worked out by hand. One test swaps the
 * float linear table entry for a counting wrapper to see whether interpolation runs at all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Libraries/SgSDK/animation/SgFloatKey.h"
#include "Libraries/SgSDK/animation/SgKeyFunctionTables.h"
#include "Libraries/SgSDK/animation/SgPosKey.h"
#include "Libraries/SgSDK/animation/SgRotKey.h"
#include "tests/Libraries/SgSDK/animation/SgKeyTestSupport.h"

namespace {

// Counts the calls made through CountingInterpolate; it is set to zero before each use.
int g_iInterpolations = 0;

void CountingInterpolate(float fT, const SgAnimKey* pkKey0, const SgAnimKey* pkKey1, void* pvResult) {
    ++g_iInterpolations;
    // Forwards to the linear float functions held by the class rather than the table slot, so
    // swapping the slot for this wrapper does not recurse.
    SgLinFloatKey::ms_kFunctions.m_pfnInterpolate(fT, pkKey0, pkKey1, pvResult);
}

}  // namespace

// Linear float keys whose values are 1 at their first time and 10 more at each following one.
TEST(SgKeyLookup, FindsTheSegmentAroundTheTimeWithTheCachedIndex) {
    struct Step {
        float fTime;
        float fValue;
        unsigned int uiIndexAfter;
    };
    struct Row {
        const char* pcName;
        std::vector<float> kTimes;
        unsigned int uiIndexBefore;
        std::vector<Step> kSteps;
    };
    // Worked row: times 0, 1 and 3 hold values 1, 11 and 21. At t = 2 the segment is keys 1 and 2,
    // the half-way blend is 11 + 5 = 16, and the cache moves to 1. A time that lands on a key
    // keeps the earlier segment. A time before the first key extrapolates along the first segment
    // (1 - 10 = -9). A time past the last key gives the last value, with the cache at the last
    // index.
    const Row akRows[] = {
        {"one key at a far-off time", {5.0f}, 0, {{-100.0f, 1.0f, 0}, {1.0e6f, 1.0f, 0}}},
        {"forward steps", {0.0f, 1.0f, 3.0f}, 0, {{0.5f, 6.0f, 0}, {2.0f, 16.0f, 1}, {2.5f, 18.5f, 1}}},
        {"a backwards time resets the cache", {0.0f, 1.0f, 3.0f}, 0, {{2.0f, 16.0f, 1}, {0.25f, 3.5f, 0}}},
        {"a stale cache beyond the count", {0.0f, 1.0f, 3.0f}, 7, {{2.0f, 16.0f, 1}}},
        // The segment that ends at the key, at t = 1.
        {"a time on a key", {0.0f, 1.0f, 3.0f}, 0, {{1.0f, 11.0f, 0}, {3.0f, 21.0f, 1}}},
        {"a time before the first key extrapolates", {0.0f, 1.0f, 3.0f}, 0, {{-1.0f, -9.0f, 0}}},
        {"a time past the last key", {0.0f, 1.0f, 3.0f}, 0, {{10.0f, 21.0f, 2}, {4.0f, 21.0f, 2}}},
        {"two keys at one time", {0.0f, 1.0f, 1.0f, 3.0f}, 1, {{1.0f, 11.0f, 1}}},
    };
    for (const Row& kRow : akRows) {
        TestKeys kKeys(SG_KEYS_FLOAT, SG_KEY_LINEAR);
        kKeys.m_pkKeys = kKeys.Functions().m_pfnCreateKeyArray(static_cast<unsigned int>(kRow.kTimes.size()));
        kKeys.m_uiCount = static_cast<unsigned int>(kRow.kTimes.size());
        for (unsigned int i = 0; i < kKeys.m_uiCount; ++i) {
            kKeys.At(i)->m_fTime = kRow.kTimes[i];
            static_cast<SgFloatKey*>(kKeys.At(i))->m_fValue = 1.0f + 10.0f * static_cast<float>(i);
        }
        // The cache carries over between the steps of a row, so each step checks the lookup
        // starting from where the previous step left it.
        unsigned int uiIndex = kRow.uiIndexBefore;
        for (const Step& kStep : kRow.kSteps) {
            const float fValue =
                SgLookupFloatKeys(kStep.fTime, kKeys.m_pkKeys, SG_KEY_LINEAR, kKeys.m_uiCount, uiIndex);
            EXPECT_FLOAT_EQ(fValue, kStep.fValue) << kRow.pcName << " at " << kStep.fTime;
            EXPECT_EQ(uiIndex, kStep.uiIndexAfter) << kRow.pcName << " at " << kStep.fTime;
        }
    }
}

TEST(SgKeyLookup, OneKeyIsNotInterpolated) {
    SgKeyFunctions kCounting = SgLinFloatKey::ms_kFunctions;
    kCounting.m_pfnInterpolate = &CountingInterpolate;
    // Set replaces the shared table slot for float linear keys, and the slot stays swapped after
    // this test ends.
    SgKeyFunctionTables::Set(SgKeyKindIndex(SG_KEYS_FLOAT, SG_KEY_LINEAR), kCounting);
    g_iInterpolations = 0;

    TestKeys kKeys(SG_KEYS_FLOAT, SG_KEY_LINEAR);
    TestFillKeys(kKeys, {2.0f}, 4.0f);
    unsigned int uiIndex = 0;
    // With a count of 1, the single key's value of 4 comes back for any time without calling
    // interpolate.
    EXPECT_EQ(SgLookupFloatKeys(50.0f, kKeys.m_pkKeys, SG_KEY_LINEAR, 1, uiIndex), 4.0f);
    EXPECT_EQ(g_iInterpolations, 0);
    TestKeys kTwo(SG_KEYS_FLOAT, SG_KEY_LINEAR);
    TestFillKeys(kTwo, {0.0f, 1.0f});
    // Two keys need one blend, which shows the counter is actually wired in.
    SgLookupFloatKeys(0.5f, kTwo.m_pkKeys, SG_KEY_LINEAR, 2, uiIndex);
    EXPECT_EQ(g_iInterpolations, 1);
}

TEST(SgKeyLookup, EachContentHasItsDefaultAndItsSegmentValue) {
    unsigned int uiIndex = 0;
    // A null array with a count of 0 gives each content's default: 0, the origin, or the identity
    // quaternion.
    EXPECT_EQ(SgLookupFloatKeys(1.0f, nullptr, SG_KEY_LINEAR, 0, uiIndex), 0.0f);
    EXPECT_EQ(SgLookupPosKeys(1.0f, nullptr, SG_KEY_TCB, 0, uiIndex), SgPoint3());
    EXPECT_TRUE(SgQuaternionsEqual(SgLookupRotKeys(1.0f, nullptr, SG_KEY_BEZIER, 0, uiIndex), SgQuaternion::IDENTITY));
    EXPECT_TRUE(SgQuaternionsEqual(SgLookupRotKeys(1.0f, nullptr, SG_KEY_EULER, 0, uiIndex), SgQuaternion::IDENTITY));
    EXPECT_EQ(SgGetPosKeyValue(1.0f, nullptr, SG_KEY_LINEAR, 0), SgPoint3());

    TestKeys kPos(SG_KEYS_POS, SG_KEY_LINEAR);
    TestFillKeys(kPos, {0.0f, 2.0f});  // (1, 2, 3) and (11, 12, 13)
    // Keys at times 0 and 2 hold (1, 2, 3) and (11, 12, 13). Time 0.5 is a quarter of the way
    // along, so each coordinate gains 2.5.
    EXPECT_EQ(SgLookupPosKeys(0.5f, kPos.m_pkKeys, SG_KEY_LINEAR, 2, uiIndex), SgPoint3(3.5f, 4.5f, 5.5f));
    // A type whose kind no registration fills gives the default.
    EXPECT_EQ(SgLookupPosKeys(0.5f, kPos.m_pkKeys, SG_KEY_EULER, 2, uiIndex), SgPoint3());

    // Half-way between the identity and a quarter turn about z is an eighth turn.
    TestKeys kRot(SG_KEYS_ROT, SG_KEY_LINEAR);
    TestFillKeys(kRot, {0.0f, 1.0f});
    static_cast<SgRotKey*>(kRot.At(0))->m_kQuat = SgQuaternion::IDENTITY;
    // 1.5707964 is a quarter turn in radians, and half of it is pi/4. A quaternion stores half its
    // angle, so the expected w and z are the cosine and sine of pi/8, which is 0.39269908.
    static_cast<SgRotKey*>(kRot.At(1))->m_kQuat.FromAngleAxis(1.5707964f, SgPoint3(0, 0, 1));
    uiIndex = 0;
    const SgQuaternion kHalf = SgLookupRotKeys(0.5f, kRot.m_pkKeys, SG_KEY_LINEAR, 2, uiIndex);
    EXPECT_NEAR(kHalf.w, std::cos(0.39269908f), 2e-3f);
    EXPECT_NEAR(kHalf.z, std::sin(0.39269908f), 2e-3f);
}

TEST(SgKeyLookup, ClampedGettersHoldTheEndValues) {
    TestKeys kKeys(SG_KEYS_FLOAT, SG_KEY_LINEAR);
    TestFillKeys(kKeys, {1.0f, 3.0f});  // 1 and 11
    const struct {
        float fTime, fValue;
    } akRows[] = {{-5.0f, 1.0f}, {1.0f, 1.0f}, {2.0f, 6.0f}, {3.0f, 11.0f}, {8.0f, 11.0f}};
    for (const auto& kRow : akRows) {
        EXPECT_FLOAT_EQ(SgGetFloatKeyValue(kRow.fTime, kKeys.m_pkKeys, SG_KEY_LINEAR, 2), kRow.fValue) << kRow.fTime;
    }
    EXPECT_EQ(SgGetFloatKeyValue(2.0f, nullptr, SG_KEY_LINEAR, 0), 0.0f);
    EXPECT_TRUE(SgQuaternionsEqual(SgGetRotKeyValue(2.0f, nullptr, SG_KEY_TCB, 0), SgQuaternion::IDENTITY));
}
