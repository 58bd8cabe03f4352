/*
 * Exercises the float animation property read from an INI section. It covers the defaults,
 * corrected duration and start time, key parsing from letters and numbers, time wrapping under
 * each cycle type in both directions, key and blend lookup, cloning, the table-driven random
 * start, and the helper that loops keyframe controllers on named nodes. Loaded always reads the
 * section named Anim, so text under any other section gives the defaults. The TableRandom tests
 * read process-wide state, so their results depend on the draws made before them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/animation/SgKeyframeController.h"
#include "Libraries/SgSDK/animation/SgPathController.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskRandom.h"
#include "game/objects/CVeskGameObjectFloatAnimationProperty.h"

namespace {

using Data = CVeskGameObjectAnimationPropertyDataBase;

// The property loaded from the text's [Anim] section.
CVeskRCPtr<CVeskGameObjectFloatAnimationProperty> Loaded(const char* pcText) {
    CVeskRCPtr<CVeskGameObjectFloatAnimationProperty> spProperty = new CVeskGameObjectFloatAnimationProperty;
    CVeskRCPtr<CVeskIniFile> spIni = new CVeskIniFakeFile("anim", pcText);
    spProperty->Load(spIni->FindSection("Anim"), nullptr);
    return spProperty;
}

// Copies the loaded keys out of the property's data so they can be compared as one vector.
std::vector<float> Keys(const CVeskGameObjectFloatAnimationProperty& kProperty) {
    std::vector<float> kKeys;
    const auto& kArray = kProperty.GetFloatData()->m_kKeys;
    for (int i = 0; i < kArray.GetCount(); ++i) kKeys.push_back(kArray[i]);
    return kKeys;
}

// A concrete path controller for the LoopKeyframeControllers test; it is valid once it has a
// target, and its update does nothing.
class TestPathController : public SgPathController {
public:
    void Update(float) override {}
    bool IsTargetTypeValid() const override { return GetTarget() != nullptr; }
};

}  // namespace

TEST(AnimationPropertyLoad, DefaultsAndCorrectedDurationAndStartTime) {
    auto spDefault = Loaded("[Other]\n");
    const Data* pkData = spDefault->GetData();
    // With no [Anim] section the property has duration 5, interpolates, runs forward and is
    // active, starting at 0 with cycle type 0 and no keys. Having no keys, it already counts as
    // finished.
    EXPECT_EQ(pkData->m_fDuration, 5.0f);
    EXPECT_TRUE(pkData->m_bInterpolate);
    EXPECT_FALSE(pkData->m_bRandomizeStartTime);
    EXPECT_TRUE(pkData->m_bForward);
    EXPECT_TRUE(pkData->m_bActive);
    EXPECT_EQ(pkData->m_fStartTime, 0.0f);
    EXPECT_EQ(pkData->m_iCycleType, 0);
    EXPECT_EQ(pkData->GetKeyCount(), 0);
    EXPECT_TRUE(spDefault->IsFinished());

    // A duration of 0.005 is replaced by the default 5, so a start time of 3 stays in range and
    // becomes the initial time.
    auto spShort = Loaded("[Anim]\nDuration=0.005\nStartTime=3\nValues=1,2\n");
    EXPECT_EQ(spShort->GetData()->m_fDuration, 5.0f);
    EXPECT_EQ(spShort->GetData()->m_fStartTime, 3.0f);
    EXPECT_FLOAT_EQ(spShort->GetTime(), 3.0f);

    // Start times outside 0 to the duration, here 7 with a duration of 5 and also -1, are reset to
    // 0.
    auto spLate = Loaded("[Anim]\nDuration=5\nStartTime=7\nValues=1,2\n");
    EXPECT_EQ(spLate->GetData()->m_fStartTime, 0.0f);
    auto spEarly = Loaded("[Anim]\nDuration=5\nStartTime=-1\nValues=1,2\n");
    EXPECT_EQ(spEarly->GetData()->m_fStartTime, 0.0f);
}

TEST(AnimationPropertyLoad, LettersAndNumbersGiveKeysAndEverythingElseIsSkipped) {
    // Letters in ValuesAZ map case-blind to their place in the alphabet times 0.04 (a gives 0, Z
    // gives 25*0.04 = 1.0, m gives 12*0.04 = 0.48), and the '-' is skipped. Those keys come before
    // the Values keys, where x and the empty field between the commas are skipped.
    auto spProperty = Loaded("[Anim]\nValuesAZ=aZ-m\nValues=0.5, x, 2,,-1\n");
    EXPECT_EQ(Keys(*spProperty), (std::vector<float>{0.0f, 25 * 0.04f, 12 * 0.04f, 0.5f, 2.0f, -1.0f}));
}

// One Advance case: cycle type, time before, step, expected time after and expected direction.
struct AdvanceCase {
    const char* pcName;
    int iCycle;
    float fStart;
    float fStep;
    float fTime;
    bool bForward;
};

class AnimationPropertyAdvance : public ::testing::TestWithParam<AdvanceCase> {};

TEST_P(AnimationPropertyAdvance, WrapsTheTimeByTheCycleType) {
    const AdvanceCase& kCase = GetParam();
    // Every case uses duration 2 with two keys; only the cycle type differs.
    auto spProperty = Loaded(("[Anim]\nDuration=2\nValues=0,1\nCycleType=" + std::to_string(kCase.iCycle) + "\n").c_str());
    spProperty->SetTime(kCase.fStart);
    spProperty->Advance(kCase.fStep);
    EXPECT_NEAR(spProperty->GetTime(), kCase.fTime, 1e-5f);
    EXPECT_EQ(spProperty->IsForward(), kCase.bForward);
}

// Loop wraps 1.9 + 0.3 = 2.2 to 0.2. A step of 2.5 that overshoots to 4.4 is expected at 0, not
// 0.4. Type 7 behaves as a loop. Ping-pong reflects 2.2 to 2 - 0.2 = 1.8 and turns backward. Once
// clamps at 2 and stays forward.
INSTANTIATE_TEST_SUITE_P(
    Cycles, AnimationPropertyAdvance,
    ::testing::Values(AdvanceCase{"LoopOver", 0, 1.9f, 0.3f, 0.2f, true},
                      AdvanceCase{"LoopOvershootBeyondDuration", 0, 1.9f, 2.5f, 0.0f, true},
                      AdvanceCase{"UnknownCycleLoops", 7, 1.9f, 0.3f, 0.2f, true},
                      AdvanceCase{"PingPongTurnsAtTheEnd", 1, 1.9f, 0.3f, 1.8f, false},
                      AdvanceCase{"OnceStaysAtTheEnd", 2, 1.9f, 0.3f, 2.0f, true},
                      AdvanceCase{"Inside", 0, 0.5f, 0.25f, 0.75f, true}),
    [](const auto& kInfo) { return std::string(kInfo.param.pcName); });

TEST(AnimationPropertyCycle, BackwardRunsWrapFromTheStartSide) {
    // Running backward, loop time 0.1 - 0.3 = -0.2 wraps to 2 - 0.2 = 1.8. Ping-pong reflects it
    // to 0.2 and turns forward. Once clamps at 0 and only then finishes.
    auto spLoop = Loaded("[Anim]\nDuration=2\nValues=0,1\nForward=0\n");
    spLoop->SetTime(0.1f);
    spLoop->Advance(0.3f);
    EXPECT_NEAR(spLoop->GetTime(), 1.8f, 1e-5f);

    auto spPingPong = Loaded("[Anim]\nDuration=2\nValues=0,1\nForward=0\nCycleType=1\n");
    spPingPong->SetTime(0.1f);
    spPingPong->Advance(0.3f);
    EXPECT_NEAR(spPingPong->GetTime(), 0.2f, 1e-5f);
    EXPECT_TRUE(spPingPong->IsForward());

    auto spOnce = Loaded("[Anim]\nDuration=2\nValues=0,1\nForward=0\nCycleType=2\n");
    spOnce->SetTime(0.1f);
    EXPECT_FALSE(spOnce->IsFinished());
    spOnce->Advance(0.3f);
    EXPECT_EQ(spOnce->GetTime(), 0.0f);
    EXPECT_TRUE(spOnce->IsFinished());
}

TEST(AnimationPropertyCycle, OnceFinishesAtTheEndAndLoopNever) {
    auto spOnce = Loaded("[Anim]\nDuration=2\nValues=0,1\nCycleType=2\n");
    // 1.5 is inside the duration; the second 1.5 reaches 3, which clamps to 2 and finishes the
    // run.
    spOnce->Advance(1.5f);
    EXPECT_FALSE(spOnce->IsFinished());
    spOnce->Advance(1.5f);
    EXPECT_EQ(spOnce->GetTime(), 2.0f);
    EXPECT_TRUE(spOnce->IsFinished());

    auto spLoop = Loaded("[Anim]\nDuration=2\nValues=0,1\n");
    // A looping property is never finished, even at exactly its duration.
    spLoop->SetTime(2.0f);
    EXPECT_FALSE(spLoop->IsFinished());
}

TEST(AnimationPropertyKeys, BlendBetweenTheKeysOfTheTime) {
    // Three keys over 4 seconds sit 2 apart, at 0, 2 and 4. Time 3 lies between keys 1 and 2, with
    // blend (3 - 2) / 2 = 0.5.
    auto spProperty = Loaded("[Anim]\nDuration=4\nValues=0, 1, 0.5\n");
    spProperty->Advance(3.0f);
    EXPECT_EQ(spProperty->GetCurrentKey(), 1);
    EXPECT_EQ(spProperty->GetNextKey(), 2);
    EXPECT_FLOAT_EQ(spProperty->GetBlend(), 0.5f);

    // Running backwards the later key is the current one and the blend runs towards the earlier.
    auto spBackward = Loaded("[Anim]\nDuration=4\nValues=0, 1, 0.5\nForward=0\nStartTime=3.5\n");
    // At 3.5 running backward the blend is measured from key 2: (4 - 3.5) / 2 = 0.25.
    EXPECT_EQ(spBackward->GetCurrentKey(), 2);
    EXPECT_EQ(spBackward->GetNextKey(), 1);
    EXPECT_FLOAT_EQ(spBackward->GetBlend(), 0.25f);

    auto spSingle = Loaded("[Anim]\nDuration=4\nValues=0.7\nStartTime=3\n");
    EXPECT_EQ(spSingle->GetCurrentKey(), 0);
    // With a single key there is no next key (-1) and the blend is 0.
    EXPECT_EQ(spSingle->GetNextKey(), -1);
    EXPECT_EQ(spSingle->GetBlend(), 0.0f);

    auto spSteps = Loaded("[Anim]\nDuration=4\nValues=1,2,3,4\nInterpolate=0\nStartTime=2.5\n");
    // Without interpolation each of the 4 keys covers duration / count = 1 second, so 2.5 falls on
    // key 2 and there is no next key.
    EXPECT_EQ(spSteps->GetCurrentKey(), 2);
    EXPECT_EQ(spSteps->GetNextKey(), -1);
    // Landing exactly on 4.0 is not wrapped back to key 0; the last key, 3, is current.
    spSteps->SetTime(3.99f);
    spSteps->Advance(0.01f);
    EXPECT_EQ(spSteps->GetCurrentKey(), 3);
}

TEST(AnimationPropertyKeys, InactiveOrKeylessPropertiesStandStill) {
    auto spInactive = Loaded("[Anim]\nDuration=4\nValues=0,1\nActive=0\n");
    // An inactive property does not move its time on Advance and reports key -1 and blend -1.
    spInactive->Advance(1.0f);
    EXPECT_EQ(spInactive->GetTime(), 0.0f);
    EXPECT_EQ(spInactive->GetCurrentKey(), -1);
    EXPECT_EQ(spInactive->GetBlend(), -1.0f);

    auto spEmpty = Loaded("[Anim]\nDuration=4\n");
    // With no keys, Advance does not move the time either.
    spEmpty->Advance(1.0f);
    EXPECT_EQ(spEmpty->GetTime(), 0.0f);
}

TEST(AnimationPropertyClone, ClonesShareTheDataButNotTheTime) {
    auto spProperty = Loaded("[Anim]\nDuration=4\nValues=0,1\nStartTime=1\n");
    spProperty->Advance(2.0f);
    // The clone shares the data object but starts from the start time 1 rather than the advanced
    // 3. CopyState then brings over the time, blend and current key.
    CVeskRCPtr<CVeskGameObjectAnimationPropertyBase> spClone = spProperty->Clone();
    EXPECT_EQ(spClone->GetData(), spProperty->GetData());
    EXPECT_FLOAT_EQ(spClone->GetTime(), 1.0f);
    spClone->CopyState(*spProperty);
    EXPECT_FLOAT_EQ(spClone->GetTime(), 3.0f);
    EXPECT_EQ(spClone->GetBlend(), spProperty->GetBlend());
    EXPECT_EQ(spClone->GetCurrentKey(), spProperty->GetCurrentKey());
}

TEST(TableRandom, TwentyFourStepsComeBackToTheFirstValue) {
    // Requires that the table has not been stepped yet in this process; before the first step the
    // current value reads 0.
    EXPECT_EQ(GetTableRandomValue(), 0);
    std::vector<int> kValues;
    // The table has 23 entries, so the 24th step comes back to the first value. The current value
    // is the last one drawn.
    for (int i = 0; i < 24; ++i) kValues.push_back(NextTableRandom());
    EXPECT_EQ(kValues[23], kValues[0]);
    EXPECT_EQ(GetTableRandomValue(), kValues[0]);
    // The table holds the first 23 draws of the shared generator.
    CVeskRandom kExpected(1);
    for (int i = 0; i < 23; ++i) EXPECT_EQ(kValues[static_cast<size_t>(i)], kExpected.Next()) << i;
    // The shared generator ends where 23 draws from seed 1 end, so filling the table took exactly
    // those draws from it.
    EXPECT_EQ(CVeskRandom::Shared().GetState(), kExpected.GetState());
}

TEST(TableRandom, RandomizedStartComesFromTheSeedAndLeavesTheSharedGeneratorAlone) {
    NextTableRandom();
    NextTableRandom();
    // A randomized load takes the current table value as its seed, and loading does not touch the
    // shared generator.
    const int iSeed = GetTableRandomValue();
    const uint32_t uiShared = CVeskRandom::Shared().GetState();
    auto spFirst = Loaded("[Anim]\nDuration=2\nStartTime=0.5\nRandomizeStartTime=1\nValues=0,1\n");
    auto spSecond = Loaded("[Anim]\nDuration=2\nStartTime=0.5\nRandomizeStartTime=1\nValues=0,1\n");
    EXPECT_EQ(spFirst->GetData()->m_iRandomSeed, iSeed);
    EXPECT_EQ(CVeskRandom::Shared().GetState(), uiShared);

    CVeskRandom kSeeded(static_cast<uint32_t>(iSeed));
    // The expected start is 0.5 plus (draw % 10000) * duration * 0.0001, wrapped down by the
    // duration. For example, a remainder of 9000 gives 0.5 + 1.8 = 2.3, which wraps to 0.3.
    float fExpected = 0.5f + static_cast<float>(kSeeded.Next() % 10000) * 2.0f * 0.0001f;
    while (fExpected > 2.0f) fExpected -= 2.0f;
    EXPECT_FLOAT_EQ(spFirst->GetTime(), fExpected);
    // Two loads with the same seed start at the same time, and Reset returns to that same
    // randomized time.
    EXPECT_EQ(spSecond->GetTime(), spFirst->GetTime());
    spFirst->Reset();
    EXPECT_EQ(spSecond->GetTime(), spFirst->GetTime());

    // A later table value seeds later loads only.
    NextTableRandom();
    auto spThird = Loaded("[Anim]\nDuration=2\nStartTime=0.5\nRandomizeStartTime=1\nValues=0,1\n");
    // The first property keeps the seed it was loaded with. The inequality assumes neighbouring
    // table values differ.
    EXPECT_NE(spThird->GetData()->m_iRandomSeed, iSeed);
    EXPECT_EQ(spFirst->GetData()->m_iRandomSeed, iSeed);
}

TEST(LoopKeyframeControllers, NamedNodesLoopTheirFirstKeyframeController) {
    SgPointer<SgNode> spRoot = new SgNode;
    spRoot->SetName("Scene Root");
    SgPointer<SgNode> spNamed = new SgNode;
    spNamed->SetName("Door");
    SgPointer<SgNode> spUnnamed = new SgNode;
    SgPointer<SgNode> spDeep = new SgNode;
    spDeep->SetName("Deep");
    spRoot->AttachChild(spNamed);
    spRoot->AttachChild(spUnnamed);
    spUnnamed->AttachChild(spDeep);

    SgPointer<SgKeyframeController> spRootKeys = new SgKeyframeController;
    spRootKeys->SetTarget(spRoot);
    SgPointer<TestPathController> spPath = new TestPathController;
    spPath->SetTarget(spNamed);
    const unsigned short usPathFlags = spPath->GetFlags();
    SgPointer<SgKeyframeController> spKeys = new SgKeyframeController;
    // Door also carries a path controller, which is a time controller but not a keyframe
    // controller, so its flags are left as they were.
    spKeys->SetFlags(0xFFF7);
    spKeys->SetTarget(spNamed);
    SgPointer<SgKeyframeController> spDeepKeys = new SgKeyframeController;
    spDeepKeys->SetFlags(SgTimeController::APP_INIT);
    spDeepKeys->SetTarget(spDeep);
    SgPointer<SgKeyframeController> spUnnamedKeys = new SgKeyframeController;
    spUnnamedKeys->SetFlags(SgTimeController::APP_INIT);
    spUnnamedKeys->SetTarget(spUnnamed);

    // Two controllers are changed: Door's keyframe controller and Deep's, which is reached through
    // an unnamed node. The unnamed node's own controller and the root's are not among them. The
    // expected flag values are compared as given.
    EXPECT_EQ(LoopKeyframeControllers(spRoot), 2);
    EXPECT_EQ(spKeys->GetFlags(), 0xFFF8);
    EXPECT_EQ(spDeepKeys->GetFlags(), 0x8);
    EXPECT_EQ(spRootKeys->GetFlags(), 12);
    EXPECT_EQ(spUnnamedKeys->GetFlags(), SgTimeController::APP_INIT);
    EXPECT_EQ(spPath->GetFlags(), usPathFlags);
    EXPECT_TRUE(spPath->IsKindOf(&SgTimeController::ms_RTTI));
    EXPECT_FALSE(spPath->IsKindOf(&SgKeyframeController::ms_RTTI));
}
