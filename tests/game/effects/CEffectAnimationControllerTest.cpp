// The animation-controller effect over scenes with real keyframe controllers, written as scene
// files and loaded back: what it collects, how its settings are corrected, and how its delays,
// frame ranges and events move the animation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/animation/SgAlphaController.h"
#include "Libraries/SgSDK/animation/SgFloatData.h"
#include "Libraries/SgSDK/animation/SgFloatKey.h"
#include "Libraries/SgSDK/animation/SgKeyframeController.h"
#include "Libraries/SgSDK/animation/SgKeyframeData.h"
#include "Libraries/SgSDK/animation/SgPathController.h"
#include "Libraries/SgSDK/animation/SgPosData.h"
#include "Libraries/SgSDK/animation/SgPosKey.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/effects/CEffectAnimationController.h"
#include "game/effects/RegisterEffectTypes.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "tests/game/objects/GameObjectTestKinds.h"

namespace CEffectAnimationControllerTestFile {

namespace {

// Position keys whose x is the time, so a node's x reads the time its controller was played at.
SgKeyframeController* TimeOnX(SgAVObject* pkTarget) {
    SgLinPosKey* pkKeys = SgMakeKeyArray<SgLinPosKey>(2);
    pkKeys[1].m_fTime = 100.0f;
    pkKeys[1].m_kPoint = SgPoint3(100.0f, 0.0f, 0.0f);
    SgPointer<SgKeyframeData> spData = new SgKeyframeData;
    spData->ReplacePosKeys(pkKeys, 2, SG_KEY_LINEAR);
    auto* pkController = new SgKeyframeController;
    pkController->SetKeyframeData(spData);
    pkController->ComputeKeyRange();
    pkController->SetTarget(pkTarget);
    return pkController;
}

class AnimationControllerTest : public GameLevelTest {
protected:
    void SetUp() override { RegisterEffectTypes(m_spLevel.Get(), nullptr); }

    // The effect node with the text and one animated child, "Pointer", whose x follows the time.
    CEffectAnimationController* Make(const std::string& kIni, bool bAnimated = true) {
        SgPointer<SgNode> spPointer = MakeNode("Pointer");
        if (bAnimated) TimeOnX(spPointer);
        SgPointer<SgNode> spRoot = MakeNode("Sign", kIni.c_str(), {spPointer.Get()});
        return Create(ThroughSceneFile(spRoot));
    }
    CEffectAnimationController* Create(SgNode* pkNode) {
        m_spNode = pkNode;
        m_spIni = CVeskGameLevel::ParseNodeIni(pkNode);
        CVeskGameObjectDescription kDescription;
        kDescription.m_spNode = pkNode;
        kDescription.m_pkIni = m_spIni.Get();
        kDescription.m_pkLevel = m_spLevel.Get();
        CVeskGameObject* pkObject = m_spLevel->FindObjectType("EffectAnimationController")->CreateFromDescription(kDescription);
        m_pkEffect = dynamic_cast<CEffectAnimationController*>(pkObject);
        if (pkObject) m_spLevel->AddObject(pkObject);
        return m_pkEffect;
    }
    // The effect's frame after fStep seconds.
    void Step(float fStep) {
        m_fTime += fStep;
        CVeskGameFrameInfo kInfo = FrameInfo(m_spLevel.Get(), m_fTime, fStep);
        m_pkEffect->Update(kInfo);
    }
    float PointerX() const {
        SgAVObject* pkPointer = SgDynamicCast<SgAVObject>(FindNamedObject(m_spNode, "Pointer", false));
        return pkPointer ? pkPointer->GetTranslate().x : -1.0f;
    }
    void Event(const char* pcWord) { m_pkEffect->HandleEvent(0, VeskString(pcWord)); }

