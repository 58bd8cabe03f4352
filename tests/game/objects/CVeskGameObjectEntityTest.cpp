/*
 * Runs entity, physics-object, phantom and wheel-marker game objects in a level with physics. Each
 * object is created from a node whose INI text names its type, and frames are stepped to check
 * positions, activity, sounds, trigger reports and visibility moves. RecordingPhantom and its type
 * log every phantom entry and leave into the fixture's log, and the phantom can remove objects
 * from inside the callback. EntityLevelTest registers the four object types before any test
 * creates an object, and places created nodes under one scene root.
 */
#include <gtest/gtest.h>

#include <string>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "game/objects/CVeskGameObjectEntity.h"
#include "game/objects/CVeskGameObjectEntityType.h"
#include "game/objects/CVeskGameObjectPhantom.h"
#include "game/objects/CVeskGameObjectPhantomType.h"
#include "game/objects/CVeskGameObjectWithPhysics.h"
#include "game/objects/CVeskGameObjectWithPhysicsType.h"
#include "game/objects/CVeskGamePhantomListener.h"
#include "game/physics/CPhysicalObject.h"
#include "game/vehicles/CVeskGameObjectWithVehiclePhysicsWheelType.h"
#include "platform/physkit/PkBody.h"
#include "platform/physkit/PkConstraint.h"
#include "platform/physkit/PkEnvironment.h"
#include "tests/game/objects/PhysicsFixtures.h"
#include "tests/sound/RecordingSndEngine.h"

namespace {

// A phantom that logs "<phantom> enter <object>" and "<phantom> leave <object>", naming the game
// object of the physical object; on the first entry it can remove the entering object and itself
// from the level at once.
class RecordingPhantom : public CVeskGameObjectPhantom {
public:
    RecordingPhantom(const VeskString& kName, CVeskGameObjectType* pkType, TestLog* pkLog)
        : CVeskGameObjectPhantom(kName, pkType), m_pkLog(pkLog) {}
    // Logs first, then on request removes the entering object's game object and itself at once.
    // The self-removal comes last, and nothing after it touches the phantom's members.
    void OnPhantomEnter(CPhysicalObject* pkOther, PkPhantom*) override {
        Log("enter", pkOther);
        if (!m_bRemoveOnEnter || !GetLevel()) return;
        CVeskGameLevel* pkLevel = GetLevel();
        CVeskObjectRef kOther(static_cast<CVeskGameObject*>(pkOther->GetOwner()));
        pkLevel->RemoveObjectNow(kOther);
        CVeskObjectRef kSelf(this);
        pkLevel->RemoveObjectNow(kSelf);
    }
    void OnPhantomLeave(CPhysicalObject* pkOther, PkPhantom*) override { Log("leave", pkOther); }

    bool m_bRemoveOnEnter = false;

private:
    // Names the physical object's owner, or "?" when it has none.
    void Log(const char* pcWhat, CPhysicalObject* pkOther) {
        auto* pkObject = static_cast<CVeskGameObject*>(pkOther->GetOwner());
        m_pkLog->push_back(std::string(GetName().GetText()) + " " + pcWhat + " " +
                           (pkObject ? pkObject->GetName().GetText() : "?"));
    }
    TestLog* m_pkLog;
};

class RecordingPhantomType : public CVeskGameObjectPhantomType {
public:
    explicit RecordingPhantomType(TestLog* pkLog) : CVeskGameObjectPhantomType("Trigger"), m_pkLog(pkLog) {}
    // Every instance gets the type's log pointer, so all of them write into the fixture's log.
    CVeskGameObject* NewInstance(const VeskString& kName) override { return new RecordingPhantom(kName, this, m_pkLog); }

private:
    TestLog* m_pkLog;
};

class EntityLevelTest : public PhysicsLevelTest {
protected:
    void SetUp() override {
        PhysicsLevelTest::SetUp();
        // The chained registration stops at the first failure; the test halts here if any type was
        // refused.
        ASSERT_TRUE(m_bRegistered);
        SetSceneRoot(*m_spLevel, m_spRoot);
    }

