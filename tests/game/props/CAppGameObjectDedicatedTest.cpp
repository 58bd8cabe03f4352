/*
 * Tests dedicated props: scene nodes of type DedicatedObject whose own ini keys and the type's
 * DedicatedObjectSettings modifiers set a removal profile. Modifier tests drive
 * CAppGameObjectDedicatedType directly with ini text held in memory. The fixture registers the
 * type with default settings of one vehicle collision and aggressive removal, plus the particle,
 * corona and trigger types a prop may create as sub-objects. Props are built from cubes through
 * Create and driven by Frames or by direct calls to OnCollision, CollisionFilter and the fade
 * methods; results are read from bodies, material, alpha and depth properties, and from handles
 * that go null once the level removes an object.
 */
#include <gtest/gtest.h>

#include <string>

#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgZBufferProperty.h"
#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "game/effects/particles/CParticleSystem.h"
#include "game/physics/CPhysicalCollision.h"
#include "game/physics/CPhysicalObject.h"
#include "game/props/CAppGameObjectDedicated.h"
#include "game/props/CAppGameObjectDedicatedType.h"
#include "game/props/CAppTriggerInformant.h"
#include "game/props/CVeskGameObjectTrigger.h"
#include "game/props/CVeskGameObjectTriggerType.h"
#include "platform/physkit/PkBody.h"
#include "platform/physkit/PkCollisionEvent.h"
#include "tests/game/props/RaceObjectFixtures.h"

namespace {

// Makes particle systems, or plain objects under another name ("Corona"), bound to the node.
template <class T>
class PlainType : public CVeskGameObjectType {
public:
    explicit PlainType(const char* pcName) : CVeskGameObjectType(pcName) {}
    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override {
        // Goes through NewInstanceForNode with VIZ_NONE, which reaches NewInstance below, so the
        // object made is a T.
        return NewInstanceForNode(kDescription.m_spNode, CVeskGameObject::VIZ_NONE);
    }
    CVeskGameObject* NewInstance(const VeskString& kName) override { return new T(kName, this); }
};

CVeskRCPtr<CVeskIniFile> ParseIni(const char* pcText) {
    // The ini comes from text in memory, with no file on disk.
    return CVeskRCPtr<CVeskIniFile>(new CVeskIniFakeFile("test.ini", pcText));
}

class DedicatedTest : public RaceObjectsTest {
protected:
    void SetUp() override {
        RaceObjectsTest::SetUp();
        // These defaults are the ones the limit, blockade and removal tests start from.
        CDedicatedRemovalProfile kDefaults;
        kDefaults.m_iMaxCollisionsWithVehicles = 1;
        kDefaults.m_bAllowAggressiveRemoval = true;
        m_pkType = new CAppGameObjectDedicatedType(new CAppTriggerInformant, &kDefaults);
        ASSERT_TRUE(m_spLevel->RegisterObjectType(m_pkType) &&
                    m_spLevel->RegisterObjectType(new PlainType<CParticleSystem>("ParticleSystem")) &&
                    m_spLevel->RegisterObjectType(new PlainType<CVeskGameObject>("Corona")) &&
                    m_spLevel->RegisterObjectType(new CVeskGameObjectTriggerType));
    }
    // Returns null when creation refuses the node, as for removed physics objects or checkpoints.
    CAppGameObjectDedicated* Prop(const char* pcName, const std::string& kIni, const SgPoint3& kAt = SgPoint3(0, 0, 0)) {
        return Create<CAppGameObjectDedicated>(
            "DedicatedObject", Cube(pcName, ("[General]\r\nType=DedicatedObject\r\n" + kIni).c_str(), kAt));
    }
    // Only for entities with physics: the result of GetPhysics is used without a check.
    static CPhysicalObject* BodyOf(CVeskGameObjectEntity* pkEntity) { return pkEntity->GetPhysics()->GetPhysicalObject(); }
    static SgMaterialProperty* MaterialOf(SgNode* pkNode) {
        // The material sits on the cube's first child, where the tests attach it.
        return static_cast<SgMaterialProperty*>(pkNode->GetAt(0)->GetProperty(SgProperty::MATERIAL));
    }

