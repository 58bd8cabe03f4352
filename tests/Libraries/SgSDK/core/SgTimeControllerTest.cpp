/*
 * Tests SgTimeController through the TestController subclass: its defaults, the scaled time each
 * cycle type gives, initialisation timing, when Update applies a value, how SetTarget moves a
 * controller between chains, subtree starting, range copies, equality and scene-file round trips.
 * The fixture resets the controller class's shared state and registers the loaders for the test
 * classes before each test, which the streaming tests need to read their records back. Controllers
 * are linked into their target's chain, which Chain reads head first through GetControllers and
 * GetNext.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgTimeController.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"
#include "tests/Libraries/SgSDK/support/TestController.h"
#include "tests/Libraries/SgSDK/support/TestNamedObject.h"

namespace {

class SgTimeControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SgTimeController::ResetForTests();
        TestNamedObject::RegisterLoader();
        TestController::RegisterLoader();
    }
};

// Builds a controller with the given cycle, key range, phase and frequency; the defaults leave the
// phase at 0 and the frequency at 1.
SgPointer<TestController> MakeController(SgTimeController::CycleType eCycle, float fLo, float fHi, float fPhase = 0.0f,
                                         float fFrequency = 1.0f) {
    SgPointer<TestController> spController = new TestController;
    spController->SetCycleType(eCycle);
    spController->SetLoKeyTime(fLo);
    spController->SetHiKeyTime(fHi);
    spController->SetPhase(fPhase);
    spController->SetFrequency(fFrequency);
    return spController;
}

std::vector<SgTimeController*> Chain(const SgObjectNET& kObject) {
    std::vector<SgTimeController*> kChain;
    for (SgTimeController* p = kObject.GetControllers(); p; p = p->GetNext()) kChain.push_back(p);
    return kChain;
}

}  // namespace

TEST_F(SgTimeControllerTest, NewControllerIsActiveApplicationTimedAndClamped) {
    TestController kController;
    EXPECT_EQ(kController.GetFlags(), 12);
    EXPECT_TRUE(kController.GetActive());
    EXPECT_EQ(kController.GetAnimType(), SgTimeController::APP_TIME);
    EXPECT_EQ(kController.GetCycleType(), SgTimeController::CLAMP);
    EXPECT_EQ(kController.GetFrequency(), 1.0f);
    // With no keys the low key time is FLT_MAX and the high one -FLT_MAX, an empty range.
    EXPECT_EQ(kController.GetLoKeyTime(), FLT_MAX);
    EXPECT_EQ(kController.GetHiKeyTime(), -FLT_MAX);
    EXPECT_EQ(kController.GetStartTime(), -FLT_MAX);
    EXPECT_EQ(kController.GetScaledTime(), -FLT_MAX);
    EXPECT_TRUE(kController.GetComputeScaledTime());
    EXPECT_FALSE(kController.ChangesTransform());
    EXPECT_EQ(kController.CreateRangeCopy(SgAnimRange{}), nullptr);
}

TEST_F(SgTimeControllerTest, ScaledTimesOfTheCycleTypes) {
    using C = SgTimeController;
    struct Case {
        C::CycleType eCycle;
        float fLo, fHi, fPhase, fFrequency;
        std::vector<float> kTimes;
        std::vector<float> kScaled;
    };
    // The rows fit a time scaled by frequency and shifted by phase, then fitted into the keys.
    // LOOP over [1, 3] maps 5 to 2 and 6.5 to 1.5, counting the wrap from time 0, and a phase of
    // -3 takes time 2 to -1, which wraps up to 1. REVERSE over [0, 2] bounces with period 4, so 3
    // becomes 1 and 6.5 becomes 1.5. CLAMP pins to the nearer key, frequency 2 doubles 1 and 2 to
    // 2 and 4, and a zero-length range gives the low key.
    const Case akCases[] = {
        {C::LOOP, 0, 2, 0, 1, {5, 6}, {1, 0}},    {C::LOOP, 1, 3, 0, 1, {5, 6.5f}, {2, 1.5f}},
        {C::LOOP, 0, 2, -3, 1, {2}, {1}},         {C::REVERSE, 0, 2, 0, 1, {3}, {1}},
        {C::REVERSE, 0, 2, 0, 1, {1.5f}, {1.5f}}, {C::REVERSE, 0, 2, 0, 1, {1, 6.5f}, {1, 1.5f}},
        {C::CLAMP, 0, 2, 0, 1, {5}, {2}},         {C::CLAMP, 0, 2, -10, 1, {5}, {0}},
        {C::CLAMP, 0, 10, 0, 2, {1, 2}, {2, 4}},  {C::LOOP, 4, 4, 0, 1, {7}, {4}},
        {C::REVERSE, 4, 4, 0, 1, {7}, {4}},
    };
    for (const Case& kCase : akCases) {
        SgPointer<TestController> spController =
            MakeController(kCase.eCycle, kCase.fLo, kCase.fHi, kCase.fPhase, kCase.fFrequency);
        for (size_t i = 0; i < kCase.kTimes.size(); ++i) {
            EXPECT_FLOAT_EQ(spController->ComputeScaledTime(kCase.kTimes[i]), kCase.kScaled[i])
                << "cycle " << kCase.eCycle << " step " << i;
        }
    }
}

TEST_F(SgTimeControllerTest, InitialisationTimeStartsAtThePhase) {
    SgPointer<TestController> spController = MakeController(SgTimeController::CLAMP, 0, 100, 3);
    spController->SetAnimType(SgTimeController::APP_INIT);
    spController->Start(20);
    EXPECT_EQ(spController->GetStartTime(), 20);
    // After Start, the first computed time yields just the phase, 3, and later calls add the
    // elapsed time: 52 gives 3 + 2 = 5.
    EXPECT_FLOAT_EQ(spController->ComputeScaledTime(50), 3);
    EXPECT_FLOAT_EQ(spController->ComputeScaledTime(52), 5);
    // Stop deactivates the controller, clears the start time to -FLT_MAX and returns true here.
    EXPECT_TRUE(spController->Stop());
    EXPECT_FALSE(spController->GetActive());
    EXPECT_EQ(spController->GetStartTime(), -FLT_MAX);
    // A start time of -FLT_MAX makes the next computed time the start, so 90 gives just the phase
    // and is recorded as the start.
    spController->Start(-FLT_MAX);
    EXPECT_TRUE(spController->GetActive());
    EXPECT_FLOAT_EQ(spController->ComputeScaledTime(90), 3);
    EXPECT_EQ(spController->GetStartTime(), 90);

    // An application-timed controller takes the whole time as its first step.
    SgPointer<TestController> spApp = MakeController(SgTimeController::CLAMP, 0, 100, 3);
    // Stop reports false for an application-timed controller.
    EXPECT_FALSE(spApp->Stop());
    spApp->Start(0);
    // The time since zero plus the phase: 50 + 3 = 53.
    EXPECT_FLOAT_EQ(spApp->ComputeScaledTime(50), 53);
}

TEST_F(SgTimeControllerTest, UpdateFollowsTheContract) {
    SgPointer<TestNamedObject> spTarget = new TestNamedObject;
    SgPointer<TestController> spController = MakeController(SgTimeController::CLAMP, 0, 10);
    spController->Update(1);  // no target
    spController->SetTarget(spTarget);
    spController->Update(1);
    spController->Update(1);  // same time
    spController->Update(20);
    spController->Update(30);  // clamped to the same scaled time
    spController->SetActive(false);
    spController->Update(2);
    // Only two values reach the target, 1 and then 10 for time 20 clamped; the call without a
    // target, the repeated time 1, time 30 clamping to the same 10 and the inactive call apply
    // nothing.
    EXPECT_EQ(spController->m_kApplied, (std::vector<float>{1, 10}));
}

TEST_F(SgTimeControllerTest, SetTargetMovesTheControllerBetweenChains) {
    SgPointer<TestNamedObject> spOld = new TestNamedObject;
    SgPointer<TestNamedObject> spNew = new TestNamedObject;
    SgPointer<TestController> spOther = new TestController;
    spOther->SetTarget(spNew);
    SgPointer<TestController> spController = new TestController;
    spController->SetTarget(spOld);
    // Two references: the local pointer and the target's chain.
    EXPECT_EQ(spController->GetRefCount(), 2u);
    // Setting the same target again keeps a single chain entry and a single reference.
    spController->SetTarget(spOld);
    EXPECT_EQ(Chain(*spOld), (std::vector<SgTimeController*>{spController}));
    EXPECT_EQ(spController->GetRefCount(), 2u);

    spController->SetTarget(spNew);
    EXPECT_TRUE(Chain(*spOld).empty());
    // The moved controller goes to the head of the new chain, ahead of spOther, and still has one
    // reference from a chain.
    EXPECT_EQ(Chain(*spNew), (std::vector<SgTimeController*>{spController, spOther}));
    EXPECT_EQ(spController->GetTarget(), spNew.Get());
    EXPECT_EQ(spController->GetRefCount(), 2u);

    // A controller that only its target's chain holds goes with a null target.
    const unsigned int uiLive = SgRefObject::GetLiveObjectCount();
    TestController* pkLoose = new TestController;
    pkLoose->SetTarget(spOld);
    pkLoose->SetTarget(nullptr);
    // Clearing the target releases the chain's reference, the only one, so the controller is
    // destroyed and the live count returns to its earlier value.
    EXPECT_EQ(SgRefObject::GetLiveObjectCount(), uiLive);
    EXPECT_TRUE(Chain(*spOld).empty());
}

TEST_F(SgTimeControllerTest, StartSubtreeStartsTheObjectsControllers) {
    SgPointer<TestNamedObject> spObject = new TestNamedObject;
    SgPointer<TestController> spA = new TestController;
    SgPointer<TestController> spB = new TestController;
    spA->SetTarget(spObject);
    spB->SetTarget(spObject);
    spA->SetAnimType(SgTimeController::APP_INIT);
    spA->Stop();
    spB->Stop();
    SgTimeController::StartSubtree(spObject);
    // A null root is accepted and does nothing.
    SgTimeController::StartSubtree(nullptr);
    EXPECT_TRUE(spA->GetActive());
    EXPECT_TRUE(spB->GetActive());
    // After the subtree start the init-timed controller has both start and last time at -FLT_MAX,
    // so the next computed time becomes its start.
    EXPECT_EQ(spA->GetStartTime(), -FLT_MAX);
    EXPECT_EQ(spA->GetLastTime(), -FLT_MAX);
}

TEST_F(SgTimeControllerTest, StartSubtreeStartsPropertiesAndChildrenAllTheWayDown) {
    SgPointer<SgNode> spRoot = new SgNode;
    SgNode* pkChild = new SgNode;
    SgNode* pkGrandchild = new SgNode;
    spRoot->AttachChild(pkChild);
    pkChild->AttachChild(pkGrandchild);
    SgAlphaProperty* pkProperty = new SgAlphaProperty;
    spRoot->AttachProperty(pkProperty);
    SgPointer<TestController> spOnChild = new TestController;
    SgPointer<TestController> spOnGrandchild = new TestController;
    SgPointer<TestController> spOnProperty = new TestController;
    spOnChild->SetTarget(pkChild);
    spOnGrandchild->SetTarget(pkGrandchild);
    spOnProperty->SetTarget(pkProperty);
    for (TestController* pkController : {spOnChild.Get(), spOnGrandchild.Get(), spOnProperty.Get()}) pkController->Stop();
    // The walk reaches the controllers on the root's property, its child and its grandchild.
    SgTimeController::StartSubtree(spRoot);
    EXPECT_TRUE(spOnChild->GetActive());
    EXPECT_TRUE(spOnGrandchild->GetActive());
    EXPECT_TRUE(spOnProperty->GetActive());
}

TEST_F(SgTimeControllerTest, TimingForARange) {
    SgPointer<TestController> spSource = MakeController(SgTimeController::REVERSE, 0, 9, 0.5f, 2);
    spSource->SetAnimType(SgTimeController::APP_INIT);
    TestController kLooped;
    kLooped.SetActive(true);
    // A looped range gives a LOOP copy whose keys run from 0 to the range length 5 - 2 = 3;
    // frequency, phase and anim type come from the source, and this init-timed copy ends inactive
    // though it started active.
    spSource->CopyTimingForRange(&kLooped, SgAnimRange{2.0f, 5.0f, true});
    EXPECT_EQ(kLooped.GetAnimType(), SgTimeController::APP_INIT);
    EXPECT_FALSE(kLooped.GetActive());
    EXPECT_EQ(kLooped.GetCycleType(), SgTimeController::LOOP);
    EXPECT_EQ(kLooped.GetFrequency(), 2.0f);
    EXPECT_EQ(kLooped.GetPhase(), 0.5f);
    EXPECT_EQ(kLooped.GetLoKeyTime(), 0.0f);
    EXPECT_EQ(kLooped.GetHiKeyTime(), 3.0f);

    spSource->SetAnimType(SgTimeController::APP_TIME);
    TestController kOnce;
    kOnce.SetActive(false);
    // A range that does not loop keeps the source's REVERSE cycle with keys from 0 to 1.5 - 1 =
    // 0.5; this application-timed copy ends active.
    spSource->CopyTimingForRange(&kOnce, SgAnimRange{1.0f, 1.5f, false});
    EXPECT_TRUE(kOnce.GetActive());
    EXPECT_EQ(kOnce.GetCycleType(), SgTimeController::REVERSE);
    EXPECT_EQ(kOnce.GetHiKeyTime(), 0.5f);
}

TEST_F(SgTimeControllerTest, EqualityIgnoresTheActiveBit) {
    SgPointer<TestController> spA = MakeController(SgTimeController::LOOP, 0, 1);
    SgPointer<TestController> spB = MakeController(SgTimeController::LOOP, 0, 1);
    EXPECT_TRUE(spA->IsEqual(spB));
    spB->SetActive(false);
    // The active state does not affect equality, but cycle type and having a target do, and a
    // different class or null never compares equal.
    EXPECT_TRUE(spA->IsEqual(spB));
    spB->SetCycleType(SgTimeController::REVERSE);
    EXPECT_FALSE(spA->IsEqual(spB));
    spB->SetCycleType(SgTimeController::LOOP);
    SgPointer<TestNamedObject> spTarget = new TestNamedObject;
    spB->SetTarget(spTarget);
    EXPECT_FALSE(spA->IsEqual(spB));
    EXPECT_FALSE(spA->IsEqual(spTarget));
    EXPECT_FALSE(spA->IsEqual(nullptr));
}

TEST_F(SgTimeControllerTest, ControllerChainsSurviveARoundTrip) {
    SgPointer<TestNamedObject> spOwner = new TestNamedObject("animated");
    SgPointer<TestController> spSecond = MakeController(SgTimeController::REVERSE, -1, 4, 0.25f, 1.5f);
    spSecond->SetAnimType(SgTimeController::APP_INIT);
    spSecond->SetActive(false);
    spSecond->SetTarget(spOwner);
    SgPointer<TestController> spFirst = MakeController(SgTimeController::LOOP, 0, 2);
    // spFirst is attached last and so leads the chain, which the loaded chain must repeat with the
    // LOOP controller first.
    spFirst->SetTarget(spOwner);

    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spOwner);
    SgStream kStream;
    // On failure the stream's last error text is printed.
    ASSERT_TRUE(SgLoadSceneBytes(kStream, kWriter.Write())) << SgStream::LastErrorText();
    auto* pkOwner = SgDynamicCast<TestNamedObject>(kStream.GetTopLevelObjectAt(0));
    ASSERT_NE(pkOwner, nullptr);
    EXPECT_TRUE(pkOwner->IsEqual(spOwner));
    const std::vector<SgTimeController*> kChain = Chain(*pkOwner);
    ASSERT_EQ(kChain.size(), 2u);
    EXPECT_EQ(kChain[0]->GetCycleType(), SgTimeController::LOOP);
    EXPECT_EQ(kChain[1]->GetFlags(), spSecond->GetFlags());
    EXPECT_EQ(kChain[1]->GetFrequency(), 1.5f);
    EXPECT_EQ(kChain[1]->GetPhase(), 0.25f);
    EXPECT_EQ(kChain[1]->GetLoKeyTime(), -1.0f);
    EXPECT_EQ(kChain[1]->GetHiKeyTime(), 4.0f);
    // Every loaded controller's target link resolves to the loaded owner.
    for (SgTimeController* pkController : kChain) EXPECT_EQ(pkController->GetTarget(), pkOwner);

    // The record, field by field.
    EXPECT_EQ(SgRecordBytes(*spSecond), SgBytesString("TestController") + SgBytesU32(~0u) +
                                            SgBytesU16(spSecond->GetFlags()) + SgBytesF32(1.5f) + SgBytesF32(0.25f) +
                                            SgBytesF32(-1.0f) + SgBytesF32(4.0f) + SgBytesU32(~0u));
}

TEST_F(SgTimeControllerTest, AControllerWhoseTargetDoesNotHoldItLosesTheTarget) {
    // A damaged file names as target an object whose chain does not hold the controller; nothing
    // would keep that target alive for the controller, so the link is dropped.
    SgPointer<TestNamedObject> spOwner = new TestNamedObject("owner");
    SgPointer<TestNamedObject> spOther = new TestNamedObject("other");
    SgPointer<TestController> spController = MakeController(SgTimeController::LOOP, 0, 1);
    spController->SetTarget(spOwner);

    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spOwner);
    kWriter.AddTopLevelObject(spOther);
    std::string kBytes = kWriter.Write();
    // The controller's record: class name, next link, flags, frequency, phase, two key times,
    // then the target link.
    const std::string kName = SgBytesString("TestController");
    const size_t uiName = kBytes.find(kName);
    ASSERT_NE(uiName, std::string::npos);
    // The target link follows the 4-byte next link, the 2-byte flags and four 4-byte floats.
    const size_t uiTargetAt = uiName + kName.size() + 4 + 2 + 4 * 4;
    ASSERT_LE(uiTargetAt + 4, kBytes.size());

    SgStream kGood;
    ASSERT_TRUE(SgLoadSceneBytes(kGood, kBytes)) << SgStream::LastErrorText();
    auto* pkGoodOwner = SgDynamicCast<TestNamedObject>(kGood.GetTopLevelObjectAt(0));
    ASSERT_NE(pkGoodOwner, nullptr);
    ASSERT_NE(pkGoodOwner->GetControllers(), nullptr);
    // The undamaged bytes load with the controller's target set to its owner.
    EXPECT_EQ(pkGoodOwner->GetControllers()->GetTarget(), pkGoodOwner);

    // Point the target link at the other top-level object instead.
    const uint32_t uiOwnerId = static_cast<uint8_t>(kBytes[uiTargetAt]);
    for (uint32_t uiOtherId = 0; uiOtherId < 3; ++uiOtherId) {
        if (uiOtherId == uiOwnerId) continue;
        std::string kDamaged = kBytes;
        kDamaged.replace(uiTargetAt, 4, SgBytesU32(uiOtherId));
        SgStream kStream;
        if (!SgLoadSceneBytes(kStream, kDamaged)) continue;  // refused outright is fine too
        auto* pkOwner = SgDynamicCast<TestNamedObject>(kStream.GetTopLevelObjectAt(0));
        ASSERT_NE(pkOwner, nullptr);
        ASSERT_NE(pkOwner->GetControllers(), nullptr);
        // A damaged file that loads must keep the controller in the owner's chain but with no
        // target.
        EXPECT_EQ(pkOwner->GetControllers()->GetTarget(), nullptr) << "target id " << uiOtherId;
    }
}