    // The object the type makes from the node (placed under the scene root unless it has a
    // parent), added to the level.
    template <class T = CVeskGameObject>
    T* Create(const char* pcType, SgNode* pkNode) {
        return CreateThroughType<T>(m_spLevel.Get(), m_spRoot, pcType, pkNode);
    }
    // A cube of half size 1 with the INI text at the height.
    SgPointer<SgNode> Cube(const char* pcName, const char* pcIni, float fZ, float fHalf = 1.0f) {
        SgPointer<SgNode> spNode = MakeShapeNode(pcName, pcIni, MakeCubeData(fHalf));
        spNode->SetTranslate(SgPoint3(0, 0, fZ));
        return spNode;
    }

    TestLog m_kLog;
    SgPointer<SgNode> m_spRoot = MakeNode("root");
    // Initialised after m_kLog, whose address the phantom type keeps, and after the base fixture's
    // level; declaration and base order make both exist here.
    bool m_bRegistered = m_spLevel->RegisterObjectType(new CVeskGameObjectEntityType("Entity")) &&
                         m_spLevel->RegisterObjectType(new CVeskGameObjectWithPhysicsType) &&
                         m_spLevel->RegisterObjectType(new RecordingPhantomType(&m_kLog)) &&
                         m_spLevel->RegisterObjectType(new CVeskGameObjectWithVehiclePhysicsWheelType);
};

// Texts for a box entity, a ball entity of mass 2, and a trigger with a box volume, with lines
// ending in \r\n.
constexpr const char* kBox = "[General]\r\nType=Entity\r\n[Physics]\r\nfeed=box\r\n";
constexpr const char* kBall = "[General]\r\nType=Entity\r\n[Physics]\r\nfeed=ball\r\nmass=2\r\n";
constexpr const char* kTrigger = "[General]\r\nType=Trigger\r\n[Physics]\r\nfeed=box\r\n";

}  // namespace

TEST_F(EntityLevelTest, AnEntityWithoutPhysicsOrSoundStopsUpdatingAfterItsFirstUpdate) {
    auto* pkEntity = Create<CVeskGameObjectEntity>("Entity", MakeNode("statue", "[General]\r\nType=Entity\r\n"));
    ASSERT_NE(pkEntity, nullptr);
    // The created name is the node name with the level's object counter appended, here 0.
    EXPECT_STREQ(pkEntity->GetName().GetText(), "statue_0");
    EXPECT_EQ(pkEntity->GetPhysics(), nullptr);
    EXPECT_EQ(pkEntity->GetSoundProperty(), nullptr);
    EXPECT_EQ(pkEntity->GetVizMode(), CVeskGameObject::VIZ_STATIC);
    EXPECT_TRUE(InUpdateList(*m_spLevel, pkEntity));
    // With nothing to simulate or play, one frame is enough for the entity to go inactive and
    // leave the update list.
    Frames(1);
    EXPECT_FALSE(pkEntity->IsActive());
    EXPECT_FALSE(InUpdateList(*m_spLevel, pkEntity));
}

TEST_F(EntityLevelTest, ABoxFallingOntoTheFloorMovesItsNode) {
    AddFloor();
    SgPointer<SgNode> spCrate = Cube("crate", kBox, 8.0f);
    auto* pkCrate = Create<CVeskGameObjectEntity>("Entity", spCrate);
    ASSERT_NE(pkCrate->GetPhysics(), nullptr);
    ASSERT_TRUE(pkCrate->GetPhysics()->IsMovable());
    // The box feed is a cube of twice the bound radius, so when it rests on the floor its centre
    // sits one radius up. The 90 frames give it time to land and settle within 0.1.
    const float fHalf = spCrate->GetWorldBound().m_fRadius;
    Frames(90);
    EXPECT_TRUE(pkCrate->IsActive());
    EXPECT_NEAR(spCrate->GetTranslate().z, fHalf, 0.1f);
    // Once the pose is copied, the node's world position matches the body's exactly.
    EXPECT_EQ(spCrate->GetWorldTranslate(), pkCrate->GetPhysics()->GetPhysicalObject()->GetPosition());
}