    CAppGameObjectDedicatedType* m_pkType = nullptr;
};

// Ini lines that give a prop a physics body with a box feed.
constexpr const char* kPhysicalProp = "Physics=1\r\n[Physics]\r\nfeed=box\r\n";

}  // namespace

TEST(DedicatedModifiers, TheSearchRunsAHundredSectionsPastEachAcceptedOne) {
    struct Case {
        const char* pcIni;
        int iModifiers;
    };
    // Traces: 150 alone lies beyond the first hundred, so 0; 99 is accepted and reaches 150, so 2;
    // 5 is refused and 150 stays out of reach, so 0; neither 5 nor 6 is accepted, so 0; 0, 100,
    // 199 and 299 each reach the next, so 4.
    const Case akCases[] = {
        {"[DedicatedObjectSettings150]\r\nWildCard=*\r\nFadeTime=1\r\n", 0},
        {"[DedicatedObjectSettings99]\r\nWildCard=*\r\nFadeTime=1\r\n[DedicatedObjectSettings150]\r\nWildCard=*\r\nFadeTime=2\r\n", 2},
        // Refused sections do not extend the search.
        {"[DedicatedObjectSettings5]\r\nWildCard=a*b\r\nFadeTime=1\r\n[DedicatedObjectSettings150]\r\nWildCard=*\r\nFadeTime=2\r\n", 0},
        {"[DedicatedObjectSettings5]\r\nFadeTime=1\r\n[DedicatedObjectSettings6]\r\nWildCard=*\r\nColour=2\r\n", 0},
        {"[DedicatedObjectSettings0]\r\nWildCard=*\r\nMass=1\r\n[DedicatedObjectSettings100]\r\nWildCard=x\r\nMass=2\r\n"
         "[DedicatedObjectSettings199]\r\nWildCard=y\r\nMass=3\r\n[DedicatedObjectSettings299]\r\nWildCard=z\r\nMass=4\r\n",
         4},
    };
    for (const Case& kCase : akCases) {
        CAppGameObjectDedicatedType kType(nullptr, nullptr);
        kType.LoadModifiers(ParseIni(kCase.pcIni).Get());
        EXPECT_EQ(kType.GetModifiers().GetCount(), kCase.iModifiers) << kCase.pcIni;
    }
}

TEST(DedicatedModifiers, LaterModifiersWinFieldByFieldAndTheGivenWordIsCleared) {
    CAppGameObjectDedicatedType kType(nullptr, nullptr);
    // The lower-case "fadetime" key is still read.
    kType.LoadModifiers(ParseIni("[DedicatedObjectSettings0]\r\nWildCard=fence*\r\nfadetime=5\r\nMass=20\r\n"
                                 "MaxCollisionsWithVehicles=3\r\nAllowAggressiveRemoval=1\r\n")
                            .Get());
    // A second load adds to the first: three modifiers in all.
    kType.LoadModifiers(ParseIni("[DedicatedObjectSettings0]\r\nWildCard=*post\r\nFadeTime=7\r\nIgnoreNoFade=1\r\n"
                                 "[DedicatedObjectSettings1]\r\nWildCard=Tyre\r\nRemovePhysicsObject=1\r\n")
                            .Get());
    ASSERT_EQ(kType.GetModifiers().GetCount(), 3);
    CDedicatedRemovalProfile kProfile;
    // FADE_TIME is marked as given before the modifiers run.
    CDedicatedProfileFlags uiGiven = 0xfffffc00u | DedicatedProfileField::FADE_TIME;
    // FENCEPOST matches fence* and *post regardless of case; the later *post sets the fade time to
    // 7.
    EXPECT_EQ(kType.ApplyModifiers("FENCEPOST", &kProfile, &uiGiven), 3);
    namespace F = DedicatedProfileField;
    // The fields set by the matching modifiers are added to the word, and the bits already set
    // stay.
    EXPECT_EQ(uiGiven, 0xfffffc00u | F::FADE_TIME | F::MASS | F::MAX_COLLISIONS_WITH_VEHICLES |
                           F::ALLOW_AGGRESSIVE_REMOVAL | F::IGNORE_NO_FADE);
    EXPECT_EQ(kProfile.m_fFadeTime, 7.0f);
    EXPECT_EQ(kProfile.m_fMass, 20.0f);
    EXPECT_EQ(kProfile.m_iMaxCollisionsWithVehicles, 3);
    EXPECT_TRUE(kProfile.m_bAllowAggressiveRemoval && kProfile.m_bIgnoreNoFade);
    // No modifier sets DelayBeforeFade, so it keeps its default of 3.
    EXPECT_EQ(kProfile.m_fDelayBeforeFade, 3.0f);
    // "Tyre" has no wildcard, so it matches "tyre" but not "tyres".
    EXPECT_FALSE(kType.IsPhysicsObjectRemoved("tyres"));
    EXPECT_TRUE(kType.IsPhysicsObjectRemoved("tyre"));
}