    SgPointer<SgNode> m_spNode;
    CVeskRCPtr<CVeskIniFile> m_spIni;
    CEffectAnimationController* m_pkEffect = nullptr;
};

// Clamped keys leave the pointer's x at the played time.
// Switched on from the start.
constexpr const char* kClamped = "[General]\r\nType=EffectAnimationController\r\n[Animation]\r\nCycleType=2\r\nEnabled=1\r\n";

}  // namespace

TEST_F(AnimationControllerTest, TheSettingsAreReadInOrderAndCorrectedWhereOutOfRange) {
    struct Case {
        const char* pcAnimation;
        int iState;
        float fStartDelay;
        float fStopDelay;
        int iCycleType;
        float fFrequency;
        int iKind;
        float fAnimationTime;
    };
    const Case kCases[] = {
        // Defaults: switched off as the effect was loaded, on the game clock, looping at frequency 1.
        {"[Animation]\r\n", CEffectAnimationController::STATE_ENDED, 0.0f, 0.0f, 0, 1.0f,
         CEffectAnimationController::KIND_GAME_TIME, 0.0f},
        {"[Effect]\r\nInitiallyEnabled=1\r\n", 1, 0.0f, 0.0f, 0, 1.0f, 4, 0.0f},
        // The life time is the stop delay's default; negative delays and odd cycles are corrected.
        {"[Animation]\r\nEnabled=1\r\nLifeTime=3\r\n", 1, 0.0f, 3.0f, 0, 1.0f, 4, 0.0f},
        {"[Animation]\r\nEnabled=1\r\nLifeTime=3\r\nStopDelay=1\r\n", 1, 0.0f, 1.0f, 0, 1.0f, 4, 0.0f},
        {"[Animation]\r\nEnabled=1\r\nStopDelay=-1\r\nStartDelay=-2\r\nCycleType=3\r\nFrequency=0.0001\r\n", 1, 0.0f,
         0.0f, 0, 1.0f, 4, 0.0f},
        {"[Animation]\r\nEnabled=1\r\nStartDelay=2\r\nCycleType=2\r\nFrequency=2\r\n", 0, 2.0f, 0.0f, 2, 2.0f, 4, 0.0f},
        {"[Effect]\r\nInitiallyEnabled=1\r\n[Animation]\r\nEnabled=0\r\nCycleType=-1\r\n", 3, 0.0f, 0.0f, 0, 1.0f, 4,
         0.0f},
        // A frame range: 30 frames a second, at least two frames, starting at 0 or later.
        {"[Animation]\r\nEnabled=1\r\nUseGameTime=0\r\nAnimType=forwards\r\nStart=15\r\nDuration=31\r\nFrequency=2\r\n",
         1, 0.0f, 0.0f, 0, 2.0f, 0, 0.25f},
        {"[Animation]\r\nEnabled=1\r\nUseGameTime=0\r\nAnimType=Backwards\r\nStart=-4\r\nDuration=1\r\n", 1, 0.0f,
         0.0f, 0, 1.0f, 1, 1.0f / 30.0f},
        {"[Animation]\r\nEnabled=1\r\nUseGameTime=0\r\nAnimType=Looped\r\n", 1, 0.0f, 0.0f, 0, 1.0f, 2, 0.0f},
        {"[Animation]\r\nEnabled=1\r\nUseGameTime=0\r\nAnimType=Sideways\r\n", 1, 0.0f, 0.0f, 0, 1.0f, 3, 0.0f},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcAnimation);
        CEffectAnimationController* pkEffect = Make(kCase.pcAnimation);
        ASSERT_NE(pkEffect, nullptr);
        EXPECT_TRUE(pkEffect->IsConfigured());
        EXPECT_EQ(pkEffect->GetAnimationState(), kCase.iState);
        EXPECT_EQ(pkEffect->IsEffectEnabled(), kCase.iState != CEffectAnimationController::STATE_ENDED);
        EXPECT_FLOAT_EQ(pkEffect->GetStartDelay(), kCase.fStartDelay);
        EXPECT_FLOAT_EQ(pkEffect->GetStopDelay(), kCase.fStopDelay);
        EXPECT_EQ(pkEffect->GetAnimKind(), kCase.iKind);
        EXPECT_FLOAT_EQ(pkEffect->GetAnimationTime(), kCase.fAnimationTime);
        ASSERT_EQ(pkEffect->GetControllerCount(), 1);
        const SgTimeController* pkController = pkEffect->GetController(0);
        EXPECT_EQ(pkController->GetCycleType(), kCase.iCycleType);
        EXPECT_FLOAT_EQ(pkController->GetFrequency(), kCase.fFrequency);
        EXPECT_TRUE(pkController->GetActive());
        // Updated every frame and asked about its node when drawn, even while off.
        EXPECT_TRUE(pkEffect->IsActive());
        EXPECT_EQ(pkEffect->GetExtraNodeCount(), 1);
    }
    // The life time and the stop delay it gave both stay in the text.
    Make("[Animation]\r\nLifeTime=3\r\n");
    const CVeskIniSection* pkSection = m_spIni->FindSection("Animation");
    ASSERT_NE(pkSection, nullptr);
    EXPECT_FLOAT_EQ(pkSection->GetFloat("LifeTime", -1.0f), 3.0f);
    EXPECT_FLOAT_EQ(pkSection->GetFloat("StopDelay", -1.0f), 3.0f);
}

