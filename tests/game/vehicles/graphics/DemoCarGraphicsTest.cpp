// The generated demo car on the generated demo track: made through its vehicle type, its visible
// part is built from the demo graphics INI and model, and its graphical wheels follow the wheels
// of its physics body.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "game/physics/CGOPhysicalVehicle.h"
#include "game/physics/CPhysicalVehicle.h"
#include "game/physics/CPhysicsDataSet.h"
#include "game/physics/CWheelInfo.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/CVehicleType.h"
#include "game/vehicles/CVeskGameObjectWithVehiclePhysicsWheelType.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicle.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicleType.h"
#include "shell/CVeskSgScene.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "tests/tools/DemoTrackRace.h"
#include "tools/demodata/PelvorDemoData.h"
#include "tools/demodata/PelvorDemoTrack.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace {

// Writes the demo track's scene, track and material INIs, and the demo car's physics, scene and
// graphics files. Then it loads a race on the track with a recording renderer and registers the
// types a vehicle needs.
class DemoCarGraphicsTest : public GameIniDiskTest {
protected:
    void SetUp() override {
        GameIniDiskTest::SetUp();
        SgSceneFileWriter kWriter;
        kWriter.AddTopLevelObject(PelvorDemoData::BuildDemoTrackScene());
        // The scene writer serializes the built track scene into the bytes stored at the track
        // path.
        Put(game + "/" + PelvorDemoData::kTrackScenePath, kWriter.Write());
        Put(game + "/" + PelvorDemoData::kTrackIniPath, PelvorDemoData::DemoTrackIniText());
        Put(game + "/" + PelvorDemoData::kMaterialIniPath, PelvorDemoData::DemoMaterialIniText());
        ASSERT_TRUE(PelvorDemoData::WriteVehiclePhysics(game));
        ASSERT_TRUE(PelvorDemoData::WriteVehicleScene(game));
        ASSERT_TRUE(PelvorDemoData::WriteVehicleGraphicsIni(game));
        ASSERT_TRUE(PelvorDemoData::WriteVehicleGraphicsScene(game));
        Restart();
        ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
        // A failed load reports its error text through the assertion message.
        m_pkRace = std::make_unique<DemoTrackRace>();
        VeskString kError;
        ASSERT_TRUE(m_pkRace->Load(nullptr, PelvorDemoData::kTrackScenePath, PelvorDemoData::kTrackIniPath, m_spRenderer,
                                   kError))
            << kError.GetText();
        CVeskGameLevel* pkLevel = m_pkRace->GetLevel();
        // These two types may already be registered by the race level, so they go through
        // Register.
        Register(new CVeskGameObjectWithVehiclePhysicsWheelType);
        Register(new CVeskGameObjectGraphicalVehicleType);
        m_pkType = new CVehicleType(VeskString("DemoVehicle"));
        // The vehicle type must be new to the level.
        ASSERT_TRUE(pkLevel->RegisterObjectType(m_pkType));
    }
    void TearDown() override {
        // The race goes first, before the renderer it was loaded with; the physics data set is
        // released after both.
        m_pkRace.reset();
        m_spRenderer = nullptr;
        CPhysicsDataSet::Release();
        GameIniDiskTest::TearDown();
    }
    // A type the race level may already have stays the level's.
    void Register(CVeskGameObjectType* pkType) {
        // On refusal the level has not taken the type, so it is deleted here; on success the level
        // holds it.
        if (!m_pkRace->GetLevel()->RegisterObjectType(pkType)) delete pkType;
    }
    CVehicle* CreateDemoCar(const SgPoint3& kAt, int iColorSet) {
        CVehicleType::CCreateArgs kArgs;
        kArgs.m_kVehicleName = PelvorDemoData::kDemoCarName;
        kArgs.m_kPosition = kAt;
        kArgs.m_iVehicleKind = 1;
        // Picks which demo colour set paints the body; the test checks set 1.
        kArgs.m_iColorSet = iColorSet;
        kArgs.m_spParent = m_pkRace->GetLevel()->GetScene()->GetRoot();
        CVeskGameObjectDescription kContext;
        kContext.m_pkLevel = m_pkRace->GetLevel();
        CVehicle* pkVehicle = m_pkType->CreateVehicle(kArgs, kContext);
        // Only a created vehicle is added to the level; null is passed back as is.
        if (pkVehicle) m_pkRace->GetLevel()->AddObject(pkVehicle);
        return pkVehicle;
    }

    SgPointer<RecordingRenderer> m_spRenderer = new RecordingRenderer;
    std::unique_ptr<DemoTrackRace> m_pkRace;
    CVehicleType* m_pkType = nullptr;
};

}  // namespace