TEST_F(DedicatedTest, ANodeWhosePhysicsObjectIsRemovedOrThatIsACheckpointLeavesTheSceneWithoutObject) {
    CVeskRCPtr<CVeskIniFile> spIni = ParseIni("[DedicatedObjectSettings3]\r\nWildCard=junk*\r\nRemovePhysicsObject=1\r\n");
    m_pkType->LoadModifiers(spIni.Get());
    SgPointer<SgNode> spJunk = Cube("junk1", "[General]\r\nType=DedicatedObject\r\n", SgPoint3(0, 0, 0));
    SgPointer<SgNode> spGate = Cube("gate", "[General]\r\nType=DedicatedObject\r\nCheckPoint=1\r\n", SgPoint3(0, 0, 0));
    // Both nodes are refused, detached from their parents, and add no object to the level.
    EXPECT_EQ(Create("DedicatedObject", spJunk), nullptr);
    EXPECT_EQ(Create("DedicatedObject", spGate), nullptr);
    EXPECT_EQ(spJunk->GetParent(), nullptr);
    EXPECT_EQ(spGate->GetParent(), nullptr);
    EXPECT_EQ(m_spLevel->GetObjectCount(), 0);
}

TEST_F(DedicatedTest, APropReadsItsGeneralKeysAndTheModifiersMass) {
    m_pkType->LoadModifiers(ParseIni("[DedicatedObjectSettings0]\r\nWildCard=barrel\r\nMass=42.5\r\n").Get());
    auto* pkBarrel = Prop("barrel", std::string("MaterialType=4\r\nAIObstacle=1\r\nTransparent=1\r\n") + kPhysicalProp,
                          SgPoint3(0, 0, 30));
    ASSERT_NE(pkBarrel, nullptr);
    // The object's name is the node's name with "_0" appended.
    EXPECT_STREQ(pkBarrel->GetName().GetText(), "barrel_0");
    EXPECT_EQ(pkBarrel->GetMaterialType(), 4);
    EXPECT_TRUE(pkBarrel->m_bAIObstacle);
    EXPECT_EQ(pkBarrel->GetVizMode(), CVeskGameObject::VIZ_DYNAMIC);
    EXPECT_NEAR(BodyOf(pkBarrel)->GetKitObject()->GetMass(), 42.5f, 1e-3f);
    auto* pkDepth = static_cast<SgZBufferProperty*>(pkBarrel->GetNode()->GetProperty(SgProperty::ZBUFFER));
    ASSERT_NE(pkDepth, nullptr);
    EXPECT_TRUE(pkDepth->GetZBufferTest());
    // Transparent=1 leaves the depth test on and depth writes off.
    EXPECT_FALSE(pkDepth->GetZBufferWrite());
    // Seen by the culling, so that an unseen, woken prop may vanish at once.
    EXPECT_EQ(pkBarrel->GetExtraNodeCount(), 1);
    // A prop without physics is static and never removed.
    auto* pkSign = Prop("sign", "");
    EXPECT_EQ(pkSign->GetVizMode(), CVeskGameObject::VIZ_STATIC);
    EXPECT_EQ(pkSign->GetPhysics(), nullptr);
    Frames(2);
    // A prop without physics is no longer active after two frames.
    EXPECT_FALSE(pkSign->IsActive());
}