TEST_F(AnimationControllerTest, ANodeWithoutControllersStaysUnconfiguredAndIgnoresSwitchingForTheAnimation) {
    CEffectAnimationController* pkEffect = Make("[Animation]\r\nStartDelay=1\r\n", false);
    ASSERT_NE(pkEffect, nullptr);
    EXPECT_FALSE(pkEffect->IsConfigured());
    EXPECT_EQ(pkEffect->GetControllerCount(), 0);
    EXPECT_FALSE(pkEffect->IsActive());
    EXPECT_EQ(pkEffect->GetExtraNodeCount(), 0);
    // The section was not read.
    EXPECT_EQ(m_spIni->FindSection("Animation")->GetEntryCount(), 1);
    Event("on");
    Step(0.5f);
    Event("off");
    Step(0.5f);
    EXPECT_EQ(pkEffect->GetAnimationState(), CEffectAnimationController::STATE_START_DELAY);
    EXPECT_EQ(pkEffect->GetAnimationTime(), 0.0f);
    EXPECT_EQ(pkEffect->GetCountdown().GetDuration(), -1.0f);
}

TEST_F(AnimationControllerTest, AProgressiveStartDelaySpeedsTheAnimationUpAsItRunsOut) {
    struct Case {
        bool bProgressive;
        std::vector<float> kTimes;  // the animation time after each half second
    };
    // The countdown starts at the first frame; the fraction a frame uses is the one the frame
    // before left (1, 1, 0.75, 0.5, 0.25, 0), and it runs out once its end has passed.
    const Case kCases[] = {
        {true, {0.0f, 0.0f, 0.125f, 0.375f, 0.75f, 1.25f, 1.75f}},
        {false, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f}},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.bProgressive);
        Make(std::string(kClamped) + "StartDelay=2\r\nStartDelayProgressive=" + (kCase.bProgressive ? "1" : "0") + "\r\n");
        ASSERT_NE(m_pkEffect, nullptr);
        std::vector<int> kStates;
        for (float fExpected : kCase.kTimes) {
            Step(0.5f);
            EXPECT_NEAR(m_pkEffect->GetAnimationTime(), fExpected, 1e-5f);
            kStates.push_back(m_pkEffect->GetAnimationState());
        }
        EXPECT_EQ(kStates, (std::vector<int>{0, 0, 0, 0, 0, 1, 1}));
        // The pose follows every advance.
        EXPECT_NEAR(PointerX(), 1.75f - (kCase.bProgressive ? 0.0f : 1.25f), 1e-4f);
    }
}

