// The planetoid chasing a node of its own, and the environment-map effect's part in switching.
#include <gtest/gtest.h>

#include <string>

#include "game/effects/CEffectPlanetoid.h"
#include "game/effects/CEffectRealTimeEnvMap.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "tests/game/effects/EffectTestSupport.h"
#include "tests/game/objects/GameObjectTestKinds.h"

namespace {

// A planetoid node below a moved, turned and scaled holder, a target ("Goal") at the origin, all
// under the scene root of a level.
class PlanetoidTest : public ::testing::Test {
protected:
    // The holder is translated by 300 along Z, turned 1 radian about Z and scaled by 2. A node
    // below it therefore has a world position, rotation and scale unlike its local ones. The goal
    // sits untransformed at the root's origin.
    void SetUp() override {
        m_spLevel = new CVeskGameLevel(false, nullptr);
        m_spRoot = MakeNode("root");
        SetSceneRoot(*m_spLevel, m_spRoot);
        m_spGoal = MakeNode("goal", "[Effect]\r\nEffectName=Goal\r\n");
        m_spHolder = MakeNode("holder");
        m_spHolder->SetTranslate(SgPoint3(0.0f, 0.0f, 300.0f));
        SgMatrix3 kTurn;
        kTurn.MakeZRotation(1.0f);
        m_spHolder->SetRotate(kTurn);
        m_spHolder->SetScale(2.0f);
        m_spRoot->AttachChild(m_spGoal);
        m_spRoot->AttachChild(m_spHolder);
    }

    // Builds a fresh "moon" node whose text names the target, places it at kAt in the holder's
    // space and attaches it to the holder. It then refreshes the world data of the whole tree
    // before the maker binds the planetoid to the node. Each call replaces m_spNode, so loops get
    // a new node every time.
    CEffectPlanetoid* Make(const char* pcTarget, const SgPoint3& kAt = SgPoint3(10.0f, 0.0f, 0.0f)) {
        m_spNode = MakeNode("moon", (std::string("[Effect]\r\nVizType=Dynamic\r\nTargetName=") + pcTarget + "\r\n").c_str());
        m_spNode->SetTranslate(kAt);
        m_spHolder->AttachChild(m_spNode);
        m_spRoot->Update(0.0f, true);
        return m_kMaker.Make(m_spNode);
    }
    // Runs one update with a frame info that carries only the step length and the level. Every
    // other field keeps its default.
    void Step(CEffectPlanetoid* pkPlanetoid, float fStep) {
        CVeskGameFrameInfo kInfo;
        kInfo.m_fFrameStep = fStep;
        kInfo.m_pkLevel = m_spLevel.Get();
        pkPlanetoid->Update(kInfo);
    }