TEST_F(DedicatedTest, APoliceBlockadeNeverVanishesUnseenNorStopsColliding) {
    m_pkType->LoadModifiers(ParseIni("[DedicatedObjectSettings0]\r\nWildCard=*\r\nAllowAggressiveRemoval=1\r\n"
                                     "MaxCollisionsWithVehicles=2\r\n")
                                .Get());
    auto* pkBlock = Prop("block", std::string("PoliceBlockade=1\r\n") + kPhysicalProp, SgPoint3(0, 0, 30));
    // PoliceBlockade overrides the modifier: aggressive removal off, the collision limit at -1, no
    // filter callback and no node for the culling.
    EXPECT_FALSE(pkBlock->m_kProfile.m_bAllowAggressiveRemoval);
    EXPECT_EQ(pkBlock->m_kProfile.m_iMaxCollisionsWithVehicles, -1);
    EXPECT_EQ(BodyOf(pkBlock)->m_pfnFilterCallback, nullptr);
    EXPECT_EQ(pkBlock->GetExtraNodeCount(), 0);
}

TEST_F(DedicatedTest, AHitPropThatComesToRestWaitsThenFadesForTheFixedTimeOrFadesAtOnceForTheFadeTime) {
    struct Case {
        const char* pcModifier;
        float fOpaqueFor;
        float fRemovedAfter;
    };
    // The default delay is 3 s and the fade after a delay 3 s, whatever the fade time (8 s); the
    // second case's modifier applies to the props made after it.
    for (const Case& kCase : {Case{nullptr, 3.0f, 6.0f}, Case{"DelayBeforeFade=0\r\n", 0.0f, 8.0f}}) {
        SCOPED_TRACE(kCase.fRemovedAfter);
        if (kCase.pcModifier)
            m_pkType->LoadModifiers(
                ParseIni((std::string("[DedicatedObjectSettings0]\r\nWildCard=*\r\n") + kCase.pcModifier).c_str()).Get());
        SgPointer<SgNode> spNode = Cube("cone", std::string("[General]\r\nType=DedicatedObject\r\n").append(kPhysicalProp).c_str(),
                                        SgPoint3(0, 0, 30));
        // A material is attached so the fade's alpha can be read each frame.
        spNode->GetAt(0)->AttachProperty(new SgMaterialProperty);
        auto* pkProp = Create<CAppGameObjectDedicated>("DedicatedObject", spNode);
        ASSERT_NE(pkProp, nullptr);
        CVeskObjectRef kHandle(pkProp);
        // Hit, and frozen as it comes to rest.
        pkProp->m_bHit = true;
        // Disabling the body stands for coming to rest; the removal state leaves REMOVAL_NONE at
        // once.
        BodyOf(pkProp)->SetEnabled(false);
        EXPECT_NE(pkProp->GetRemovalState(), CAppGameObjectDedicated::REMOVAL_NONE);
        const float fStart = m_fTime;
        float fLastOpaque = fStart;
        float fHalfway = -1.0f;
        // Runs up to 20 s of 0.05 s frames, stopping once the handle goes null.
        while (!kHandle.IsNull() && m_fTime < fStart + 20.0f) {
            Frames(1, 0.05f);
            if (kHandle.IsNull()) break;
            const float fAlpha = MaterialOf(spNode)->GetAlpha();
            if (fAlpha == 1.0f) fLastOpaque = m_fTime;
            if (fHalfway < 0.0f && fAlpha <= 0.5f) fHalfway = m_fTime - fStart;
        }
        EXPECT_TRUE(kHandle.IsNull());
        // Each timer starts on the update after it is set and ends on the update after its end
        // time: a few frames of 0.05 s beyond the durations.
        EXPECT_NEAR(fLastOpaque - fStart, kCase.fOpaqueFor, 0.21f);
        // Alpha passes one half midway between the last opaque frame and removal: (3 + 6) / 2 =
        // 4.5 s, or (0 + 8) / 2 = 4 s.
        EXPECT_NEAR(fHalfway, (kCase.fOpaqueFor + kCase.fRemovedAfter) / 2.0f, 0.21f);
        EXPECT_NEAR(m_fTime - fStart, kCase.fRemovedAfter, 0.21f);
    }
}

