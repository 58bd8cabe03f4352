// The race car's frame: controls handed to the physics one frame late, a pending respawn taken
// before the sync, the two node-transform paths, culling through the update state, damage
// changes passed to the graphical part, and the alternative physics skins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskFileSystem.h"
#include "game/objects/CVeskGameObjectDescription.h"
#include "game/physics/CGOPhysicalVehicle.h"
#include "game/physics/CPhysicalObject.h"
#include "game/physics/CPhysicalWorldManager.h"
#include "game/physics/CPhysicsDataSet.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/track/CVeskWaypointSystem.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/CVehicleType.h"
#include "game/vehicles/CVehicleUpdateState.h"
#include "game/vehicles/CVeskGameObjectWithVehiclePhysicsWheelType.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicle.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicleType.h"
#include "game/world/CVeskGameObjectLightingProperty.h"
#include "tests/game/objects/PhysicsFixtures.h"
#include "tools/demodata/PelvorDemoData.h"

namespace {

// What the physics part was handed, frame by frame.
struct PhysicsRecord {
    // The world's step counter at the moment ApplyControls ran.
    uint32_t uiStepsBefore;
    float fThrottle;
    // The body's position read at the last sync before these controls arrived.
    SgPoint3 kBodyAtSync;
};

// Records every control hand-over. The sync override first reads the simulation into the object,
// keeps the body's position and then runs the normal node update. ApplyControls logs the step
// counter, the throttle and that position before passing the controls on. m_pkWorld must be set
// before the first ApplyControls, which reads it.
class RecordingPhysicsPart : public CGOPhysicalVehicle {
public:
    explicit RecordingPhysicsPart(std::vector<PhysicsRecord>* pkLog) : m_pkLog(pkLog) {}
    void UpdateNodeFromPhysics() override {
        // Pulling the simulation state first makes the kept position the one from this step,
        // including a respawn taken before the sync.
        GetPhysicalObject()->UpdateFromSimulation();
        m_kBodyAtSync = GetPhysicalObject()->GetPosition();
        CGOPhysicalVehicle::UpdateNodeFromPhysics();
    }
    uint8_t ApplyControls(const CVehicleControls* pkControls, float fDt) override {
        m_pkLog->push_back({m_pkWorld->GetStepCounter(), pkControls->m_fThrottle, m_kBodyAtSync});
        return CGOPhysicalVehicle::ApplyControls(pkControls, fDt);
    }
    CPhysicalWorldManager* m_pkWorld = nullptr;

private:
    std::vector<PhysicsRecord>* m_pkLog;
    // Stays at the origin until the first sync.
    SgPoint3 m_kBodyAtSync{0, 0, 0};
};

class RecordingVehicle : public CVehicle {
public:
    RecordingVehicle(const VeskString& kName, CVeskGameObjectType* pkType, std::vector<PhysicsRecord>* pkLog)
        : CVehicle(kName, pkType), m_pkLog(pkLog) {}
    void CreatePhysicsPart(CVehicleType::CCreateArgs& kArgs, const CVeskGameObjectDescription& kContext) override {
        auto* pkPart = new RecordingPhysicsPart(m_pkLog);
        // The world pointer comes from the level in the creation context, which
        // VehicleFrameTest::Context fills.
        pkPart->m_pkWorld = kContext.m_pkLevel->GetPhysicsWorld();
        pkPart->SetVehicle(kArgs.m_kVehicleName, kArgs.m_iVehicleIndex);
        SetPhysics(pkPart);
    }

private:
    std::vector<PhysicsRecord>* m_pkLog;
};

// Every car this type creates writes to the fixture's one log.
class RecordingVehicleType : public CVehicleType {
public:
    explicit RecordingVehicleType(std::vector<PhysicsRecord>* pkLog) : CVehicleType(VeskString("RecordingVehicle")), m_pkLog(pkLog) {}
    CVeskGameObject* NewInstance(const VeskString& kName) override { return new RecordingVehicle(kName, this, m_pkLog); }

private:
    std::vector<PhysicsRecord>* m_pkLog;
};

// The demo car's files in the game folder and a physics level with a floor.
class VehicleFrameTest : public PhysicsLevelTest {
protected:
    // The demo car's physics, scene and graphics files are written before Rescan so that the
    // folder scan finds them. The recording type is registered with the level and also kept for
    // CreateVehicle.
    void SetUp() override {
        PhysicsLevelTest::SetUp();
        ASSERT_TRUE(PelvorDemoData::WriteVehiclePhysics(game));
        ASSERT_TRUE(PelvorDemoData::WriteVehicleScene(game));
        ASSERT_TRUE(PelvorDemoData::WriteVehicleGraphicsIni(game));
        m_spLevel->RegisterObjectType(new CVeskGameObjectWithVehiclePhysicsWheelType);
        m_spLevel->RegisterObjectType(new CVeskGameObjectGraphicalVehicleType);
        m_pkType = new RecordingVehicleType(&m_kLog);
        m_spLevel->RegisterObjectType(m_pkType);
        AddFloor();
        Rescan();
    }
    void TearDown() override {
        // The physics data set is released before the level is torn down.
        CPhysicsDataSet::Release();
        PhysicsLevelTest::TearDown();
    }
    // Restarts and re-adds the file: folder; a failed ASSERT here ends only this helper, not the
    // calling test.
    void Rescan() {
        Restart();
        ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
    }
    CVeskGameObjectDescription Context() const {
        CVeskGameObjectDescription kContext;
        kContext.m_pkLevel = m_spLevel.Get();
        return kContext;
    }
    // Returns null when the type cannot create the car; otherwise the car joins the level and is
    // then enabled.
    CVehicle* DemoCar(const SgPoint3& kAt) {
        CVehicleType::CCreateArgs kArgs;
        kArgs.m_kVehicleName = PelvorDemoData::kDemoCarName;
        kArgs.m_kPosition = kAt;
        CVehicle* pkCar = m_pkType->CreateVehicle(kArgs, Context());
        if (!pkCar) return nullptr;
        m_spLevel->AddObject(pkCar);
        // As the race set-up does: the body takes part in the simulation.
        pkCar->SetEnabled(true);
        return pkCar;
    }