TEST_F(DemoCarGraphicsTest, TheDemoCarIsBuiltFromItsFilesAndItsWheelsFollowThePhysicsWheels) {
    // Starts 8 units above the ring's first point so that the car drops onto the road.
    const SgPoint3 kStart = m_pkRace->RingPointAt(0.0f) + SgPoint3(0, 0, 8);
    CVehicle* pkVehicle = CreateDemoCar(kStart, 1);
    ASSERT_NE(pkVehicle, nullptr);
    CVeskGameObjectGraphicalVehicle* pkGraphics = pkVehicle->GetGraphicalPart();
    ASSERT_NE(pkGraphics, nullptr);
    SgNode* pkRoot = pkGraphics->GetRoot();
    ASSERT_NE(pkRoot, nullptr);
    EXPECT_EQ(pkVehicle->GetNode(), pkRoot);
    EXPECT_NE(pkRoot->GetParent(), nullptr);
    // The second colour set painted the body.
    EXPECT_EQ(pkGraphics->GetColorSetIndex(), 1);
    auto* pkBody = SgDynamicCast<SgGeometry>(FindObjectByName(pkRoot, "Color #1", true));
    ASSERT_NE(pkBody, nullptr);
    // The body's blue channel equals colour set 1's third component divided by 255.
    EXPECT_NEAR(pkBody->GetColors()[0].b, PelvorDemoData::kDemoCarColors[1][2] / 255.0f, 1e-4f);
    ASSERT_EQ(pkGraphics->GetWheels().size(), 4u);
    EXPECT_EQ(pkGraphics->GetLODInfo()->m_kGlowables.GetCount(), 3);
    EXPECT_EQ(pkGraphics->GetTextureEffects().GetCount(), 1);
    EXPECT_EQ(FindObjectByName(pkRoot, "shadownode", false), nullptr);
    ASSERT_EQ(pkGraphics->GetLightingPropertyCount(), 1);

    CPhysicalVehicle* pkBodyPhysics = pkVehicle->GetPhysicsPart()->GetPhysicalVehicle();
    ASSERT_NE(pkBodyPhysics, nullptr);
    // 30 race steps let the physics body fall and settle.
    for (int i = 0; i < 30; ++i) m_pkRace->Update();
    const SgPoint3 kChassisAt = pkBodyPhysics->GetPosition();
    const SgMatrix3 kChassis = pkBodyPhysics->GetRotation();
    // Multiplying the transpose by the identity gives the transpose itself, which is the inverse
    // of a rotation; it carries world offsets into the chassis frame.
    const SgMatrix3 kInverse = kChassis.TransposeTimes(SgMatrix3::IDENTITY);
    // The car fell onto the road.
    EXPECT_LT(kChassisAt.z, kStart.z);
    for (CGraphicalWheel& kWheel : pkGraphics->GetWheels()) {
        SCOPED_TRACE(kWheel.GetPosition());
        CWheelInfo* pkPhysicsWheel = pkBodyPhysics->GetWheelInfo(kWheel.GetPosition());
        ASSERT_NE(pkPhysicsWheel, nullptr);
        // Place positions the wheel node from the physics wheel; the expected local offset is
        // worked out separately below.
        kWheel.Place(kChassisAt, SgPoint3(0, 0, 0), kInverse, pkPhysicsWheel, DemoTrackRace::kFrameStep);
        // Expected offset: the physics wheel's world position minus the chassis position, rotated
        // into the chassis frame.
        const SgPoint3 kLocal = kInverse * (pkPhysicsWheel->GetPosition() - kChassisAt);
        EXPECT_NEAR(kWheel.GetNode()->GetTranslate().x, kLocal.x, 1e-3f);
        EXPECT_NEAR(kWheel.GetNode()->GetTranslate().y, kLocal.y, 1e-3f);
        // Only the vertical offset is clamped to the wheel's lower and upper limits; x and y must
        // match exactly.
        EXPECT_NEAR(kWheel.GetNode()->GetTranslate().z,
                    std::clamp(kLocal.z, kWheel.GetLowerLimit(), kWheel.GetUpperLimit()), 1e-3f);
        // Left wheels on the left, front wheels ahead.
        EXPECT_EQ(kLocal.x < 0.0f, kWheel.GetPosition() == LEFT_FRONT || kWheel.GetPosition() == LEFT_REAR);
        EXPECT_EQ(kLocal.y > 0.0f, kWheel.GetPosition() == LEFT_FRONT || kWheel.GetPosition() == RIGHT_FRONT);
    }
}