TEST_F(AnimationControllerTest, SwitchingInTheMiddleOfADelayStartsTheOtherDelayFromTheMatchingPoint) {
    Make(std::string(kClamped) + "StartDelay=2\r\nStopDelay=4\r\n");
    ASSERT_NE(m_pkEffect, nullptr);
    Step(1.0f);  // the countdown starts
    Step(0.5f);  // half a second in: 0.75 to go
    EXPECT_FLOAT_EQ(m_pkEffect->GetCountdown().GetFraction(), 0.75f);
    Event("off");
    EXPECT_FALSE(m_pkEffect->IsEffectEnabled());
    EXPECT_EQ(m_pkEffect->GetAnimationState(), CEffectAnimationController::STATE_STOP_DELAY);
    EXPECT_FLOAT_EQ(m_pkEffect->GetCountdown().GetDuration(), 1.0f);
    // Half way through that stop delay, on again: the start delay has half of its 2 s left.
    Step(0.25f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(m_pkEffect->GetCountdown().GetFraction(), 0.5f);
    Event("toggle");
    EXPECT_TRUE(m_pkEffect->IsEffectEnabled());
    EXPECT_EQ(m_pkEffect->GetAnimationState(), CEffectAnimationController::STATE_START_DELAY);
    EXPECT_FLOAT_EQ(m_pkEffect->GetCountdown().GetDuration(), 1.0f);
    // "on" while on changes nothing.
    Event("on");
    EXPECT_FLOAT_EQ(m_pkEffect->GetCountdown().GetDuration(), 1.0f);

    // A stop delay runs out into the end, with the switch cleared.
    Step(0.1f);
    Step(1.1f);
    EXPECT_EQ(m_pkEffect->GetAnimationState(), CEffectAnimationController::STATE_RUNNING);
    Event("off");
    EXPECT_FLOAT_EQ(m_pkEffect->GetCountdown().GetDuration(), 4.0f);
    for (int i = 0; i < 10; ++i) Step(0.5f);
    EXPECT_EQ(m_pkEffect->GetAnimationState(), CEffectAnimationController::STATE_ENDED);
    EXPECT_FALSE(m_pkEffect->IsEffectEnabled());
    const float fStopped = m_pkEffect->GetAnimationTime();
    Step(0.5f);
    EXPECT_EQ(m_pkEffect->GetAnimationTime(), fStopped);
}

TEST_F(AnimationControllerTest, FrameRangesPlayForwardsToTheirEndOrLoopAtTheirFrequency) {
    // Forwards over 31 frames ends after 1 s at frequency 1 and stays there.
    Make(std::string(kClamped) + "UseGameTime=0\r\nAnimType=Forwards\r\nStart=0\r\nDuration=31\r\n");
    ASSERT_NE(m_pkEffect, nullptr);
    for (int i = 0; i < 3; ++i) Step(0.3f);
    EXPECT_NEAR(m_pkEffect->GetAnimationTime(), 0.9f, 1e-5f);
    EXPECT_EQ(m_pkEffect->GetAnimKind(), CEffectAnimationController::KIND_FORWARDS);
    Step(0.3f);
    EXPECT_FLOAT_EQ(m_pkEffect->GetAnimationTime(), 1.0f);
    EXPECT_EQ(m_pkEffect->GetAnimKind(), CEffectAnimationController::KIND_NONE);
    EXPECT_NEAR(PointerX(), 1.0f, 1e-5f);
    Step(0.3f);
    EXPECT_FLOAT_EQ(m_pkEffect->GetAnimationTime(), 1.0f);
    EXPECT_EQ(m_pkEffect->GetAnimKind(), CEffectAnimationController::KIND_NONE);

    // Backwards from the end down to the start.
    Make(std::string(kClamped) + "UseGameTime=0\r\nAnimType=Backwards\r\nStart=0\r\nDuration=31\r\n");
    Step(0.6f);
    EXPECT_NEAR(m_pkEffect->GetAnimationTime(), 0.4f, 1e-5f);
    Step(0.6f);
    EXPECT_FLOAT_EQ(m_pkEffect->GetAnimationTime(), 0.0f);
    EXPECT_EQ(m_pkEffect->GetAnimKind(), CEffectAnimationController::KIND_NONE);

    // Looped at frequency 2: the 1 s range runs twice a second, the pose wrapping with it.
    Make(std::string(kClamped) + "UseGameTime=0\r\nAnimType=Looped\r\nStart=0\r\nDuration=31\r\nFrequency=2\r\n");
    int iWraps = 0;
    float fLast = PointerX();
    for (int i = 0; i < 8; ++i) {
        Step(0.125f);
        const float fScaled = m_pkEffect->GetAnimationTime() * 2.0f;
        EXPECT_GE(fScaled, 0.0f);
        EXPECT_LT(fScaled, 1.0f);
        EXPECT_NEAR(PointerX(), fScaled, 1e-4f);
        iWraps += PointerX() < fLast;
        fLast = PointerX();
    }
    EXPECT_EQ(iWraps, 2);
    EXPECT_NEAR(m_pkEffect->GetAnimationTime(), 0.0f, 1e-4f);
}

TEST_F(AnimationControllerTest, AMaximumRunningTimeEndsTheAnimationThroughTheStopDelayWhenThereIsOne) {
    struct Case {
        const char* pcSettings;
        std::vector<int> kStates;  // after each half second
    };
    const Case kCases[] = {
        {"MaxAnimationTime=1.2\r\n", {1, 1, 3, 3}},
        {"MaxAnimationTime=1.2\r\nStopDelay=0.7\r\n", {1, 1, 2, 2}},
        {"MaxAnimationTime=0\r\n", {1, 1, 1, 1}},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcSettings);
        Make(std::string(kClamped) + kCase.pcSettings);
        ASSERT_NE(m_pkEffect, nullptr);
        std::vector<int> kStates;
        for (size_t i = 0; i < kCase.kStates.size(); ++i) {
            Step(0.5f);
            kStates.push_back(m_pkEffect->GetAnimationState());
        }
        EXPECT_EQ(kStates, kCase.kStates);
        EXPECT_EQ(m_pkEffect->IsEffectEnabled(), kStates.back() != CEffectAnimationController::STATE_ENDED);
    }
}