TEST_F(EntityLevelTest, PosesAreCopiedOnlyWhileTheLevelsPhysicsRuns) {
    SgPointer<SgNode> spCrate = Cube("crate", kBox, 50.0f);
    auto* pkCrate = Create<CVeskGameObjectEntity>("Entity", spCrate);
    // With the level's physics off, stepping the world directly moves the body below 49, but the
    // node stays at 50 through three frames. One frame with physics on then copies the pose over.
    m_spLevel->SetPhysicsRunning(false);
    World()->Simulate(0.5f);
    Frames(3);
    EXPECT_FLOAT_EQ(spCrate->GetTranslate().z, 50.0f);
    EXPECT_LT(pkCrate->GetPhysics()->GetPhysicalObject()->GetPosition().z, 49.0f);
    m_spLevel->SetPhysicsRunning(true);
    Frames(1);
    EXPECT_LT(spCrate->GetTranslate().z, 49.0f);
}

TEST_F(EntityLevelTest, RemoveGraphicsTakesTheNodeButKeepsTheBody) {
    SgPointer<SgNode> spNode = Cube("invisible", "[General]\r\nType=Entity\r\n[Physics]\r\nRemoveGraphics=1\r\n", 5.0f);
    auto* pkEntity = Create<CVeskGameObjectEntity>("Entity", spNode);
    // RemoveGraphics detaches the node from its parent and the entity drops it. The body stays
    // movable and the entity keeps updating.
    EXPECT_EQ(pkEntity->GetNode(), nullptr);
    EXPECT_EQ(spNode->GetParent(), nullptr);
    ASSERT_NE(pkEntity->GetPhysics(), nullptr);
    EXPECT_TRUE(pkEntity->GetPhysics()->IsMovable());
    Frames(5);
    EXPECT_TRUE(pkEntity->IsActive());
}

TEST_F(EntityLevelTest, AnEntitysSoundFollowsItsNodeAndStartsWithItsFirstUpdate) {
    RecordingSndEngine kEngine;
    SgPointer<SgNode> spNode = MakeNode("bird", "[General]\r\nType=Entity\r\n[Sound]\r\nenabled=1\r\nSoundType=Bird\r\n");
    spNode->SetTranslate(SgPoint3(10, 20, 30));
    auto* pkBird = Create<CVeskGameObjectEntity>("Entity", spNode);
    // FrameCalled=0 makes the radio play once and then stop being updated, while the bird keeps
    // updating.
    SgPointer<SgNode> spRadio = MakeNode("radio", "[General]\r\nType=Entity\r\n[Sound]\r\nenabled=1\r\nFrameCalled=0\r\nSoundType=Radio\r\n");
    auto* pkRadio = Create<CVeskGameObjectEntity>("Entity", spRadio);
    // Positions reach the engine at a tenth of the game units, so the bird's (10, 20, 30) logs as
    // 1 2 3. The radio logs one position and its play. The bird logs position and play in the
    // first frame and a position again in the second.
    Frames(2);
    EXPECT_TRUE(pkBird->IsActive());
    EXPECT_FALSE(pkRadio->IsActive());
    // The level updates the later object first.
    EXPECT_EQ(kEngine.m_kLog, (std::vector<std::string>{"create Bird 3D", "create Radio 3D", "Radio position 0 0 0",
                                                        "Radio play loop", "Bird position 1 2 3", "Bird play loop",
                                                        "Bird position 1 2 3"}));
    kEngine.m_kLog.clear();
    // Disabling stops the sound at once; the entity then goes inactive on the next frame.
    pkBird->SetEnabled(false);
    EXPECT_EQ(kEngine.m_kLog, (std::vector<std::string>{"Bird stop"}));
    Frames(1);
    EXPECT_FALSE(pkBird->IsActive());
    // Destroyed with the level, the sources go with their properties.
    pkBird->MarkForRemoval();
    Frames(1);
}

