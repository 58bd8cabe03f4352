#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/animation/SgKeyframeController.h"
#include "game/effects/CEffect.h"
#include "game/effects/CEffectAnimationController.h"
#include "tests/game/objects/GameObjectTestKinds.h"

namespace {

// An effect that logs every change of its switch.
class LoggingEffect : public CEffect {
public:
    LoggingEffect(const char* pcName, TestLog* pkLog) : CEffect(pcName, nullptr), m_pkLog(pkLog) {}

protected:
    void OnEnabledChanged() override {
        m_pkLog->push_back(std::string(GetName().GetText()) + (IsEffectEnabled() ? " on" : " off"));
    }

private:
    TestLog* m_pkLog;
};

// A controller that remembers the times it was run at.
class TimeRecordingController : public SgKeyframeController {
public:
    void Update(float fTime) override { m_afTimes.push_back(fTime); }
    bool IsTargetTypeValid() const override { return GetTarget() != nullptr; }

    std::vector<float> m_afTimes;
};

}  // namespace

TEST_F(GameLevelTest, AnEffectSwitchCarriesItsListenersAlongOnlyWhenAsked) {
    TestLog kSwitches;
    auto* pkGate = new LoggingEffect("gate", &kSwitches);
    auto* pkLamp = new LoggingEffect("lamp", &kSwitches);
    auto* pkBulb = new LoggingEffect("bulb", &kSwitches);
    for (CVeskGameObject* pkObject : {static_cast<CVeskGameObject*>(pkGate), static_cast<CVeskGameObject*>(pkLamp),
                                      static_cast<CVeskGameObject*>(pkBulb)})
        m_spLevel->AddObject(pkObject);
    TestGameObject* pkPlain = Add("plain");
    pkGate->AddListener(pkLamp);
    pkGate->AddListener(pkPlain);
    pkLamp->AddListener(pkBulb);

    EXPECT_FALSE(pkGate->IsEffectEnabled());
    EXPECT_EQ(pkGate->SetEnabled(true, false), 0);
    EXPECT_EQ(kSwitches, TestLog({"gate on"}));
    EXPECT_FALSE(pkLamp->IsEffectEnabled());

    // Listeners of listeners are reached; the plain object is counted but not switched.
    kSwitches.clear();
    EXPECT_EQ(pkGate->SetEnabled(true, true), 2);
    EXPECT_EQ(kSwitches, TestLog({"lamp on", "bulb on"}));
    EXPECT_TRUE(pkBulb->IsEffectEnabled());

    kSwitches.clear();
    EXPECT_EQ(pkGate->SetEnabled(false, true), 2);
    EXPECT_EQ(kSwitches, TestLog({"gate off", "lamp off", "bulb off"}));

    // The game object's own switch leaves an effect as it is.
    kSwitches.clear();
    static_cast<CVeskGameObject*>(pkGate)->SetEnabled(true);
    EXPECT_FALSE(pkGate->IsEffectEnabled());
    EXPECT_TRUE(kSwitches.empty());
}

TEST(CEffectAnimationController, AResetPosesTheNodeAtTimeZeroAndLeavesTheAnimationPlayable) {
    SgPointer<SgNode> spChild = MakeNode("IntroCamera.Target");
    SgPointer<SgNode> spRoot = MakeNode("IntroCamera", nullptr, {spChild});
    SgPointer<TimeRecordingController> spRootKeys = new TimeRecordingController;
    spRootKeys->SetTarget(spRoot);
    SgPointer<TimeRecordingController> spChildKeys = new TimeRecordingController;
    spChildKeys->SetTarget(spChild);
    spChild->SetTranslate(SgPoint3(0, 5, 0));

    CEffectAnimationController kIntro("IntroCamera_0", nullptr);
    kIntro.SetEffectName("IntroCamera");
    kIntro.SetNode(spRoot, CVeskGameObject::VIZ_NONE);
    EXPECT_EQ(kIntro.GetEffectName(), VeskString("IntroCamera"));
    EXPECT_NE(kIntro.GetAnimationState(), CEffectAnimationController::STATE_ENDED);
    kIntro.SetAnimationTime(4.5f);

    kIntro.Reset();
    EXPECT_EQ(kIntro.GetAnimationTime(), 0.0f);
    EXPECT_NE(kIntro.GetAnimationState(), CEffectAnimationController::STATE_ENDED);
    EXPECT_EQ(spRootKeys->m_afTimes, std::vector<float>({0.0f}));
    EXPECT_EQ(spChildKeys->m_afTimes, std::vector<float>({0.0f}));
    // The whole subtree's world data follow.
    EXPECT_EQ(spChild->GetWorldTranslate(), SgPoint3(0, 5, 0));

    // Without a node there is nothing to pose.
    CEffectAnimationController kBare("bare", nullptr);
    kBare.SetAnimationTime(1.0f);
    kBare.Reset();
    EXPECT_EQ(kBare.GetAnimationTime(), 0.0f);
}
