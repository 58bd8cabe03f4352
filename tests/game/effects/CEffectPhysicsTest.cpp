/*
 * Tests the physics effect in a race level: the registered type makes cones as frozen cubes on a
 * floor, and test cars serve as balls rolling in along -x to knock them over. After a hit a cone
 * waits until it rests, then runs its fade through waiting, delay and fading states, and is
 * removed together with its listener; timings are checked in frames of 1/30 s against m_fTime,
 * which Frames advances. Other tests cover the maximum-time settings, removal when out of view,
 * the vehicle collision limit enforced through RefuseCollision, creation and mask wiring, where
 * fade settings come from, and PrepareForFade.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/effects/CEffectFade.h"
#include "game/effects/CEffectPhysics.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/physics/CPhysicalCollision.h"
#include "game/physics/CPhysicalObject.h"
#include "platform/physkit/PkBody.h"
#include "platform/physkit/PkCollisionEvent.h"
#include "tests/game/effects/EffectTestSupport.h"
#include "tests/game/props/RaceObjectFixtures.h"
#include "tests/support/TempDir.h"

namespace CEffectPhysicsTestFile {

namespace {

// One frame of 1/30 s; the timing tolerances of 1.5 frames allow the one-frame lag of each
// countdown.
constexpr float kFrame = 1.0f / 30.0f;

// A floor, and cones made by the physics effect type with the race's masks; balls (test cars)
// knock them over.
class EffectPhysicsTest : public RaceObjectsTest {
protected:
    void SetUp() override {
        RaceObjectsTest::SetUp();
        CEffectTypeDefaults kDefaults;
        // The masks use bits 0x40 and 0x80; the creation test masks with 0xC0 to see which of the
        // two a body got.
        kDefaults.m_uiMovableGroupMask = 0x40;
        kDefaults.m_uiFixedGroupMask = 0x80;
        m_pkType = new CEffectPhysicsType(&kDefaults);
        // The type must be registered before Cone, whose Create looks it up by the name
        // EffectPhysics.
        ASSERT_TRUE(m_spLevel->RegisterObjectType(m_pkType));
        AddFloor();
    }
    // A frozen cube resting on the floor at (x, y), with the node text's further lines; its shape
    // carries a material.
    CEffectPhysics* Cone(const char* pcName, const std::string& kMore, float fX, float fY) {
        // The extra lines follow the [Physics] lines, so lines without a header of their own land
        // in [Physics], while a [EffectFade] line starts its own section.
        const std::string kText =
            "[General]\r\nType=EffectPhysics\r\n[Physics]\r\nfeed=hull\r\ntype=frozen\r\nmass=5\r\n" + kMore;
        SgPointer<SgNode> spNode = Cube(pcName, kText.c_str(), SgPoint3(fX, fY, 1.0f));
        // AlphaOf reads the alpha from this material on the node's first child.
        spNode->GetAt(0)->AttachProperty(new SgMaterialProperty);
        return Create<CEffectPhysics>("EffectPhysics", spNode);
    }
    // A ball on the floor at (x, y) rolling towards -x.
    CVehicle* Ball(float fX, float fY, float fSpeed = 8.0f) {
        CVehicle* pkBall = Car("ball", SgPoint3(fX, fY, 0.5f), false);
        // Velocity along -x only, with no spin; a ball at x = 6 reaches a cone at x = 0 within the
        // waits used below.
        if (pkBall) BodyOf(pkBall)->GetKitObject()->SetVelocity(PkVec3(-fSpeed, 0, 0), PkVec3(0, 0, 0));
        return pkBall;
    }
    static CPhysicalObject* BodyOf(CVeskGameObjectEntity* pkEntity) { return pkEntity->GetPhysics()->GetPhysicalObject(); }
    static CPhysicalObject* BodyOf(CEffectPhysics* pkCone) { return pkCone->GetPhysics().GetPhysicalObject(); }
    static float AlphaOf(SgAVObject* pkNode) {
        // Unchecked casts: the node must be an SgNode whose first child holds a material, as Cone
        // builds it.
        return static_cast<SgMaterialProperty*>(static_cast<SgNode*>(pkNode)->GetAt(0)->GetProperty(SgProperty::MATERIAL))
            ->GetAlpha();
    }
    // Frames until the test is true or the seconds have passed; false on the time-out.
    template <class F>
    bool FramesUntil(F&& fnDone, float fSeconds) {
        // The condition is tested after each frame, so true comes on the first frame it holds;
        // false once fSeconds of frames have run without it.
        const float fEnd = m_fTime + fSeconds;
        while (m_fTime < fEnd) {
            Frames(1, kFrame);
            if (fnDone()) return true;
        }
        return false;
    }
    // The object the type makes from a node with the text, and the text as the type left it.
    CVeskGameObject* FromText(const char* pcName, const char* pcText, CVeskRCPtr<CVeskIniFile>* pspIni) {
        // At y = -60, away from the cones the other tests place.
        SgPointer<SgNode> spNode = Cube(pcName, pcText, SgPoint3(0.0f, -60.0f, 1.0f));
        m_spRoot->AttachChild(spNode);
        m_spRoot->Update(SgAVObject::NO_CONTROLLER_TIME);
        *pspIni = CVeskGameLevel::ParseNodeIni(spNode);
        CVeskGameObjectDescription kDescription;
        kDescription.m_spNode = spNode;
        kDescription.m_pkIni = pspIni->Get();
        kDescription.m_pkLevel = m_spLevel.Get();
        CVeskGameObject* pkObject = m_pkType->CreateFromDescription(kDescription);
        // Only a made object is added to the level; a null result is returned as it is.
        if (pkObject) m_spLevel->AddObject(pkObject);
        return pkObject;
    }

    CEffectPhysicsType* m_pkType = nullptr;
};

}  // namespace

TEST_F(EffectPhysicsTest, AHitConeRestsWaitsFadesAndGoesWithItsListenerWhileAnUntouchedOneStays) {
    // A second cone 40 units to the side is never hit and serves as the control.
    CEffectPhysics* pkCone = Cone("Cone01", "", 0.0f, 0.0f);
    CEffectPhysics* pkStill = Cone("Cone02", "", 0.0f, 40.0f);
    ASSERT_TRUE(pkCone && pkStill);
    auto* pkListener = Create<TestGameObject>("Target", MakeNode("gate", "[General]\r\nType=Target\r\n"));
    pkCone->AddListener(pkListener);
    // The strong pointer keeps the node alive for AlphaOf and the property check after the cone is
    // removed.
    SgPointer<SgAVObject> spNode = pkCone->GetNode();
    // The refs turn null once their objects are removed; pkCone is used only while kCone is not
    // null.
    CVeskObjectRef kCone(pkCone);
    CVeskObjectRef kListener(pkListener);
    ASSERT_NE(Ball(6.0f, 0.0f), nullptr);

    ASSERT_TRUE(FramesUntil([&] { return pkCone->GetFade().m_bCollided; }, 3.0f));
    EXPECT_NE(std::find(m_kLog.begin(), m_kLog.end(), "gate:event Collide"), m_kLog.end());
    // Knocked over, it fades only once it has come to rest.
    ASSERT_TRUE(FramesUntil([&] { return pkCone->GetFade().m_iState != CEffectFade::STATE_WAITING; }, 15.0f));
    EXPECT_FALSE(BodyOf(pkCone)->IsEnabled());
    const float fRest = m_fTime;
    float fLastOpaque = fRest;
    float fHalfway = -1.0f;
    while (!kCone.IsNull() && m_fTime < fRest + 20.0f) {
        Frames(1, kFrame);
        if (kCone.IsNull()) break;
        const CEffectFade& kFade = pkCone->GetFade();
        const float fAlpha = AlphaOf(spNode);
        // The last frame at full alpha marks the end of the delay.
        if (fAlpha == 1.0f) fLastOpaque = m_fTime;
        if (fHalfway < 0.0f && fAlpha <= 0.5f) fHalfway = m_fTime - fRest;
        if (kFade.m_iState == CEffectFade::STATE_FADING) {
            // While fading, the alpha follows the countdown's fraction directly.
            EXPECT_FLOAT_EQ(fAlpha, kFade.m_kCountdown.GetFraction());
        }
    }
    EXPECT_TRUE(kCone.IsNull());
    EXPECT_TRUE(kListener.IsNull());
    // Each countdown starts on the update after it is set: a frame or two beyond the durations.
    EXPECT_NEAR(fLastOpaque - fRest, 3.0f, 0.1f);
    EXPECT_NEAR(fHalfway, 3.0f + 4.0f, 0.1f);
    EXPECT_NEAR(m_fTime - fRest, 3.0f + 8.0f, 0.1f);
    // The fade made the node blend.
    auto* pkAlpha = static_cast<SgAlphaProperty*>(spNode->GetProperty(SgProperty::ALPHA));
    ASSERT_NE(pkAlpha, nullptr);
    EXPECT_TRUE(pkAlpha->GetAlphaBlending());

    EXPECT_EQ(pkStill->GetFade().m_iState, CEffectFade::STATE_WAITING);
    EXPECT_FALSE(pkStill->GetFade().m_bCollided);
    EXPECT_EQ(AlphaOf(pkStill->GetNode()), 1.0f);
    // Only the hit cone counts: one hit, one removal.
    EXPECT_EQ(m_pkType->GetCounts().m_iHit, 1);
    EXPECT_EQ(m_pkType->GetCounts().m_iRemoved, 1);
}

TEST_F(EffectPhysicsTest, NoDelayNorFadeGoesOnRestingAndTheMaximumTimesStartTheFadeWhileItMoves) {
    struct Case {
        const char* pcFade;
        // Seconds from the waking (or the first collision) to the start of the fade; -1 for the
        // moment it rests.
        float fStartAfter;
        bool bFromCollision;
    };
    const Case akCases[] = {
        {"[EffectFade]\r\nDelayBeforeFade=0\r\nFadeTime=0\r\n", -1.0f, false},
        {"[EffectFade]\r\nMaxSimulationTime=1\r\n", 1.0f, false},
        {"[EffectFade]\r\nMaxTimeSinceFirstCollision=0.5\r\n", 0.5f, true},
    };
    // Each case gets its own lane, at y = -30, 0 and 30, so the balls and cones of different cases
    // stay apart.
    float fY = -60.0f;
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcFade);
        fY += 30.0f;
        CEffectPhysics* pkCone = Cone("Cone", kCase.pcFade, 0.0f, fY);
        ASSERT_NE(pkCone, nullptr);
        CVeskObjectRef kCone(pkCone);
        ASSERT_NE(Ball(6.0f, fY), nullptr);
        ASSERT_TRUE(FramesUntil([&] { return pkCone->GetFade().m_bCollided; }, 3.0f));
        const CEffectFade& kFade = pkCone->GetFade();
        if (kCase.fStartAfter < 0.0f) {
            // With no delay and no fade, the cone may be removed in the same frame its body rests,
            // so either ends the wait.
            ASSERT_TRUE(FramesUntil([&] { return kCone.IsNull() || !BodyOf(pkCone)->IsEnabled(); }, 15.0f));
            // Removed in the frame it went to rest.
            EXPECT_TRUE(kCone.IsNull());
            continue;
        }
        // MaxSimulationTime counts from the waking, MaxTimeSinceFirstCollision from the first
        // collision.
        const float fFrom = kCase.bFromCollision ? kFade.m_fFirstCollisionTime : kFade.m_fMovingSince;
        ASSERT_TRUE(FramesUntil([&] { return kFade.m_iState != CEffectFade::STATE_WAITING; }, 5.0f));
        EXPECT_NEAR(m_fTime - fFrom, kCase.fStartAfter, kFrame * 1.5f);
        // A maximum time starts the delay while the body is still enabled, that is, still moving.
        EXPECT_EQ(kFade.m_iState, CEffectFade::STATE_DELAY);
        EXPECT_TRUE(BodyOf(pkCone)->IsEnabled());
        // Removes the cone and runs one frame so the next case starts without it.
        pkCone->MarkForRemoval();
        Frames(1, kFrame);
    }
}

TEST_F(EffectPhysicsTest, WithAggressiveRemovalAConeKnockedOutOfViewGoesSoonAfterItWasLastDrawnWhileMoving) {
    CEffectPhysics* pkCone = Cone("Cone01", "AllowAggressiveRemoval=1\r\n", 0.0f, 0.0f);
    ASSERT_NE(pkCone, nullptr);
    // Aggressive removal registers the cone's own node as its one extra node.
    ASSERT_EQ(pkCone->GetExtraNodeCount(), 1);
    EXPECT_EQ(pkCone->GetExtraNode(0), pkCone->GetNode());
    CVeskObjectRef kCone(pkCone);
    ASSERT_NE(Ball(10.0f, 0.0f, 12.0f), nullptr);
    // Drawn every frame until shortly after the hit.
    pkCone->IsInViewRange(pkCone->GetNode(), nullptr);
    ASSERT_TRUE(FramesUntil(
        [&] {
            // A cone removed before its collision flag was seen ends the wait; the assertion below
            // then fails.
            if (kCone.IsNull()) return true;
            pkCone->IsInViewRange(pkCone->GetNode(), nullptr);
            return pkCone->GetFade().m_bCollided;
        },
        3.0f));
    ASSERT_FALSE(kCone.IsNull());
    // Three more drawn-free frames after the hit, then a last draw from which the removal time is
    // measured.
    Frames(3, kFrame);
    pkCone->IsInViewRange(pkCone->GetNode(), nullptr);
    const float fLastDrawn = m_fTime;
    bool bMovingWhenGone = false;
    ASSERT_TRUE(FramesUntil(
        [&] {
            if (!kCone.IsNull()) bMovingWhenGone = BodyOf(pkCone)->IsEnabled();
            return kCone.IsNull();
        },
        2.0f));
    EXPECT_TRUE(bMovingWhenGone);
    // The cone goes about 0.2 s after it was last drawn, while its body is still enabled.
    EXPECT_NEAR(m_fTime - fLastDrawn, 0.2f, kFrame * 1.5f);
    EXPECT_EQ(m_pkType->GetCounts().m_iRemoved, 1);
}

TEST_F(EffectPhysicsTest, AfterMoreCountedCollisionsThanTheLimitTheBallPassesThroughAndFixedBodiesNeverRefuse) {
    CEffectPhysics* pkCone = Cone("Cone01", "MaxCollisionsWithVehicles=1\r\n", 0.0f, 0.0f);
    CVehicle* pkBall = Car("ball", SgPoint3(6.0f, 0.0f, 0.5f), false);
    ASSERT_TRUE(pkCone && pkBall);
    CPhysicalObject* pkOwn = BodyOf(pkCone);
    CPhysicalObject* pkOther = BodyOf(pkBall);
    // A movable cone with a vehicle limit gets RefuseCollision as its filter.
    EXPECT_EQ(pkOwn->m_pfnFilterCallback, &CEffectPhysics::RefuseCollision);
    PkCollisionEvent kOwnFirst;
    kOwnFirst.first = pkOwn->GetKitObject();
    kOwnFirst.second = pkOther->GetKitObject();
    PkCollisionEvent kBallFirst;
    kBallFirst.first = kOwnFirst.second;
    kBallFirst.second = kOwnFirst.first;
    // One frame first, so the bodies exist in the simulation before the collisions are fed by
    // hand.
    Frames(1, kFrame);
    for (int iHit = 1; iHit <= 2; ++iHit) {
        // Both bodies report each collision; the one naming the cone first counts.
        CPhysicalCollisionInfo kOwnInfo(&kOwnFirst);
        CPhysicalCollisionInfo kBallInfo(&kBallFirst);
        pkCone->OnCollision(&kOwnInfo);
        pkCone->OnCollision(&kBallInfo);
        // Feeding both orders counts once per hit, since only the event naming the cone first
        // counts.
        EXPECT_EQ(pkCone->GetCountedCollisions(), iHit);
        // A limit of one: the second collision is still made.
        EXPECT_EQ(CEffectPhysics::RefuseCollision(pkOwn, pkOther, nullptr), iHit == 2);
    }
    // The ball now rolls through the cone, which stays where it was.
    const SgPoint3 kConeAt = pkOwn->GetPosition();
    // Relaunches the ball; with collisions refused it passes x = -4 while the cone moves less than
    // 0.05.
    BodyOf(pkBall)->GetKitObject()->SetVelocity(PkVec3(-8.0f, 0, 0), PkVec3(0, 0, 0));
    ASSERT_TRUE(FramesUntil([&] { return pkOther->GetPosition().x < -4.0f; }, 4.0f)) << pkOther->GetPosition().x;
    EXPECT_NEAR(pkOwn->GetPosition().x, kConeAt.x, 0.05f);
    // Refused contacts add nothing to the count.
    EXPECT_EQ(pkCone->GetCountedCollisions(), 2);

    // A fixed body gets no filter, its collisions never count and it is never refused.
    auto* pkPost = Create<CEffectPhysics>(
        "EffectPhysics", Cube("Post", "[General]\r\nType=EffectPhysics\r\n[Physics]\r\nfeed=hull\r\ntype=floor\r\n"
                                      "MaxCollisionsWithVehicles=0\r\n", SgPoint3(0.0f, 30.0f, 1.0f)));
    ASSERT_NE(pkPost, nullptr);
    CPhysicalObject* pkFixed = BodyOf(pkPost);
    ASSERT_TRUE(pkFixed->IsFixed());
    EXPECT_EQ(pkFixed->m_pfnFilterCallback, nullptr);
    PkCollisionEvent kFixedFirst;
    kFixedFirst.first = pkFixed->GetKitObject();
    kFixedFirst.second = pkOther->GetKitObject();
    CPhysicalCollisionInfo kFixedInfo(&kFixedFirst);
    pkPost->OnCollision(&kFixedInfo);
    EXPECT_EQ(pkPost->GetCountedCollisions(), 0);
    EXPECT_FALSE(CEffectPhysics::RefuseCollision(pkFixed, pkOther, nullptr));
}

TEST_F(EffectPhysicsTest, CreationWiresTheBodyAndPreparesTheNodeAndANodeWithoutBodyGivesNothing) {
    // Without geometry no body is made: no object, and a line naming the node.
    const std::string kLog = ErrorLogOf([&] {
        SgPointer<SgNode> spEmpty = MakeNode("Hollow", "[General]\r\nType=EffectPhysics\r\n[Physics]\r\nfeed=hull\r\n");
        EXPECT_EQ(Create<CEffectPhysics>("EffectPhysics", spEmpty), nullptr);
    });
    EXPECT_NE(kLog.find("Hollow"), std::string::npos) << kLog;
    // The first newline is the last, so the log holds one line.
    EXPECT_EQ(kLog.find('\n'), kLog.rfind('\n')) << kLog;

    CVeskRCPtr<CVeskIniFile> spIni;
    // The text has no [General] type; the type is called directly and still makes the object.
    auto* pkCone = dynamic_cast<CEffectPhysics*>(FromText("Cone01", "[Physics]\r\nfeed=box\r\n", &spIni));
    ASSERT_NE(pkCone, nullptr);
    CPhysicalObject* pkBody = BodyOf(pkCone);
    // Every body gets the activity callback, but a filter only with a collision limit.
    EXPECT_EQ(pkBody->m_pfnEnableCallback, &CEffectPhysics::OnActivityChanged);
    EXPECT_EQ(pkBody->m_pfnFilterCallback, nullptr);
    EXPECT_EQ(pkBody->m_uiCollisionGroupMask & 0xC0u, 0x40u);
    EXPECT_TRUE(pkCone->IsActive());
    // Without aggressive removal, no extra nodes.
    EXPECT_EQ(pkCone->GetExtraNodeCount(), 0);
    // The type writes IsDrivable=0 into the node's [Physics] section when the text lacks it.
    EXPECT_EQ(spIni->FindSection("Physics")->GetString("IsDrivable", ""), VeskString("0"));

    // A given IsDrivable stays; no [Physics] gains none; a fixed body takes the fixed mask.
    auto* pkPost = dynamic_cast<CEffectPhysics*>(FromText("Post", "[Physics]\r\nfeed=box\r\ntype=floor\r\nIsDrivable=1\r\n", &spIni));
    ASSERT_NE(pkPost, nullptr);
    EXPECT_EQ(spIni->FindSection("Physics")->GetString("IsDrivable", ""), VeskString("1"));
    EXPECT_EQ(BodyOf(pkPost)->m_uiCollisionGroupMask & 0xC0u, 0x80u);
    ASSERT_NE(FromText("Plain", "[General]\r\nType=EffectPhysics\r\n", &spIni), nullptr);
    // Text without [Physics] is left without one.
    EXPECT_EQ(spIni->FindSection("Physics"), nullptr);

}

TEST_F(EffectPhysicsTest, TheNodesSectionWinsThenTheFilesFirstMatchingSectionAndANamelessNodeKeepsTheDefaults) {
    // No file yet: the defaults.
    CEffectPhysics* pkEarly = Cone("Cone00", "", 0.0f, -30.0f);
    ASSERT_NE(pkEarly, nullptr);
    // Before any EffectFade.INI exists, the delay is the default 3 s.
    EXPECT_EQ(pkEarly->GetFade().m_fDelayBeforeFade, 3.0f);
    // Drops the default file system before the file is written.
    CVeskIniFileSystem::DestroyDefault();
    Put(game + "/data/ini/EffectFade.INI",
        "[Cones]\r\nWildcard=Cone*\r\nDelayBeforeFade=1\r\nFadeTime=2\r\n"
        "[Rest]\r\nWildcard=*\r\nDelayBeforeFade=5\r\nFadeTime=-4\r\nMaxSimulationTime=9\r\nEnabled=1\r\n"
        "AllowAggressiveRemoval=1\r\nMinInVisibleTime=0.5\r\n");
    struct Case {
        const char* pcName;
        const char* pcText;
        float fDelay;
        float fFade;
        float fMaxSimulation;
    };
    const Case akCases[] = {
        {"Cone01", "", 1.0f, 2.0f, -1.0f},
        {"Box01", "", 5.0f, 0.0f, 9.0f},
        {"Cone02", "[EffectFade]\r\nDelayBeforeFade=7\r\n", 7.0f, 8.0f, -1.0f},
        {nullptr, "", 3.0f, 8.0f, -1.0f},
    };
    float fY = -30.0f;
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName ? kCase.pcName : "nameless");
        fY += 12.0f;
        CEffectPhysics* pkCone = Cone(kCase.pcName, kCase.pcText, 0.0f, fY);
        ASSERT_NE(pkCone, nullptr);
        const CEffectFade& kFade = pkCone->GetFade();
        EXPECT_EQ(kFade.m_fDelayBeforeFade, kCase.fDelay);
        EXPECT_EQ(kFade.m_fFadeTime, kCase.fFade);
        EXPECT_EQ(kFade.m_fMaxSimulationTime, kCase.fMaxSimulation);
        // Only Box01 took AllowAggressiveRemoval=1, from [Rest], and it is the one case with a
        // maximum time.
        EXPECT_EQ(kFade.m_bAllowAggressiveRemoval, kCase.fMaxSimulation > 0.0f);
    }
}

TEST(EffectFadePreparation, SharedPropertiesAreClonedBeforeTheyChangeAndMaterialsOnlyWhenAsked) {
    SgPointer<SgTexturingProperty> spTexturing = new SgTexturingProperty;
    spTexturing->SetApplyMode(0);
    SgPointer<SgVertexColorProperty> spColors = new SgVertexColorProperty;
    spColors->SetLightingMode(SgVertexColorProperty::LIGHTING_E);
    SgPointer<SgMaterialProperty> spMaterial = new SgMaterialProperty;
    SgPointer<SgNode> spFirst = MakeNode("first", nullptr, {MakeNode("shape")});
    SgPointer<SgNode> spSecond = MakeNode("second");
    // Both holders share the same three property objects.
    for (SgAVObject* pkHolder : {spFirst->GetAt(0), static_cast<SgAVObject*>(spSecond)}) {
        pkHolder->AttachProperty(spTexturing);
        pkHolder->AttachProperty(spColors);
        pkHolder->AttachProperty(spMaterial);
    }
    SgAVObject* pkShape = spFirst->GetAt(0);
    // The shape's texturing and vertex colours get clones set for fading; the shared originals
    // keep their apply mode 0 and lighting E.
    EXPECT_TRUE(PrepareForFade(spFirst, false));
    auto* pkOwnTexturing = static_cast<SgTexturingProperty*>(pkShape->GetProperty(SgProperty::TEXTURING));
    auto* pkOwnColors = static_cast<SgVertexColorProperty*>(pkShape->GetProperty(SgProperty::VERTEX_COLOR));
    EXPECT_NE(pkOwnTexturing, spTexturing.Get());
    EXPECT_EQ(pkOwnTexturing->GetApplyMode(), SgTexturingProperty::DEFAULT_APPLY_MODE);
    EXPECT_EQ(spTexturing->GetApplyMode(), 0u);
    EXPECT_NE(pkOwnColors, spColors.Get());
    EXPECT_EQ(pkOwnColors->GetSourceMode(), static_cast<unsigned int>(SgVertexColorProperty::SOURCE_EMISSIVE));
    EXPECT_EQ(pkOwnColors->GetLightingMode(), static_cast<unsigned int>(SgVertexColorProperty::LIGHTING_E_A_D));
    EXPECT_EQ(spColors->GetLightingMode(), static_cast<unsigned int>(SgVertexColorProperty::LIGHTING_E));
    // The material is shared still; private materials part it.
    EXPECT_EQ(pkShape->GetProperty(SgProperty::MATERIAL), spMaterial.Get());
    // With true, the material is cloned too.
    EXPECT_TRUE(PrepareForFade(spFirst, true));
    EXPECT_NE(pkShape->GetProperty(SgProperty::MATERIAL), spMaterial.Get());
    // Properties that need no change stay shared; a subtree without material says so.
    spSecond->DetachProperty(spTexturing);
    // Now the shape's clone is shared with the second node, but already set for fading.
    spSecond->AttachProperty(pkOwnTexturing);
    // A shared property that needs no change is left in place rather than cloned again.
    EXPECT_TRUE(PrepareForFade(spFirst, false));
    EXPECT_EQ(pkShape->GetProperty(SgProperty::TEXTURING), pkOwnTexturing);
    EXPECT_EQ(pkShape->GetProperty(SgProperty::VERTEX_COLOR), pkOwnColors);
    // A subtree without any material gives false.
    EXPECT_FALSE(PrepareForFade(MakeNode("bare", nullptr, {MakeNode("child")}), true));

    // Fading a node without material gives it a white one that takes the alpha.
    CEffectFade kFade;
    SgPointer<SgNode> spBare = MakeNode("bare", nullptr, {MakeNode("child")});
    kFade.m_spNode = spBare;
    // A node without material gets a white one, diffuse (1, 1, 1), carrying the alpha.
    kFade.SetAlpha(0.25f);
    auto* pkAdded = static_cast<SgMaterialProperty*>(spBare->GetProperty(SgProperty::MATERIAL));
    ASSERT_NE(pkAdded, nullptr);
    EXPECT_EQ(pkAdded->GetDiffuseColor(), SgColor(1, 1, 1));
    EXPECT_EQ(pkAdded->GetAlpha(), 0.25f);
    const unsigned int uiRevision = pkAdded->GetRevisionID();
    // Setting the same alpha again leaves the revision unchanged; a different alpha raises it.
    kFade.SetAlpha(0.25f);
    EXPECT_EQ(pkAdded->GetRevisionID(), uiRevision);
    kFade.SetAlpha(0.125f);
    EXPECT_NE(pkAdded->GetRevisionID(), uiRevision);
}

}  // namespace CEffectPhysicsTestFile