TEST_F(EntityLevelTest, DisablingAnEntityFreezesItsBodyAndLevelCreationAddsItsConstraint) {
    SgPointer<SgNode> spLamp =
        Cube("lamp", "[General]\r\nType=Entity\r\n[Physics]\r\n[Constraint]\r\ntype=fixed\r\nposz=1\r\n", 40.0f);
    auto* pkLamp = Create<CVeskGameObjectEntity>("Entity", spLamp);
    CPhysicalObject* pkBody = pkLamp->GetPhysics()->GetPhysicalObject();
    // The constraint is made only when the level reports its creation. The fixed constraint at
    // posz=1 then holds the lamp within 0.5 of 40 over 20 frames.
    m_spLevel->CallOnLevelCreated();
    ASSERT_NE(pkBody->GetConstraint(), nullptr);
    Frames(20);
    EXPECT_NEAR(spLamp->GetTranslate().z, 40.0f, 0.5f);
    // Disabling freezes the body in the kit, and enabling puts it back to simulated.
    pkLamp->SetEnabled(false);
    EXPECT_EQ(pkBody->GetKitObject()->GetMovementState(), PkMovementState::Frozen);
    pkLamp->SetEnabled(true);
    EXPECT_EQ(pkBody->GetKitObject()->GetMovementState(), PkMovementState::Simulated);
}

TEST_F(EntityLevelTest, PhysicsObjectsAreFixedAndStaticOrMovableAndDynamic) {
    AddFloor();
    // Section and type words are matched without regard to case, as in [PHYSICS] and Type=PHYSICS.
    SgPointer<SgNode> spWall = Cube("wall", "[General]\r\nType=Physics\r\n[PHYSICS]\r\ntype=floor\r\n", 1.0f);
    SgPointer<SgNode> spBarrel = Cube("barrel", "[General]\r\nType=PHYSICS\r\n[Physics]\r\nfeed=box\r\n", 10.0f);
    auto* pkWall = Create<CVeskGameObjectWithPhysics>("Physics", spWall);
    auto* pkBarrel = Create<CVeskGameObjectWithPhysics>("Physics", spBarrel);
    ASSERT_TRUE(pkWall && pkBarrel);
    // The floor-typed wall is VIZ_STATIC_FIXED, never active and never in the update list. The
    // box-fed barrel is dynamic and updated, falling below 5 in 60 frames while the wall stays at
    // 1.
    EXPECT_EQ(pkWall->GetVizMode(), CVeskGameObject::VIZ_STATIC_FIXED);
    EXPECT_FALSE(pkWall->IsActive());
    EXPECT_FALSE(InUpdateList(*m_spLevel, pkWall));
    EXPECT_EQ(pkBarrel->GetVizMode(), CVeskGameObject::VIZ_DYNAMIC);
    EXPECT_TRUE(InUpdateList(*m_spLevel, pkBarrel));
    Frames(60);
    EXPECT_TRUE(pkBarrel->IsActive());
    EXPECT_LT(spBarrel->GetTranslate().z, 5.0f);
    EXPECT_FLOAT_EQ(spWall->GetTranslate().z, 1.0f);
}

TEST_F(EntityLevelTest, ABallFallingThroughAPhantomEntersOnceAndLeavesOnce) {
    AddFloor();
    auto* pkTrigger = Create<RecordingPhantom>("Trigger", Cube("gate", kTrigger, 20.0f, 3.0f));
    ASSERT_NE(pkTrigger, nullptr);
    ASSERT_NE(pkTrigger->GetListener(), nullptr);
    EXPECT_EQ(pkTrigger->GetNode(), nullptr);  // a trigger volume is not drawn
    // The trigger's kit body carries a phantom.
    EXPECT_TRUE(pkTrigger->GetPhysics().GetPhysicalObject()->GetKitObject()->GetPhantom() != nullptr);
    Create("Entity", Cube("ball", kBall, 40.0f, 0.5f));
    // The ball starts at 40 above a gate of half size 3 at height 20 and falls through it to the
    // floor within 120 frames. That gives exactly one entry and one leave.
    Frames(120);
    EXPECT_EQ(m_kLog, (TestLog{"gate_0 enter ball_0", "gate_0 leave ball_0"}));
}

