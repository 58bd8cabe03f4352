/*
 * Tests of the vehicle physics part. They cover how a vehicle's INI file picks a data-set car or
 * the default car, how an unknown template name is logged, how wheel materials are numbered across
 * vehicles, how wheel positions are placed in slots, the two- and four-wheel default templates,
 * the gathered wheel flag word, the physics template name lookup, and a demo car settling on a
 * floor. The fixture writes vehicle files, restarts the file system so they are seen, and builds
 * each vehicle part over a box-bodied node added to a physics level.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/physics/CGOPhysicalVehicle.h"
#include "game/physics/CPhysicalMaterial.h"
#include "game/physics/CPhysicalVehicle.h"
#include "game/physics/CPhysicsDataSet.h"
#include "game/physics/CPhysicsState.h"
#include "game/physics/CWheelInfo.h"
#include "game/vehicles/CVehicleType.h"
#include "shell/CVeskSgApplication.h"
#include "tests/game/objects/PhysicsFixtures.h"
#include "tools/demodata/PelvorDemoData.h"

namespace {

// A box of the half extents around the origin, as the body's hull.
SgTriShapeData* MakeBoxData(const SgPoint3& kHalf) {
    // The bits of i choose each axis's sign: bit 0 for x, bit 1 for y, bit 2 for z. So i = 5 gives
    // (+x, -y, +z).
    std::vector<SgPoint3> kCorners;
    for (int i = 0; i < 8; ++i) {
        kCorners.push_back(SgPoint3((i & 1) ? kHalf.x : -kHalf.x, (i & 2) ? kHalf.y : -kHalf.y, (i & 4) ? kHalf.z : -kHalf.z));
    }
    return MakeMeshData(kCorners, {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                   2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
}

// Default wheel positions, ordered by y = 15 before y = -15 and x = -8 before x = 8. This is the
// slot order the wheel-position test expects back.
const SgPoint3 kCorners[4] = {SgPoint3(-8, 15, 0), SgPoint3(8, 15, 0), SgPoint3(-8, -15, 0), SgPoint3(8, -15, 0)};

class VehiclePhysicsTest : public PhysicsLevelTest {
protected:
    // The parts are cleared before the base TearDown runs, so they go while the level still
    // exists.
    void TearDown() override {
        m_kParts.clear();
        PhysicsLevelTest::TearDown();
    }

    // The file system lists a folder once; it is started again to see the new file.
    void PutVehicleFile(const std::string& kFile, const std::string& kText) {
        Put(game + "/data/vehicle/" + kFile, kText);
        Restart();
        // The restart drops the "file:" mount, so it is added again.
        ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
    }
    // "Racer" with one upgrade: mass 1200 and wheels of radius 4.
    void PutRacer() {
        // One vehicle, "Racer", with one upgrade file. racer_0 gives mass 1200, top speed 250 and
        // wheel radius 4.
        PutVehicleFile("metaphysics.ini",
            "[VEHICLES]\r\ncount=1\r\n0=Racer\r\n[Racer]\r\nnumupgrades=1\r\nupgrade0=racer_0.ini\r\n");
        PutVehicleFile("racer_0.ini",
                       "[GENERAL]\r\nMass=1200\r\nMaxTurboBoostFactor=2\r\n[ENGINEDATA]\r\nMaxSpeed=250\r\n"
                       "[WHEELDATA]\r\nWheelRadius=4\r\n[SUSPENSION]\r\nFwheelSpringConst=80000\r\n"
                       "RwheelSpringConst=80000\r\nFwheelDampening=8000\r\nRwheelDampening=8000\r\n");
    }

    // A vehicle game object over a box body at the position, its physics part made from the
    // vehicle name and number with the four (or two) wheel positions.
    CGOPhysicalVehicle* AddVehicle(const char* pcName, const char* pcVehicle, int iNumber, uint32_t uiFlags = 0,
                                   int iUpgrade = 0, const SgPoint3* pkWheels = kCorners, int iWheels = 4,
                                   const SgPoint3& kAt = SgPoint3(0, 0, 7)) {
        // The box body is 18 by 40 by 6. The node's mass=10 is not what the tests read back as
        // body mass; they expect the vehicle data's mass.
        SgPointer<SgNode> spNode = MakeShapeNode(pcName, "[Physics]\r\nmass=10\r\n", MakeBoxData(SgPoint3(9, 20, 3)));
        spNode->SetTranslate(kAt);
        // The node is posed and updated before the physics part is built from it.
        spNode->Update(SgAVObject::NO_CONTROLLER_TIME);
        auto* pkObject = new CollidingObject(pcName, nullptr);
        pkObject->SetNode(spNode);
        m_spLevel->AddObject(pkObject);
        const CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(spNode);
        auto pkPart = std::make_unique<CGOPhysicalVehicle>();
        CGOPhysicalVehicle* pkVehicle = pkPart.get();
        pkVehicle->SetVehicle(VeskString(pcVehicle), iNumber);
        pkVehicle->SetWheelCount(iWheels);
        // Only the first iWheels positions are copied.
        for (int i = 0; i < iWheels; ++i) pkVehicle->m_akWheelPositions[i] = pkWheels[i];
        // The vehicle, number, wheel count and positions are all set before CreateFromIni is
        // called.
        pkVehicle->CreateFromIni(pkObject, spIni.Get(), m_spLevel.Get(), nullptr, uiFlags, iUpgrade);
        m_kParts.push_back(std::move(pkPart));
        m_kPartObjects.push_back(pkObject);
        return pkVehicle;
    }
};

// Each case traced. Plain has no physics section, so it gets the default 1500 and 5.5. Tuned
// upgrade 0 takes Racer's 1200 and 4. Upgrade 1 equals Racer's count of one, so the mass falls
// back to 1500 while the radius stays 4. Tuned_1 keeps Racer's mass but finds no radius. Stray
// names a template that does not exist, and Missing has no file, so both get the defaults.
TEST_F(VehiclePhysicsTest, TheVehicleIniChoosesTheDataSetCarOrTheDefaultCar) {
    PutRacer();
    PutVehicleFile("Plain_0.ini", "[audio]\r\naudibleinifilename=x.ini\r\n");
    PutVehicleFile("Tuned_0.ini", "[physics]\r\nphysicstemplatename=Racer\r\n");
    PutVehicleFile("Tuned_1.ini", "[physics]\r\nphysicstemplatename=Racer\r\n");
    PutVehicleFile("Stray_0.ini", "[physics]\r\nphysicstemplatename=Nobody\r\n");
    struct Case {
        const char* m_pcVehicle;
        int m_iNumber;
        int m_iUpgrade;
        float m_fMass;
        float m_fWheelRadius;
    };
    const Case kCases[] = {
        {"Plain", 0, 0, 1500.0f, 5.5f},  // no "physics" section
        {"Tuned", 0, 0, 1200.0f, 4.0f},  // the data set's upgrade 0
        {"Tuned", 0, 1, 1500.0f, 4.0f},  // an upgrade index equal to the count
        {"Tuned", 1, 0, 1200.0f, 5.5f},  // the vehicle number finds no upgrade for the radius
        {"Stray", 0, 0, 1500.0f, 5.5f},  // a template name no entry carries
        {"Missing", 0, 0, 1500.0f, 5.5f},
    };
    // Each car gets its own name, Car0 to Car5, because wheel materials are named after the
    // object.
    int i = 0;
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(std::string(kCase.m_pcVehicle) + " upgrade " + std::to_string(kCase.m_iUpgrade));
        CGOPhysicalVehicle* pkPart = AddVehicle(("Car" + std::to_string(i++)).c_str(), kCase.m_pcVehicle,
                                                kCase.m_iNumber, 0, kCase.m_iUpgrade);
        CPhysicalVehicle* pkVehicle = pkPart->GetPhysicalVehicle();
        ASSERT_NE(pkVehicle, nullptr);
        EXPECT_FLOAT_EQ(pkVehicle->GetBodyMass(), kCase.m_fMass);
        EXPECT_FLOAT_EQ(pkPart->GetWheelRadius(), kCase.m_fWheelRadius);
        // The physical vehicle's average radius is a tenth of the part's: 4 gives 0.4.
        EXPECT_NEAR(pkVehicle->GetAverageWheelRadius(), kCase.m_fWheelRadius * 0.1f, 1e-5f);
        // Top speed is Racer's 250 for the 1200-mass cases and 400 for the others, including the
        // upgrade-1 case.
        EXPECT_FLOAT_EQ(pkVehicle->GetMaxForwardSpeed(), kCase.m_fMass == 1200.0f ? 250.0f : 400.0f);
        EXPECT_FALSE(pkVehicle->IsFixed());
    }
}

TEST_F(VehiclePhysicsTest, AnUnknownTemplateNameIsLoggedWithTheVehicle) {
    TempDir kWork(true);
    // The log is reset before the vehicle is added and shut down before Debug.log is read. It is
    // reset again afterwards.
    VeskLogResetForTests();
    PutVehicleFile("Stray_3.ini", "[physics]\r\nphysicstemplatename=Nobody\r\n");
    AddVehicle("Car", "Stray", 3);
    VeskLogShutdown();
    const std::string kLog = ReadWholeFile("Debug.log");
    VeskLogResetForTests();
    // The entry names both the vehicle file stem (name and number) and the unknown template.
    EXPECT_NE(kLog.find("Stray_3"), std::string::npos) << kLog;
    EXPECT_NE(kLog.find("Nobody"), std::string::npos) << kLog;
}

// Two four-wheel cars bring the counter to 8. The numbering runs on across cars: CarA gets Wheel1
// to Wheel4 and CarB gets Wheel5 to Wheel8, so there is no CarBWheel1. Default wheel materials
// have friction 1.0 and elasticity 0.1.
TEST_F(VehiclePhysicsTest, WheelMaterialsAreNumberedOverTheWholeRun) {
    AddVehicle("CarA", "Plain", 0);
    AddVehicle("CarB", "Plain", 0);
    EXPECT_EQ(CPhysicsState::Get().m_uiWheelCounter, 8u);
    CPhysicalMaterial* pkFirst = World()->FindMaterial(VeskString("Mat_VehicleCarAWheel1"));
    ASSERT_NE(pkFirst, nullptr);
    EXPECT_FLOAT_EQ(pkFirst->GetFriction(), 1.0f);
    EXPECT_FLOAT_EQ(pkFirst->GetElasticity(), 0.1f);
    EXPECT_NE(World()->FindMaterial(VeskString("Mat_VehicleCarAWheel4")), nullptr);
    EXPECT_NE(World()->FindMaterial(VeskString("Mat_VehicleCarBWheel5")), nullptr);
    EXPECT_EQ(World()->FindMaterial(VeskString("Mat_VehicleCarBWheel1")), nullptr);
}

TEST_F(VehiclePhysicsTest, WheelPositionsGoToTheSlotsOfTheirSides) {
    // The positions come in shuffled and go out in slot order by side. Input (10,-20), (-10,20),
    // (10,20), (-10,-20) comes out as (-10,20), (10,20), (-10,-20), (10,-20). Only x and y are
    // checked.
    const SgPoint3 kShuffled[4] = {SgPoint3(10, -20, 0), SgPoint3(-10, 20, 0), SgPoint3(10, 20, 0), SgPoint3(-10, -20, 0)};
    CPhysicalVehicle* pkFour = AddVehicle("Four", "Plain", 0, 0, 0, kShuffled)->GetPhysicalVehicle();
    ASSERT_NE(pkFour, nullptr);
    const SgPoint3 kSlots[4] = {SgPoint3(-10, 20, 7), SgPoint3(10, 20, 7), SgPoint3(-10, -20, 7), SgPoint3(10, -20, 7)};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const SgPoint3 kAt = pkFour->GetWheelInfo(i)->GetPosition();
        EXPECT_NEAR(kAt.x, kSlots[i].x, 1e-3f);
        EXPECT_NEAR(kAt.y, kSlots[i].y, 1e-3f);
    }

    // The two-wheel bike is placed at x = 100, away from the first car. Its mass of 300 is the
    // two-wheel default. Input y values -20 and 20 come out as slot 0 at y = 20 and slot 1 at y =
    // -20.
    const SgPoint3 kTwo[2] = {SgPoint3(0, -20, 0), SgPoint3(0, 20, 0)};
    CGOPhysicalVehicle* pkBike = AddVehicle("Bike", "Plain", 0, 0, 0, kTwo, 2, SgPoint3(100, 0, 7));
    ASSERT_NE(pkBike->GetPhysicalVehicle(), nullptr);
    EXPECT_EQ(pkBike->GetPhysicalVehicle()->GetWheelCount(), 2);
    EXPECT_FLOAT_EQ(pkBike->GetPhysicalVehicle()->GetBodyMass(), 300.0f);
    EXPECT_NEAR(pkBike->GetPhysicalVehicle()->GetWheelInfo(0)->GetPosition().y, 20.0f, 1e-3f);
    EXPECT_NEAR(pkBike->GetPhysicalVehicle()->GetWheelInfo(1)->GetPosition().y, -20.0f, 1e-3f);
}

TEST(DefaultVehicle, TheTwoWheelColumnChangesOnlyItsOwnValues) {
    CPhysicalVehicleTemplate kFour, kTwo;
    // The -33 preset survives in both templates, so ApplyDefaultVehicle leaves m_fMaxRevSpeed
    // alone. The loop checks the values the two columns share.
    kFour.m_fMaxRevSpeed = kTwo.m_fMaxRevSpeed = -33.0f;
    CGOPhysicalVehicle::ApplyDefaultVehicle(&kFour, 4);
    CGOPhysicalVehicle::ApplyDefaultVehicle(&kTwo, 2);
    EXPECT_FLOAT_EQ(kFour.mass, 1500.0f);
    EXPECT_FLOAT_EQ(kTwo.mass, 300.0f);
    EXPECT_EQ(kFour.m_iInertiaFlag, 1);
    EXPECT_EQ(kTwo.m_iInertiaFlag, 0);
    EXPECT_FLOAT_EQ(kTwo.m_afInertia[2], 7000.0f);
    EXPECT_FLOAT_EQ(kTwo.m_fMaxRPM, 8500.0f);
    EXPECT_FLOAT_EQ(kFour.m_fMaxRPM, 5500.0f);
    EXPECT_FLOAT_EQ(kTwo.m_afSpringConst[3], 90000.0f);
    EXPECT_FLOAT_EQ(kTwo.m_afDamping[0], 9000.0f);
    EXPECT_FLOAT_EQ(kTwo.m_afCompressionDamping[1], 7200.0f);
    EXPECT_FLOAT_EQ(kTwo.m_afStabilizer[0], 0.0f);
    EXPECT_FLOAT_EQ(kFour.m_afStabilizer[1], 75000.0f);
    EXPECT_FLOAT_EQ(kTwo.m_fFWheelFricFactor, 5.5f);
    EXPECT_FLOAT_EQ(kTwo.m_fRWheelFricFactor, 15.5f);
    for (const CPhysicalVehicleTemplate* pkTemplate : {&kFour, &kTwo}) {
        EXPECT_FLOAT_EQ(pkTemplate->m_fMaxRevSpeed, -33.0f);
        EXPECT_EQ(pkTemplate->m_iGearCount, 6);
        EXPECT_FLOAT_EQ(pkTemplate->m_afGears[0], -2.8f);
        EXPECT_FLOAT_EQ(pkTemplate->m_afGears[5], 0.8f);
        EXPECT_FLOAT_EQ(pkTemplate->m_kMassCentreShift.z, -1.0f);
        EXPECT_FLOAT_EQ(pkTemplate->m_afEnginePower[9][0], 0.9f);
        EXPECT_FLOAT_EQ(pkTemplate->m_afRearWheelFriction[3][1], 0.5f);
        EXPECT_FLOAT_EQ(pkTemplate->m_afWheelPar[9], 7.0f);
        EXPECT_FLOAT_EQ(pkTemplate->linearDamping, 0.05f);
    }
}

TEST_F(VehiclePhysicsTest, TheWheelFlagWordGathersTheHighBitsOfEveryVehicle) {
    ResetVehicleWheelFlags();
    // CarA's 0x1005 contributes 0x1000. CarB's word contributes 0x80000800. Bits within 0x7FF,
    // including 0x5 and 0x7FF, are not gathered, so the OR is 0x80001800.
    AddVehicle("CarA", "Plain", 0, 0x1000u | 0x5u);
    // The second car is placed at x = 100, clear of the first.
    AddVehicle("CarB", "Plain", 0, 0x80000000u | 0x800u | 0x7FFu, 0, kCorners, 4, SgPoint3(100, 0, 7));
    EXPECT_EQ(GetVehicleWheelFlags(), 0x80001800u);
    ResetVehicleWheelFlags();
    EXPECT_EQ(GetVehicleWheelFlags(), 0u);
}

TEST_F(VehiclePhysicsTest, ThePhysicsTemplateNameComesFromThePhysicsSection) {
    PutVehicleFile("Tuned_2.ini", "[physics]\r\nphysicstemplatename=Racer\r\n");
    // "[Physics]" is found when "physics" is looked up. Bare_0 has the section but not the key, so
    // the lookup still succeeds with an empty name. After that call the cached file does hold a
    // physicstemplatename entry.
    PutVehicleFile("Bare_0.ini", "[Physics]\r\nphysicsvrffilename=car.vrf\r\n");
    PutVehicleFile("Other_0.ini", "[graphics]\r\nphysicstemplatename=Racer\r\n");
    VeskString kName("unchanged");
    EXPECT_TRUE(CVehicleType::GetPhysicsTemplateName("Tuned", 2, kName));
    EXPECT_STREQ(kName.GetText(), "Racer");
    EXPECT_TRUE(CVehicleType::GetPhysicsTemplateName("Bare", 0, kName));
    EXPECT_STREQ(kName.GetText(), "");
    CVeskIniFile* pkBare = CVeskIniFileSystem::GetDefault()->GetFile(CVeskSgApplication::DataPath("Vehicle", "Bare_0.ini"));
    ASSERT_NE(pkBare->FindSection("physics")->FindEntry("physicstemplatename"), nullptr);
    kName = VeskString("unchanged");
    // The key under another section, or no file at all, gives false and leaves the name as it was.
    EXPECT_FALSE(CVehicleType::GetPhysicsTemplateName("Other", 0, kName));
    EXPECT_FALSE(CVehicleType::GetPhysicsTemplateName("Missing", 0, kName));
    EXPECT_STREQ(kName.GetText(), "unchanged");
    EXPECT_STREQ(CVehicleType::GetPhysicsTemplateName("Tuned", 2).GetText(), "Racer");
}

TEST_F(VehiclePhysicsTest, TheDemoCarRestsOnAFloorAndItsNodeFollowsTheBody) {
    // The demo data is written, then the file system is restarted so it sees the new files.
    ASSERT_TRUE(PelvorDemoData::WriteVehiclePhysics(game));
    Restart();
    ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
    AddFloor();
    // The car starts at z = 9, above the floor's top at z = 0.
    CGOPhysicalVehicle* pkPart = AddVehicle("Demo", PelvorDemoData::kDemoCarName, 0, 0, 0, kCorners, 4, SgPoint3(0, 0, 9));
    CPhysicalVehicle* pkVehicle = pkPart->GetPhysicalVehicle();
    ASSERT_NE(pkVehicle, nullptr);
    EXPECT_FLOAT_EQ(pkVehicle->GetBodyMass(), PelvorDemoData::kDemoCarMass);
    EXPECT_FLOAT_EQ(pkPart->GetWheelRadius(), PelvorDemoData::kDemoCarWheelRadius);
    EXPECT_FLOAT_EQ(pkVehicle->GetMaxForwardSpeed(), 220.0f);
    pkVehicle->SetEnabled(true);

    // 90 steps of 1/30 cover three seconds of simulation.
    Frames(90);
    pkPart->UpdateNodeFromPhysics();
    SgAVObject* pkNode = pkPart->GetObject()->GetNode();
    const SgPoint3 kRest = pkNode->GetTranslate();
    EXPECT_NEAR(kRest.x, 0.0f, 0.5f);
    EXPECT_NEAR(kRest.y, 0.0f, 0.5f);
    // Above the floor, held by the wheels below the body.
    EXPECT_GT(kRest.z, 3.0f);
    EXPECT_LT(kRest.z, 9.5f);
    // Moving less than 0.05 over a further second shows the car has settled.
    Frames(30);
    pkPart->UpdateNodeFromPhysics();
    EXPECT_NEAR(pkNode->GetTranslate().z, kRest.z, 0.05f);

    // The node is moved and pushed to the physics, which places the body at (50, -30).
    pkNode->SetTranslate(SgPoint3(50.0f, -30.0f, kRest.z));
    pkPart->UpdatePhysicsFromNode();
    EXPECT_NEAR(pkVehicle->GetPosition().x, 50.0f, 1e-3f);
    EXPECT_NEAR(pkVehicle->GetPosition().y, -30.0f, 1e-3f);
    // The node is then sent back to the origin, so the position checked next can only have come
    // from the body.
    pkNode->SetTranslate(SgPoint3(0, 0, 0));
    // A resting car may have gone to sleep; only an enabled body moves its node.
    pkVehicle->SetEnabled(true);
    Frames(1);
    pkPart->UpdateNodeFromPhysics();
    EXPECT_NEAR(pkNode->GetTranslate().x, 50.0f, 0.5f);
    EXPECT_NEAR(pkNode->GetTranslate().y, -30.0f, 0.5f);
}

}  // namespace