    std::vector<PhysicsRecord> m_kLog;
    RecordingVehicleType* m_pkType = nullptr;
};

// A car without physics whose node hangs below a moved parent.
class VehicleNodeTest : public ::testing::Test {
protected:
    // The parent sits at x 100 and the node at local x 5, so a full node update puts the node at
    // world x 105, while a local-only update leaves it at 5.
    void SetUp() override {
        m_spParent->SetTranslate(SgPoint3(100, 0, 0));
        m_spParent->AttachChild(m_spNode);
        m_spNode->SetTranslate(SgPoint3(5, 0, 0));
        m_spParent->Update(0.0f);
        m_pkCar->SetNode(m_spNode, CVeskGameObject::VIZ_NONE);
        m_pkCar->SetGraphicalPart(m_pkGraphics, nullptr);
    }
    // The car and the graphical part are created with new in the fields and deleted here, the car
    // first.
    void TearDown() override {
        delete m_pkCar;
        delete m_pkGraphics;
    }
    // Builds a lighting property for the fixture's node from an in-memory ini whose Lighting
    // section names the shadow type; the caller takes the new object.
    CVeskGameObjectLightingProperty* Lighting(const char* pcShadowType) {
        auto* pkLighting = new CVeskGameObjectLightingProperty(m_spNode, nullptr, nullptr);
        CVeskRCPtr<CVeskIniFile> spIni =
            new CVeskIniFakeFile("car", VeskString::Format("[Lighting]\r\nShadowType=%s\r\n", pcShadowType));
        pkLighting->Load(spIni.Get());
        return pkLighting;
    }

    SgPointer<SgNode> m_spParent = new SgNode;
    SgPointer<SgNode> m_spNode = new SgNode;
    CVehicle* m_pkCar = new CVehicle("car", nullptr);
    CVeskGameObjectGraphicalVehicle* m_pkGraphics = new CVeskGameObjectGraphicalVehicle("graphics", nullptr);
};

}  // namespace

// The throttle written before frame k is logged by that frame's ApplyControls. The step counter
// logged is above the one read before the frame, so the frame stepped the world first, and these
// controls drive the next step.
TEST_F(VehicleFrameTest, TheControlsOfOneFrameDriveTheNextPhysicsStep) {
    CVehicle* pkCar = DemoCar(SgPoint3(0, 0, 10));
    ASSERT_NE(pkCar, nullptr);
    std::vector<uint32_t> kStepsBeforeFrame;
    for (int k = 1; k <= 3; ++k) {
        // What the driver's strategy wrote after the car's update of the frame before.
        pkCar->GetControls().m_fThrottle = 0.1f * static_cast<float>(k);
        kStepsBeforeFrame.push_back(World()->GetStepCounter());
        Frames(1);
    }
    ASSERT_EQ(m_kLog.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(m_kLog[k].fThrottle, 0.1f * static_cast<float>(k + 1));
        // The frame's own step had run already: the record drives the next one.
        EXPECT_GT(m_kLog[k].uiStepsBefore, kStepsBeforeFrame[k]);
    }
    // The physics state is read back: the car rests on the floor, its wheels' states filled.
    EXPECT_NEAR(pkCar->m_kPosition.x, 0.0f, 1.0f);
    EXPECT_NE(pkCar->GetWheelState(0).m_kPosition, SgPoint3(0, 0, 0));
}