TEST_F(EntityLevelTest, ATriggerKeepsItsGraphicsWhenAskedAndMovesWithItsNode) {
    auto* pkTrigger = Create<RecordingPhantom>(
        "Trigger", Cube("gate", "[General]\r\nType=Trigger\r\n[Physics]\r\nRemoveGraphics=0\r\n", 20.0f));
    ASSERT_NE(pkTrigger->GetNode(), nullptr);
    pkTrigger->SetPhantomPosition(SgPoint3(5, 6, 7));
    EXPECT_EQ(pkTrigger->GetNode()->GetTranslate(), SgPoint3(5, 6, 7));
    EXPECT_EQ(pkTrigger->GetPhysics().GetPhysicalObject()->GetPosition(), SgPoint3(5, 6, 7));
}

TEST_F(EntityLevelTest, ADeletedPhantomReportsNothingMore) {
    auto* pkTrigger = Create<RecordingPhantom>("Trigger", Cube("gate", kTrigger, 20.0f, 3.0f));
    // The gate is removed before the ball is added, so the ball falls for 60 frames through where
    // the gate was and nothing is logged.
    CVeskObjectRef kHandle(pkTrigger);
    m_spLevel->RemoveObjectNow(kHandle);
    Create("Entity", Cube("ball", kBall, 30.0f, 0.5f));
    Frames(60);
    EXPECT_TRUE(m_kLog.empty());
}

TEST_F(EntityLevelTest, APhantomThatRemovesObjectsWhileItIsToldOfThemIsSafe) {
    auto* pkTrigger = Create<RecordingPhantom>("Trigger", Cube("gate", kTrigger, 20.0f, 3.0f));
    pkTrigger->m_bRemoveOnEnter = true;
    auto* pkFirst = Create("Entity", Cube("first", kBall, 30.0f, 0.5f));
    auto* pkSecond = Create("Entity", Cube("second", kBall, 30.0f, 0.5f));
    // The second ball's node is moved 1 to the side after creation, and SyncPhysicsToNode brings
    // its body to the node's new place.
    pkSecond->GetNode()->SetTranslate(SgPoint3(1, 0, 30));
    dynamic_cast<CVeskGameObjectEntity*>(pkSecond)->GetPhysics()->SyncPhysicsToNode();
    (void)pkFirst;
    Frames(60);
    // Both balls entered in the same step; the first entry removed the phantom and the first ball.
    ASSERT_EQ(m_kLog.size(), 1u);
    // Only the prefix is checked, as either ball's name may follow it.
    EXPECT_EQ(m_kLog[0].rfind("gate_0 enter ", 0), 0u);
}

TEST_F(EntityLevelTest, KitBodiesWithoutAPhysicalObjectAreNotReported) {
    auto* pkTrigger = Create<RecordingPhantom>("Trigger", Cube("gate", kTrigger, 20.0f, 3.0f));
    PkBody* pkPhantomBody = pkTrigger->GetPhysics().GetPhysicalObject()->GetKitObject();
    PkEnvironment* pkEnvironment = World()->GetEnvironment();
    // A ball made straight in the kit environment, with no physical object or game object behind
    // it.
    PkBody* pkStranger = pkEnvironment->CreateBall(PkBodyTemplate(), 0.05f, PkPose(PkVec3(0, 0, 2)));
    ASSERT_NE(pkStranger, nullptr);
    Frames(10);
    // Told of it directly, the listener still ignores it, and the phantom's own body.
    pkTrigger->GetListener()->OnObjectEntered(*pkPhantomBody->GetPhantom(), *pkStranger);
    pkTrigger->GetListener()->OnObjectEntered(*pkPhantomBody->GetPhantom(), *pkPhantomBody);
    EXPECT_TRUE(m_kLog.empty());
    // The stranger belongs to no game object, so the test deletes it from the environment itself.
    pkEnvironment->DeleteBody(pkStranger);
}