TEST_F(DedicatedTest, EachImpactWithACarCountsOnceAlthoughBothBodiesReportIt) {
    auto* pkCrate = Prop("crate", kPhysicalProp, SgPoint3(0, 0, 30));
    // The car starts 6 units away and moves at 3 units a second toward the crate.
    CVehicle* pkCar = Car("car", SgPoint3(6, 0, 30), false);
    BodyOf(pkCar)->GetKitObject()->SetVelocity(PkVec3(-3.0f, 0, 0), PkVec3(0, 0, 0));
    int iFrames = 0;
    while (!pkCrate->m_bHit && ++iFrames < 60) Frames(1);
    ASSERT_TRUE(pkCrate->m_bHit);
    EXPECT_EQ(pkCrate->m_iVehicleCollisions, 1);
    // One impact is counted, so its first and last collision times are the same.
    EXPECT_EQ(pkCrate->m_fFirstCollisionTime, pkCrate->m_fLastCollisionTime);
}

TEST_F(DedicatedTest, AfterMoreHitsThanItsLimitAMovingPropPassesThroughUntilItIsFrozen) {
    auto* pkCrate = Prop("crate", kPhysicalProp, SgPoint3(0, 0, 30));
    CVehicle* pkCar = Car("car", SgPoint3(6, 0, 30), false);
    CPhysicalObject* pkOwn = BodyOf(pkCrate);
    CPhysicalObject* pkOther = BodyOf(pkCar);
    // The same contact is built in both orders, as each body reports it.
    PkCollisionEvent kOwnFirst;
    kOwnFirst.first = pkOwn->GetKitObject();
    kOwnFirst.second = pkOther->GetKitObject();
    PkCollisionEvent kCarFirst;
    kCarFirst.first = kOwnFirst.second;
    kCarFirst.second = kOwnFirst.first;
    Frames(1);
    for (int iHit = 1; iHit <= 2; ++iHit) {
        CPhysicalCollisionInfo kOwnInfo(&kOwnFirst);
        CPhysicalCollisionInfo kCarInfo(&kCarFirst);
        // Both reports of a hit raise the count by one only.
        pkCrate->OnCollision(&kOwnInfo);
        pkCrate->OnCollision(&kCarInfo);
        EXPECT_EQ(pkCrate->m_iVehicleCollisions, iHit);
        // The default limit is one collision: the second one is still made.
        EXPECT_EQ(CAppGameObjectDedicated::CollisionFilter(pkOwn, pkOther, nullptr), iHit == 2);
    }
    pkOwn->GetKitObject()->Freeze();
    // Frozen, the filter returns false; woken again, it returns true.
    EXPECT_FALSE(CAppGameObjectDedicated::CollisionFilter(pkOwn, pkOther, nullptr));
    pkOwn->GetKitObject()->Wake();
    EXPECT_TRUE(CAppGameObjectDedicated::CollisionFilter(pkOwn, pkOther, nullptr));
    // The filter is installed as the crate body's callback.
    EXPECT_EQ(pkOwn->m_pfnFilterCallback, &CAppGameObjectDedicated::CollisionFilter);
}