// Three waypoints stand 40 apart along x at y 60, and waypoint 1 points on to waypoint 2. After
// the respawn request, the next frame's sync already shows the body at waypoint 1, 20 above its
// height of 0, with the pending flag cleared.
TEST_F(VehicleFrameTest, APendingRespawnIsTakenBeforeTheSync) {
    CVehicle* pkCar = DemoCar(SgPoint3(0, 0, 10));
    ASSERT_NE(pkCar, nullptr);
    CVeskWaypointSystem* pkWaypoints = m_spLevel->GetWaypointSystem();
    for (int i = 0; i < 3; ++i) {
        auto* pkWaypoint = new CVeskGameObjectWaypoint;
        pkWaypoint->m_iIndex = i;
        pkWaypoint->m_iRoadSide = 1;
        pkWaypoint->m_iRouteMask = 1 << 2;
        pkWaypoint->m_kPosition = SgPoint3(40.0f * static_cast<float>(i), 60, 0);
        pkWaypoints->AddWaypoint(pkWaypoint);
    }
    pkWaypoints->GetWaypoint(1)->m_pkNext = pkWaypoints->GetWaypoint(2);
    Frames(1);
    pkCar->RequestRespawn(1, true);
    EXPECT_TRUE(pkCar->IsRespawnPending());
    Frames(1);
    EXPECT_FALSE(pkCar->IsRespawnPending());
    ASSERT_EQ(m_kLog.size(), 2u);
    EXPECT_NEAR(m_kLog[1].kBodyAtSync.x, 40.0f, 0.01f);
    EXPECT_NEAR(m_kLog[1].kBodyAtSync.y, 60.0f, 0.01f);
    EXPECT_NEAR(m_kLog[1].kBodyAtSync.z, 20.0f, 0.01f);
    // Facing the next waypoint along +x.
    SgPoint3 kForward;
    // Column 1 of the rotation is taken as the car's forward axis.
    pkCar->GetRotation().GetCol(1, kForward);
    EXPECT_NEAR(kForward.x, 1.0f, 0.01f);
}

// Alternative skins are read in index order. Index 0 loads, index 1 names a file that is not a
// scene and is skipped, index 2 loads, and index 3 is absent, so reading stops there and index 4
// is never reached. The absent key is then written back as "None".
TEST_F(VehicleFrameTest, SkinsAreLoadedUntilNoneAndABrokenFileIsSkipped) {
    Put(game + "/data/vehicle/DemoCar_0.ini",
        "[physics]\r\nphysicstemplatename=DemoCar\r\nphysicsvrffilename=democar.vrf\r\n"
        "PhysicsAltVrfFilename0=democar.vrf\r\nPhysicsAltVrfFilename1=broken.vrf\r\n"
        "PhysicsAltVrfFilename2=DEMOCAR.VRF\r\nPhysicsAltVrfFilename4=democar.vrf\r\n");
    Put(game + "/data/vehicle/broken.vrf", "not a scene file");
    Rescan();
    CVehicle* pkCar = DemoCar(SgPoint3(0, 0, 10));
    ASSERT_NE(pkCar, nullptr);
    // The body's own geometry, then numbers 0 and 2; 3 is missing and reads "None".
    ASSERT_EQ(pkCar->GetPhysicsSkinCount(), 3);
    EXPECT_EQ(pkCar->GetPhysicsSkin(0), pkCar->GetPhysics()->GetGeometry());
    const VeskString kName = pkCar->GetName();
    // Skin geometries are named after the car and the index in the file, so the third skin is
    // Skin2, not Skin1.
    EXPECT_EQ(pkCar->GetPhysicsSkin(1), World()->FindGeometry(VeskString::Format("%sSkin0", kName.GetText())));
    EXPECT_EQ(pkCar->GetPhysicsSkin(2), World()->FindGeometry(VeskString::Format("%sSkin2", kName.GetText())));
    EXPECT_NE(pkCar->GetPhysicsSkin(1), nullptr);
    CVeskIniFileSystem::DestroyDefault();
    CVeskRCPtr<CVeskIniFile> spSaved;
    CVeskIniFileSystem::OpenRef(spSaved, "data/vehicle/DemoCar_0.ini");
    ASSERT_TRUE(spSaved.Get());
    VeskString kWritten;
    spSaved->GetString(kWritten, "physics", "PhysicsAltVrfFilename3", "");
    EXPECT_STREQ(kWritten.GetText(), "None");
}