TEST_F(AnimationControllerTest, ResetRewindsWithoutSwitchingAndOneFrameTimeAdvancesOnce) {
    Make(kClamped);
    ASSERT_NE(m_pkEffect, nullptr);
    Step(0.5f);
    Step(0.5f);
    EXPECT_NEAR(PointerX(), 1.0f, 1e-5f);
    // The same frame again, by update or by drawing, advances nothing.
    CVeskGameFrameInfo kSame = FrameInfo(m_spLevel.Get(), m_fTime, 0.5f);
    m_pkEffect->Update(kSame);
    m_pkEffect->Advance(kSame);
    EXPECT_FLOAT_EQ(m_pkEffect->GetAnimationTime(), 1.0f);

    Event("reset");
    EXPECT_EQ(m_pkEffect->GetAnimationTime(), 0.0f);
    EXPECT_EQ(PointerX(), 0.0f);
    EXPECT_TRUE(m_pkEffect->IsEffectEnabled());
    EXPECT_EQ(m_pkEffect->GetAnimationState(), CEffectAnimationController::STATE_RUNNING);
    Step(0.25f);
    EXPECT_NEAR(PointerX(), 0.25f, 1e-5f);

    // Words renamed by the node's translations switch it.
    Make(std::string(kClamped) + "[EffectEvents]\r\nstop=off\r\n");
    Event("stop");
    EXPECT_FALSE(m_pkEffect->IsEffectEnabled());
    EXPECT_EQ(m_pkEffect->GetAnimationState(), CEffectAnimationController::STATE_ENDED);
}