TEST_F(DedicatedTest, ACollisionTriggerTellsTheListenersAndAWokenPropVanishesOnceUnseenLongEnough) {
    auto* pkCrate = Prop("crate", std::string("CollisionTrigger=1\r\n") + kPhysicalProp, SgPoint3(0, 0, 30));
    auto* pkListener = Create<TestGameObject>("Target", MakeNode("gate", "[General]\r\nType=Target\r\n"));
    pkCrate->AddListener(pkListener);
    CVeskObjectRef kCrate(pkCrate);
    CVeskObjectRef kListener(pkListener);
    // OnCollision accepts null collision info; the listener logs the "Collide" event.
    pkCrate->OnCollision(nullptr);
    EXPECT_EQ(m_kLog.back(), "gate:event Collide");
    EXPECT_TRUE(pkCrate->m_bHit);
    // Woken in the level's time; the culling saw the prop just now, so it stays for the minimum
    // time.
    Frames(1, 0.1f);
    BodyOf(pkCrate)->SetEnabled(true);
    // The woken time is the level's time, 0.1 s after one frame of 0.1 s.
    EXPECT_FLOAT_EQ(pkCrate->m_fPhysicsWokenTime, 0.1f);
    // A call with no camera marks the prop as seen just now.
    pkCrate->IsInViewRange(pkCrate->GetNode(), nullptr);
    Frames(1, 0.1f);
    EXPECT_FALSE(kCrate.IsNull());
    Frames(2, 0.1f);
    // Three frames of 0.1 s later the crate is gone, and the listener's handle is null too.
    EXPECT_TRUE(kCrate.IsNull());
    EXPECT_TRUE(kListener.IsNull());
}

TEST_F(DedicatedTest, SubObjectsAreOwnedAndUpdatedByTheProp) {
    // Particles=1 and Trigger=1 make sub-objects; RemoveGraphics=0 is set under Physics.
    auto* pkLamp = Prop("lamp", "Particles=1\r\nTrigger=1\r\n[Physics]\r\nRemoveGraphics=0\r\n", SgPoint3(5, 6, 7));
    ASSERT_NE(pkLamp, nullptr);
    CParticleSystem* pkSmoke = pkLamp->GetParticleSystem();
    CVeskGameObjectTrigger* pkTrigger = pkLamp->GetTrigger();
    ASSERT_TRUE(pkSmoke && pkTrigger);
    EXPECT_EQ(pkSmoke->GetOwner(), pkLamp);
    EXPECT_EQ(pkSmoke->GetUpdateParent(), pkLamp);
    EXPECT_EQ(pkTrigger->GetUpdateParent(), pkLamp);
    EXPECT_NE(pkTrigger->GetInformant(), nullptr);
    // A trigger keeps the prop in the update list; its particle system follows the node.
    EXPECT_TRUE(pkLamp->IsActive());
    Frames(1);
    // After a frame the smoke stands at the prop's position (5, 6, 7).
    EXPECT_EQ(pkSmoke->GetPosition(), SgPoint3(5, 6, 7));
    EXPECT_FALSE(pkLamp->IsCoronaHolder());
    // Removing the prop takes its sub-objects.
    CVeskObjectRef kSmoke(pkSmoke);
    pkLamp->MarkForRemoval();
    Frames(1);
    // The next frame after MarkForRemoval the smoke is gone with the prop.
    EXPECT_TRUE(kSmoke.IsNull());
}

TEST_F(DedicatedTest, APropWithOnlyACoronaIsACoronaHolder) {
    auto* pkLight = Prop("light", "Coronas=1\r\n");
    auto* pkPost = Prop("post", std::string("Coronas=1\r\n") + kPhysicalProp);
    ASSERT_TRUE(pkLight && pkPost);
    EXPECT_NE(pkLight->GetCorona(), nullptr);
    // The light's corona has no update parent, and only the light, having no physics, is a corona
    // holder; the type lists it alone.
    EXPECT_EQ(pkLight->GetCorona()->GetUpdateParent(), nullptr);
    EXPECT_TRUE(pkLight->IsCoronaHolder());
    EXPECT_FALSE(pkPost->IsCoronaHolder());
    ASSERT_EQ(m_pkType->GetCoronaHolders().GetCount(), 1);
    EXPECT_EQ(m_pkType->GetCoronaHolders()[0].Get(), pkLight);
}