    // Creates effects of the planetoid type and binds them to nodes.
    EffectMaker<CEffectPlanetoidType, CEffectPlanetoid> m_kMaker;
    CVeskRCPtr<CVeskGameLevel> m_spLevel;
    SgPointer<SgNode> m_spRoot;
    SgPointer<SgNode> m_spGoal;
    SgPointer<SgNode> m_spHolder;
    SgPointer<SgNode> m_spNode;
};

// Once bound to "Goal", a zero-length step moves the node out from under the holder and puts it
// directly under the scene root. Its local translate, rotate and scale take the values its world
// transform had, so it stays where it was. The scale of 2 comes from the holder.
TEST_F(PlanetoidTest, ItMovesUnderTheSceneRootWhereItStoodInTheWorld) {
    CEffectPlanetoid* pkPlanetoid = Make("...\\Goal");
    ASSERT_NE(pkPlanetoid, nullptr);
    ASSERT_EQ(pkPlanetoid->GetTarget(), m_spGoal.Get());
    EXPECT_TRUE(pkPlanetoid->IsActive());
    const SgPoint3 kWorld = m_spNode->GetWorldTranslate();
    const SgMatrix3 kWorldRotate = m_spNode->GetWorldRotate();
    // A step of no time moves nothing.
    Step(pkPlanetoid, 0.0f);
    EXPECT_EQ(m_spNode->GetParent(), m_spRoot.Get());
    ExpectNear(m_spNode->GetTranslate(), kWorld);
    ExpectNear(m_spNode->GetWorldTranslate(), kWorld);
    EXPECT_EQ(m_spNode->GetRotate(), kWorldRotate);
    EXPECT_FLOAT_EQ(m_spNode->GetScale(), 2.0f);
    EXPECT_FLOAT_EQ(m_spNode->GetWorldScale(), 2.0f);
}

// For the case at 75, the speed is 350 × 75 / 150 = 175. The node goes from y = 75 to 75 − 0.1 ×
// 175 = 57.5, and the distance travelled is 17.5. At 300 and 150 the full 350 applies.
TEST_F(PlanetoidTest, NearerThan150TheResponseEasesOffInProportion) {
    // From rest, one step of 0.1 s: the velocity is 35000 x 0.01 toward the target, times
    // distance / 150 nearer than 150.
    struct Case {
        float fDistance;
        float fSpeed;
    };
    for (const Case& kCase : {Case{300.0f, 350.0f}, Case{150.0f, 350.0f}, Case{75.0f, 175.0f}, Case{15.0f, 35.0f}}) {
        SCOPED_TRACE(kCase.fDistance);
        CEffectPlanetoid* pkPlanetoid = Make("...\\Goal");
        // The zero step first reparents the node under the root. After that, the SetTranslate
        // below is a world position, measured from the goal at the origin.
        Step(pkPlanetoid, 0.0f);
        m_spNode->SetTranslate(SgPoint3(0.0f, kCase.fDistance, 0.0f));
        Step(pkPlanetoid, 0.1f);
        ExpectNear(pkPlanetoid->GetVelocity(), SgPoint3(0.0f, -kCase.fSpeed, 0.0f));
        ExpectNear(m_spNode->GetTranslate(), SgPoint3(0.0f, kCase.fDistance - 0.1f * kCase.fSpeed, 0.0f));
        EXPECT_NEAR(pkPlanetoid->GetDistanceTravelled(), 0.1f * kCase.fSpeed, 1e-3f);
    }
}

// At zero distance the set velocity of 100 along X is neither eased nor redirected. One 0.1 s step
// carries the node to 0 + 0.1 × 100 = 10.
TEST_F(PlanetoidTest, OnTheTargetTheVelocityStaysAndItOvershoots) {
    CEffectPlanetoid* pkPlanetoid = Make("...\\Goal");
    Step(pkPlanetoid, 0.0f);
    m_spNode->SetTranslate(SgPoint3::ZERO);
    pkPlanetoid->SetVelocity(SgPoint3(100.0f, 0.0f, 0.0f));
    Step(pkPlanetoid, 0.1f);
    EXPECT_EQ(pkPlanetoid->GetVelocity(), SgPoint3(100.0f, 0.0f, 0.0f));
    ExpectNear(m_spNode->GetTranslate(), SgPoint3(10.0f, 0.0f, 0.0f));
    // Chasing a target that moves away, it keeps coming nearer.
    m_spGoal->SetTranslate(SgPoint3(500.0f, 500.0f, 0.0f));
    // The goal has moved, so its world data must be refreshed before its world translate is read.
    m_spRoot->Update(0.0f, true);
    float fDistance = (m_spGoal->GetWorldTranslate() - m_spNode->GetTranslate()).Length();
    // Twenty steps of 0.02 s make 0.4 s of chasing in all.
    for (int i = 0; i < 20; ++i) Step(pkPlanetoid, 0.02f);
    EXPECT_LT((m_spGoal->GetWorldTranslate() - m_spNode->GetTranslate()).Length(), fDistance);
}

// An unresolved reference is logged with the missing name, but the planetoid is still made. Its
// node stays under the holder at its original place, and the distance travelled stays zero.
TEST_F(PlanetoidTest, WithoutATargetItStaysUnderItsParentAndDoesNotMove) {
    CEffectPlanetoid* pkPlanetoid = nullptr;
    const std::string kLog = ErrorLogOf([&] { pkPlanetoid = Make("...\\Nowhere"); });
    EXPECT_NE(kLog.find("Nowhere"), std::string::npos) << kLog;
    ASSERT_NE(pkPlanetoid, nullptr);
    EXPECT_EQ(pkPlanetoid->GetTarget(), nullptr);
    for (int i = 0; i < 5; ++i) Step(pkPlanetoid, 0.1f);
    EXPECT_EQ(m_spNode->GetParent(), m_spHolder.Get());
    EXPECT_EQ(m_spNode->GetTranslate(), SgPoint3(10.0f, 0.0f, 0.0f));
    EXPECT_EQ(pkPlanetoid->GetDistanceTravelled(), 0.0f);
    // No name at all: no target and nothing logged.
    EXPECT_EQ(ErrorLogOf([&] { EXPECT_EQ(Make("")->GetTarget(), nullptr); }), "");
}

// "VizType=Dynamic" gives a dynamic, active effect that starts switched off. The "[EffectEvents]"
// section maps the word "open" to "toggle" before the switch words are handled.
TEST(EnvironmentMapEffect, BindsItsNodeAndSwitchesByEvents) {
    EffectMaker<CEffectRealTimeEnvMapType, CEffectRealTimeEnvMap> kMaker;
    SgPointer<SgNode> spNode = MakeNode("map", "[Effect]\r\nVizType=Dynamic\r\n[EffectEvents]\r\nopen=toggle\r\n");
    CEffectRealTimeEnvMap* pkMap = kMaker.Make(spNode);
    ASSERT_NE(pkMap, nullptr);
    EXPECT_EQ(CVeskGameObject::FromNode(spNode), pkMap);
    EXPECT_EQ(pkMap->GetVizMode(), CVeskGameObject::VIZ_DYNAMIC);
    EXPECT_TRUE(pkMap->IsActive());
    EXPECT_FALSE(pkMap->IsEffectEnabled());
    // "open" becomes "toggle" and switches it; the plain words work as they stand.
    pkMap->HandleEvent(0, "open");
    EXPECT_TRUE(pkMap->IsEffectEnabled());
    pkMap->HandleEvent(0, "open");
    EXPECT_FALSE(pkMap->IsEffectEnabled());
    pkMap->HandleEvent(0, "on");
    EXPECT_TRUE(pkMap->IsEffectEnabled());
    pkMap->HandleEvent(0, "off");
    EXPECT_FALSE(pkMap->IsEffectEnabled());
}

}  // namespace