// Properties added in one case stay for the next, so the third case has both the Volume and the
// Map property; only the Map property makes the node's world x 105.
TEST_F(VehicleNodeTest, AShadowMapLightingPropertyTakesTheFullNodeUpdate) {
    struct Case {
        const char* pcShadowType;
        float fWorldX;
    };
    // Without properties, or with none of the map kind, world is local; a map needs the parent.
    for (const Case& k : {Case{nullptr, 5.0f}, Case{"Volume", 5.0f}, Case{"Map", 105.0f}}) {
        if (k.pcShadowType) m_pkGraphics->AddLightingProperty(Lighting(k.pcShadowType));
        m_spParent->Update(0.0f);
        m_pkCar->Update(CVeskGameFrameInfo());
        EXPECT_EQ(m_spNode->GetWorldTranslate().x, k.fWorldX) << (k.pcShadowType ? k.pcShadowType : "none");
    }
    // The properties take the car as their shadow caster when the part is set.
    m_pkCar->SetGraphicalPart(m_pkGraphics, nullptr);
    EXPECT_EQ(m_pkGraphics->GetOwnerVehicle(), m_pkCar);
}

// A hidden car makes the graphical part invisible, and the view-range test fails without running
// the update state's detail step. Once the car is visible, the test passes, the detail step runs
// once and the part is visible again.
TEST_F(VehicleNodeTest, CullingIsRefusedForAHiddenCarAndOtherwiseRunsTheDetailStep) {
    CVeskGameObjectDescription kContext;
    m_pkCar->SetUpdateState(new CVehicleUpdateState(m_pkCar, kContext));
    m_pkCar->SetVisible(false);
    EXPECT_FALSE(m_pkGraphics->IsVisible());
    EXPECT_FALSE(m_pkCar->IsInViewRange(m_spNode, nullptr));
    EXPECT_EQ(m_pkCar->GetUpdateState()->GetDetailStepCount(), 0);
    m_pkCar->SetVisible(true);
    EXPECT_TRUE(m_pkCar->IsInViewRange(m_spNode, nullptr));
    EXPECT_EQ(m_pkCar->GetUpdateState()->GetDetailStepCount(), 1);
    EXPECT_TRUE(m_pkGraphics->IsVisible());
}

TEST_F(VehicleNodeTest, TheGraphicalPartGetsTheDamageChangeThatWasApplied) {
    struct Case {
        float fStart;
        float fAmount;
        float fDamage;
        float fPassed;
        bool bLoss;
    };
    // A negative amount adds damage: 0.9 with -0.3 is clamped at 1 and is a total loss, 0.1 with
    // 0.25 stops at 0, and 0.5 with 0.2 gives 0.3 and passes 0.2 to the graphical part.
    for (const Case& k : {Case{0.9f, -0.3f, 1.0f, -1.0f, true}, Case{0.1f, 0.25f, 0.0f, 1.0f, false},
                          Case{0.5f, 0.2f, 0.3f, 0.2f, false}}) {
        CVehicle kCar("car", nullptr);
        kCar.SetGraphicalPart(m_pkGraphics, nullptr);
        kCar.SetDamageEnabled(true);
        kCar.SetDamage(k.fStart);
        m_pkGraphics->ChangeAllDamage(0.0f);
        kCar.RepairDamage(k.fAmount);
        EXPECT_FLOAT_EQ(kCar.GetDamage(), k.fDamage) << k.fStart;
        EXPECT_FLOAT_EQ(m_pkGraphics->GetLastDamageChange(), k.fPassed) << k.fStart;
        EXPECT_EQ(kCar.IsTotalLoss(), k.bLoss) << k.fStart;
        // Switching damage off clears the graphical part's damage model state.
        m_pkGraphics->SetDamageModelState(7);
        kCar.SetDamageEnabled(false);
        EXPECT_EQ(m_pkGraphics->GetDamageModelState(), 0u);
        // With damage off, a repair leaves the level where it was.
        kCar.RepairDamage(0.5f);
        EXPECT_FLOAT_EQ(kCar.GetDamage(), k.fDamage);
    }
    // Each local car took the shared graphical part, so the part is given back to the fixture's
    // car before TearDown deletes both.
    m_pkCar->SetGraphicalPart(m_pkGraphics, nullptr);
}