TEST_F(AnimationControllerTest, TheCollectionSkipsAnotherAnimationEffectsNodeAndKeyframesBesideAPathAndTakesMaterials) {
    // A child animated by an animation effect of its own.
    SgPointer<SgNode> spOther = MakeNode("Other", "[General]\r\nType=EffectAnimationController\r\n");
    TimeOnX(spOther);
    // A child moved by a path, with keyframes beside it.
    SgPointer<SgNode> spTraveller = MakeNode("Traveller");
    TimeOnX(spTraveller);
    SgPointer<SgPathController> spPath = new SgPathController;
    SgLinPosKey* pkPathKeys = SgMakeKeyArray<SgLinPosKey>(2);
    pkPathKeys[1].m_fTime = 1.0f;
    pkPathKeys[1].m_kPoint = SgPoint3(0.0f, 10.0f, 0.0f);
    SgPointer<SgPosData> spPathData = new SgPosData;
    spPathData->ReplaceKeys(pkPathKeys, 2, SG_KEY_LINEAR);
    SgLinFloatKey* pkPercent = SgMakeKeyArray<SgLinFloatKey>(2);
    pkPercent[1].m_fTime = 1.0f;
    pkPercent[1].m_fValue = 1.0f;
    SgPointer<SgFloatData> spPercent = new SgFloatData;
    spPercent->ReplaceKeys(pkPercent, 2, SG_KEY_LINEAR);
    spPath->SetPathData(spPathData);
    spPath->SetPercentData(spPercent);
    spPath->SetLoKeyTime(0.0f);
    spPath->SetHiKeyTime(1.0f);
    spPath->SetTarget(spTraveller);
    // A material below that fades from opaque to clear over a second.
    SgPointer<SgNode> spPanel = MakeNode("Panel");
    SgPointer<SgMaterialProperty> spMaterial = new SgMaterialProperty;
    spPanel->AttachProperty(spMaterial);
    SgPointer<SgAlphaController> spAlpha = new SgAlphaController;
    SgLinFloatKey* pkAlpha = SgMakeKeyArray<SgLinFloatKey>(2);
    pkAlpha[0].m_fValue = 1.0f;
    pkAlpha[1].m_fTime = 1.0f;
    SgPointer<SgFloatData> spAlphaData = new SgFloatData;
    spAlphaData->ReplaceKeys(pkAlpha, 2, SG_KEY_LINEAR);
    spAlpha->SetFloatData(spAlphaData);
    spAlpha->SetLoKeyTime(0.0f);
    spAlpha->SetHiKeyTime(1.0f);
    spAlpha->SetTarget(spMaterial);
    SgPointer<SgNode> spRoot = MakeNode("Sign", kClamped, {spOther.Get(), spTraveller.Get(), spPanel.Get()});
    ASSERT_NE(Create(ThroughSceneFile(spRoot)), nullptr);

    // The path and the alpha controller; the other effect's keyframes and the traveller's are not.
    ASSERT_EQ(m_pkEffect->GetControllerCount(), 2);
    EXPECT_TRUE(m_pkEffect->GetController(0)->IsKindOf(&SgPathController::ms_RTTI));
    EXPECT_TRUE(m_pkEffect->GetController(1)->IsKindOf(&SgAlphaController::ms_RTTI));
    auto* pkTraveller = SgDynamicCast<SgAVObject>(FindNamedObject(m_spNode, "Traveller", false));
    ASSERT_NE(pkTraveller, nullptr);
    EXPECT_EQ(pkTraveller->GetControllers(), m_pkEffect->GetController(0));
    EXPECT_EQ(pkTraveller->GetControllers()->GetNext(), nullptr);
    auto* pkOther = SgDynamicCast<SgAVObject>(FindNamedObject(m_spNode, "Other", false));
    ASSERT_NE(pkOther, nullptr);
    ASSERT_NE(pkOther->GetControllers(), nullptr);

    Step(0.25f);
    EXPECT_NEAR(pkTraveller->GetTranslate().y, 2.5f, 1e-3f);
    auto* pkPanel = SgDynamicCast<SgAVObject>(FindNamedObject(m_spNode, "Panel", false));
    ASSERT_NE(pkPanel, nullptr);
    auto kPos = pkPanel->GetPropertyList().GetHeadPos();
    auto* pkMaterial = SgDynamicCast<SgMaterialProperty>(pkPanel->GetPropertyList().GetItem(kPos).Get());
    ASSERT_NE(pkMaterial, nullptr);
    EXPECT_NEAR(pkMaterial->GetAlpha(), 0.75f, 1e-4f);
}

}  // namespace CEffectAnimationControllerTestFile
