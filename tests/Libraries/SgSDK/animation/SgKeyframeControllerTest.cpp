/*
 * Tests of the keyframe controller, from how it evaluates its keys into a node's local transform
 * to what survives cloning, range copies and scene files. Keys are built as linear arrays from
 * lists of (time, value) pairs, wrapped in keyframe data by MakeData and handed to a controller
 * that Animated targets at a fresh node. Each test then calls Update at chosen times and reads the
 * node's translate, rotate and scale. Keys are timed so that the expected values can be worked out
 * by hand. The file tests write objects with SgSceneFileWriter, load the bytes back through
 * SgStream and check what was read.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Libraries/SgSDK/animation/SgEulerRotKey.h"
#include "Libraries/SgSDK/animation/SgFloatKey.h"
#include "Libraries/SgSDK/animation/SgKeyframeController.h"
#include "Libraries/SgSDK/animation/SgKeyframeData.h"
#include "Libraries/SgSDK/animation/SgPosKey.h"
#include "Libraries/SgSDK/animation/SgRotKey.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "tests/Libraries/SgSDK/animation/SgKeyTestSupport.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace {

// Pi to single precision, used for the quarter turn kPi / 2 and the eighth turn kPi / 4 that the
// expected rotations are built from.
constexpr float kPi = 3.14159265f;

// A rotation of fAngle about the z axis. The tests give the angle in radians, so AboutZ(kPi / 2)
// is a quarter turn.
SgQuaternion AboutZ(float fAngle) {
    SgQuaternion kQuat;
    kQuat.FromAngleAxis(fAngle, SgPoint3(0.0f, 0.0f, 1.0f));
    return kQuat;
}

// The matrix form of a rotation, because a node's GetRotate returns a matrix and the expected
// values are compared with it entry by entry.
SgMatrix3 RotationOf(const SgQuaternion& kQuat) {
    SgMatrix3 kRotate;
    kQuat.ToRotation(kRotate);
    return kRotate;
}

// Linear keys of each channel, with their values.
SgAnimKey* RotKeys(const std::vector<std::pair<float, SgQuaternion>>& kKeys) {
    // The array holds exactly one key per pair, in the order given. The list's size_t size is
    // narrowed to the unsigned count that MakeData also passes when it hands the array to the
    // data.
    SgLinRotKey* pkKeys = SgMakeKeyArray<SgLinRotKey>(static_cast<unsigned int>(kKeys.size()));
    for (size_t i = 0; i < kKeys.size(); ++i) {
        pkKeys[i].m_fTime = kKeys[i].first;
        pkKeys[i].m_kQuat = kKeys[i].second;
    }
    return pkKeys;
}
SgAnimKey* PosKeys(const std::vector<std::pair<float, SgPoint3>>& kKeys) {
    SgLinPosKey* pkKeys = SgMakeKeyArray<SgLinPosKey>(static_cast<unsigned int>(kKeys.size()));
    for (size_t i = 0; i < kKeys.size(); ++i) {
        pkKeys[i].m_fTime = kKeys[i].first;
        pkKeys[i].m_kPoint = kKeys[i].second;
    }
    return pkKeys;
}
SgAnimKey* FloatKeys(const std::vector<std::pair<float, float>>& kKeys) {
    SgLinFloatKey* pkKeys = SgMakeKeyArray<SgLinFloatKey>(static_cast<unsigned int>(kKeys.size()));
    for (size_t i = 0; i < kKeys.size(); ++i) {
        pkKeys[i].m_fTime = kKeys[i].first;
        pkKeys[i].m_fValue = kKeys[i].second;
    }
    return pkKeys;
}

// The three channels in brace order: rotation, position, scale. Tests fill them by position, for
// example {{}, {position keys}, {}}, and an empty list means that channel gets no keys at all.
struct Keys {
    std::vector<std::pair<float, SgQuaternion>> m_kRot;
    std::vector<std::pair<float, SgPoint3>> m_kPos;
    std::vector<std::pair<float, float>> m_kScale;
};

// Only the channels with keys are replaced, and each of them as SG_KEY_LINEAR. A position-only
// Keys therefore gives data without rotation or scale keys, and the update test relies on this to
// see those parts of the transform left alone.
SgKeyframeData* MakeData(const Keys& kKeys) {
    SgKeyframeData* pkData = new SgKeyframeData;
    // A generic lambda, so the same count conversion serves all three of the vector types.
    const auto uiCount = [](const auto& kList) { return static_cast<unsigned int>(kList.size()); };
    if (!kKeys.m_kRot.empty()) pkData->ReplaceRotKeys(RotKeys(kKeys.m_kRot), uiCount(kKeys.m_kRot), SG_KEY_LINEAR);
    if (!kKeys.m_kPos.empty()) pkData->ReplacePosKeys(PosKeys(kKeys.m_kPos), uiCount(kKeys.m_kPos), SG_KEY_LINEAR);
    if (!kKeys.m_kScale.empty())
        pkData->ReplaceScaleKeys(FloatKeys(kKeys.m_kScale), uiCount(kKeys.m_kScale), SG_KEY_LINEAR);
    return pkData;
}

// A node animated by a keyframe controller over the keys, its key range that of the keys.
struct Animated {
    // The steps run in a set order: the data is set first, the range is then computed from its
    // keys, and the target comes last. A new controller's range is empty (lo FLT_MAX, hi
    // -FLT_MAX), so without ComputeKeyRange keys at 0 and 2 would not give the range [0, 2].
    explicit Animated(const Keys& kKeys) {
        m_spNode = new SgNode;
        m_spNode->SetName("Animated");
        m_spController = new SgKeyframeController;
        m_spController->SetKeyframeData(MakeData(kKeys));
        m_spController->ComputeKeyRange();
        m_spController->SetTarget(m_spNode);
    }
    SgPointer<SgNode> m_spNode;
    SgPointer<SgKeyframeController> m_spController;
};

// The starting transform differs from every key value used below. A channel the controller leaves
// unwritten therefore still shows this point, rotation or scale.
const SgPoint3 kStartPoint(7.0f, 8.0f, 9.0f);
const SgMatrix3 kStartRotation = RotationOf(AboutZ(0.3f));
constexpr float kStartScale = 2.5f;

// Resets the node to the starting transform before each update, so that only what the update
// writes can change it.
void PlaceByHand(SgAVObject& kObject) {
    kObject.SetTranslate(kStartPoint);
    kObject.SetRotate(kStartRotation);
    kObject.SetScale(kStartScale);
}

// Each coordinate may differ by 1e-5, which is enough for the float arithmetic of linear
// interpolation.
void ExpectPoint(const SgPoint3& kActual, const SgPoint3& kExpected, const char* pcWhat) {
    EXPECT_NEAR(kActual.x, kExpected.x, 1e-5f) << pcWhat;
    EXPECT_NEAR(kActual.y, kExpected.y, 1e-5f) << pcWhat;
    EXPECT_NEAR(kActual.z, kExpected.z, 1e-5f) << pcWhat;
}

// Rotation keys are interpolated by the fast spherical interpolation, which is close but not exact
// even at the segment's ends.
void ExpectRotation(const SgMatrix3& kActual, const SgMatrix3& kExpected, const char* pcWhat) {
    // All nine entries are compared one by one, each with the looser tolerance.
    for (unsigned int r = 0; r < 3; ++r) {
        for (unsigned int c = 0; c < 3; ++c) {
            EXPECT_NEAR(kActual.GetEntry(r, c), kExpected.GetEntry(r, c), 2e-3f) << pcWhat;
        }
    }
}

}  // namespace

// The defaults checked here: active, CLAMP cycle, frequency 1, no scaled-time computation. The
// target type only becomes valid once a node is set as the target.
TEST(SgKeyframeController, ANewControllerEvaluatesWheneverTheTimeChanges) {
    SgPointer<SgKeyframeController> spController = new SgKeyframeController;
    EXPECT_FALSE(spController->GetComputeScaledTime());
    EXPECT_TRUE(spController->GetActive());
    EXPECT_EQ(spController->GetCycleType(), SgTimeController::CLAMP);
    EXPECT_EQ(spController->GetFrequency(), 1.0f);
    EXPECT_TRUE(spController->ChangesTransform());
    EXPECT_FALSE(spController->IsTargetTypeValid());
    SgPointer<SgNode> spNode = new SgNode;
    spController->SetTarget(spNode);
    EXPECT_TRUE(spController->IsTargetTypeValid());
}

TEST(SgKeyframeController, UpdateWritesTheKeysIntoTheLocalTransform) {
    // Linear keys at times 0 and 2. At time 1, halfway, they give the point (1, 2, 3), a turn of
    // kPi / 4 and a scale of 2.
    const Keys kEveryChannel{{{0.0f, AboutZ(0.0f)}, {2.0f, AboutZ(kPi / 2)}},
                             {{0.0f, {0, 0, 0}}, {2.0f, {2, 4, 6}}},
                             {{0.0f, 1.0f}, {2.0f, 3.0f}}};
    struct Row {
        const char* pcName;
        Keys kKeys;
        float fTime;
        SgPoint3 kPoint;
        SgMatrix3 kRotation;
        float fScale;
    };
    // Worked rows. In the negative-scale row, keys of -2 at time 0 and -4 at time 1 interpolate to
    // -3 at time 0.5, and the node gets 3. In the one-key row, the only keys are at time 3, yet
    // time 0.25 still gives (1, 1, 1) and scale 0.5.
    const Row akRows[] = {
        // At a key's time every correct interpolation gives the key's value.
        {"every channel at the last key", kEveryChannel, 2.0f, {2, 4, 6}, RotationOf(AboutZ(kPi / 2)), 3.0f},
        {"every channel between keys", kEveryChannel, 1.0f, {1, 2, 3}, RotationOf(AboutZ(kPi / 4)), 2.0f},
        {"position keys alone leave rotation and scale", {{}, {{0.0f, {0, 0, 0}}, {2.0f, {2, 4, 6}}}, {}}, 1.0f,
         {1, 2, 3}, kStartRotation, kStartScale},
        {"rotation keys alone", {{{0.0f, AboutZ(0.0f)}, {2.0f, AboutZ(1.0f)}}, {}, {}}, 2.0f, kStartPoint,
         RotationOf(AboutZ(1.0f)), kStartScale},
        {"a negative scale key gives a positive scale", {{}, {}, {{0.0f, -2.0f}, {1.0f, -4.0f}}}, 0.5f, kStartPoint,
         kStartRotation, 3.0f},
        {"one key holds at any time", {{}, {{3.0f, {1, 1, 1}}}, {{3.0f, 0.5f}}}, 0.25f, {1, 1, 1}, kStartRotation,
         0.5f},
    };
    for (const Row& kRow : akRows) {
        Animated kAnimated(kRow.kKeys);
        PlaceByHand(*kAnimated.m_spNode);
        // Update is called on the controller alone, with no pass over the node, so the world
        // translate is expected to stay at the origin.
        kAnimated.m_spController->Update(kRow.fTime);
        ExpectPoint(kAnimated.m_spNode->GetTranslate(), kRow.kPoint, kRow.pcName);
        ExpectRotation(kAnimated.m_spNode->GetRotate(), kRow.kRotation, kRow.pcName);
        EXPECT_NEAR(kAnimated.m_spNode->GetScale(), kRow.fScale, 1e-5f) << kRow.pcName;
        // Only the local transform is written.
        EXPECT_EQ(kAnimated.m_spNode->GetWorldTranslate(), SgPoint3(0, 0, 0)) << kRow.pcName;
    }
}

TEST(SgKeyframeController, CurvedKeysGiveTheirKeysValuesAtTheFirstKeyAndBeyondTheLast) {
    // Values every correct Bezier and TCB curve gives: its first key's at the first key's time, the
    // last key's once the time has passed the last key (the range reaches further than the keys).
    TestKeys kPos(SG_KEYS_POS, SG_KEY_BEZIER);
    // Three Bezier position keys at times 0, 1 and 2, and two TCB scale keys at times 0 and 1.5.
    // TestFillKeys draws the scale values from -3.
    TestFillKeys(kPos, {0.0f, 1.0f, 2.0f});
    TestKeys kScale(SG_KEYS_FLOAT, SG_KEY_TCB);
    TestFillKeys(kScale, {0.0f, 1.5f}, -3.0f);
    // The key values and counts are read before Release, because after it the TestKeys no longer
    // holds the array.
    const SgPoint3 kFirstPoint = static_cast<const SgPosKey*>(kPos.At(0))->m_kPoint;
    const SgPoint3 kLastPoint = static_cast<const SgPosKey*>(kPos.At(2))->m_kPoint;
    const float fFirstScale = static_cast<const SgFloatKey*>(kScale.At(0))->m_fValue;
    const float fLastScale = static_cast<const SgFloatKey*>(kScale.At(1))->m_fValue;
    SgPointer<SgNode> spNode = new SgNode;
    SgPointer<SgKeyframeController> spController = new SgKeyframeController;
    SgPointer<SgKeyframeData> spData = new SgKeyframeData;
    const unsigned int uiPosCount = kPos.m_uiCount;
    const unsigned int uiScaleCount = kScale.m_uiCount;
    spData->ReplacePosKeys(kPos.Release(), uiPosCount, SG_KEY_BEZIER);
    spController->SetKeyframeData(spData);
    // Passing true recomputes the range from the keys, giving [0, 2]. SetHiKeyTime runs after this
    // call because a later recompute would take the range back to the keys and undo the wider end.
    spController->SetScaleKeys(kScale.Release(), uiScaleCount, SG_KEY_TCB, true);
    spController->SetHiKeyTime(5.0f);
    spController->SetTarget(spNode);

    // Scale is compared with fabs of the key value, just as a negative linear scale key is written
    // as a positive scale.
    spController->Update(0.0f);
    ExpectPoint(spNode->GetTranslate(), kFirstPoint, "the first key");
    EXPECT_EQ(spNode->GetScale(), std::fabs(fFirstScale));
    // Under the default CLAMP cycle, time 5 is past the last position key at 2 and the last scale
    // key at 1.5, so the last key values are expected.
    spController->Update(5.0f);
    ExpectPoint(spNode->GetTranslate(), kLastPoint, "beyond the last key");
    EXPECT_EQ(spNode->GetScale(), std::fabs(fLastScale));
}

TEST(SgKeyframeController, TheSameTimeEvaluatesOnceUnlessAnUpdateIsPending) {
    struct Row {
        const char* pcName;
        bool bActive;
        bool bPendingBetween;
        bool bFirstWrites;
        bool bSecondWrites;
    };
    // A second Update at the same time 1.0 writes again only if the controller is active and an
    // update is pending. An inactive controller writes neither time.
    const Row akRows[] = {
        {"active, the same time twice", true, false, true, false},
        {"active, an update pending between", true, true, true, true},
        {"inactive", false, false, false, false},
        {"inactive, an update pending", false, true, false, false},
    };
    for (const Row& kRow : akRows) {
        // Position keys from (0, 0, 0) at time 0 to (2, 4, 6) at time 2, so any evaluation at time
        // 1 writes (1, 2, 3).
        Animated kAnimated({{}, {{0.0f, {0, 0, 0}}, {2.0f, {2, 4, 6}}}, {}});
        kAnimated.m_spController->SetActive(kRow.bActive);
        PlaceByHand(*kAnimated.m_spNode);
        kAnimated.m_spController->Update(1.0f);
        ExpectPoint(kAnimated.m_spNode->GetTranslate(), kRow.bFirstWrites ? SgPoint3(1, 2, 3) : kStartPoint,
                    kRow.pcName);
        // The transform is reset between the two updates, so a second update that was skipped
        // leaves kStartPoint where the first one wrote (1, 2, 3).
        PlaceByHand(*kAnimated.m_spNode);
        if (kRow.bPendingBetween) kAnimated.m_spController->SetUpdatePending(true);
        kAnimated.m_spController->Update(1.0f);
        ExpectPoint(kAnimated.m_spNode->GetTranslate(), kRow.bSecondWrites ? SgPoint3(1, 2, 3) : kStartPoint,
                    kRow.pcName);
        // An evaluation clears the pending flag; an inactive controller leaves it.
        EXPECT_EQ(kAnimated.m_spController->GetUpdatePending(), kRow.bPendingBetween && !kRow.bActive) << kRow.pcName;
    }
}

// With no data, the targeted node keeps its starting point. With no target, the update must simply
// return, and SUCCEED records that reaching this line passes.
TEST(SgKeyframeController, WithoutDataOrTargetNothingIsWritten) {
    SgPointer<SgKeyframeController> spController = new SgKeyframeController;
    SgPointer<SgNode> spNode = new SgNode;
    PlaceByHand(*spNode);
    spController->SetTarget(spNode);
    spController->Update(1.0f);
    ExpectPoint(spNode->GetTranslate(), kStartPoint, "no data");
    SgPointer<SgKeyframeController> spUntargeted = new SgKeyframeController;
    spUntargeted->SetKeyframeData(MakeData({{}, {{0.0f, {1, 1, 1}}}, {}}));
    spUntargeted->Update(1.0f);
    SUCCEED();
}

TEST(SgKeyframeController, LoopAndReverseGiveTheBasesScaledTimes) {
    // Position x equals the key time, so the position tells the scaled time the keys were read at.
    struct Row {
        SgTimeController::CycleType eCycle;
        float fTime;
        float fScaled;
    };
    // The keys span [0, 4] and the frequency is 1. LOOP wraps with period 4, so 5 gives 1 and 8.5
    // gives 0.5. REVERSE runs forward then back with period 8, so 5 gives 8 - 5 = 3 and 9 gives 9
    // - 8 = 1. CLAMP holds 5 at the end, 4.
    const Row akRows[] = {
        {SgTimeController::LOOP, 5.0f, 1.0f},
        {SgTimeController::LOOP, 8.5f, 0.5f},
        {SgTimeController::REVERSE, 5.0f, 3.0f},
        {SgTimeController::REVERSE, 9.0f, 1.0f},
        {SgTimeController::CLAMP, 5.0f, 4.0f},
    };
    for (const Row& kRow : akRows) {
        Animated kAnimated({{}, {{0.0f, {0, 0, 0}}, {4.0f, {4, 0, 0}}}, {}});
        kAnimated.m_spController->SetCycleType(kRow.eCycle);
        kAnimated.m_spController->Update(kRow.fTime);
        EXPECT_NEAR(kAnimated.m_spNode->GetTranslate().x, kRow.fScaled, 1e-5f) << kRow.eCycle << " " << kRow.fTime;
        EXPECT_NEAR(kAnimated.m_spController->GetScaledTime(), kRow.fScaled, 1e-5f) << kRow.eCycle;
    }
}

TEST(SgKeyframeController, TheKeyRangeSpansEveryChannelAndEulerAxes) {
    // The lowest key time, 0.5, comes from the position keys and the highest, 3, from the scale
    // keys. The rotation keys at 1 and 2 lie inside that span.
    Animated kAnimated({{{1.0f, AboutZ(0)}, {2.0f, AboutZ(1)}}, {{0.5f, {0, 0, 0}}, {1.5f, {1, 1, 1}}},
                        {{1.0f, 1.0f}, {3.0f, 2.0f}}});
    EXPECT_EQ(kAnimated.m_spController->GetLoKeyTime(), 0.5f);
    EXPECT_EQ(kAnimated.m_spController->GetHiKeyTime(), 3.0f);

    // An Euler rotation spans its keyed axes only.
    TestKeys kEuler(SG_KEYS_ROT, SG_KEY_EULER);
    // The x axis has keys at 0.25 and 1, y has none and z has keys at 2 and 6. Together with the
    // position and scale span [0.5, 3], the range becomes [0.25, 6], and the empty y axis adds
    // nothing.
    TestFillEuler(kEuler, 0, {{SG_KEY_LINEAR, {0.25f, 1.0f}}, {SG_KEY_LINEAR, {}}, {SG_KEY_LINEAR, {2.0f, 6.0f}}});
    const unsigned int uiCount = kEuler.m_uiCount;
    kAnimated.m_spController->GetKeyframeData()->ReplaceRotKeys(kEuler.Release(), uiCount, SG_KEY_EULER);
    kAnimated.m_spController->ComputeKeyRange();
    EXPECT_EQ(kAnimated.m_spController->GetLoKeyTime(), 0.25f);
    EXPECT_EQ(kAnimated.m_spController->GetHiKeyTime(), 6.0f);

    // Without keys the range is empty.
    SgPointer<SgKeyframeController> spEmpty = new SgKeyframeController;
    // A low time is set by hand first, to show that the recompute overwrites it. An empty range
    // ends with lo above hi.
    spEmpty->SetLoKeyTime(1.0f);
    spEmpty->ComputeKeyRange();
    EXPECT_EQ(spEmpty->GetLoKeyTime(), FLT_MAX);
    EXPECT_EQ(spEmpty->GetHiKeyTime(), -FLT_MAX);
}

TEST(SgKeyframeController, SetScaleKeysCreatesTheDataAndRecomputesTheRangeWhenAsked) {
    SgPointer<SgKeyframeController> spController = new SgKeyframeController;
    // The controller had no data, so SetScaleKeys creates it. Passing false leaves the range
    // empty, so hi is still -FLT_MAX.
    spController->SetScaleKeys(FloatKeys({{1.0f, 2.0f}, {4.0f, 3.0f}}), 2, SG_KEY_LINEAR, false);
    ASSERT_NE(spController->GetKeyframeData(), nullptr);
    EXPECT_EQ(spController->GetHiKeyTime(), -FLT_MAX);
    // These keys replace the first ones and true recomputes the range, which now comes from the
    // new keys: [1, 5].
    spController->SetScaleKeys(FloatKeys({{1.0f, 2.0f}, {5.0f, 3.0f}}), 2, SG_KEY_LINEAR, true);
    EXPECT_EQ(spController->GetLoKeyTime(), 1.0f);
    EXPECT_EQ(spController->GetHiKeyTime(), 5.0f);
}

TEST(SgKeyframeController, ARangeCopyHoldsTheKeysInTheRangeMovedToItsBegin) {
    // Keys at times 0, 3 and 6 in every channel.
    const Keys kKeys{{{0.0f, AboutZ(0.0f)}, {3.0f, AboutZ(0.5f)}, {6.0f, AboutZ(1.0f)}},
                     {{0.0f, {0, 0, 0}}, {3.0f, {3, 3, 3}}, {6.0f, {6, 6, 6}}},
                     {{0.0f, 1.0f}, {3.0f, 4.0f}, {6.0f, 7.0f}}};
    struct Row {
        const char* pcName;
        SgTimeController::AnimType eAnim;
        SgTimeController::CycleType eCycle;
        bool bLoop;
        bool bActive;
        SgTimeController::CycleType eCopyCycle;
    };
    // A looping range gives a LOOP copy whatever the source's cycle; otherwise the copy keeps the
    // source's cycle. The source's active flag is set to the opposite of the expected one, so a
    // copy that simply took the source's flag would fail. In these rows the copy is active under
    // APP_TIME and inactive under APP_INIT.
    const Row akRows[] = {
        {"application time", SgTimeController::APP_TIME, SgTimeController::CLAMP, false, true, SgTimeController::CLAMP},
        {"a looping range", SgTimeController::APP_TIME, SgTimeController::REVERSE, true, true, SgTimeController::LOOP},
        {"initialisation time", SgTimeController::APP_INIT, SgTimeController::REVERSE, false, false,
         SgTimeController::REVERSE},
    };
    for (const Row& kRow : akRows) {
        Animated kAnimated(kKeys);
        SgKeyframeController& kSource = *kAnimated.m_spController;
        kSource.SetAnimType(kRow.eAnim);
        kSource.SetCycleType(kRow.eCycle);
        kSource.SetActive(!kRow.bActive);
        kSource.SetFrequency(2.0f);
        kSource.SetPhase(0.5f);
        // The range [2, 5] holds only the key at 3. It moves to 3 - 2 = 1, so the copy's range is
        // [1, 1]. No keys are added at the range's ends, so each channel has a count of 1.
        SgPointer<SgTimeController> spCopy = kSource.CreateRangeCopy(SgAnimRange{2.0f, 5.0f, kRow.bLoop});
        auto* pkCopy = SgDynamicCast<SgKeyframeController>(spCopy.Get());
        ASSERT_NE(pkCopy, nullptr) << kRow.pcName;
        EXPECT_EQ(pkCopy->GetActive(), kRow.bActive) << kRow.pcName;
        EXPECT_EQ(pkCopy->GetAnimType(), kRow.eAnim) << kRow.pcName;
        EXPECT_EQ(pkCopy->GetCycleType(), kRow.eCopyCycle) << kRow.pcName;
        EXPECT_EQ(pkCopy->GetFrequency(), 2.0f) << kRow.pcName;
        EXPECT_EQ(pkCopy->GetPhase(), 0.5f) << kRow.pcName;
        EXPECT_FALSE(pkCopy->GetComputeScaledTime()) << kRow.pcName;
        EXPECT_EQ(pkCopy->GetTarget(), nullptr) << kRow.pcName;
        EXPECT_EQ(pkCopy->GetLoKeyTime(), 1.0f) << kRow.pcName;
        EXPECT_EQ(pkCopy->GetHiKeyTime(), 1.0f) << kRow.pcName;

        SgKeyframeData* pkData = pkCopy->GetKeyframeData();
        ASSERT_NE(pkData, nullptr);
        // The copy gets keyframe data of its own, whereas a clone shares the source's data.
        EXPECT_NE(pkData, kSource.GetKeyframeData());
        unsigned int uiCount = 0;
        unsigned int uiType = 0;
        const auto* pkRot = static_cast<const SgLinRotKey*>(pkData->GetRotKeys(uiCount, uiType));
        ASSERT_EQ(uiCount, 1u);
        EXPECT_EQ(pkRot->m_fTime, 1.0f);
        // The copied key keeps the value of the key at 3 unchanged, since it is a key of the
        // source and not an interpolated value.
        EXPECT_TRUE(SgQuaternionsEqual(pkRot->m_kQuat, AboutZ(0.5f)));
        const auto* pkPos = static_cast<const SgLinPosKey*>(pkData->GetPosKeys(uiCount, uiType));
        ASSERT_EQ(uiCount, 1u);
        EXPECT_EQ(pkPos->m_fTime, 1.0f);
        EXPECT_EQ(pkPos->m_kPoint, SgPoint3(3, 3, 3));
        const auto* pkScale = static_cast<const SgLinFloatKey*>(pkData->GetScaleKeys(uiCount, uiType));
        ASSERT_EQ(uiCount, 1u);
        EXPECT_EQ(pkScale->m_fTime, 1.0f);
        EXPECT_EQ(pkScale->m_fValue, 4.0f);
    }
}

TEST(SgKeyframeController, RangeCopiesAndRangeKeysOfAControllerWithoutData) {
    SgPointer<SgKeyframeController> spController = new SgKeyframeController;
    // Without data, adding range keys creates no data.
    spController->AddRangeKeys(SgAnimRange{0.0f, 1.0f, false});
    EXPECT_EQ(spController->GetKeyframeData(), nullptr);
    // The copy's range is the given range moved to begin at 0: [0, 5 - 2] = [0, 3].
    SgPointer<SgTimeController> spCopy = spController->CreateRangeCopy(SgAnimRange{2.0f, 5.0f, false});
    auto* pkCopy = SgDynamicCast<SgKeyframeController>(spCopy.Get());
    ASSERT_NE(pkCopy, nullptr);
    EXPECT_EQ(pkCopy->GetKeyframeData(), nullptr);
    EXPECT_EQ(pkCopy->GetLoKeyTime(), 0.0f);
    EXPECT_EQ(pkCopy->GetHiKeyTime(), 3.0f);
}

TEST(SgKeyframeControllerFile, OlderFilesGainKeysAtTheEndsOfTheRange) {
    // The controller's range is [0, 4]; the position keys start at 1, the scale keys cover it.
    struct Row {
        const char* pcName;
        unsigned int uiVersion;
        std::vector<float> kPosTimes;
    };
    // At RANGE_KEYS_VERSION and older, loading adds a position key at the range start 0, ahead of
    // the key at 1. The scale keys already reach both ends, so they stay at {0, 4}. Later versions
    // load the keys exactly as written.
    const Row akRows[] = {
        {"4.1.0.12", SgKeyframeController::RANGE_KEYS_VERSION, {0, 1, 4}},
        {"older still", SgMakeVersion(4, 0, 0, 2), {0, 1, 4}},
        {"4.1.0.13", SgMakeVersion(4, 1, 0, 13), {1, 4}},
        {"the newest", SgStream::NEWEST_VERSION, {1, 4}},
    };
    for (const Row& kRow : akRows) {
        SgPointer<SgKeyframeController> spController = new SgKeyframeController;
        spController->SetKeyframeData(
            MakeData({{}, {{1.0f, {1, 2, 3}}, {4.0f, {4, 4, 4}}}, {{0.0f, 1.0f}, {4.0f, 2.0f}}}));
        spController->ComputeKeyRange();
        // The range starts at 0, below the first position key at 1, which is the gap that older
        // files fill.
        ASSERT_EQ(spController->GetLoKeyTime(), 0.0f);
        SgSceneFileWriter kWriter(kRow.uiVersion);
        kWriter.AddTopLevelObject(spController);
        SgStream kStream;
        ASSERT_TRUE(SgLoadSceneBytes(kStream, kWriter.Write(), "old.vrf")) << kRow.pcName << SgStream::LastErrorText();
        auto* pkLoaded = SgDynamicCast<SgKeyframeController>(kStream.GetTopLevelObjectAt(0));
        ASSERT_NE(pkLoaded, nullptr) << kRow.pcName;
        ASSERT_NE(pkLoaded->GetKeyframeData(), nullptr) << kRow.pcName;
        unsigned int uiCount = 0;
        unsigned int uiType = 0;
        const SgAnimKey* pkPos = pkLoaded->GetKeyframeData()->GetPosKeys(uiCount, uiType);
        EXPECT_EQ(TestKeyTimes(pkPos, uiCount), kRow.kPosTimes) << kRow.pcName;
        // The new first key holds the first key's value.
        EXPECT_EQ(static_cast<const SgLinPosKey*>(pkPos)->m_kPoint, SgPoint3(1, 2, 3)) << kRow.pcName;
        const SgAnimKey* pkScale = pkLoaded->GetKeyframeData()->GetScaleKeys(uiCount, uiType);
        EXPECT_EQ(TestKeyTimes(pkScale, uiCount), (std::vector<float>{0, 4})) << kRow.pcName;
    }
}

// The root sits at x = 10. The child's keys give a local (0, 0, 0), no turn and scale 1 at time 0,
// and (0, 4, 0), a quarter turn and scale 3 at time 2.
TEST(SgKeyframeControllerFile, AnimatedNodesOfASceneFileMoveTurnAndScale) {
    // A parent moved by hand and an animated child.
    SgPointer<SgNode> spRoot = new SgNode;
    spRoot->SetName("Root");
    spRoot->SetTranslate(SgPoint3(10, 0, 0));
    SgPointer<SgNode> spChild = new SgNode;
    spChild->SetName("Child");
    spRoot->AttachChild(spChild);
    SgPointer<SgKeyframeController> spController = new SgKeyframeController;
    spController->SetKeyframeData(MakeData({{{0.0f, AboutZ(0.0f)}, {2.0f, AboutZ(kPi / 2)}},
                                            {{0.0f, {0, 0, 0}}, {2.0f, {0, 4, 0}}},
                                            {{0.0f, 1.0f}, {2.0f, 3.0f}}}));
    spController->ComputeKeyRange();
    spController->SetTarget(spChild);
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spRoot);
    const std::string kFile = kWriter.Write();

    SgStream kStream;
    ASSERT_TRUE(SgLoadSceneBytes(kStream, kFile, "animated.vrf")) << SgStream::LastErrorText();
    SgPointer<SgNode> spLoaded = SgDynamicCast<SgNode>(kStream.GetTopLevelObjectAt(0));
    ASSERT_NE(spLoaded, nullptr);
    SgAVObject* pkChild = spLoaded->GetObjectByName("Child");
    ASSERT_NE(pkChild, nullptr);
    auto* pkController =
        SgDynamicCast<SgKeyframeController>(pkChild->GetControllerByType(&SgKeyframeController::ms_RTTI));
    ASSERT_NE(pkController, nullptr);
    // The loaded controller must compare equal to the one written, and its range end must be the
    // last key time.
    EXPECT_TRUE(pkController->IsEqual(spController));
    EXPECT_EQ(pkController->GetHiKeyTime(), 2.0f);

    // Update on the loaded root evaluates the child's controller and then composes world
    // transforms, so the child's world point is the root's (10, 0, 0) plus its local point.
    spLoaded->Update(0.0f);
    ExpectPoint(pkChild->GetWorldTranslate(), SgPoint3(10, 0, 0), "time 0");
    EXPECT_NEAR(pkChild->GetWorldScale(), 1.0f, 1e-5f);
    spLoaded->Update(2.0f);
    ExpectPoint(pkChild->GetTranslate(), SgPoint3(0, 4, 0), "time 2, local");
    ExpectPoint(pkChild->GetWorldTranslate(), SgPoint3(10, 4, 0), "time 2, world");
    // The root has no rotation of its own, so the child's world rotation is its key rotation.
    ExpectRotation(pkChild->GetWorldRotate(), RotationOf(AboutZ(kPi / 2)), "time 2, world");
    EXPECT_NEAR(pkChild->GetWorldScale(), 3.0f, 1e-5f);

    // The selective pass, which walks only what may move, moves it too.
    bool bSelective = false;
    bool bRigid = true;
    // The selective flags must be computed before the selective pass, since that pass visits only
    // the flagged parts of the tree.
    spLoaded->SetSelectiveUpdateFlags(bSelective, false, bRigid);
    EXPECT_TRUE(pkChild->GetFlagBit(SgAVObject::SELECTIVE_TRANSFORMS_BIT));
    spLoaded->UpdateSelectedDownwardPass(1.0f);
    // Time 1 is halfway between the keys: local (0, 2, 0) plus the root's 10 on x.
    ExpectPoint(pkChild->GetWorldTranslate(), SgPoint3(10, 2, 0), "time 1, selective pass");
    // Returns the original to time 2, so that the check after the clone's update can expect (10,
    // 4, 0).
    spLoaded->Update(2.0f);

    // A clone shares the keys and animates on its own.
    SgPointer<SgNode> spClone = SgDynamicCast<SgNode>(spLoaded->Clone());
    ASSERT_NE(spClone, nullptr);
    // Clones are not named unless asked to be.
    SgAVObject* pkChildClone = spClone->GetAt(0);
    ASSERT_NE(pkChildClone, nullptr);
    auto* pkCloneController =
        SgDynamicCast<SgKeyframeController>(pkChildClone->GetControllerByType(&SgKeyframeController::ms_RTTI));
    ASSERT_NE(pkCloneController, nullptr);
    // The clone has a controller of its own, aimed at the clone's child, yet it shares the same
    // keyframe data.
    EXPECT_NE(pkCloneController, pkController);
    EXPECT_EQ(pkCloneController->GetTarget(), pkChildClone);
    EXPECT_EQ(pkCloneController->GetKeyframeData(), pkController->GetKeyframeData());
    // The clone's update at time 1 moves only the clone. The original stays where its own update
    // at time 2 put it.
    spClone->Update(1.0f);
    ExpectPoint(pkChildClone->GetWorldTranslate(), SgPoint3(10, 2, 0), "clone at time 1");
    ExpectPoint(pkChild->GetWorldTranslate(), SgPoint3(10, 4, 0), "original after the clone's update");
}

TEST(SgKeyframeControllerFile, AClonesKeyRangeComesFromItsKeys) {
    // The range is widened to [0, 10] by hand after the keys gave [1, 2], so that the clone's
    // range can be seen to come from the keys again.
    Animated kAnimated({{}, {{1.0f, {0, 0, 0}}, {2.0f, {1, 1, 1}}}, {}});
    kAnimated.m_spController->SetLoKeyTime(0.0f);
    kAnimated.m_spController->SetHiKeyTime(10.0f);
    kAnimated.m_spController->SetCycleType(SgTimeController::LOOP);
    SgPointer<SgKeyframeController> spClone =
        static_cast<SgKeyframeController*>(kAnimated.m_spController->CreateClone());
    EXPECT_EQ(spClone->GetCycleType(), SgTimeController::LOOP);
    EXPECT_EQ(spClone->GetLoKeyTime(), 1.0f);
    EXPECT_EQ(spClone->GetHiKeyTime(), 2.0f);
    EXPECT_EQ(spClone->GetKeyframeData(), kAnimated.m_spController->GetKeyframeData());
    EXPECT_FALSE(spClone->GetComputeScaledTime());
}