TEST_F(EntityLevelTest, TheGroundRayPassesPhantomsAndBodiesWithCollisionOff) {
    AddFloor();
    Create("Trigger", Cube("gate", kTrigger, 20.0f, 3.0f));
    Create("Physics", Cube("ghost", "[General]\r\nType=Physics\r\n[Physics]\r\ntype=floor\r\nCollisionEnabled=0\r\n", 10.0f));
    SgPoint3 kGround;
    // The ray from 100 down a length of 200 passes the trigger volume at 20 and the collision-off
    // ghost at 10, and stops on the floor at 0.
    CVeskGameObjectPhysics::RayCastToGround(&kGround, SgPoint3(0, 0, 100), 200.0f, 0.0f, m_spLevel.Get());
    EXPECT_NEAR(kGround.z, 0.0f, 1e-3f);
}

TEST_F(EntityLevelTest, WheelMarkersAreInactiveAndBoundWithoutVisibility) {
    SgPointer<SgNode> spWheel = MakeNode("wheelFL", "[General]\r\nType=VEHICLEwheel\r\n");
    CVeskGameObject* pkWheel = Create("VEHICLEwheel", spWheel);
    ASSERT_NE(pkWheel, nullptr);
    // Wheel names get the counter without an underscore: wheelFL plus 0.
    EXPECT_STREQ(pkWheel->GetName().GetText(), "wheelFL0");
    EXPECT_EQ(pkWheel->GetNode(), spWheel.Get());
    // The wheel marker keeps the very node it was made from but is neither drawn nor updated.
    EXPECT_EQ(pkWheel->GetVizMode(), CVeskGameObject::VIZ_NONE);
    EXPECT_FALSE(pkWheel->IsActive());
}

TEST_F(EntityLevelTest, ANodeBelowAMovedParentStaysWhereThePhysicsPutsIt) {
    SgPointer<SgNode> spPost = Cube("post", "[General]\r\nType=Physics\r\n[Physics]\r\ntype=floor\r\n", 3.0f);
    spPost->SetTranslate(SgPoint3(1, 2, 3));
    SgPointer<SgNode> spGroup = MakeNode("group", nullptr, {spPost});
    spGroup->SetTranslate(SgPoint3(10, 0, 0));
    m_spRoot->AttachChild(spGroup);
    auto* pkPost = Create<CVeskGameObjectWithPhysics>("Physics", spPost);
    ASSERT_NE(pkPost, nullptr);
    // The body starts at the node's world place: the group's 10 plus the local 1 in x gives (11,
    // 2, 3). Copying the pose back turns this into the local (1, 2, 3) again.
    EXPECT_EQ(pkPost->GetPhysics().GetPhysicalObject()->GetPosition(), SgPoint3(11, 2, 3));
    pkPost->GetPhysics().CopyPoseToNode(0.0f);
    EXPECT_EQ(spPost->GetTranslate(), SgPoint3(1, 2, 3));
    EXPECT_EQ(spPost->GetWorldTranslate(), SgPoint3(11, 2, 3));
}

TEST_F(EntityLevelTest, AMovedPhysicsObjectIsPlacedAnewByTheVisibilityManager) {
    // The manager logs its operations into m_kLog.
    m_spLevel->SetVizMgr(new TestVizMgr("viz", m_kLog), nullptr);
    Create("Physics", Cube("wall", "[General]\r\nType=Physics\r\n[Physics]\r\ntype=floor\r\n", 1.0f));
    Create("Physics", Cube("barrel", "[General]\r\nType=Physics\r\n[Physics]\r\n", 10.0f));
    m_kLog.clear();
    Frames(2);
    // Object names count across the level, so the wall is wall_0 and the barrel is barrel_1. Only
    // the movable barrel is moved, once in each of the two frames.
    EXPECT_EQ(m_kLog, (TestLog{"viz move barrel_1", "viz move barrel_1"}));
    // Off before the log goes, which the manager writes into.
    m_spLevel->SetVizMgr(nullptr, nullptr);
}