TEST_F(DedicatedTest, FadingClonesASharedMaterialSoThatOtherPropsStayOpaque) {
    // One material is shared by both nodes to see whether fading one affects the other.
    SgPointer<SgMaterialProperty> spShared = new SgMaterialProperty;
    SgPointer<SgNode> spFirst = Cube("first", (std::string("[General]\r\nType=DedicatedObject\r\n") + kPhysicalProp).c_str(),
                                     SgPoint3(0, 0, 30));
    SgPointer<SgNode> spSecond = Cube("second", "[General]\r\nType=DedicatedObject\r\n", SgPoint3(9, 0, 30));
    spFirst->GetAt(0)->AttachProperty(spShared);
    spSecond->GetAt(0)->AttachProperty(spShared);
    auto* pkFirst = Create<CAppGameObjectDedicated>("DedicatedObject", spFirst);
    Create<CAppGameObjectDedicated>("DedicatedObject", spSecond);
    pkFirst->SetFadeAlpha(0.25f);
    EXPECT_TRUE(pkFirst->IsFadePrepared());
    EXPECT_NE(MaterialOf(spFirst), spShared.Get());
    // Fading to 0.25 gives the first node its own copy, so the shared material stays at 1.0.
    EXPECT_EQ(MaterialOf(spFirst)->GetAlpha(), 0.25f);
    EXPECT_EQ(spShared->GetAlpha(), 1.0f);
    auto* pkAlpha = static_cast<SgAlphaProperty*>(spFirst->GetProperty(SgProperty::ALPHA));
    ASSERT_NE(pkAlpha, nullptr);
    // The node gains alpha blending of source alpha over inverse source alpha.
    EXPECT_TRUE(pkAlpha->GetAlphaBlending());
    EXPECT_EQ(pkAlpha->GetSrcBlendMode(), SgAlphaProperty::ALPHA_SRCALPHA);
    EXPECT_EQ(pkAlpha->GetDestBlendMode(), SgAlphaProperty::ALPHA_INVSRCALPHA);
}

TEST_F(DedicatedTest, NoFadeKeepsAHitPropUnlessAModifierSaysToIgnoreIt) {
    // "kept" is made before the IgnoreNoFade modifier is loaded, "gone" after, so only "gone" may
    // fade.
    auto* pkKept = Prop("kept", std::string(kPhysicalProp) + "NoFade=1\r\n", SgPoint3(0, 0, 30));
    m_pkType->LoadModifiers(ParseIni("[DedicatedObjectSettings0]\r\nWildCard=gone\r\nIgnoreNoFade=1\r\n").Get());
    auto* pkGone = Prop("gone", std::string(kPhysicalProp) + "NoFade=1\r\n", SgPoint3(9, 0, 30));
    EXPECT_FALSE(pkKept->IsFadeAllowed());
    EXPECT_TRUE(pkGone->IsFadeAllowed());
    for (CAppGameObjectDedicated* pkProp : {pkKept, pkGone}) pkProp->StartRemoval();
    EXPECT_EQ(pkKept->GetRemovalState(), CAppGameObjectDedicated::REMOVAL_NONE);
    // StartRemoval leaves "kept" at REMOVAL_NONE and moves "gone" to REMOVAL_WAITING.
    EXPECT_EQ(pkGone->GetRemovalState(), CAppGameObjectDedicated::REMOVAL_WAITING);
    // Neither is seen by the culling for aggressive removal when it may not fade.
    EXPECT_EQ(pkKept->GetExtraNodeCount(), 0);
}
