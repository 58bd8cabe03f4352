/*
 * Builds demo cars through a vehicle type on a physics test level and checks how they are put
 * together. SpyVehicleType makes SpyVehicle objects that log each factory slot the type calls into
 * the fixture's m_kLog before doing the plain CVehicle work, so a test can compare the log with
 * the expected order. SetUp writes the demo car's physics, scene and graphics files into the game
 * folder and restarts the file system so it lists them; tests that put more files rescan the same
 * way. Further tests cover refused car files, the graphics section each detail picks, keys written
 * back to car and options files, tire setting ranges, and CVeskPropertyChanger, which swaps a
 * normal part onto its damaged twin's texturing once damage reaches it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Libraries/SgSDK/geometry/SgGeometryData.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/objects/CVeskGameObjectsState.h"
#include "game/physics/CGOPhysicalVehicle.h"
#include "game/physics/CPhysicalVehicle.h"
#include "game/physics/CPhysicsDataSet.h"
#include "game/physics/CWheelInfo.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/CVehicleGlobalOptions.h"
#include "game/vehicles/CVehicleType.h"
#include "game/vehicles/CVeskGameObjectWithVehiclePhysicsWheel.h"
#include "game/vehicles/CVeskGameObjectWithVehiclePhysicsWheelType.h"
#include "game/vehicles/graphics/CVehicleTireSettings.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicle.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicleType.h"
#include "game/vehicles/graphics/CVeskPropertyChanger.h"
#include "platform/miles/MilesBackend.h"
#include "platform/miles/MilesRecorder.h"
#include "sound/CSndEnginePC.h"
#include "tests/game/objects/PhysicsFixtures.h"
#include "tools/demodata/PelvorDemoData.h"

namespace {

using SlotLog = std::vector<std::string>;

// Logs each factory slot as the type calls it, then does what a plain vehicle does.
class SpyVehicle : public CVehicle {
public:
    SpyVehicle(const VeskString& kName, CVeskGameObjectType* pkType, SlotLog* pkLog) : CVehicle(kName, pkType), m_pkLog(pkLog) {}

    void CreatePhysicsPart(CVehicleType::CCreateArgs& kArgs, const CVeskGameObjectDescription& kContext) override {
        m_pkLog->push_back("CreatePhysicsPart");
        CVehicle::CreatePhysicsPart(kArgs, kContext);
    }
    void CreateCollisionHandler(CVehicleType::CCreateArgs& kArgs, const CVeskGameObjectDescription& kContext) override {
        m_pkLog->push_back("CreateCollisionHandler");
        CVehicle::CreateCollisionHandler(kArgs, kContext);
    }
    // The line carries the node's name, the vehicle name and the index, so the expected
    // CreateWheels entry checks that all three were set before this slot; a missing node logs "no
    // node" rather than being dereferenced.
    void CreateWheels(CVehicleType::CCreateArgs& kArgs, const CVeskGameObjectDescription& kContext) override {
        // The node is bound by now and its name and number copied.
        m_pkLog->push_back(std::string("CreateWheels ") + (GetNode() ? GetNode()->GetName() : "no node") + " " +
                           GetVehicleName().GetText() + " " + std::to_string(GetVehicleIndex()));
        CVehicle::CreateWheels(kArgs, kContext);
    }
    // Logs the index the type passes, 0 for the first car.
    uint32_t AllocateGroupBit(int iVehicleIndex) override {
        m_pkLog->push_back("AllocateGroupBit " + std::to_string(iVehicleIndex));
        return CVehicle::AllocateGroupBit(iVehicleIndex);
    }
    // "with body" means the physics part and its physical vehicle both exist by the time the
    // wheels are attached.
    void AttachWheelsToPhysics() override {
        m_pkLog->push_back(std::string("AttachWheelsToPhysics ") +
                           (GetPhysicsPart() && GetPhysicsPart()->GetPhysicalVehicle() ? "with body" : "no body"));
        CVehicle::AttachWheelsToPhysics();
    }
    // Logs the object name, which ends in the vehicle index, _0 for the first car.
    void LoadPhysicsSkins(CVehicleType::CCreateArgs& kArgs, const CVeskGameObjectDescription& kContext,
                          const VeskString& kObjectName) override {
        m_pkLog->push_back(std::string("LoadPhysicsSkins ") + kObjectName.GetText());
        CVehicle::LoadPhysicsSkins(kArgs, kContext, kObjectName);
    }
    CVeskGameObjectGraphicalVehicle* CreateGraphicalPart(CVehicleType::CCreateArgs& kArgs,
                                                         const CVeskGameObjectDescription& kContext) override {
        m_pkLog->push_back("CreateGraphicalPart");
        return CVehicle::CreateGraphicalPart(kArgs, kContext);
    }
    // A null part is logged differently, but the base is called with it either way.
    void SetGraphicalPart(CVeskGameObjectGraphicalVehicle* pkPart, CVeskGameLevel* pkLevel) override {
        m_pkLog->push_back(pkPart ? "SetGraphicalPart" : "SetGraphicalPart none");
        CVehicle::SetGraphicalPart(pkPart, pkLevel);
    }
    void CreateAudiblePart(CVehicleType::CCreateArgs& kArgs, const CVeskGameObjectDescription& kContext) override {
        m_pkLog->push_back("CreateAudiblePart");
        CVehicle::CreateAudiblePart(kArgs, kContext);
    }
    // Logs whether the update state exists yet; the expected order has the effect made before it.
    void CreateVehicleEffect(CVehicleType::CCreateArgs& kArgs, const CVeskGameObjectDescription& kContext) override {
        m_pkLog->push_back(std::string("CreateVehicleEffect ") + (GetUpdateState() ? "after" : "before") +
                           " the update state");
        CVehicle::CreateVehicleEffect(kArgs, kContext);
    }

private:
    SlotLog* m_pkLog;
};

// NewInstance is what CreateVehicle calls to make the object, so every car in these tests is a
// SpyVehicle writing into the same log.
class SpyVehicleType : public CVehicleType {
public:
    explicit SpyVehicleType(SlotLog* pkLog) : CVehicleType(VeskString("SpyVehicle")), m_pkLog(pkLog) {}
    CVeskGameObject* NewInstance(const VeskString& kName) override { return new SpyVehicle(kName, this, m_pkLog); }

private:
    SlotLog* m_pkLog;
};

// A race level's types for vehicles, the demo car's files in the game folder, and cars made from
// them; what a test made is dropped with the level.
class VehicleTypeTest : public PhysicsLevelTest {
protected:
    // The base level comes first, then the demo car's physics, scene and graphics files go under
    // the game folder, and any failed write stops the test. The wheel and graphical types are
    // registered beside the spy type, and Rescan runs last so the files just written are listed.
    void SetUp() override {
        PhysicsLevelTest::SetUp();
        const std::string kRoot = game;
        ASSERT_TRUE(PelvorDemoData::WriteVehiclePhysics(kRoot));
        ASSERT_TRUE(PelvorDemoData::WriteVehicleScene(kRoot));
        ASSERT_TRUE(PelvorDemoData::WriteVehicleGraphicsIni(kRoot));
        m_spLevel->RegisterObjectType(new CVeskGameObjectWithVehiclePhysicsWheelType);
        m_spLevel->RegisterObjectType(new CVeskGameObjectGraphicalVehicleType);
        m_pkType = new SpyVehicleType(&m_kLog);
        m_spLevel->RegisterObjectType(m_pkType);
        Rescan();
    }
    void TearDown() override {
        CPhysicsDataSet::Release();
        PhysicsLevelTest::TearDown();
    }
    // The file system lists a folder once; it is started again to see new files.
    void Rescan() {
        // Restarts, then mounts the root as file:, which returns 0 on success.
        Restart();
        ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
    }
    // Every put rescans, so a test putting several files sees each as soon as it is written.
    void PutVehicleFile(const std::string& kFile, const std::string& kText) {
        Put(game + "/data/vehicle/" + kFile, kText);
        Rescan();
    }
    // A description carrying only the level; the type gets nothing else from these tests.
    CVeskGameObjectDescription Context() const {
        CVeskGameObjectDescription kContext;
        kContext.m_pkLevel = m_spLevel.Get();
        return kContext;
    }
    // The car made and added to the level, or null.
    CVehicle* Create(CVehicleType::CCreateArgs& kArgs) {
        // Only a car that was made is added, so a refused one leaves the level's object count as
        // it was.
        CVehicle* pkVehicle = m_pkType->CreateVehicle(kArgs, Context());
        if (pkVehicle) m_spLevel->AddObject(pkVehicle);
        return pkVehicle;
    }
    // Detail 2 picks the [high] graphics section, as TheDetailChoosesTheGraphicsSection shows.
    static void DemoCar(CVehicleType::CCreateArgs& kArgs, int iDetail = 2) {
        kArgs.m_kVehicleName = PelvorDemoData::kDemoCarName;
        kArgs.m_iDetail = iDetail;
    }

    SlotLog m_kLog;
    SpyVehicleType* m_pkType = nullptr;
};

// Keys of a section in entry order: each entry's text up to its first '=', or the whole text when
// there is none, since find gives npos and substr then keeps everything. A null section gives an
// empty list.
std::vector<std::string> SectionKeys(CVeskIniSection* pkSection) {
    std::vector<std::string> kKeys;
    for (int i = 0; pkSection && i < pkSection->GetEntryCount(); ++i) {
        const std::string kEntry = pkSection->GetEntry(i)->GetText();
        kKeys.push_back(kEntry.substr(0, kEntry.find('=')));
    }
    return kKeys;
}

}  // namespace

TEST_F(VehicleTypeTest, TheVehicleIsAssembledThroughItsSlotsInOrder) {
    CVehicleType::CCreateArgs kArgs;
    DemoCar(kArgs);
    kArgs.m_iVehicleIndex = 0;
    kArgs.m_kPosition = SgPoint3(100, 50, 7);
    CVehicle* pkVehicle = Create(kArgs);
    ASSERT_NE(pkVehicle, nullptr);
    // The slots in the order CreateVehicle calls them: physics and collision first, wheels once
    // node, name and index are set, the group bit for index 0, wheels attached to the body, skins,
    // graphics, and the effect before the update state exists.
    const SlotLog kExpected = {
        "CreatePhysicsPart",
        "CreateCollisionHandler",
        "CreateWheels Car_Humvee DemoCar 0",
        "AllocateGroupBit 0",
        "AttachWheelsToPhysics with body",
        "LoadPhysicsSkins Car_Humvee_0",
        "CreateGraphicalPart",
        "SetGraphicalPart",
        // No sound engine runs here, so no sound part.
        "CreateVehicleEffect before the update state",
    };
    EXPECT_EQ(m_kLog, kExpected);

    // The object name is the scene node's name with the vehicle index appended as _0.
    EXPECT_STREQ(pkVehicle->GetName().GetText(), "Car_Humvee_0");
    EXPECT_EQ(pkVehicle->GetLookBehindCount(), 1);
    EXPECT_EQ(pkVehicle->GetLookAheadCount(), 1);
    ASSERT_EQ(m_pkType->GetVehicleCount(), 1);
    EXPECT_EQ(m_pkType->GetVehicle(0), pkVehicle);
    EXPECT_NE(pkVehicle->GetCollisionHandler(), nullptr);
    EXPECT_NE(pkVehicle->GetVehicleEffect(), nullptr);
    // The update state, made after the effect, points back at its car.
    ASSERT_NE(pkVehicle->GetUpdateState(), nullptr);
    EXPECT_EQ(pkVehicle->GetUpdateState()->GetVehicle(), pkVehicle);
    EXPECT_EQ(pkVehicle->GetAudiblePart(), nullptr);
    // The physics model stands where the arguments put it and is the vehicle's visible node.
    ASSERT_NE(pkVehicle->GetNode(), nullptr);
    EXPECT_FLOAT_EQ(pkVehicle->GetNode()->GetTranslate().x, 100.0f);
    EXPECT_EQ(pkVehicle->GetVizMode(), CVeskGameObject::VIZ_DYNAMIC);
    EXPECT_TRUE(pkVehicle->IsTrackingVisibility());
    ASSERT_EQ(pkVehicle->GetExtraNodeCount(), 1);
    EXPECT_EQ(pkVehicle->GetExtraNode(0), pkVehicle->GetNode());
    // The graphical part lives in the level and updates inside the vehicle's update.
    CVeskGameObjectGraphicalVehicle* pkGraphics = pkVehicle->GetGraphicalPart();
    ASSERT_NE(pkGraphics, nullptr);
    EXPECT_EQ(pkGraphics->GetLevel(), m_spLevel.Get());
    EXPECT_EQ(pkGraphics->GetUpdateParent(), pkVehicle);
    EXPECT_EQ(pkGraphics->GetOwnerVehicle(), pkVehicle);
}

TEST_F(VehicleTypeTest, WithTheSoundEngineOnTheCarGetsItsSoundSettingsAndSoundPart) {
    // With the engine running, the audible part is made just before the effect.
    ASSERT_TRUE(GetSndEngine()->Initialize(0, 0, false));
    CVehicleType::CCreateArgs kArgs;
    DemoCar(kArgs);
    CVehicle* pkVehicle = Create(kArgs);
    ASSERT_NE(pkVehicle, nullptr);
    ASSERT_GE(m_kLog.size(), 2u);
    EXPECT_EQ(m_kLog[m_kLog.size() - 2], "CreateAudiblePart");
    EXPECT_EQ(m_kLog.back(), "CreateVehicleEffect before the update state");
    ASSERT_NE(pkVehicle->GetAudiblePart(), nullptr);
    EXPECT_EQ(pkVehicle->GetAudiblePart()->GetOwner(), pkVehicle);
    // CreateVehicle fills kArgs with the sound settings file it used, found under sound/.
    ASSERT_NE(kArgs.m_spAudibleIni.Get(), nullptr);
    EXPECT_NE(std::string(kArgs.m_spAudibleIni->GetPath().GetText()).find("sound/VehicleSettings.ini"), std::string::npos)
        << kArgs.m_spAudibleIni->GetPath().GetText();
    // The car file saved to the user folder gains an [audio] section naming that file, its lines
    // ending in \r\n.
    const std::string kSaved = ReadWholeFile(user + "/data/vehicle/DemoCar_0.ini");
    EXPECT_NE(kSaved.find("[audio]\r\naudibleinifilename=VehicleSettings.ini"), std::string::npos) << kSaved;
}

TEST_F(VehicleTypeTest, AfterAFailedSoundStartUpTheCarHasNoSoundPart) {
    // kMiles records calls and makes AIL_open_digital_driver fail, so Initialize returns false.
    MilesRecorder kMiles;
    kMiles.FailCall("AIL_open_digital_driver");
    MilesInstallBackend(&kMiles);
    EXPECT_FALSE(GetSndEngine()->Initialize(2, 0x800000, false));
    CVehicleType::CCreateArgs kArgs;
    DemoCar(kArgs);
    CVehicle* pkVehicle = Create(kArgs);
    ASSERT_NE(pkVehicle, nullptr);
    EXPECT_EQ(pkVehicle->GetAudiblePart(), nullptr);
    EXPECT_EQ(kArgs.m_spAudibleIni.Get(), nullptr);
    // The engine is destroyed and the backend removed before kMiles, a local, goes out of scope.
    DestroySndEngine();
    MilesInstallBackend(nullptr);
}

TEST_F(VehicleTypeTest, ACarFromTheDemoFilesHasItsTunedBodyWheelsAndGraphicsSettings) {
    CVehicleType::CCreateArgs kArgs;
    DemoCar(kArgs);
    CVehicle* pkVehicle = Create(kArgs);
    ASSERT_NE(pkVehicle, nullptr);
    CGOPhysicalVehicle* pkPhysics = pkVehicle->GetPhysicsPart();
    ASSERT_NE(pkPhysics, nullptr);
    CPhysicalVehicle* pkBody = pkPhysics->GetPhysicalVehicle();
    ASSERT_NE(pkBody, nullptr);
    // The data set's tuning, which the car file names, not the built-in car.
    EXPECT_FLOAT_EQ(pkBody->GetBodyMass(), PelvorDemoData::kDemoCarMass);
    EXPECT_FLOAT_EQ(pkPhysics->GetWheelRadius(), PelvorDemoData::kDemoCarWheelRadius);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        CVeskGameObjectWithVehiclePhysicsWheel* pkWheel = pkVehicle->GetWheelObject(i);
        ASSERT_NE(pkWheel, nullptr);
        EXPECT_EQ(pkWheel->GetLevel(), m_spLevel.Get());
        // Each wheel info of the body holds its wheel object as user value, tying body wheel i to
        // object i.
        EXPECT_EQ(pkBody->GetWheelInfo(i)->GetUserValue(), pkWheel);
        // Left front, right front, left rear, right rear, as the scene lists them.
        const SgPoint3& kAt = pkPhysics->m_akWheelPositions[i];
        // Bit 0 of i picks the side and i < 2 the axle: i = 2 gives -kDemoCarWheelX and
        // -kDemoCarWheelY, the left rear.
        EXPECT_FLOAT_EQ(kAt.x, (i & 1) ? PelvorDemoData::kDemoCarWheelX : -PelvorDemoData::kDemoCarWheelX);
        EXPECT_FLOAT_EQ(kAt.y, i < 2 ? PelvorDemoData::kDemoCarWheelY : -PelvorDemoData::kDemoCarWheelY);
    }
    ASSERT_NE(kArgs.m_spGraphicsIni.Get(), nullptr);
    ASSERT_NE(pkVehicle->GetGraphicalPart(), nullptr);
    // The tire settings come from the graphics file that kArgs now names.
    EXPECT_FLOAT_EQ(pkVehicle->GetGraphicalPart()->GetTireSettings().m_fWidth, PelvorDemoData::kDemoCarTireWidth);
    EXPECT_FLOAT_EQ(pkVehicle->GetGraphicalPart()->GetTireSettings().m_fRadius, PelvorDemoData::kDemoCarWheelRadius);

    // A second car of the same files gets a body and wheel objects of its own.
    CVehicleType::CCreateArgs kSecond;
    DemoCar(kSecond);
    kSecond.m_kPosition = SgPoint3(200, 0, 7);
    CVehicle* pkOther = Create(kSecond);
    ASSERT_NE(pkOther, nullptr);
    // The second car's name ends in _1, it has a node and wheel objects of its own, and the type
    // counts both cars.
    EXPECT_STREQ(pkOther->GetName().GetText(), "Car_Humvee_1");
    EXPECT_NE(pkOther->GetNode(), pkVehicle->GetNode());
    EXPECT_NE(pkOther->GetWheelObject(0), pkVehicle->GetWheelObject(0));
    EXPECT_EQ(m_pkType->GetVehicleCount(), 2);
}

TEST_F(VehicleTypeTest, ACarFileWithoutPhysicsIsRefusedWithALoggedLineAndNothingAdded) {
    // The car file has only a [high] section, no [physics].
    PutVehicleFile("Bare_0.ini", "[high]\r\ngraphicsinifilename=DemoCar_gfx.ini\r\n");
    TempDir kWork(true);
    // The log is reset after kWork is made, so the Error.log read below holds this call's lines.
    VeskLogResetForTests();
    const int iObjects = m_spLevel->GetObjectCount();
    CVehicleType::CCreateArgs kArgs;
    kArgs.m_kVehicleName = "Bare";
    EXPECT_EQ(m_pkType->CreateVehicle(kArgs, Context()), nullptr);
    // Shut down before Error.log is read, then reset again so later logging starts afresh.
    VeskLogShutdown();
    const std::string kLog = ReadWholeFile("Error.log");
    VeskLogResetForTests();
    EXPECT_NE(kLog.find("Bare_0.ini"), std::string::npos) << kLog;
    EXPECT_NE(kLog.find("[physics]"), std::string::npos) << kLog;
    // A refusal adds no object, counts no vehicle and calls no slot, so the spy log stays empty.
    EXPECT_EQ(m_spLevel->GetObjectCount(), iObjects);
    EXPECT_EQ(m_pkType->GetVehicleCount(), 0);
    EXPECT_TRUE(m_kLog.empty());
}

TEST_F(VehicleTypeTest, ThePhysicsFileMustHoldTheCar) {
    // A [physics] section naming a .vrf file that does not exist refuses the car too, before any
    // slot runs.
    PutVehicleFile("Odd_0.ini", "[physics]\r\nphysicsvrffilename=missing.vrf\r\n");
    const int iObjects = m_spLevel->GetObjectCount();
    CVehicleType::CCreateArgs kArgs;
    kArgs.m_kVehicleName = "Odd";
    EXPECT_EQ(m_pkType->CreateVehicle(kArgs, Context()), nullptr);
    EXPECT_EQ(m_spLevel->GetObjectCount(), iObjects);
    EXPECT_TRUE(m_kLog.empty());
}

TEST_F(VehicleTypeTest, TheDetailChoosesTheGraphicsSection) {
    PutVehicleFile("DemoCar_0.ini", "[physics]\r\nphysicstemplatename=DemoCar\r\nphysicsvrffilename=democar.vrf\r\n"
                                    "[low]\r\ngraphicsinifilename=low.ini\r\n[medium]\r\ngraphicsinifilename=\r\n"
                                    "[high]\r\ngraphicsinifilename=high.ini\r\n");
    // DemoCar_1.ini, read for index 1, has no detail sections at all.
    PutVehicleFile("DemoCar_1.ini", "[physics]\r\nphysicstemplatename=DemoCar\r\nphysicsvrffilename=democar.vrf\r\n");
    PutVehicleFile("low.ini", "[TireSettings]\r\nWidth=1\r\n");
    PutVehicleFile("high.ini", "[TireSettings]\r\nWidth=2\r\n");
    struct Case {
        int m_iIndex;
        int m_iDetail;
        const char* m_pcGraphics;  // null: none
    };
    // Detail 0 reads [low], 1 reads [medium] and any other value [high]; an empty
    // graphicsinifilename and a missing section both leave m_spGraphicsIni null while the car is
    // still made.
    const Case kCases[] = {
        {0, 0, "low.ini"},  {0, 1, nullptr},  // an empty name loads nothing
        {0, 2, "high.ini"}, {0, 7, "high.ini"},  // any other detail is high
        {1, 2, nullptr},  // no section of the detail
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(std::to_string(kCase.m_iIndex) + " detail " + std::to_string(kCase.m_iDetail));
        CVehicleType::CCreateArgs kArgs;
        DemoCar(kArgs, kCase.m_iDetail);
        kArgs.m_iVehicleIndex = kCase.m_iIndex;
        ASSERT_NE(Create(kArgs), nullptr);
        CVeskIniFile* pkGraphics = kArgs.m_spGraphicsIni.Get();
        if (!kCase.m_pcGraphics) {
            EXPECT_EQ(pkGraphics, nullptr);
            continue;
        }
        ASSERT_NE(pkGraphics, nullptr);
        EXPECT_NE(std::string(pkGraphics->GetPath().GetText()).find(kCase.m_pcGraphics), std::string::npos);
    }
}

TEST_F(VehicleTypeTest, TheCarFileGainsItsMissingKeysAndIsSaved) {
    // Plain_0.ini lacks physicstemplatename and has an empty [low], which detail 0 reads; the copy
    // saved to the user folder holds both keys.
    PutVehicleFile("Plain_0.ini", "[physics]\r\nphysicsvrffilename=democar.vrf\r\n[low]\r\n");
    CVehicleType::CCreateArgs kArgs;
    kArgs.m_kVehicleName = "Plain";
    kArgs.m_iDetail = 0;
    ASSERT_NE(Create(kArgs), nullptr);
    const std::string kSaved = ReadWholeFile(user + "/data/vehicle/Plain_0.ini");
    EXPECT_NE(kSaved.find("graphicsinifilename="), std::string::npos) << kSaved;
    EXPECT_NE(kSaved.find("physicstemplatename="), std::string::npos) << kSaved;
}

TEST_F(VehicleTypeTest, WithThePhysicsSkinTheModelStaysVisibleAndABareGraphicalPartIsMade) {
    // The game's ini asks for the physics skin; the rescan makes the file visible.
    Put(game + "/Pelvor.ini", "[GlobalVehicleOptions]\r\nUsePhysicsSkin=1\r\n");
    Rescan();
    CVehicleType::CCreateArgs kArgs;
    DemoCar(kArgs);
    CVehicle* pkVehicle = Create(kArgs);
    ASSERT_NE(pkVehicle, nullptr);
    ASSERT_NE(pkVehicle->GetGraphicalPart(), nullptr);
    // With the skin, a graphical part named by index is made without the CreateGraphicalPart slot
    // and still updates under the car, whose node keeps the physics object name.
    EXPECT_STREQ(pkVehicle->GetGraphicalPart()->GetName().GetText(), "GraphicalVehicle 0");
    EXPECT_EQ(pkVehicle->GetGraphicalPart()->GetUpdateParent(), pkVehicle);
    EXPECT_EQ(std::count(m_kLog.begin(), m_kLog.end(), "CreateGraphicalPart"), 0);
    EXPECT_STREQ(pkVehicle->GetNode()->GetName(), CVehicleType::kPhysicsObjectName);
}

TEST_F(GameIniDiskTest, GlobalVehicleOptionsGainTheirKeysInOrderAndAreReadOnce) {
    // The file holds two options; the rest take defaults, such as lights on, 2000 for the
    // unmovable mass and scratch_particles.ini.
    Put(game + "/Pelvor.ini", "[GlobalVehicleOptions]\r\nScratchParticleSystemCount=7\r\nUsePhysicsSkin=1\r\n");
    Restart();
    ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
    CVehicleGlobalOptions& kOptions = GetVehicleGlobalOptions();
    EXPECT_EQ(kOptions.m_iScratchParticleSystemCount, 7);
    EXPECT_TRUE(kOptions.m_bUsePhysicsSkin);
    EXPECT_TRUE(kOptions.m_bVehicleLights);
    EXPECT_FLOAT_EQ(kOptions.m_fUnmovableMassForDamageCalculations, 2000.0f);
    EXPECT_STREQ(kOptions.m_kScratchParticleSystemIniFileName.GetText(), "scratch_particles.ini");

    CVeskIniFile* pkIni = CVeskGameObjectsState::GetApplicationIni();
    // The file's own keys keep their place and the missing ones follow in a fixed order; the
    // section is then saved to the user folder.
    const std::vector<std::string> kExpected = {
        "ScratchParticleSystemCount", "UsePhysicsSkin",  // as the file had them
        "VehicleLights", "RecalcNormalsAfterDamage", "ParticleSystems", "Morphing", "GlobalMorphDelay",
        "m_UseDamageModel", "Shadows", "DumpSG", "SkipCulling", "m_UseCheapNodeUpdate", "UseTrackSpecificEnvMaps",
        "ScratchParticleSystemIniFileName", "SurfaceDetection", "UseUnmovableMassForDamageCalculations",
        "UnmovableMassForDamageCalculations", "AIUnmovableDamageMultiplier", "UseRaycastWithRespawnVehicle",
        "RaycastRespawnMargin", "RaycastRespawnLength", "HumanRespawnDelayInSeconds"};
    EXPECT_EQ(SectionKeys(pkIni->FindSection("GlobalVehicleOptions")), kExpected);
    const std::string kSaved = ReadWholeFile(user + "/Pelvor.ini");
    EXPECT_NE(kSaved.find("HumanRespawnDelayInSeconds"), std::string::npos) << kSaved;

    // Later changes to the file reach no one until the next run.
    VeskString* pkLights = pkIni->FindSection("GlobalVehicleOptions")->FindEntry("VehicleLights");
    ASSERT_NE(pkLights, nullptr);
    *pkLights = VeskString("VehicleLights=0");
    // GetVehicleGlobalOptions returns the same object on each call, and its values stay as first
    // read.
    EXPECT_EQ(&GetVehicleGlobalOptions(), &kOptions);
    EXPECT_TRUE(GetVehicleGlobalOptions().m_bVehicleLights);
}

TEST(TireSettings, OutOfRangeValuesTakeTheDefaults) {
    struct Case {
        const char* m_pcText;
        float m_fWidth;
        float m_fRadius;
    };
    const Case kCases[] = {
        {"", 3.0f, 4.0f},
        {"[TireSettings]\r\nWidth=0.2\r\nRadius=40\r\n", 3.0f, 40.0f},
        {"[TireSettings]\r\nWidth=30\r\nRadius=0.4\r\n", 30.0f, 0.4f},
        {"[TireSettings]\r\nWidth=30.5\r\nRadius=40.5\r\n", 3.0f, 4.0f},
        {"[TireSettings]\r\nWidth=0.3\r\nRadius=0.39\r\n", 0.3f, 4.0f},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcText);
        CVeskRCPtr<CVeskIniFile> spIni(new CVeskIniFakeFile(VeskString("car"), VeskString(kCase.m_pcText)));
        CVehicleTireSettings kTires;
        // Both start at -1, so any default seen afterwards was written by ReadTireSettings.
        kTires.m_fWidth = kTires.m_fRadius = -1.0f;
        ReadTireSettings(spIni.Get(), kTires);
        EXPECT_FLOAT_EQ(kTires.m_fWidth, kCase.m_fWidth);
        EXPECT_FLOAT_EQ(kTires.m_fRadius, kCase.m_fRadius);
    }
    // Missing keys are written with their defaults.
    CVeskRCPtr<CVeskIniFile> spEmpty(new CVeskIniFakeFile(VeskString("car"), VeskString("")));
    CVehicleTireSettings kTires;
    ReadTireSettings(spEmpty.Get(), kTires);
    // Reading an empty file adds Width, then Radius.
    EXPECT_EQ(SectionKeys(spEmpty->FindSection("TireSettings")), (std::vector<std::string>{"Width", "Radius"}));
}

namespace {

// A four-vertex shape with the texture sets given, one after another.
SgPointer<SgTriShape> Quad(const std::vector<float>& kSetOffsets) {
    // Vertices (0,0), (1,0), (0,1) and (1,1) come from the bits of i, and two triangles 0-1-2 and
    // 1-3-2. The first texture set has u = kSetOffsets[0] and v = i, so kSetOffsets must not be
    // empty; each further offset appends one more set built the same way.
    auto* pkVertex = static_cast<SgPoint3*>(VeskMem::AllocObject(sizeof(SgPoint3) * 4));
    auto* pkTexture = static_cast<SgPoint2*>(VeskMem::AllocObject(sizeof(SgPoint2) * 4));
    auto* pusList = static_cast<unsigned short*>(VeskMem::AllocObject(sizeof(unsigned short) * 6));
    for (int i = 0; i < 4; ++i) {
        pkVertex[i] = SgPoint3(static_cast<float>(i & 1), static_cast<float>(i >> 1), 0.0f);
        pkTexture[i] = SgPoint2(kSetOffsets[0], static_cast<float>(i));
    }
    const unsigned short ausList[6] = {0, 1, 2, 1, 3, 2};
    for (int i = 0; i < 6; ++i) pusList[i] = ausList[i];
    SgPointer<SgTriShape> spShape = new SgTriShape(4, pkVertex, nullptr, nullptr, pkTexture, 2, pusList);
    for (size_t s = 1; s < kSetOffsets.size(); ++s) {
        SgPoint2 akSet[4];
        for (int i = 0; i < 4; ++i) akSet[i] = SgPoint2(kSetOffsets[s], static_cast<float>(i));
        spShape->GetModelData()->AppendTextureSet(akSet);
    }
    return spShape;
}

// "Door" of a normal and a damaged tree: a texture-change node at the place with the threshold
// text, over a quad.
SgPointer<SgNode> ChangeNode(const char* pcName, const char* pcThreshold, SgGeometry* pkShape,
                             const SgPoint3& kAt = SgPoint3(0, 0, 0)) {
    // The text marks the node as a texture-change part; the [TextureChange] section with
    // changeValue goes in only when a threshold is given, so null leaves it out.
    std::string kText = "[general]\r\ntexturechange=true\r\n";
    if (pcThreshold) kText += std::string("[TextureChange]\r\nchangeValue=") + pcThreshold + "\r\n";
    SgPointer<SgNode> spNode = MakeNode(pcName, kText.c_str(), {pkShape});
    spNode->SetTranslate(kAt);
    return spNode;
}

// Walks the geometry's property list from head to end, keeping list order.
std::vector<SgProperty*> PropertiesOf(SgGeometry* pkGeometry) {
    std::vector<SgProperty*> kOut;
    const SgPropertyList& kList = pkGeometry->GetPropertyList();
    for (SgPropertyList::Position pos = kList.GetHeadPos(); pos;) kOut.push_back(kList.GetNext(pos));
    return kOut;
}

}  // namespace

TEST(PropertyChanger, AnItemOfThresholdZeroSwitchesAtTheFirstPositiveAmountAndBack) {
    SgPointer<SgTriShape> spNormalShape = Quad({0.0f});
    SgPointer<SgMaterialProperty> spNormalMaterial = new SgMaterialProperty;
    spNormalShape->AttachProperty(spNormalMaterial);

    SgPointer<SgTriShape> spDamagedShape = Quad({0.0f, 0.5f});
    SgPointer<SgMaterialProperty> spDamagedMaterial = new SgMaterialProperty;
    SgPointer<SgTexturingProperty> spDamagedTexturing = new SgTexturingProperty;
    // The base map reads the damaged shape's second set; a decal goes.
    spDamagedTexturing->SetMap(SgTexturingProperty::BASE_INDEX, new SgTexturingProperty::Map(nullptr, 1));
    spDamagedTexturing->SetMap(SgTexturingProperty::DECAL_BASE, new SgTexturingProperty::Map(nullptr, 0));
    spDamagedShape->AttachProperty(spDamagedMaterial);
    spDamagedShape->AttachProperty(spDamagedTexturing);

    // Door has threshold 0 and stands at x = 5; Hood has no threshold and no damaged twin.
    SgPointer<SgNode> spNormal = MakeNode("Car", nullptr, {ChangeNode("Door", "0", spNormalShape, SgPoint3(5, 0, 0)),
                                                           ChangeNode("Hood", nullptr, Quad({0.0f}))});
    // The damaged door is named DOOR, yet Build pairs it with Door.
    SgPointer<SgNode> spDamaged = MakeNode("CarDamaged", nullptr, {ChangeNode("DOOR", nullptr, spDamagedShape)});
    CVeskRCPtr<CVeskPropertyChanger> spChanger = new CVeskPropertyChanger;
    spChanger->Build(spNormal, spDamaged);
    // The hood has no damaged twin.
    ASSERT_EQ(spChanger->GetItemCount(), 1);
    CVeskPropertyChangeItem* pkItem = spChanger->GetItem(0);
    EXPECT_FLOAT_EQ(pkItem->GetThreshold(), 0.0f);
    EXPECT_EQ(pkItem->GetGeometry(), spNormalShape.Get());
    EXPECT_FLOAT_EQ(pkItem->GetPosition().x, 5.0f);
    // Build copies the damaged shape's second set onto the normal shape: two sets now, with u =
    // 0.5 in set 1.
    ASSERT_EQ(spNormalShape->GetModelData()->GetTextureSets(), 2);
    EXPECT_FLOAT_EQ(spNormalShape->GetModelData()->GetTextureSet(1)[2].x, 0.5f);

    // The item is 5 from kFar's centre and 5² = 25, so this point lies exactly on the edge that
    // its 25 sets, and that counts as outside.
    const CVeskPropertyChanger::CDamagePoint kFar = {SgPoint3(0, 0, 0), 25.0f, 1.0f};
    spChanger->ApplyDamage(&kFar, 1);  // exactly at the radius: outside
    // A point on the item with amount 0 leaves it unchanged.
    const CVeskPropertyChanger::CDamagePoint kNothing = {SgPoint3(5, 0, 0), 1.0f, 0.0f};
    spChanger->ApplyDamage(&kNothing, 1);
    EXPECT_FALSE(pkItem->IsChanged());
    EXPECT_FALSE(spChanger->IsChanged());
    EXPECT_EQ(PropertiesOf(spNormalShape), std::vector<SgProperty*>{spNormalMaterial.Get()});

    // At (5, 1, 0) the item is 1 away, well inside 4, and any amount above 0 passes threshold 0.
    const CVeskPropertyChanger::CDamagePoint kHit = {SgPoint3(5, 1, 0), 4.0f, 0.01f};
    spChanger->ApplyDamage(&kHit, 1);
    EXPECT_TRUE(pkItem->IsChanged());
    EXPECT_TRUE(spChanger->IsChanged());
    // Once changed, the normal shape carries the damaged material itself plus a copy of the
    // damaged texturing, with the base map on set 1 and the decal gone.
    const std::vector<SgProperty*> kChanged = PropertiesOf(spNormalShape);
    ASSERT_EQ(kChanged.size(), 2u);
    SgTexturingProperty* pkCopy = nullptr;
    for (SgProperty* pkProperty : kChanged) {
        if (pkProperty == spDamagedMaterial.Get()) continue;
        pkCopy = SgDynamicCast<SgTexturingProperty>(pkProperty);
    }
    ASSERT_NE(pkCopy, nullptr);
    EXPECT_NE(pkCopy, spDamagedTexturing.Get());
    ASSERT_NE(pkCopy->GetBaseMap(), nullptr);
    EXPECT_EQ(pkCopy->GetBaseMap()->GetTextureIndex(), 1u);
    EXPECT_EQ(pkCopy->GetMapCount() > SgTexturingProperty::DECAL_BASE ? pkCopy->GetMap(SgTexturingProperty::DECAL_BASE)
                                                                         : nullptr,
              nullptr);
    // The damaged tree's own property is untouched.
    EXPECT_NE(spDamagedTexturing->GetMap(SgTexturingProperty::DECAL_BASE), nullptr);

    // A repair of -5 takes the value down to 0, not below, and the shape gets its own material
    // back, alone.
    const CVeskPropertyChanger::CDamagePoint kRepair = {SgPoint3(5, 0, 0), 1.0f, -5.0f};
    spChanger->ApplyDamage(&kRepair, 1);
    EXPECT_FLOAT_EQ(pkItem->GetValue(), 0.0f);
    EXPECT_FALSE(pkItem->IsChanged());
    EXPECT_EQ(PropertiesOf(spNormalShape), std::vector<SgProperty*>{spNormalMaterial.Get()});
}

TEST(PropertyChanger, AMapWhoseSetCannotBeCarriedOverIsDropped) {
    SgPointer<SgTriShape> spNormalShape = Quad({0.0f});
    // Fewer vertices than the normal shape: its sets cannot be copied vertex for vertex.
    auto* pkVertex = static_cast<SgPoint3*>(VeskMem::AllocObject(sizeof(SgPoint3) * 3));
    auto* pkTexture = static_cast<SgPoint2*>(VeskMem::AllocObject(sizeof(SgPoint2) * 3));
    auto* pusList = static_cast<unsigned short*>(VeskMem::AllocObject(sizeof(unsigned short) * 3));
    for (int i = 0; i < 3; ++i) {
        pkVertex[i] = SgPoint3(static_cast<float>(i), 0, 0);
        pkTexture[i] = SgPoint2(0, 0);
        pusList[i] = static_cast<unsigned short>(i);
    }
    SgPointer<SgTriShape> spSmall = new SgTriShape(3, pkVertex, nullptr, nullptr, pkTexture, 1, pusList);
    SgPointer<SgTexturingProperty> spTexturing = new SgTexturingProperty;
    spTexturing->SetMap(SgTexturingProperty::BASE_INDEX, new SgTexturingProperty::Map(nullptr, 0));
    // The detail map reads set 3, which the small shape does not have.
    spTexturing->SetMap(SgTexturingProperty::DETAIL_INDEX, new SgTexturingProperty::Map(nullptr, 3));
    spSmall->AttachProperty(spTexturing);

    SgPointer<SgNode> spNormal = ChangeNode("Door", "0.5", spNormalShape);
    SgPointer<SgNode> spDamaged = ChangeNode("Door", nullptr, spSmall);
    CVeskRCPtr<CVeskPropertyChanger> spChanger = new CVeskPropertyChanger;
    spChanger->Build(spNormal, spDamaged);
    ASSERT_EQ(spChanger->GetItemCount(), 1);
    // The changed set holds only the texturing copy; since the sets cannot be carried over, both
    // maps are dropped and no set is appended to the normal shape.
    const CVeskArray<SgPointer<SgProperty>>& kSet = spChanger->GetItem(0)->GetChangedSet();
    ASSERT_EQ(kSet.GetCount(), 1);
    auto* pkCopy = SgDynamicCast<SgTexturingProperty>(kSet[0].Get());
    ASSERT_NE(pkCopy, nullptr);
    EXPECT_EQ(pkCopy->GetBaseMap(), nullptr);
    EXPECT_EQ(pkCopy->GetMap(SgTexturingProperty::DETAIL_INDEX), nullptr);
    EXPECT_EQ(spNormalShape->GetModelData()->GetTextureSets(), 1);
}
