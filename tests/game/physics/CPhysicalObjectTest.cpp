/*
 * Tests the physics layer built over the kit. A fixture makes a world with gravity along -z, a
 * step of 1/60 s and two box geometries, then builds boxes, balls and a fixed floor from
 * templates. Most tests create objects through CPhysicalWorldManager, step the kit and read
 * results back. Others call the collision filter or the contact listener directly with the
 * objects' kit bodies and a hand-made event. Game units reach the kit scaled by 0.1, so a height
 * of 100 reads as 10 and a 10 unit edge as 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Libraries/SgSDK/core/SgPoint3.h"
#include "game/physics/CPhysicalCollision.h"
#include "game/physics/CPhysicalGeometry.h"
#include "game/physics/CPhysicalGlobalOptions.h"
#include "game/physics/CPhysicalMaterial.h"
#include "game/physics/CPhysicalObject.h"
#include "game/physics/CPhysicalWorldManager.h"
#include "platform/physkit/PkEnvironment.h"
#include "platform/physkit/PkSurface.h"

namespace {

// A world with the game's gravity, one step per 1/60 s, and the options the run would make.
class PhysicsWorldTest : public ::testing::Test {
protected:
    // Both geometries are full-extent boxes centred on their origin; the floor is 1000 by 1000 and
    // only 10 tall.
    void SetUp() override {
        m_kWorld.Init(1.0f / 60.0f);
        m_kWorld.SetGravity(0.0f, 0.0f, -9.81f);
        m_pkBox = m_kWorld.AddPrimitiveGeometry("Box", CPhysicalGeometry::KIND_BOX, SgPoint3(10, 10, 10), SgPoint3());
        m_pkFloor =
            m_kWorld.AddPrimitiveGeometry("Floor", CPhysicalGeometry::KIND_BOX, SgPoint3(1000, 1000, 10), SgPoint3());
    }
    // The options singleton is destroyed after the world so that a value one test sets, such as
    // the fixed-step flag, does not carry into the next test.
    void TearDown() override {
        m_kWorld.Shutdown();
        CPhysicalGlobalOptions::Destroy();
    }

    // Makes a free RealObject from the shared box geometry, in collision group 0 unless told
    // otherwise.
    CPhysicalObject* MakeBox(const SgPoint3& kPosition, int iGroup = 0) {
        CPhysicalObjectTemplate kTemplate;
        kTemplate.m_pkGeometry = m_pkBox;
        kTemplate.SetCollisionGroup(iGroup);
        return m_kWorld.CreateObjectFromTemplate("RealObject", kTemplate, kPosition);
    }
    // Copies the base template first so that its material and callbacks survive, then sets the
    // ball flag, a radius of 5 and the group.
    CPhysicalObject* MakeBall(const SgPoint3& kPosition, int iGroup, const CPhysicalObjectTemplate* pkBase = nullptr) {
        CPhysicalObjectTemplate kTemplate;
        if (pkBase) kTemplate = *pkBase;
        kTemplate.m_ucIsBall = 1;
        kTemplate.m_fBallRadius = 5.0f;
        kTemplate.SetCollisionGroup(iGroup);
        return m_kWorld.CreateObjectFromTemplate("realobject", kTemplate, kPosition);
    }
    // Marked fixed and centred at z -5, so with half a height of 5 its top face is at z 0. A ball
    // of radius 5 resting on it has its centre at z 5.
    CPhysicalObject* MakeFloor(int iGroup, const CPhysicalObjectTemplate* pkBase = nullptr) {
        CPhysicalObjectTemplate kTemplate;
        if (pkBase) kTemplate = *pkBase;
        kTemplate.m_pkGeometry = m_pkFloor;
        kTemplate.fixed = true;
        kTemplate.SetCollisionGroup(iGroup);
        return m_kWorld.CreateObjectFromTemplate("MapObject", kTemplate, SgPoint3(0, 0, -5));
    }
    // Steps of 1/60 s until the float sum reaches fSeconds, so one second is about 60 Simulate
    // calls.
    void Run(float fSeconds) {
        for (float fTime = 0.0f; fTime < fSeconds; fTime += 1.0f / 60.0f) m_kWorld.Simulate(1.0f / 60.0f);
    }

    CPhysicalWorldManager m_kWorld;
    CPhysicalGeometry* m_pkBox = nullptr;
    CPhysicalGeometry* m_pkFloor = nullptr;
};

// Save writes PkSurface::kHeaderSize header bytes and then the surface's points. The rest is
// copied as 12-byte PkVec3 values, so the saved bytes must hold at least the header.
std::vector<PkVec3> SavedPoints(const PkSurface& kSurface) {
    const std::vector<uint8_t> kBytes = kSurface.Save();
    std::vector<PkVec3> kPoints((kBytes.size() - PkSurface::kHeaderSize) / 12);
    std::memcpy(kPoints.data(), kBytes.data() + PkSurface::kHeaderSize, kPoints.size() * 12);
    return kPoints;
}

}  // namespace

// Kind names match whatever their case. "Phantom" names no kind, gives null and is not listed, so
// three objects remain.
TEST_F(PhysicsWorldTest, CreatorsMakeObjectsByKindNameAndUnknownKindsGiveNull) {
    CPhysicalObject* pkMap = m_kWorld.CreateObject("mapobject");
    CPhysicalObject* pkVehicle = m_kWorld.CreateObject("VEHICLEOBJECT");
    EXPECT_NE(dynamic_cast<CMapObject*>(pkMap), nullptr);
    EXPECT_NE(dynamic_cast<CRealObject*>(m_kWorld.CreateObject("RealObject")), nullptr);
    auto* pkCar = dynamic_cast<CPhysicalVehicle*>(pkVehicle);
    ASSERT_NE(pkCar, nullptr);
    EXPECT_EQ(m_kWorld.CreateObject("Phantom"), nullptr);
    EXPECT_EQ(m_kWorld.GetObjectCount(), 3);
    EXPECT_EQ(pkMap->GetWorld(), &m_kWorld);
    // An object made by name alone, without a template, has no kit body.
    EXPECT_EQ(pkMap->GetKitObject(), nullptr);
    // A vehicle not yet built has no wheels for the flags to reach.
    m_kWorld.SetWheelFlags(0x3);
    EXPECT_EQ(pkCar->GetWheelInfo(0), nullptr);
}

// Each pass uses its own world, so the fixture's world is untouched; both worlds read the same
// global option.
TEST_F(PhysicsWorldTest, TheFixedStepOptionChoosesBetweenAStepAndSimulatingUntilTheWorldTime) {
    for (bool bFixed : {true, false}) {
        SCOPED_TRACE(bFixed);
        CPhysicalWorldManager kWorld;
        kWorld.Init(0.25f);
        CPhysicalGlobalOptions::GetOrCreate()->m_bSimulateFixedTimeStep = bFixed;
        // The kit is a second ahead of the world's own time.
        kWorld.GetEnvironment()->SimulateTimeStep(1.0f);
        // With the option set, the kit advances by the requested 2.75 from its own 1.0 to 3.75.
        // Without it, the kit is simulated only until it reaches the world's 2.75. The world's own
        // time is 2.75 either way.
        kWorld.Simulate(2.75f);
        EXPECT_FLOAT_EQ(kWorld.GetSimulationTime(), 2.75f);
        EXPECT_DOUBLE_EQ(kWorld.GetEnvironment()->GetTime(), bFixed ? 3.75 : 2.75);
        kWorld.Shutdown();
    }
}

// Deleting an object drops it from the world's list at once but queues its kit body. Queued bodies
// are freed at the next Simulate, in the order their objects were deleted.
TEST_F(PhysicsWorldTest, RemovedObjectsLoseTheirKitBodiesAfterTheNextStepFirstRemovedFirst) {
    CPhysicalObject* pkFirst = MakeBox(SgPoint3(0, 0, 100));
    CPhysicalObject* pkSecond = MakeBox(SgPoint3(50, 0, 100));
    CPhysicalObject* pkKept = MakeBox(SgPoint3(100, 0, 100));
    PkBody* pkFirstBody = pkFirst->GetKitObject();
    PkBody* pkSecondBody = pkSecond->GetKitObject();
    ASSERT_NE(pkFirstBody, nullptr);
    const size_t uiBodies = m_kWorld.GetEnvironment()->GetBodyCount();
    delete pkFirst;
    delete pkSecond;
    EXPECT_EQ(m_kWorld.GetObjectCount(), 1);
    EXPECT_EQ(m_kWorld.GetObject(0), pkKept);
    ASSERT_EQ(m_kWorld.GetPendingDeleteCount(), 2);
    EXPECT_EQ(m_kWorld.GetPendingDelete(0), pkFirstBody);
    EXPECT_EQ(m_kWorld.GetPendingDelete(1), pkSecondBody);
    // Detached: the kit's events no longer reach the dead wrappers.
    EXPECT_EQ(pkFirstBody->GetClient(), nullptr);
    // The kit still holds both bodies until the next step runs.
    EXPECT_EQ(m_kWorld.GetEnvironment()->GetBodyCount(), uiBodies);
    m_kWorld.Simulate(1.0f / 60.0f);
    EXPECT_EQ(m_kWorld.GetPendingDeleteCount(), 0);
    EXPECT_EQ(m_kWorld.GetEnvironment()->GetBodyCount(), uiBodies - 2);
    // An object the world does not list is ignored.
    CPhysicalObject kStranger;
    m_kWorld.RemoveObject(&kStranger);
    EXPECT_EQ(m_kWorld.GetObjectCount(), 1);
}

// Shutdown removes all three objects, the delete queue and the kit environment. IsShuttingDown is
// false again once it returns.
TEST_F(PhysicsWorldTest, ShutdownDeletesObjectsWithoutTheirCallingBack) {
    MakeBox(SgPoint3(0, 0, 100));
    MakeBall(SgPoint3(0, 0, 200), 1);
    m_kWorld.CreateObject("MapObject");
    m_kWorld.Shutdown();
    EXPECT_EQ(m_kWorld.GetObjectCount(), 0);
    EXPECT_EQ(m_kWorld.GetPendingDeleteCount(), 0);
    EXPECT_EQ(m_kWorld.GetEnvironment(), nullptr);
    EXPECT_FALSE(m_kWorld.IsShuttingDown());
}

TEST_F(PhysicsWorldTest, TheReportListsCountsObjectsGeometriesAndMaterials) {
    std::vector<std::string> kLines;
    // Each report line reaches the sink together with the user pointer given to SetReportSink,
    // here the vector that collects the lines.
    auto pfnSink = [](void* pvUser, const char* pcLine) {
        static_cast<std::vector<std::string>*>(pvUser)->push_back(pcLine);
    };
    m_kWorld.SetReportSink(pfnSink, &kLines);
    m_kWorld.WriteReport();
    ASSERT_GE(kLines.size(), 8u);
    EXPECT_EQ(kLines[0], std::string(48, '='));
    EXPECT_EQ(kLines[1], "=========Physics WorldManager Report============");
    EXPECT_EQ(kLines[5], "== Input Units Scale\t=0.100000\t\t\t==");
    EXPECT_EQ(kLines[6], "== Gravity\t\t\t\t=0.000000:0.000000:-9.810000\t\t==");
    // No objects exist yet. The geometry count of 2 is Box and Floor from SetUp, and Box is listed
    // first because it was added first.
    EXPECT_EQ(kLines[8], "== Object List Count\t=\t\t0\t\t==");
    EXPECT_EQ(kLines[9], std::string(48, '='));
    EXPECT_EQ(kLines[10], "== Geometry List Count\t=\t\t2\t\t==");
    EXPECT_EQ(kLines[11], "== Geometry [0]\t\t=\tBox");
    // The material list ends at index 5.
    EXPECT_EQ(kLines.back(), "== Material [5]\t\t=\tWood");

    kLines.clear();
    // Each object gets its own report line naming its geometry and group text. A map object made
    // by name shows NULL as its geometry and an empty group text.
    MakeBox(SgPoint3(), 5);
    m_kWorld.CreateObject("MapObject");
    m_kWorld.WriteReport();
    EXPECT_EQ(kLines[8], "== Object List Count\t=\t\t2\t\t==");
    EXPECT_NE(kLines[9].find("uses geometry: Box in nocoll group 5:101"), std::string::npos) << kLines[9];
    EXPECT_NE(kLines[10].find("uses geometry: NULL in nocoll group :0"), std::string::npos) << kLines[10];
}

// Creation at game z 100 reads as 10 in physics units. The reads after creation fetch the pose
// from the kit once between them. A step makes the next read fetch again, and later reads in the
// same step reuse that fetch.
TEST_F(PhysicsWorldTest, ThePoseIsReadFromTheKitOncePerStepAndAgainAfterATeleport) {
    CPhysicalObject* pkObject = MakeBox(SgPoint3(0, 0, 100));
    EXPECT_FLOAT_EQ(pkObject->GetPosition().z, 100.0f);
    EXPECT_FLOAT_EQ(pkObject->GetPhysicsPosition().z, 10.0f);
    pkObject->GetRotation();
    EXPECT_EQ(pkObject->GetKitReadCount(), 1u);
    m_kWorld.Simulate(0.5f);
    const float fFallen = pkObject->GetPosition().z;
    EXPECT_LT(fFallen, 100.0f);
    pkObject->GetVelocity();
    EXPECT_EQ(pkObject->GetKitReadCount(), 2u);
    EXPECT_LT(pkObject->GetVelocity().z, 0.0f);

    SgMatrix3 kRotation;
    kRotation.MakeZRotation(0.5f);
    // SetTransform forces a fresh fetch, so the first read after it raises the count to 3 and
    // returns the new pose.
    pkObject->SetTransform(SgPoint3(30, 40, 50), kRotation);
    const SgPoint3 kPosition = pkObject->GetPosition();
    EXPECT_EQ(pkObject->GetKitReadCount(), 3u);
    EXPECT_NEAR(kPosition.x, 30.0f, 1e-4f);
    EXPECT_NEAR(kPosition.y, 40.0f, 1e-4f);
    EXPECT_NEAR(kPosition.z, 50.0f, 1e-4f);
    EXPECT_NEAR(pkObject->GetRotation().GetEntry(0, 1), kRotation.GetEntry(0, 1), 1e-5f);
}

// A default constraint template holds its box in place. After half a second the free box has
// fallen more than 10 units, while the held one stays within 0.5 of 100. A null template gives no
// constraint.
TEST_F(PhysicsWorldTest, AConstraintHoldsTheBodyAgainstGravityAndAnglesTurnLikeTheEngine) {
    CPhysicalObject* pkFree = MakeBox(SgPoint3(0, 0, 100));
    CPhysicalObject* pkHeld = MakeBox(SgPoint3(50, 0, 100));
    CPhysicalConstraintTemplate kConstraint;
    PkConstraint* pkConstraint = pkHeld->AddConstraint(&kConstraint);
    EXPECT_NE(pkConstraint, nullptr);
    EXPECT_EQ(pkHeld->GetConstraint(), pkConstraint);
    EXPECT_EQ(pkFree->AddConstraint(nullptr), nullptr);
    Run(0.5f);
    EXPECT_LT(pkFree->GetPosition().z, 90.0f);
    EXPECT_NEAR(pkHeld->GetPosition().z, 100.0f, 0.5f);

    // Angles are given as (x, y, z) and match FromEulerAnglesZXY called with z, then x, then y:
    // 0.3, 0.1, 0.2. The teleport also leaves the z velocity at zero.
    pkFree->SetTransformFromAngles(SgPoint3(1, 2, 3), SgPoint3(0.1f, 0.2f, 0.3f));
    SgMatrix3 kExpected;
    kExpected.FromEulerAnglesZXY(0.3f, 0.1f, 0.2f);
    for (unsigned int uiRow = 0; uiRow < 3; ++uiRow) {
        for (unsigned int uiCol = 0; uiCol < 3; ++uiCol) {
            EXPECT_NEAR(pkFree->GetRotation().GetEntry(uiRow, uiCol), kExpected.GetEntry(uiRow, uiCol), 1e-5f);
        }
    }
    EXPECT_NEAR(pkFree->GetPosition().y, 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(pkFree->GetVelocity().z, 0.0f);
}

// A corner box from the origin to (10,20,30) has its own centre at (0.5, 1, 1.5) in physics units;
// for y that is 20 / 2 * 0.1 = 1.
TEST_F(PhysicsWorldTest, OnlyANonZeroMassCentreShiftMovesTheKitMassCentre) {
    CPhysicalObjectTemplate kTemplate;
    kTemplate.m_pkGeometry = m_kWorld.AddPrimitiveGeometry("Corner", CPhysicalGeometry::KIND_CORNER_BOX, SgPoint3(0, 0, 0),
                                                           SgPoint3(10, 20, 30));
    const PkVec3 kOwn = kTemplate.m_pkGeometry->GetSurface()->GetMassProperties().centre;
    EXPECT_NEAR(kOwn.y, 1.0f, 1e-5f);

    // With no shift, the flag stays false and the kit body keeps the geometry's own centre.
    CPhysicalObject* pkPlain = m_kWorld.CreateObjectFromTemplate("RealObject", kTemplate, SgPoint3());
    EXPECT_FALSE(pkPlain->HasShiftedMassCentre());
    EXPECT_NEAR(pkPlain->GetKitObject()->GetMassCentre().y, kOwn.y, 1e-5f);

    // A shift of -10 game units moves the centre's z by -1 in physics units. The kit body and the
    // object both report the moved centre.
    kTemplate.m_kMassCentreShift = SgPoint3(0, 0, -10);
    CPhysicalObject* pkShifted = m_kWorld.CreateObjectFromTemplate("RealObject", kTemplate, SgPoint3());
    EXPECT_TRUE(pkShifted->HasShiftedMassCentre());
    EXPECT_NEAR(pkShifted->GetKitObject()->GetMassCentre().z, kOwn.z - 1.0f, 1e-5f);
    EXPECT_NEAR(pkShifted->GetMassCentre().z, kOwn.z - 1.0f, 1e-5f);
}

// The group text keeps up to seven characters. 1234567 and -123456 fit. 12345678 and -1234567 need
// eight characters and become "###", while the number itself is stored unchanged.
TEST(CPhysicalObjectTemplate, GroupNumbersBecomeTheKitGroupTextUpToSevenCharacters) {
    const std::tuple<int, const char*> kCases[] = {{0, "0"},           {5, "5"},           {1234567, "1234567"},
                                                   {12345678, "###"},  {-123456, "-123456"}, {-1234567, "###"}};
    for (const auto& [iGroup, pcText] : kCases) {
        CPhysicalObjectTemplate kTemplate;
        kTemplate.SetCollisionGroup(iGroup);
        EXPECT_EQ(kTemplate.m_iCollisionGroup, iGroup);
        EXPECT_STREQ(kTemplate.GetNoCollisionGroup(), pcText) << iGroup;
    }
}

namespace {

// Counts the calls to VetoAll. A callback returning true vetoes the pair, as the table's rows
// using VetoAll expect 0. VetoNone returns false and lets the pair through.
int g_iVetoes = 0;
bool VetoAll(CPhysicalObject*, CPhysicalObject*, PkBody* const*) {
    ++g_iVetoes;
    return true;
}
bool VetoNone(CPhysicalObject*, CPhysicalObject*, PkBody* const*) { return false; }

}  // namespace

// Each row sets both objects' masks and callbacks, then expects 1 where the pair collides and 0
// where it does not.
TEST_F(PhysicsWorldTest, ThePairFilterFollowsGroupsIdentsAndVetoes) {
    struct Case {
        uint32_t uiGroupA, uiGroupB, uiIdentA, uiIdentB;
        CPhysicalObject::FilterCallback pfnA, pfnB;
        int iExpected;
    };
    // Groups 1 and 1 share a bit and give 0. Groups 1 and 2 share none and give 1. Groups 3 and 2
    // share bit 2 and give 0. Shared groups with shared ident 4 give 1, but idents 4 and 8 share
    // no bit and give 0. All zero gives 1. A veto from either side gives 0.
    const Case kCases[] = {
        {1, 1, 0, 0, nullptr, nullptr, 0}, {1, 2, 0, 0, nullptr, nullptr, 1}, {3, 2, 0, 0, nullptr, nullptr, 0},
        {1, 1, 4, 4, nullptr, nullptr, 1}, {1, 1, 4, 8, nullptr, nullptr, 0}, {0, 0, 0, 0, nullptr, nullptr, 1},
        {1, 2, 0, 0, &VetoAll, nullptr, 0}, {1, 2, 0, 0, nullptr, &VetoAll, 0}, {1, 2, 0, 0, &VetoNone, &VetoNone, 1},
    };
    CPhysicalObject* pkA = MakeBox(SgPoint3(0, 0, 100));
    CPhysicalObject* pkB = MakeBox(SgPoint3(0, 0, 200));
    CPhysicalCollisionFilter kFilter;
    for (const Case& kCase : kCases) {
        pkA->m_uiCollisionGroupMask = kCase.uiGroupA;
        pkB->m_uiCollisionGroupMask = kCase.uiGroupB;
        pkA->m_uiCollisionIdentMask = kCase.uiIdentA;
        pkB->m_uiCollisionIdentMask = kCase.uiIdentB;
        pkA->m_pfnFilterCallback = kCase.pfnA;
        pkB->m_pfnFilterCallback = kCase.pfnB;
        EXPECT_EQ(kFilter.CheckObjectsAreEnabled(*pkA->GetKitObject(), *pkB->GetKitObject()), kCase.iExpected)
            << kCase.uiGroupA << " " << kCase.uiGroupB << " " << kCase.uiIdentA << " " << kCase.uiIdentB;
    }
    // A kit body without a physical object never collides.
    pkB->GetKitObject()->SetClient(nullptr);
    // The callback is cleared so that only the missing client decides the result. The client is
    // restored afterwards for the rest of the test.
    pkA->m_pfnFilterCallback = nullptr;
    EXPECT_EQ(kFilter.CheckObjectsAreEnabled(*pkA->GetKitObject(), *pkB->GetKitObject()), 0);
    pkB->GetKitObject()->SetClient(pkB);
}

// The floor is in group 1 in both passes. A ball in the same group falls through to below -20
// within 1.5 s. A ball in group 2 rests on the floor top at z 0, so its centre sits at its radius
// of 5. Each pass deletes both objects so the next pass starts empty.
TEST_F(PhysicsWorldTest, TheWorldFilterLetsSharedGroupsPassThroughEachOther) {
    for (int iBallGroup : {1, 2}) {
        SCOPED_TRACE(iBallGroup);
        CPhysicalObject* pkFloor = MakeFloor(1);
        CPhysicalObject* pkBall = MakeBall(SgPoint3(0, 0, 20), iBallGroup);
        Run(1.5f);
        if (iBallGroup == 1) {
            EXPECT_LT(pkBall->GetPosition().z, -20.0f);
        } else {
            EXPECT_NEAR(pkBall->GetPosition().z, 5.0f, 1.0f);
        }
        delete pkBall;
        delete pkFloor;
    }
}

namespace {

// Records each callback's kind and object in call order, and the z of the contact speed from the
// last collision call.
struct CallbackLog {
    std::vector<std::pair<std::string, CPhysicalObject*>> kCalls;
    float fContactSpeed = 0.0f;
};
// The callbacks write through this pointer, so a test sets it before any step or call that can
// fire them and clears it afterwards.
CallbackLog* g_pkLog = nullptr;

void OnCollide(CPhysicalCollisionInfo* pkInfo, CPhysicalObject* pkObject) {
    g_pkLog->kCalls.emplace_back("collision", pkObject);
    g_pkLog->fContactSpeed = pkInfo->GetContactSpeed().z;
}
void OnBegin(CPhysicalCollisionInfo*, CPhysicalObject* pkObject) { g_pkLog->kCalls.emplace_back("begin", pkObject); }
void OnEnd(CPhysicalCollisionInfo*, CPhysicalObject* pkObject) { g_pkLog->kCalls.emplace_back("end", pkObject); }

// A template with all three callbacks, used as the base template for MakeBall and MakeFloor.
CPhysicalObjectTemplate Listening() {
    CPhysicalObjectTemplate kTemplate;
    kTemplate.m_pfnCollisionCallback = &OnCollide;
    kTemplate.m_pfnContactBeginCallback = &OnBegin;
    kTemplate.m_pfnContactEndCallback = &OnEnd;
    return kTemplate;
}

}  // namespace

// The floor is Steel and the ball is Rubber, and they sit in different groups so that they
// collide. Stepping stops after the first step that logs any call, or after two seconds. The test
// then expects two collision entries for each object in that log.
TEST_F(PhysicsWorldTest, EachCollisionCallbackRunsTwiceWhenBothBodiesListen) {
    CallbackLog kLog;
    g_pkLog = &kLog;
    CPhysicalObjectTemplate kListening = Listening();
    kListening.material = m_kWorld.FindMaterial("Steel");
    CPhysicalObject* pkFloor = MakeFloor(1, &kListening);
    kListening.material = m_kWorld.FindMaterial("Rubber");
    CPhysicalObject* pkBall = MakeBall(SgPoint3(0, 0, 20), 2, &kListening);
    for (int i = 0; i < 120 && kLog.kCalls.empty(); ++i) m_kWorld.Simulate(1.0f / 60.0f);
    int iBallCollisions = 0, iFloorCollisions = 0;
    for (const auto& [kKind, pkObject] : kLog.kCalls) {
        if (kKind != "collision") continue;
        (pkObject == pkBall ? iBallCollisions : iFloorCollisions)++;
    }
    EXPECT_EQ(iBallCollisions, 2);
    EXPECT_EQ(iFloorCollisions, 2);
    // An impact speed in game units: about 2 game units fallen per 0.1 physics units.
    EXPECT_LT(kLog.fContactSpeed, -10.0f);
    // The contact is still open after that step, and each object's partner material is the other
    // object's material.
    EXPECT_GT(pkBall->GetOpenContactCount(), 0);
    EXPECT_EQ(pkBall->GetContactPartnerMaterial(), m_kWorld.FindMaterial("Steel"));
    EXPECT_EQ(pkFloor->GetContactPartnerMaterial(), m_kWorld.FindMaterial("Rubber"));
    g_pkLog = nullptr;
}

// Drives the listener directly with a hand-made event pairing A and B, with no step. Each begin
// runs both objects' begin callbacks and raises both counts. Begin, begin, end leaves each count
// at 1, and the partner material is kept until the last end brings the count to 0.
TEST_F(PhysicsWorldTest, ContactCountsKeepThePartnerMaterialUntilTheLastContactEnds) {
    CallbackLog kLog;
    g_pkLog = &kLog;
    CPhysicalObjectTemplate kTemplate = Listening();
    kTemplate.material = m_kWorld.FindMaterial("Glas");
    CPhysicalObject* pkA = MakeBall(SgPoint3(0, 0, 100), 1, &kTemplate);
    kTemplate.material = m_kWorld.FindMaterial("Wood");
    CPhysicalObject* pkB = MakeBall(SgPoint3(0, 0, 200), 2, &kTemplate);
    PkCollisionEvent kEvent;
    kEvent.first = pkA->GetKitObject();
    kEvent.second = pkB->GetKitObject();
    CPhysicalObjectCollisionCallback kListener(pkA->GetKitObject());

    kListener.OnContactBegin(kEvent);
    kListener.OnContactBegin(kEvent);
    kListener.OnContactEnd(kEvent);
    EXPECT_EQ(pkA->GetOpenContactCount(), 1);
    EXPECT_EQ(pkB->GetOpenContactCount(), 1);
    EXPECT_EQ(pkA->GetContactPartnerMaterial(), m_kWorld.FindMaterial("Wood"));
    EXPECT_EQ(pkB->GetContactPartnerMaterial(), m_kWorld.FindMaterial("Glas"));
    kListener.OnContactEnd(kEvent);
    EXPECT_EQ(pkA->GetOpenContactCount(), 0);
    EXPECT_EQ(pkA->GetContactPartnerMaterial(), nullptr);
    EXPECT_EQ(pkB->GetContactPartnerMaterial(), nullptr);
    const std::vector<std::pair<std::string, CPhysicalObject*>> kExpected = {
        {"begin", pkA}, {"begin", pkB}, {"begin", pkA}, {"begin", pkB},
        {"end", pkA},   {"end", pkB},   {"end", pkA},   {"end", pkB}};
    // Every event calls A's callback before B's.
    EXPECT_EQ(kLog.kCalls, kExpected);

    // Without a physical object on the second body only the first one counts.
    kLog.kCalls.clear();
    // With B's client removed, a begin raises only A's count and logs no callback at all, not even
    // A's.
    pkB->GetKitObject()->SetClient(nullptr);
    kListener.OnContactBegin(kEvent);
    EXPECT_EQ(pkA->GetOpenContactCount(), 1);
    EXPECT_EQ(pkB->GetOpenContactCount(), 0);
    EXPECT_TRUE(kLog.kCalls.empty());
    pkB->GetKitObject()->SetClient(pkB);
    g_pkLog = nullptr;
}

TEST_F(PhysicsWorldTest, SleepAndWakeOfTheKitReachTheEnabledFlag) {
    CPhysicalObject* pkObject = MakeBox(SgPoint3(0, 0, 100));
    // The counter is static so that the captureless lambda can reach it. The lambda counts only
    // calls with reason 0.
    static int s_iCalls;
    s_iCalls = 0;
    pkObject->m_pfnEnableCallback = [](int iReason, CPhysicalObject*) { s_iCalls += iReason == 0; };
    EXPECT_TRUE(pkObject->SetEnabled(true));
    EXPECT_TRUE(pkObject->IsEnabled());
    // The body is frozen inside the kit. After one step the object reads the kit's state and
    // reports itself disabled, and by then reason 0 has been seen twice.
    pkObject->GetKitObject()->Freeze();
    m_kWorld.Simulate(1.0f / 60.0f);
    EXPECT_FALSE(pkObject->IsEnabled());
    EXPECT_EQ(s_iCalls, 2);
    // Disabling keeps the body frozen and also turns off its collisions.
    pkObject->SetEnabled(false);
    EXPECT_EQ(pkObject->GetKitObject()->GetMovementState(), PkMovementState::Frozen);
    EXPECT_FALSE(pkObject->GetKitObject()->IsCollisionEnabled());
}

// Gravity is zero so that only actuators move the body. Actuator indices are returned in order, 0
// then 1, and the anchor at game x 5 becomes 0.5. A new actuator starts inactive.
TEST_F(PhysicsWorldTest, ForceActuatorsWakeOnlyForANonZeroForce) {
    m_kWorld.SetGravity(0.0f, 0.0f, 0.0f);
    CPhysicalObject* pkObject = MakeBox(SgPoint3());
    PkBody* pkBody = pkObject->GetKitObject();
    EXPECT_EQ(pkObject->AddForceActuator(SgPoint3()), 0);
    EXPECT_EQ(pkObject->AddForceActuator(SgPoint3(5, 0, 0)), 1);
    CPhysicalActuatorForce* pkActuator = pkObject->GetForceActuator(0);
    ASSERT_NE(pkActuator, nullptr);
    EXPECT_FALSE(pkActuator->IsActive());
    EXPECT_NEAR(pkObject->GetForceActuator(1)->GetAnchor().x, 0.5f, 1e-6f);
    // Index 7 names no actuator; the test only requires that the call returns.
    pkObject->SetForceActuator(SgPoint3(1, 1, 1), 7);

    // A non-zero force activates the actuator. A zero force deactivates it, and on a frozen body,
    // once or twice, leaves the body frozen.
    pkObject->SetForceActuator(SgPoint3(1, 0, 0), 0);
    EXPECT_TRUE(pkActuator->IsActive());
    pkBody->Freeze();
    pkObject->SetForceActuator(SgPoint3(0, 0, 0), 0);
    EXPECT_FALSE(pkActuator->IsActive());
    EXPECT_EQ(pkBody->GetMovementState(), PkMovementState::Frozen);
    pkObject->SetForceActuator(SgPoint3(0, 0, 0), 0);
    EXPECT_EQ(pkBody->GetMovementState(), PkMovementState::Frozen);

    // A non-zero force wakes the body to Simulated each time, even after it is frozen again, and
    // the requested force is kept.
    for (int i = 0; i < 2; ++i) {
        pkObject->SetForceActuator(SgPoint3(0, 2, 0), 0);
        EXPECT_EQ(pkBody->GetMovementState(), PkMovementState::Simulated) << i;
        pkBody->Freeze();
    }
    EXPECT_EQ(pkActuator->GetRequestedForce().y, 2.0f);
}

// A quarter turn about z points the body's x axis along world ±y. The force (1,0,0) is given in
// the body's frame, so the velocity along that axis reaches about 1 after one second.
TEST_F(PhysicsWorldTest, AnActuatorPushesAlongTheBodysOwnAxes) {
    m_kWorld.SetGravity(0.0f, 0.0f, 0.0f);
    CPhysicalObject* pkObject = MakeBox(SgPoint3());
    SgMatrix3 kQuarterTurn;
    kQuarterTurn.MakeZRotation(static_cast<float>(M_PI / 2));
    pkObject->SetTransform(SgPoint3(), kQuarterTurn);
    const int iIndex = pkObject->AddForceActuator(SgPoint3());
    pkObject->SetForceActuator(SgPoint3(1, 0, 0), iIndex);
    Run(1.0f);
    const PkVec3 kVelocity = pkObject->GetKitObject()->GetVelocity();
    const PkVec3 kOwnX = pkObject->GetKitObject()->GetPose().rotation.Column(0);
    // Mass 1 pushed by 1 for a second, along the body's first axis wherever that points.
    EXPECT_NEAR(kVelocity.Dot(kOwnX), 1.0f, 0.05f);
    EXPECT_NEAR(std::fabs(kOwnX.y), 1.0f, 1e-3f);
}

TEST_F(PhysicsWorldTest, GeometriesReachTheKitInPhysicsUnits) {
    ASSERT_NE(m_pkBox->GetSurface(), nullptr);
    // A box of full extents around the origin: the kit's own box, stored as half extents and centre.
    CPhysicalGeometry* pkBox = m_kWorld.AddPrimitiveGeometry("Extents", 2, SgPoint3(2, 4, 6), SgPoint3());
    ASSERT_NE(pkBox->GetSurface(), nullptr);
    EXPECT_EQ(pkBox->GetSurface()->GetKind(), PkSurface::Kind::Box);
    const std::vector<PkVec3> kBoxValues = SavedPoints(*pkBox->GetSurface());
    ASSERT_EQ(kBoxValues.size(), 2u);
    EXPECT_NEAR(kBoxValues[0].x, 0.1f, 1e-6f);
    EXPECT_NEAR(kBoxValues[0].y, 0.2f, 1e-6f);
    EXPECT_NEAR(kBoxValues[0].z, 0.3f, 1e-6f);
    EXPECT_EQ(kBoxValues[1], PkVec3());
    // Between two corners given in any order.
    CPhysicalGeometry* pkCorner = m_kWorld.AddPrimitiveGeometry("Corners", CPhysicalGeometry::KIND_CORNER_BOX,
                                                                SgPoint3(10, 0, 0), SgPoint3(0, 10, 20));
    const std::vector<PkVec3> kCornerValues = SavedPoints(*pkCorner->GetSurface());
    ASSERT_EQ(kCornerValues.size(), 2u);
    EXPECT_NEAR(kCornerValues[0].z, 1.0f, 1e-6f);
    EXPECT_NEAR(kCornerValues[1].x, 0.5f, 1e-6f);
    EXPECT_NEAR(kCornerValues[1].z, 1.0f, 1e-6f);

    // A geometry that starts with no surface. Triangles added before BeginTriangles are not used:
    // EndTriangles then returns false and builds nothing.
    CPhysicalGeometry* pkEmpty =
        m_kWorld.AddPrimitiveGeometry("Later", CPhysicalGeometry::KIND_NO_SURFACE, SgPoint3(1, 1, 1), SgPoint3());
    EXPECT_EQ(pkEmpty->GetSurface(), nullptr);
    pkEmpty->AddTriangle(SgPoint3(), SgPoint3(10, 0, 0), SgPoint3(0, 10, 0));
    EXPECT_FALSE(pkEmpty->EndTriangles(true));
    EXPECT_EQ(pkEmpty->GetSurface(), nullptr);
    // After BeginTriangles, two triangles form a soup of six points. The second point, at game x
    // 10, saves as 1. EndTriangles also closes the open triangle list.
    pkEmpty->BeginTriangles();
    pkEmpty->AddTriangle(SgPoint3(), SgPoint3(10, 0, 0), SgPoint3(0, 10, 0));
    pkEmpty->AddTriangle(SgPoint3(), SgPoint3(0, 10, 0), SgPoint3(0, 0, 10));
    EXPECT_TRUE(pkEmpty->EndTriangles(false));
    EXPECT_FALSE(pkEmpty->AreTrianglesOpen());
    ASSERT_NE(pkEmpty->GetSurface(), nullptr);
    EXPECT_EQ(pkEmpty->GetSurface()->GetKind(), PkSurface::Kind::Soup);
    EXPECT_EQ(SavedPoints(*pkEmpty->GetSurface()).size(), 6u);
    EXPECT_NEAR(SavedPoints(*pkEmpty->GetSurface())[1].x, 1.0f, 1e-6f);

    // Four points build a hull, and the hull is found by name regardless of case.
    const SgPoint3 akPoints[] = {SgPoint3(0, 0, 0), SgPoint3(10, 0, 0), SgPoint3(0, 10, 0), SgPoint3(0, 0, 10)};
    CPhysicalGeometry* pkHull = m_kWorld.AddMeshGeometry("Tetra", 4, akPoints);
    ASSERT_NE(pkHull->GetSurface(), nullptr);
    EXPECT_EQ(pkHull->GetSurface()->GetKind(), PkSurface::Kind::Hull);
    EXPECT_EQ(m_kWorld.FindGeometry("tetra"), pkHull);
}
