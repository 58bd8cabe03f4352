// The race set-up on small generated tracks with start markers and police posts: the level's
// types, the cars with their drivers, the directors, and the catch-up and ghost rules.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Libraries/SgSDK/geometry/SgGeometry.h"
#include "Libraries/SgSDK/geometry/SgGeometryData.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/ai/CAIVehicleDriverOpponent.h"
#include "game/ai/CAppCopVehicleDriver.h"
#include "game/ai/traffic/CAICheapTrafficVehicleType.h"
#include "game/cameras/CAppCinematicDirector.h"
#include "game/effects/particles/CParticleSystemType.h"
#include "game/physics/CPhysicsDataSet.h"
#include "game/props/CAppGOESpawnPointType.h"
#include "game/props/CAppGameObjectDedicatedType.h"
#include "game/vehicles/CAppGOStartPositionType.h"
#include "game/vehicles/CAppGhostVehicleType.h"
#include "game/vehicles/CAppPlayerVehicle.h"
#include "game/vehicles/CAppVehicleDetectionPhantomObjectType.h"
#include "game/vehicles/CVehicleMotionRecorderType.h"
#include "game/vehicles/controls/CAppHumanVehicleDriver.h"
#include "game/vehicles/controls/CVehicleController.h"
#include "game/vehicles/controls/CVehicleControllerStrategy.h"
#include "game/vehicles/graphics/CVehicleMorph.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicle.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicleType.h"
#include "game/vehicles/graphics/CVeskVehicleLODInfo.h"
#include "game/vehicles/sound/CAudibleVehicle.h"
#include "game/world/CVeskGameObjectSkyBoxType.h"
#include "shell/CVeskSgCamera.h"
#include "shell/CVeskSgScene.h"
#include "sound/CSndEnginePC.h"
#include "sound/CSndState.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "tests/game/race/RaceControllerFixture.h"
#include "tests/shell/SceneTestSupport.h"
#include "tests/sound/RecordingSndEngine.h"
#include "tests/support/TempDir.h"
#include "tools/demodata/PelvorDemoData.h"
#include "tools/demodata/PelvorDemoMenuCars.h"

namespace {

// What the set-up asked of the level and of the car factory.
class RecordingRace : public CAppGameCtrl1PlayerRace {
public:
    // One entry per car the set-up asked for, in call order: the car name, the colour and second
    // indices handed to the factory, the listener, and the name of the start node the car was
    // placed on.
    struct CarRequest {
        std::string kName;
        int iColor;
        // Human cars are expected to carry the number of screens here, and the computer racer on
        // the fourth start carries 3.
        int iSecond;
        // Listener value passed by the set-up; the first human is expected to get 0, the second 1,
        // and computer cars 0.
        int iListener;
        // Read from the start record's node, so it names a marker written by WriteTrack, such as
        // "pole" or "post0".
        std::string kMarker;
    };

    // Records the request and only then lets the base class build the car, so an entry exists even
    // for a car the base class then fails to make, such as the "Bare" car of the missing-start
    // case.
    CAppPlayerVehicle* CreateVehicle(const VeskString& kName, int iColorIndex, int iSecondIndex,
                                     const CAppStartRecord& kStart, int iListener) override {
        m_kCars.push_back({kName.GetText(), iColorIndex, iSecondIndex, iListener, kStart.m_spNode->GetName()});
        return CAppGameCtrl1PlayerRace::CreateVehicle(kName, iColorIndex, iSecondIndex, kStart, iListener);
    }
    // A police request carries no colour, second index or listener here, so the entry stores the
    // fixed values 1, 0 and 0; checks of those fields on police entries see these constants.
    CAppPlayerVehicle* CreatePoliceVehicle(const VeskString& kName, const CAppCopStartRecord& kStart) override {
        m_kCars.push_back({kName.GetText(), 1, 0, 0, kStart.m_spNode->GetName()});
        return CAppGameCtrl1PlayerRace::CreatePoliceVehicle(kName, kStart);
    }

    // Type names in the order RegisterLevelType was called; the registration case compares the
    // whole list against the expected order.
    std::vector<std::string> m_kTypes;
    std::vector<CarRequest> m_kCars;

protected:
    // The name is kept before forwarding; whether the level can find the type again is checked
    // separately by name.
    void RegisterLevelType(CVeskGameObjectType* pkType) override {
        m_kTypes.push_back(pkType->GetName().GetText());
        CAppGameCtrl1PlayerRace::RegisterLevelType(pkType);
    }
};

// Each new listener gets the next number; the engine itself stays off.
class ListenerEngine : public CSndEnginePC {
public:
    // Installs itself as the sound state's engine for its lifetime and the destructor clears the
    // pointer, so it must outlive every race loaded while it is in place.
    ListenerEngine() { CSndState::Get().m_pkEngine = this; }
    ~ListenerEngine() override { CSndState::Get().m_pkEngine = nullptr; }
    // Ids count 1, 2, ... from the last reset of m_iLast; the case loop sets it back to 0 so each
    // load starts the numbering again.
    CSndListenerId AddListener() override { return CSndListenerId(++m_iLast); }
    int m_iLast = 0;
};

// A start marker to write: the node's name and the startorder value put into its INI text.
struct Marker {
    const char* pcName;
    int iStartOrder;
};

class CAppRaceSetUpTest : public RaceControllerTest {
protected:
    // Writes the car data every case needs: physics, scene and graphics INI of the demo car, three
    // police car files sharing one physics section, a car file with no physics, and the car list.
    void SetUp() override {
        RaceControllerTest::SetUp();
        const std::string kRoot = data.Path();
        ASSERT_TRUE(PelvorDemoData::WriteVehiclePhysics(kRoot));
        ASSERT_TRUE(PelvorDemoData::WriteVehicleScene(kRoot));
        ASSERT_TRUE(PelvorDemoData::WriteVehicleGraphicsIni(kRoot));
        // The [physics] section that lets a car be built, naming the demo physics template and its
        // physics scene, with CRLF line ends.
        const std::string kCar = std::string("[physics]\r\nphysicstemplatename=") + PelvorDemoData::kDemoCarName +
                                 "\r\nphysicsvrffilename=" + PelvorDemoData::kDemoCarPhysicsScene + "\r\n";
        // cop01, cop02 and interceptor are the names the police cases expect; each gets its own
        // "_0.ini" with the same physics section.
        for (const char* pcCar : {"cop01", "cop02", "interceptor"}) Write(std::string("data/vehicle/") + pcCar + "_0.ini", kCar);
        // A car file without a physics model: no car can be made of it.
        Write("data/vehicle/Bare_0.ini", "[high]\r\n");
        // Car id 1, the default of AddPlayer, maps to the demo car; id 2 maps to "Bare", which the
        // missing-start case uses to make a car fail.
        Write("data/Common/Cars.ini",
              std::string("[Cars]\nCarsCount=2\n[Cars0]\nId=1\nVehicleName=") + PelvorDemoData::kDemoCarName +
                  "\n[Cars1]\nId=2\nVehicleName=Bare\n");
    }
    // Only a race still held is shut down and released; cases that did this themselves set
    // m_spRace to null first, so nothing is released twice. The race goes before the physics data
    // set and before the base fixture's teardown.
    void TearDown() override {
        if (m_spRace.IsValid()) {
            m_spRace->Shutdown();
            m_spRace->ReleaseLevel();
        }
        m_spRace = nullptr;
        CPhysicsDataSet::Release();
        RaceControllerTest::TearDown();
    }

    // A track with start markers (their children stand for the grid's signs) and police posts,
    // each with its "Cop" kind.
    void WriteTrack(const std::string& kIni, const std::vector<Marker>& kStarts,
                    const std::vector<std::string>& kPosts = {}) {
        // The INI text is written exactly as given, so each case chooses its own sections and line
        // ends.
        Write(kTrackIni, kIni);
        SgPointer<SgNode> spRoot = MakeNode("track");
        // A ground triangle gives the scene geometry besides the markers.
        spRoot->AttachChild(MakeTriangles("ground", 1));
        // Running x position: each start and then each post stands 30 further along. With four
        // starts and two posts, the starts stand at x 30, 60, 90, 120 and the posts at 150 and
        // 180.
        float fX = 0.0f;
        for (const Marker& kStart : kStarts) {
            // Each marker's INI gives the PlayerStart type and the startorder that the set-up
            // sorts the starts by.
            const std::string kText =
                "[General]\r\nType=PlayerStart\r\n[playerstart]\r\nstartorder=" + std::to_string(kStart.iStartOrder) + "\r\n";
            // The child "sign" triangle hangs under the marker node.
            SgPointer<SgNode> spMarker = MakeNode(kStart.pcName, kText.c_str(), {MakeTriangles("sign", 1)});
            // x is raised before it is used, so the first marker stands at x 30; the
            // computer-police case relies on start i standing at 30*(i+1).
            spMarker->SetTranslate(SgPoint3(fX += 30.0f, 0.0f, 2.0f));
            spRoot->AttachChild(spMarker);
        }
        // Posts are named post0, post1, ... in list order, which is how the police cases recognise
        // where each car was put.
        int iPost = 0;
        for (const std::string& kKind : kPosts) {
            // The post's kind goes into [Cop] Type; the cases use "State", "FBI" and "fbi".
            const std::string kText = "[General]\r\nType=Cop\r\n[Cop]\r\nType=" + kKind + "\r\n";
            SgPointer<SgNode> spPost = MakeNode(("post" + std::to_string(iPost++)).c_str(), kText.c_str());
            // Posts sit at y 50, off the line of the starts.
            spPost->SetTranslate(SgPoint3(fX += 30.0f, 50.0f, 2.0f));
            spRoot->AttachChild(spPost);
        }
        WriteScene(kTrackScene, {spRoot});
    }
    // Builds one CPlayerInfo; iColorSet is stored as m_iPlayerOption, and the defaults give a role
    // 0 player on car id 1 with colour set 0.
    static void AddPlayer(CGameRunSettings& kSettings, int iPlayerId, int iSlot, int iRole = 0, int iCarId = 1,
                          int iColorSet = 0) {
        CPlayerInfo kPlayer;
        kPlayer.m_iPlayerId = iPlayerId;
        kPlayer.m_iPlayerSlot = iSlot;
        kPlayer.m_iRole = iRole;
        kPlayer.m_iCarId = iCarId;
        kPlayer.m_iPlayerOption = iColorSet;
        kSettings.AddPlayer(kPlayer);
    }
    // The whole load of the race with the run settings as they stand.
    RecordingRace& Load() {
        // Each call replaces the race the fixture holds and runs both halves of the track load;
        // the returned reference stays valid only while m_spRace holds that race.
        m_spRace = new RecordingRace;
        LoadTrack(*m_spRace);
        FinishTrack(*m_spRace);
        return *m_spRace;
    }
    CRaceGameLevel* Level() const { return m_spRace->GetLevel(); }
    // Null when the name is not registered or the type is of another class, which lets the mode
    // case check that the ghost types are absent.
    template <class T>
    T* Type(const char* pcName) const {
        return dynamic_cast<T*>(Level()->FindObjectType(VeskString(pcName)));
    }
    // The driver lists hold object refs; the static cast assumes every entry is a vehicle driver.
    static CVehicleDriver* Driver(CVeskArray<CVeskObjectRef>& kList, int i) {
        return static_cast<CVehicleDriver*>(kList[i].Get());
    }
    // "Local Inter" of the track's [CopType], or "none" without the section.
    static std::string CopTypes(CAppGameCtrl1PlayerRace& kRace) {
        // GetTrackIniFile fills spIni; a missing file or section gives "none", a missing key shows
        // as "?". After a load with police and no [CopType] in the track, the result is expected
        // to be "cop01 cop02".
        CVeskRCPtr<CVeskIniFile> spIni;
        kRace.GetTrackIniFile(spIni);
        CVeskIniSection* pkSection = spIni.IsValid() ? spIni->FindSection("CopType") : nullptr;
        if (!pkSection) return "none";
        return std::string(pkSection->GetString("Local", "?").GetText()) + " " + pkSection->GetString("Inter", "?").GetText();
    }

    // Owner of the race under test; TearDown releases whatever is still here.
    CVeskRCPtr<RecordingRace> m_spRace;
};

}  // namespace

// No starts and no players, so only the level types are set up and the list shows every type
// registered for play mode 0.
TEST_F(CAppRaceSetUpTest, TheLevelTypesAreRegisteredInOrderWithTheLevelGroupBit) {
    WriteTrack("[General]\nName=test\n", {});
    CGameRunSettings& kSettings = Start();
    kSettings.m_iPlayMode = 0;
    RecordingRace& kRace = Load();
    EXPECT_EQ(kRace.m_kTypes,
              (std::vector<std::string>{
                  "Corona", "VehicleDriverType", "IntroCameraAnimation", "Replace", "SkidMarkType", "SPOSimWait",
                  "SPOStartEnd", "Sun", "Trigger", "Water", "Waypoint", "Physics", "VEHICLEwheel", "VeskChunkDelimiter",
                  "Animation", "TriggerVehicleSurface", "TriggerVehicleRespawn", "Lantern", "Sirene",
                  "GOTimeControllerAnimation", "EnvironmentalSoundTrigger", "PlayerStart", "Cop", "AppCinematicDirector",
                  "SkyBox", "ParticleSystem", "DedicatedObject", "Arrow", "VehicleDetectionPhantomObject",
                  "PlayerVehicle", "Vehicle", "GraphicVehicle", "CheapTrafficVehicle", "SpawnPoint"}));
    // Every recorded name must be found again by name in the level.
    for (const std::string& kName : kRace.m_kTypes) EXPECT_NE(Level()->FindObjectType(VeskString(kName.c_str())), nullptr) << kName;
    // G is the first bit after the level was made; the traffic also takes the second allocator's.
    EXPECT_EQ(Type<CAppGameObjectDedicatedType>("DedicatedObject")->m_uiMovableGroupMask, 0x800u);
    auto* pkTraffic = Type<CAICheapTrafficVehicleType>("CheapTrafficVehicle");
    // The traffic type's level bit and its own bit both equal the dedicated objects' group mask,
    // 0x800.
    EXPECT_EQ(pkTraffic->GetLevelGroupBit(), 0x800u);
    EXPECT_EQ(pkTraffic->GetOwnGroupBit(), 0x800u);
    // Traffic takes its geometry from the race's physics geometry cache.
    EXPECT_EQ(pkTraffic->GetGeometryCache(), kRace.GetPhysicsGeometryCache());
    EXPECT_FLOAT_EQ(Type<CParticleSystemType>("ParticleSystem")->GetDefaultMinCameraLODAdjust(), 0.6f);
}

// One row per run setting: play mode, race setting and damage, with the expected presence of the
// ghost types, the spawn kind mask and the phantom mode section.
TEST_F(CAppRaceSetUpTest, TheModeChoosesTheGhostTypesSpawnKindsAndPhantomSection) {
    WriteTrack("[General]\nName=test\n", {});
    CGameRunSettings& kSettings = Start();
    // Only the row with play mode 1 and race setting 1 expects the ghost types; play mode 7
    // expects an empty phantom section.
    const struct {
        int iPlayMode;
        int iRaceSetting;
        int iDamage;
        bool bGhost;
        uint32_t uiSpawnKinds;
        const char* pcPhantomSection;
    } akCases[] = {
        {1, 1, 1, true, 0x63, "TimeTrial"},  {1, 0, 1, false, 0x63, "TimeTrial"}, {0, 1, 0, false, 0x60, "singlerace"},
        {2, 1, 1, false, 0x63, "duel"},      {3, 1, 1, false, 0x40, "copvsracer"}, {3, 1, 0, false, 0x40, "copvsracer"},
        {7, 1, 0, false, 0x60, ""},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(std::to_string(kCase.iPlayMode) + " " + std::to_string(kCase.iRaceSetting) + " " +
                     std::to_string(kCase.iDamage));
        // The same settings object is changed between rows, and each row builds a fresh race.
        kSettings.m_iPlayMode = kCase.iPlayMode;
        kSettings.m_iRaceSetting = kCase.iRaceSetting;
        kSettings.m_iDamageEnabled = kCase.iDamage;
        m_spRace = new RecordingRace;
        // Only the level steps run, without FinishTrack, so the types exist but no car is made.
        while (m_spRace->LoadLevelStep()) {
        }
        EXPECT_EQ(Type<CAppGhostVehicleType>("GhostCar") != nullptr, kCase.bGhost);
        EXPECT_EQ(Type<CVehicleMotionRecorderType>("VehicleRecorder") != nullptr, kCase.bGhost);
        EXPECT_EQ(Type<CAppGOESpawnPointType>("SpawnPoint")->GetAllowedKinds(), kCase.uiSpawnKinds);
        // Until the objects are made (it lets go then).
        EXPECT_EQ(Type<CAppGOESpawnPointType>("SpawnPoint")->GetGeometryCache(), m_spRace->GetSceneCache());
        EXPECT_STREQ(Type<CAppVehicleDetectionPhantomObjectType>(CAppVehicleDetectionPhantomObjectType::TYPE_NAME)
                         ->GetModeSection()
                         .GetText(),
                     kCase.pcPhantomSection);
        // The ghost types come just before the spawn points.
        if (kCase.bGhost) {
            const std::vector<std::string> kTail(m_spRace->m_kTypes.end() - 3, m_spRace->m_kTypes.end());
            EXPECT_EQ(kTail, (std::vector<std::string>{"GhostCar", "VehicleRecorder", "SpawnPoint"}));
        }
        // Releases the level before the next row assigns a new race to m_spRace.
        m_spRace->ReleaseLevel();
    }
}

// Times of day 0 to 3 expect heights 1 to 4 from SkyBox, SkyBox2, SkyBox3 and SkyBox4; time 5
// expects the plain [SkyBox] height 1, and the [TimeOfDaySettings] value 9 is never expected.
TEST_F(CAppRaceSetUpTest, TheSkyComesFromTheSkyBoxSectionOfTheTimeOfDay) {
    WriteTrack("[SkyBox]\nSkyBoxHeight=1\n[SkyBox2]\nSkyBoxHeight=2\n[SkyBox3]\nSkyBoxHeight=3\n"
               "[SkyBox4]\nSkyBoxHeight=4\n[TimeOfDaySettings]\nSkyBoxHeight=9\n",
               {});
    CGameRunSettings& kSettings = Start();
    // Pairs of time of day and expected sky height.
    for (const auto& [iTimeOfDay, fHeight] : {std::pair{0, 1.0f}, {1, 2.0f}, {2, 3.0f}, {3, 4.0f}, {5, 1.0f}}) {
        kSettings.m_iTimeOfDay = iTimeOfDay;
        m_spRace = new RecordingRace;
        while (m_spRace->LoadLevelStep()) {
        }
        EXPECT_EQ(Type<CVeskGameObjectSkyBoxType>("SkyBox")->GetSettings().m_fHeight, fHeight) << iTimeOfDay;
        m_spRace->ReleaseLevel();
    }
}

// Time of day 0 reads [EnvMapModifiers] with one entry and time 2 reads [EnvMapModifiers3] with
// two; time 1 finds no [EnvMapModifiers2] and gets none.
TEST_F(CAppRaceSetUpTest, TheCarsTakeTheEnvironmentMapsOfTheTimeOfDay) {
    WriteTrack("[EnvMapModifiers]\nCount=1\n0=*,day.tga\n[EnvMapModifiers3]\nCount=2\n0=*,dusk.tga\n1=Body*,dusk2.tga,0.5\n",
               {});
    CGameRunSettings& kSettings = Start();
    for (const auto& [iTimeOfDay, iCount] : {std::pair{0, 1}, {1, 0}, {2, 2}}) {
        kSettings.m_iTimeOfDay = iTimeOfDay;
        m_spRace = new RecordingRace;
        while (m_spRace->LoadLevelStep()) {
        }
        EXPECT_EQ(Type<CVeskGameObjectGraphicalVehicleType>("GraphicVehicle")->GetEnvMapModifierCount(), iCount)
            << iTimeOfDay;
        m_spRace->ReleaseLevel();
    }
}

// The four starts are declared out of order; sorted by startorder with equal ones kept in creation
// order they become pole, alsoPole, second, late.
TEST_F(CAppRaceSetUpTest, HumansGetTheirListenersScreenCountAndStartsInSlotOrder) {
    WriteTrack("[General]\nName=test\n", {{"late", 3}, {"pole", 1}, {"second", 2}, {"alsoPole", 1}});
    // The engine has to live through every case's load so that AddListener is answered by it.
    ListenerEngine kEngine;
    const struct {
        int iHumans;
        std::vector<int> kListeners;
        int iScreens;
    } akCases[] = {{1, {0}, 1}, {2, {0, 1}, 2}};
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.iHumans);
        // Listener ids start again for each case.
        kEngine.m_iLast = 0;
        CGameRunSettings& kSettings = Start();
        kSettings.m_iPlayMode = 0;
        // Police are asked for, but the track has no posts, so no police car is made.
        kSettings.m_byPolice = 1;
        for (int i = 0; i < kCase.iHumans; ++i) AddPlayer(kSettings, i + 1, i);
        // A computer racer on the fourth start.
        AddPlayer(kSettings, 5, 3);
        RecordingRace& kRace = Load();
        // One car per human plus the computer racer.
        ASSERT_EQ(static_cast<int>(kRace.m_kCars.size()), kCase.iHumans + 1);
        // Slots index the starts sorted by startorder, equal ones in creation order.
        const char* apcMarkers[] = {"pole", "alsoPole", "second", "late"};
        for (int i = 0; i < kCase.iHumans; ++i) {
            EXPECT_EQ(kRace.m_kCars[i].iListener, kCase.kListeners[i]) << i;
            EXPECT_EQ(kRace.m_kCars[i].iSecond, kCase.iScreens) << i;
            EXPECT_EQ(kRace.m_kCars[i].kMarker, apcMarkers[i]) << i;
            EXPECT_EQ(kRace.m_kCars[i].kName, PelvorDemoData::kDemoCarName) << i;
        }
        // The computer racer's second index is expected to be 3 whatever the screen count.
        EXPECT_EQ(kRace.m_kCars.back().iSecond, 3);
        EXPECT_EQ(kRace.m_kCars.back().iListener, 0);
        EXPECT_EQ(kRace.m_kCars.back().kMarker, "late");
        // The cars stand on their starts; humans are racers too; the track has no posts.
        ASSERT_EQ(kRace.GetPlayerVehicleCount(), kCase.iHumans);
        auto* pkStarts = Type<CAppGOStartPositionType>("PlayerStart");
        // Index iHumans in the racing list is the computer racer, which stands on start 3.
        for (int i = 0; i <= kCase.iHumans; ++i) {
            CVehicle* pkCar = Driver(Level()->GetRacingDrivers(), i)->GetVehicle();
            ASSERT_NE(pkCar, nullptr);
            const int iStart = i < kCase.iHumans ? i : 3;
            // Positions are compared exactly, since a car is placed on its start node.
            EXPECT_EQ(pkCar->GetNode()->GetWorldTranslate(), pkStarts->GetStartPosition(iStart).m_spNode->GetWorldTranslate());
        }
        EXPECT_EQ(Level()->GetHumanDrivers().GetCount(), kCase.iHumans);
        EXPECT_EQ(Level()->GetRacingDrivers().GetCount(), kCase.iHumans + 1);
        EXPECT_EQ(Level()->GetPoliceDrivers().GetCount(), 0);
        for (int i = 0; i < kCase.iHumans; ++i) {
            auto* pkDriver = dynamic_cast<CAppHumanVehicleDriver*>(Driver(Level()->GetHumanDrivers(), i));
            ASSERT_NE(pkDriver, nullptr);
            // Human drivers are numbered from 1 in list order.
            EXPECT_EQ(pkDriver->GetNumber(), i + 1);
            EXPECT_EQ(pkDriver->GetType(), Level()->FindObjectType("VehicleDriverType"));
            EXPECT_EQ(pkDriver->GetVehicle(), kRace.GetPlayerVehicle(i));
            EXPECT_EQ(kRace.GetPlayerVehicle(i)->GetDriver(), pkDriver);
            CVehicleControllerStrategy* pkStrategy = pkDriver->GetController()->GetStrategy();
            ASSERT_NE(pkStrategy, nullptr);
            // Human strategies use drive system 0; the track's police use 1.
            EXPECT_EQ(pkStrategy->GetDriveSystemIndex(), 0);
            EXPECT_EQ(kRace.GetPlayerVehicle(i)->GetInfo().m_iPlayerId, i + 1);
        }
        // One director per human player, in the player's screen slot, each with a camera of its
        // own that draws into the player's part of the screen.
        ASSERT_EQ(kRace.GetDirectors().GetCount(), kCase.iHumans);
        // A set of camera pointers, so a shared camera would shrink the count checked after the
        // loop.
        std::set<const SgCamera*> kCameras;
        for (int i = 0; i < kCase.iHumans; ++i) {
            auto* pkDirector = dynamic_cast<CAppCinematicDirector*>(kRace.GetDirectors()[i].Get());
            ASSERT_NE(pkDirector, nullptr);
            EXPECT_EQ(pkDirector->GetVehicle(), kRace.GetPlayerVehicle(i));
            // Layout for player i of iHumans; the director's camera viewport must match that
            // layout's top and bottom.
            const int iLayout = GetSplitScreenLayout(i, kCase.iHumans);
            EXPECT_EQ(pkDirector->GetSplitScreenLayout(), iLayout);
            ASSERT_NE(pkDirector->GetCamera(), nullptr);
            const SgCamera* pkCamera = pkDirector->GetCamera()->GetCamera();
            ASSERT_NE(pkCamera, nullptr);
            kCameras.insert(pkCamera);
            SgRect<float> kViewport;
            GetSplitScreenViewport(iLayout, kViewport);
            EXPECT_EQ(pkCamera->GetViewport().m_top, kViewport.m_top) << i;
            EXPECT_EQ(pkCamera->GetViewport().m_bottom, kViewport.m_bottom) << i;
        }
        EXPECT_EQ(kCameras.size(), static_cast<size_t>(kCase.iHumans));
        kRace.Shutdown();
        kRace.ReleaseLevel();
        m_spRace = nullptr;
        // The fixture's game object is deleted and nulled so the next case does not run on the
        // previous one.
        delete game;
        game = nullptr;
    }
}

TEST_F(CAppRaceSetUpTest, PoliceComeFromThePostsOnlyWhenThePoliceFlagIsSet) {
    // Three posts: one "State" and two federal ones, "FBI" and "fbi", differing only in letter
    // case.
    WriteTrack("[General]\nName=test\n", {{"pole", 1}}, {"State", "FBI", "fbi"});
    for (const int iPolice : {0, 1}) {
        SCOPED_TRACE(iPolice);
        CGameRunSettings& kSettings = Start();
        // 0 leaves the posts empty, 1 puts a police car on each.
        kSettings.m_byPolice = static_cast<uint8_t>(iPolice);
        AddPlayer(kSettings, 1, 0);
        RecordingRace& kRace = Load();
        std::vector<std::string> kCars;
        // "name@marker" strings make the car and its start a single comparison.
        for (const auto& kCar : kRace.m_kCars) kCars.push_back(kCar.kName + "@" + kCar.kMarker);
        if (!iPolice) {
            EXPECT_EQ(kCars, std::vector<std::string>{std::string(PelvorDemoData::kDemoCarName) + "@pole"});
            EXPECT_EQ(Level()->GetPoliceDrivers().GetCount(), 0);
            // Nothing asked for the police cars' names.
            EXPECT_EQ(CopTypes(kRace), "none");
        } else {
            // The State post gets cop01 and both federal posts get cop02, whatever the case of the
            // kind.
            EXPECT_EQ(kCars, (std::vector<std::string>{std::string(PelvorDemoData::kDemoCarName) + "@pole", "cop01@post0",
                                                       "cop02@post1", "cop02@post2"}));
            ASSERT_EQ(Level()->GetPoliceDrivers().GetCount(), 3);
            // The track INI had no [CopType]; after the police load it is expected to hold
            // Local=cop01 and Inter=cop02.
            EXPECT_EQ(CopTypes(kRace), "cop01 cop02");
            for (int i = 0; i < 3; ++i) {
                auto* pkCop = dynamic_cast<CAppCopVehicleDriver*>(Driver(Level()->GetPoliceDrivers(), i));
                ASSERT_NE(pkCop, nullptr);
                // Track police are named Cop0, Cop1, Cop2 in post order.
                EXPECT_STREQ(pkCop->GetName().GetText(), ("Cop" + std::to_string(i)).c_str());
                EXPECT_EQ(pkCop->GetPoliceType(), CAppCopVehicleDriver::POLICE_TRACK);
                auto* pkCar = dynamic_cast<CAppPlayerVehicle*>(pkCop->GetVehicle());
                ASSERT_NE(pkCar, nullptr);
                // Track police take player ids 9, 10 and 11, role 3, with damage and wheel effects
                // off.
                EXPECT_EQ(pkCar->GetInfo().m_iPlayerId, 9 + i);
                EXPECT_EQ(pkCar->GetInfo().m_iRole, 3);
                EXPECT_FALSE(pkCar->IsDamageEnabled());
                EXPECT_FALSE(pkCar->AreWheelEffectsEnabled());
                CVehicleControllerStrategy* pkStrategy = pkCop->GetController()->GetStrategy();
                EXPECT_EQ(pkStrategy->GetDriveSystemIndex(), 1);
                EXPECT_FALSE(pkStrategy->GetSiren());
            }
            // Police cars take no part in the ranking and get no director.
            EXPECT_EQ(Level()->GetRacingDrivers().GetCount(), 1);
            EXPECT_EQ(kRace.GetDirectors().GetCount(), 1);
        }
        kRace.Shutdown();
        kRace.ReleaseLevel();
        m_spRace = nullptr;
        delete game;
        game = nullptr;
    }
}

// Local=interceptor replaces the State post's car; Inter is not given, so the FBI post still gets
// cop02.
TEST_F(CAppRaceSetUpTest, ATrackNamingItsPoliceCarsKeepsThem) {
    WriteTrack("[CopType]\r\nLocal=interceptor\r\n", {{"pole", 1}}, {"State", "FBI"});
    CGameRunSettings& kSettings = Start();
    kSettings.m_byPolice = 1;
    RecordingRace& kRace = Load();
    ASSERT_EQ(kRace.m_kCars.size(), 2u);
    EXPECT_EQ(kRace.m_kCars[0].kName, "interceptor");
    EXPECT_EQ(kRace.m_kCars[1].kName, "cop02");
    // These two values are the fixed ones RecordingRace stores for police requests.
    EXPECT_EQ(kRace.m_kCars[0].iColor, 1);
    EXPECT_EQ(kRace.m_kCars[0].iSecond, 0);
}

// Four computer players in play mode 3 with damage off: roles 3, 4, 3 and 0 in slots 0 to 3,
// standing on starts a to d.
TEST_F(CAppRaceSetUpTest, ComputerPoliceCountTheirIdsFromNineAndFugitivesAndRacersRace) {
    WriteTrack("[General]\nName=test\n", {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}});
    CGameRunSettings& kSettings = Start();
    kSettings.m_iPlayMode = 3;
    kSettings.m_iDamageEnabled = 0;
    AddPlayer(kSettings, 5, 0, 3);
    AddPlayer(kSettings, 6, 1, 4);
    AddPlayer(kSettings, 7, 2, 3);
    AddPlayer(kSettings, 8, 3, 0);
    RecordingRace& kRace = Load();
    // None of the four gets a player vehicle, though all four cars are made.
    EXPECT_EQ(kRace.GetPlayerVehicleCount(), 0);
    ASSERT_EQ(kRace.m_kCars.size(), 4u);
    // In run order: police, fugitive, police, racer.
    CVehicle* apkCars[4] = {Driver(Level()->GetPoliceDrivers(), 0)->GetVehicle(),
                            Driver(Level()->GetRacingDrivers(), 0)->GetVehicle(),
                            Driver(Level()->GetPoliceDrivers(), 1)->GetVehicle(),
                            Driver(Level()->GetRacingDrivers(), 1)->GetVehicle()};
    const struct {
        int iPlayerId;
        int iRole;
        bool bDamage;
        float fLimit;
    } akExpected[] = {{9, 3, false, -1.0f}, {6, 4, true, 999999.0f}, {10, 3, false, -1.0f}, {8, 0, false, -1.0f}};
    for (int i = 0; i < 4; ++i) {
        auto* pkCar = dynamic_cast<CAppPlayerVehicle*>(apkCars[i]);
        ASSERT_NE(pkCar, nullptr) << i;
        // Slot i stands on the start with startorder i+1, at x 30*(i+1).
        EXPECT_EQ(pkCar->GetNode()->GetWorldTranslate(), SgPoint3(30.0f * static_cast<float>(i + 1), 0.0f, 2.0f)) << i;
        EXPECT_EQ(pkCar->GetInfo().m_iPlayerId, akExpected[i].iPlayerId) << i;
        EXPECT_EQ(pkCar->GetInfo().m_iRole, akExpected[i].iRole) << i;
        EXPECT_EQ(pkCar->IsDamageEnabled(), akExpected[i].bDamage) << i;
        // The fugitive's chase limit never runs out in a race.
        EXPECT_EQ(pkCar->GetInfo().m_fTimeLimit, akExpected[i].fLimit) << i;
        // The computer police cars keep no race record.
        EXPECT_EQ(pkCar->IsProgressEnabled(), akExpected[i].iRole != 3) << i;
    }
    ASSERT_EQ(Level()->GetPoliceDrivers().GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
        auto* pkCop = dynamic_cast<CAppCopVehicleDriver*>(Driver(Level()->GetPoliceDrivers(), i));
        ASSERT_NE(pkCop, nullptr);
        EXPECT_EQ(pkCop->GetPoliceType(), CAppCopVehicleDriver::POLICE_FEDERAL);
        // The driver names keep the players' own ids, 5 and 7, though their cars carry 9 and 10.
        EXPECT_STREQ(pkCop->GetName().GetText(), i == 0 ? "Cop5" : "Cop7");
        // Settings of the car's physics template.
        EXPECT_STREQ(pkCop->GetCarSettingsName().GetText(), PelvorDemoData::kDemoCarName);
    }
    ASSERT_EQ(Level()->GetRacingDrivers().GetCount(), 2);
    // The fugitive's and the racer's names likewise keep ids 6 and 8.
    EXPECT_STREQ(Driver(Level()->GetRacingDrivers(), 0)->GetName().GetText(), "Fugitive6");
    EXPECT_STREQ(Driver(Level()->GetRacingDrivers(), 1)->GetName().GetText(), "Driver8");
    auto* pkRacer = dynamic_cast<CAIVehicleDriverOpponent*>(Driver(Level()->GetRacingDrivers(), 1));
    ASSERT_NE(pkRacer, nullptr);
    EXPECT_EQ(pkRacer->GetKind(), CAIVehicleDriverOpponent::KIND_RACER);
    EXPECT_STREQ(pkRacer->GetCarSettingsName().GetText(), PelvorDemoData::kDemoCarName);
    EXPECT_EQ(dynamic_cast<CAIVehicleDriverOpponent*>(Driver(Level()->GetRacingDrivers(), 0))->GetKind(),
              CAIVehicleDriverOpponent::KIND_FUGITIVE);
}

// A chase as the menus set it up: the player's cop car and the computer's fugitive, cars of the
// car window with graphics INIs of their own, and the track's police car, each in the colour set
// it was given, which a dent keeps.
TEST_F(CAppRaceSetUpTest, TheCarsOfAChaseWearTheColourSetsTheyWereGiven) {
    // The chase needs the car graphics scene, the menu cars and the police car besides the files
    // SetUp wrote.
    const std::string kRoot = data.Path();
    ASSERT_TRUE(PelvorDemoData::WriteVehicleGraphicsScene(kRoot));
    ASSERT_TRUE(PelvorDemoData::WriteMenuCars(kRoot));
    ASSERT_TRUE(PelvorDemoData::WritePoliceCar(kRoot));
    std::vector<PelvorDemoData::MenuCar> kMenuCars;
    // Only menu cars 6 and 7 are named in the car list below.
    for (const PelvorDemoData::MenuCar& kCar : PelvorDemoData::MenuCars())
        if (kCar.m_iId == 6 || kCar.m_iId == 7) kMenuCars.push_back(kCar);
    ASSERT_EQ(kMenuCars.size(), 2u);
    // Car ids 6 and 7 map to the two menu cars by name.
    Write("data/Common/Cars.ini", std::string("[Cars]\nCarsCount=2\n[Cars0]\nId=6\nVehicleName=") + kMenuCars[0].m_pcName +
                                      "\n[Cars1]\nId=7\nVehicleName=" + kMenuCars[1].m_pcName + "\n");
    // The track's police car is the demo police car; the single "State" post makes one track
    // police car.
    WriteTrack(std::string("[CopType]\r\nLocal=") + PelvorDemoData::kDemoPoliceCar.m_pcName + "\r\n", {{"a", 1}, {"b", 2}},
               {"State"});
    CGameRunSettings& kSettings = Start();
    kSettings.m_iPlayMode = 3;
    kSettings.m_byPolice = 1;
    kSettings.m_iDamageEnabled = 1;
    const struct {
        int iPlayerId;
        int iRole;
        int iCarId;
        int iColorSet;
    } akPlayers[] = {{1, 3, 6, 1}, {5, 4, 7, 2}};
    for (int i = 0; i < 2; ++i)
        AddPlayer(kSettings, akPlayers[i].iPlayerId, i, akPlayers[i].iRole, akPlayers[i].iCarId, akPlayers[i].iColorSet);
    Load();
    // Player 1 is the one human; the one police driver is the track's car.
    ASSERT_EQ(Level()->GetHumanDrivers().GetCount(), 1);
    ASSERT_EQ(Level()->GetPoliceDrivers().GetCount(), 1);
    // The fugitive among the racers, by its player id.
    CVehicle* pkFugitive = nullptr;
    // The racing list is searched by player id, so the check does not depend on its order.
    for (int i = 0; i < Level()->GetRacingDrivers().GetCount(); ++i) {
        auto* pkCar = dynamic_cast<CAppPlayerVehicle*>(Driver(Level()->GetRacingDrivers(), i)->GetVehicle());
        if (pkCar && pkCar->GetInfo().m_iPlayerId == akPlayers[1].iPlayerId) pkFugitive = pkCar;
    }
    const struct {
        const char* pcWho;
        CVehicle* pkCar;
        // Expected colour as red, green and blue from 0 to 255; the police car's is its set 1 from
        // the demo data.
        std::vector<int> kColor;
    } akCars[] = {
        {"the player's cop car", Driver(Level()->GetHumanDrivers(), 0)->GetVehicle(), kMenuCars[0].m_kColorSets[1]},
        {"the fugitive", pkFugitive, kMenuCars[1].m_kColorSets[2]},
        {"the track's police car", Driver(Level()->GetPoliceDrivers(), 0)->GetVehicle(),
         {PelvorDemoData::kDemoPoliceCar.m_aiColors[1][0], PelvorDemoData::kDemoPoliceCar.m_aiColors[1][1],
          PelvorDemoData::kDemoPoliceCar.m_aiColors[1][2]}},
    };
    for (const auto& kCar : akCars) {
        SCOPED_TRACE(kCar.pcWho);
        ASSERT_NE(kCar.pkCar, nullptr);
        CVeskGameObjectGraphicalVehicle* pkGraphics = kCar.pkCar->GetGraphicalPart();
        ASSERT_NE(pkGraphics, nullptr);
        // "Color #1" is the body geometry whose vertex colours carry the set's colour.
        auto* pkBody = SgDynamicCast<SgGeometry>(FindObjectByName(pkGraphics->GetRoot(), "Color #1", true));
        ASSERT_NE(pkBody, nullptr);
        // The body and its dented twin are white: every vertex shows the set's colour.
        auto ExpectPainted = [&](const char* pcWhen) {
            SCOPED_TRACE(pcWhen);
            const SgColorA* pkColors = pkBody->GetColors();
            ASSERT_NE(pkColors, nullptr);
            for (int v = 0; v < pkBody->GetModelData()->GetVertexCount(); ++v) {
                // Each channel must equal the set's value over 255 within 2e-3; a value of 128
                // gives about 0.502.
                EXPECT_NEAR(pkColors[v].r, static_cast<float>(kCar.kColor[0]) / 255.0f, 2e-3f) << v;
                EXPECT_NEAR(pkColors[v].g, static_cast<float>(kCar.kColor[1]) / 255.0f, 2e-3f) << v;
                EXPECT_NEAR(pkColors[v].b, static_cast<float>(kCar.kColor[2]) / 255.0f, 2e-3f) << v;
            }
        };
        ExpectPainted("as built");
        // A hit on the nose dents the body; the dented part keeps the car's colours.
        const SgPoint3 kNose = pkBody->GetVertices()[0];
        float fFrontmost = kNose.y;
        int iFront = 0;
        for (int v = 0; v < pkBody->GetModelData()->GetVertexCount(); ++v) {
            if (pkBody->GetVertices()[v].y > fFrontmost) {
                fFrontmost = pkBody->GetVertices()[v].y;
                iFront = v;
            }
        }
        // A hit of amount 1 at the front face, half the car's length out along y.
        pkGraphics->AddDamageAt(1.0f, SgPoint3(0.0f, PelvorDemoData::kDemoCarHalfSize[1], 0.0f));
        CVehicleMorph* pkMorph = pkGraphics->GetLODInfo()->m_spMorph.Get();
        ASSERT_NE(pkMorph, nullptr);
        // Two UpdateNext steps per morph target, each with -1, run the morph through all its
        // targets before the check.
        for (size_t i = 0; i < 2 * pkMorph->GetTargets().size(); ++i) pkMorph->UpdateNext(-1.0f);
        // The nose must have moved back by more than 0.5.
        EXPECT_LT(pkBody->GetVertices()[iFront].y, fFrontmost - 0.5f) << "the nose is dented";
        ExpectPainted("dented");
    }
}

// With sound running, the track's police cars and the computer-driven ones are silenced for good;
// the racers and the fugitive keep their sounds.
TEST_F(CAppRaceSetUpTest, PoliceCarsAreSilencedForGoodAndTheOtherCarsKeepTheirSounds) {
    // Three starts and one State post; player 1 is a human racer, player 5 a computer cop and
    // player 6 a computer fugitive.
    WriteTrack("[General]\nName=test\n", {{"a", 1}, {"b", 2}, {"c", 3}}, {"State"});
    CGameRunSettings& kSettings = Start();
    kSettings.m_iPlayMode = 3;
    kSettings.m_byPolice = 1;
    AddPlayer(kSettings, 1, 0);
    AddPlayer(kSettings, 5, 1, 3);
    AddPlayer(kSettings, 6, 2, 4);
    // The recording engine is in place through the load, so the cars get audible parts.
    RecordingSndEngine kSound;
    RecordingRace& kRace = Load();
    // The post's car and the computer cop are the two police; the human and the fugitive are the
    // two racers.
    ASSERT_EQ(Level()->GetPoliceDrivers().GetCount(), 2);
    ASSERT_EQ(Level()->GetRacingDrivers().GetCount(), 2);
    const struct {
        // A reference to the level's own list, read when each row is checked.
        CVeskArray<CVeskObjectRef>& kList;
        int iIndex;
        bool bSilenced;
    } akCases[] = {{Level()->GetPoliceDrivers(), 0, true},
                   {Level()->GetPoliceDrivers(), 1, true},
                   {Level()->GetRacingDrivers(), 0, false},
                   {Level()->GetRacingDrivers(), 1, false}};
    for (const auto& kCase : akCases) {
        CVehicleDriver* pkDriver = Driver(kCase.kList, kCase.iIndex);
        SCOPED_TRACE(pkDriver->GetName().GetText());
        CVehicle* pkCar = pkDriver->GetVehicle();
        ASSERT_NE(pkCar, nullptr);
        ASSERT_NE(pkCar->GetAudiblePart(), nullptr);
        EXPECT_EQ(pkCar->GetAudiblePart()->IsLocked(), kCase.bSilenced);
        // The frame's update enables a car's sounds again unless they were silenced for good.
        pkCar->GetAudiblePart()->SetEnabled(true);
        EXPECT_EQ(pkCar->GetAudiblePart()->IsEnabled(), !kCase.bSilenced);
    }
    kRace.Shutdown();
    kRace.ReleaseLevel();
    m_spRace = nullptr;
}

TEST_F(CAppRaceSetUpTest, AMissingStartAndACarThatCannotBeBuiltAreLeftOutWithALogLine) {
    WriteTrack("[General]\nName=test\n", {{"pole", 1}, {"second", 2}});
    CGameRunSettings& kSettings = Start();
    AddPlayer(kSettings, 1, 0);
    AddPlayer(kSettings, 5, 1, 0, 2);  // the car without a physics model
    AddPlayer(kSettings, 6, 2);        // no third start
    // A working folder for the log; Error.log is then read from the current directory.
    TempDir kWork(true);
    // The log is reset before the load so only this load's lines end up in the file.
    VeskLogResetForTests();
    RecordingRace& kRace = Load();
    // The log is shut down before its file is read.
    VeskLogShutdown();
    const std::string kLog = ReadWholeFile("Error.log");
    VeskLogResetForTests();
    // The third player, in slot 2, has no start on a two-start track.
    EXPECT_NE(kLog.find("no start position 2"), std::string::npos) << kLog;
    // The Bare car has no physics model, and its line names the player's id.
    EXPECT_NE(kLog.find("\"Bare\" of player 5"), std::string::npos) << kLog;
    ASSERT_EQ(kRace.GetPlayerVehicleCount(), 1);
    EXPECT_EQ(kRace.GetPlayerVehicle(0)->GetInfo().m_iPlayerId, 1);
    EXPECT_EQ(Level()->GetRacingDrivers().GetCount(), 1);
    // Two requests reached the factory, the demo car and Bare; the player without a start never
    // asked for a car.
    EXPECT_EQ(kRace.m_kCars.size(), 2u);
    // Only the one built car gets a director.
    EXPECT_EQ(kRace.GetDirectors().GetCount(), 1);
}

TEST_F(CAppRaceSetUpTest, SetUpRulesFollowRoleRunModeAndDamage) {
    WriteTrack("[General]\nName=test\n", {{"pole", 1}});
    CGameRunSettings& kSettings = Start();
    kSettings.m_fTargetTime = 90.0f;
    kSettings.m_iLapCount = 4;
    AddPlayer(kSettings, 1, 0);
    RecordingRace& kRace = Load();
    CAppPlayerVehicle* pkCar = kRace.GetPlayerVehicle(0);
    ASSERT_NE(pkCar, nullptr);
    // Role 0 in run mode 0 follows the damage setting with limit 0; roles 3 and 4 in run mode 0
    // get the target time 90, with damage off for the cop and on for the fugitive whatever the
    // setting, and only the cop gets unlimited turbo; the run mode 1 row ends with damage off and
    // limit 0; every run mode 2 row keeps damage on and leaves the countdown alone.
    const struct {
        int iRole;
        int iRunMode;
        int iDamage;
        bool bDamageAfter;  // damage was switched on before the set-up
        float fLimit;       // -2: the countdown was left alone
        bool bUnlimitedTurbo;
    } akCases[] = {
        {0, 0, 1, true, 0.0f, false},   {0, 0, 0, false, 0.0f, false},   {3, 0, 1, false, 90.0f, true},
        {4, 0, 0, true, 90.0f, false},  {0, 1, 0, false, 0.0f, false},   {0, 2, 0, true, -2.0f, false},
        {3, 2, 1, true, -2.0f, false},  {4, 2, 0, true, -2.0f, false},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(std::to_string(kCase.iRole) + " " + std::to_string(kCase.iRunMode) + " " + std::to_string(kCase.iDamage));
        kSettings.m_iRunMode = kCase.iRunMode;
        kSettings.m_iDamageEnabled = kCase.iDamage;
        // The car is reset to damage on, no unlimited turbo and a countdown marked -2, so each row
        // shows only what SetUpHumanVehicle changes.
        pkCar->SetDamageEnabled(true);
        pkCar->GetInfo().m_bUnlimitedTurbo = false;
        pkCar->GetInfo().m_fTimeLimit = -2.0f;
        pkCar->GetInfo().m_fTimeLimitEnd = 5.0f;
        pkCar->GetInfo().m_fTimeLeftFraction = 0.5f;
        CPlayerInfo kPlayer;
        kPlayer.m_iPlayerId = 2;
        kPlayer.m_iRole = kCase.iRole;
        // A turbo amount of 1.7 is expected to give a charge of 1.0.
        kPlayer.m_fTurboAmount = 1.7f;
        // The player value is expected as the car's money, 11.
        kPlayer.m_iPlayerValue = 11;
        kPlayer.m_iPlayerFlag = 0;
        kRace.SetUpHumanVehicle(pkCar, kPlayer);
        const CAppPlayerVehicleInfo& kInfo = pkCar->GetInfo();
        EXPECT_EQ(kInfo.m_iPlayerId, 2);
        EXPECT_EQ(kInfo.m_fTurboCharge, 1.0f);
        EXPECT_EQ(kInfo.m_iMoney, 11);
        EXPECT_EQ(kInfo.m_iControllerIndex, 0);
        EXPECT_EQ(kInfo.m_iRole, kCase.iRole);
        // The lap total comes from the settings' 4.
        EXPECT_EQ(kInfo.m_iTotalLaps, 4);
        EXPECT_EQ(pkCar->IsDamageEnabled(), kCase.bDamageAfter);
        EXPECT_EQ(kInfo.m_fTimeLimit, kCase.fLimit);
        // When a limit was set, the countdown restarts: end -1, fraction full, active.
        if (kCase.fLimit != -2.0f) {
            EXPECT_EQ(kInfo.m_fTimeLimitEnd, -1.0f);
            EXPECT_EQ(kInfo.m_fTimeLeftFraction, 1.0f);
            EXPECT_TRUE(kInfo.m_bTimeLeftActive);
        }
        EXPECT_EQ(kInfo.m_bUnlimitedTurbo, kCase.bUnlimitedTurbo);
        EXPECT_TRUE(pkCar->IsPlayerVehicle());
        EXPECT_TRUE(pkCar->AreWheelEffectsEnabled());
    }

    // Computer cars: damage by the setting, police and fugitives always damaged with the
    // unending chase limit.
    for (const auto& [iRole, iDamage, bDamage, fLimit] :
         {std::tuple{0, 0, false, -2.0f}, {0, 1, true, -2.0f}, {3, 0, true, 999999.0f}, {4, 0, true, 999999.0f}}) {
        kSettings.m_iDamageEnabled = iDamage;
        // Reset each row so an untouched limit stays -2.
        pkCar->GetInfo().m_fTimeLimit = -2.0f;
        CPlayerInfo kPlayer;
        kPlayer.m_iPlayerId = 7;
        kPlayer.m_iRole = iRole;
        kPlayer.m_fTurboAmount = 2.9f;
        kRace.SetUpComputerVehicle(pkCar, kPlayer);
        EXPECT_EQ(pkCar->IsDamageEnabled(), bDamage) << iRole << " " << iDamage;
        EXPECT_EQ(pkCar->GetInfo().m_fTimeLimit, fLimit) << iRole;
        // 2.9 truncated, and no more than a full charge.
        EXPECT_EQ(pkCar->GetInfo().m_fTurboCharge, 1.0f);
        EXPECT_EQ(pkCar->GetInfo().m_iPlayerId, 7);
    }
}

TEST_F(CAppRaceSetUpTest, TheDirectorTakesTheTracksFarPlaneAndANearPlaneThatFitsIt) {
    // The camera's own ratio and minimum are read rather than fixed numbers.
    const float fRatio = SgCamera::GetFarNearRatio();
    const float fMinNear = SgCamera::GetMinNearPlane();
    // Time of day 0 reads [Camera] and 2 reads [Camera3]; time 1 finds no [Camera2] and the
    // camera's own 5000 is kept.
    WriteTrack("[Camera]\r\nFarplane=20000\r\n[Camera3]\r\nFarplane=8000\r\n", {{"pole", 1}});
    const struct {
        int iTimeOfDay;
        float fFar;
    } akCases[] = {{0, 20000.0f}, {2, 8000.0f}, {1, 5000.0f}};
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.iTimeOfDay);
        CGameRunSettings& kSettings = Start();
        kSettings.m_iTimeOfDay = kCase.iTimeOfDay;
        AddPlayer(kSettings, 1, 0);
        RecordingRace& kRace = Load();
        ASSERT_EQ(kRace.GetDirectors().GetCount(), 1);
        auto* pkDirector = dynamic_cast<CAppCinematicDirector*>(kRace.GetDirectors()[0].Get());
        ASSERT_NE(pkDirector, nullptr);
        EXPECT_EQ(pkDirector->GetVehicle(), kRace.GetPlayerVehicle(0));
        // The director runs on the race's own clock.
        EXPECT_EQ(pkDirector->GetGameClock(), &kRace.GetClock());
        ASSERT_NE(pkDirector->GetCamera(), nullptr);
        const SgFrustum& kFrustum = pkDirector->GetCamera()->GetCamera()->GetFrustum();
        EXPECT_EQ(kFrustum.m_fFar, kCase.fFar);
        // The near plane is at least far over the ratio, so the far-to-near span never exceeds the
        // camera's ratio.
        EXPECT_GE(kFrustum.m_fNear, kCase.fFar / fRatio);
        EXPECT_GE(kFrustum.m_fNear, fMinNear);
        // The standard frustum's sides.
        EXPECT_EQ(kFrustum.m_fRight, 0.5f);
        CVeskRCPtr<CVeskIniFile> spIni;
        kRace.GetTrackIniFile(spIni);
        // Only time 1 had no camera section of its own.
        if (kCase.iTimeOfDay == 1) {
            // The camera's own far plane became the key's default.
            ASSERT_NE(spIni->FindSection("Camera2"), nullptr);
            EXPECT_EQ(spIni->FindSection("Camera2")->GetFloat("Farplane", 0.0f), 5000.0f);
        }
        kRace.Shutdown();
        kRace.ReleaseLevel();
        m_spRace = nullptr;
        delete game;
        game = nullptr;
    }
}

namespace {

// A bare race car in the level with its driver's controller, at a race position.
CVehicleDriver* AddRacer(CAppGameCtrl1PlayerRace& kRace, int iPlayerId, int iPosition, int iProgress) {
    CRaceGameLevel* pkLevel = kRace.GetLevel();
    auto* pkCar = new CAppPlayerVehicle(VeskString::Format("car%d", iPlayerId), nullptr);
    pkLevel->AddObject(pkCar);
    auto* pkDriver = new CVehicleDriver(VeskString::Format("driver%d", iPlayerId), nullptr);
    pkLevel->AddObject(pkDriver);
    // Gives the driver the controller that SetCatchUpFactor below and FactorOf work through.
    kRace.AttachComputerController(pkCar, pkDriver);
    pkCar->GetInfo().m_iPlayerId = iPlayerId;
    pkCar->GetInfo().m_iPosition = iPosition;
    pkCar->GetInfo().m_iProgress = iProgress;
    // Adds an empty ref and then sets the last entry, so the driver is appended.
    pkLevel->GetRacingDrivers().Add(CVeskObjectRef());
    pkLevel->GetRacingDrivers()[pkLevel->GetRacingDrivers().GetCount() - 1] = pkDriver;
    // A factor nobody sets stays visible.
    pkDriver->GetController()->SetCatchUpFactor(-1.0f);
    return pkDriver;
}

// Reads the factor from the controller's strategy, the same controller AddRacer set -1 on.
float FactorOf(const CVehicleDriver* pkDriver) { return pkDriver->GetController()->GetStrategy()->GetCatchUpFactor(); }

}  // namespace

TEST_F(CAppRaceSetUpTest, CatchUpHelpsTheCarsBehindByHowFarTheyTrail) {
    // Catch-up on with a distance of 10 and a minimum ratio of 0.2.
    WriteTrack("[AI]\r\nEnableCatchup=1\r\nCatchupDistance=10\r\nCatchUpMinimumRatio=0.2\r\n", {});
    CGameRunSettings& kSettings = Start();
    // The run allows catch-up as well.
    kSettings.m_iCatchUpAllowed = 1;
    RecordingRace& kRace = Load();
    // The leader, at position 0 with progress 50.
    CVehicleDriver* pkLeader = AddRacer(kRace, 3, 0, 50);
    // One racer: nothing happens.
    kRace.UpdateCatchUp();
    EXPECT_EQ(FactorOf(pkLeader), -1.0f);

    // Trails the leader's 50 by exactly the distance: 10/10 = 1.
    CVehicleDriver* pkExactly = AddRacer(kRace, 4, 2, 40);
    // Trails by 30 and stops at 1; its position 1 does not change that, the progress gap decides.
    CVehicleDriver* pkFar = AddRacer(kRace, 5, 1, 20);
    // 5 behind: 5/10 = 0.5.
    CVehicleDriver* pkHalf = AddRacer(kRace, 1, 3, 45);
    // 1 behind: 0.1, below 0.2, so 0.
    CVehicleDriver* pkClose = AddRacer(kRace, 6, 4, 49);
    kRace.UpdateCatchUp();
    // The leader gets 0, not the sentinel.
    EXPECT_EQ(FactorOf(pkLeader), 0.0f);
    EXPECT_EQ(FactorOf(pkExactly), 1.0f);
    EXPECT_EQ(FactorOf(pkFar), 1.0f);
    EXPECT_EQ(FactorOf(pkHalf), 0.5f);
    // Under the minimum ratio.
    EXPECT_EQ(FactorOf(pkClose), 0.0f);

    // Catch-up allowed by the run only.
    kSettings.m_iCatchUpAllowed = 0;
    // Set back to the sentinel so any new write would show.
    pkHalf->GetController()->SetCatchUpFactor(-1.0f);
    kRace.UpdateCatchUp();
    EXPECT_EQ(FactorOf(pkHalf), -1.0f);
}

TEST_F(CAppRaceSetUpTest, WithoutTheTracksCatchUpOnlyHumanPlayersInSplitScreenAreHelped) {
    // The track's switch is off; minimum ratio 0.01.
    WriteTrack("[AI]\r\nEnableCatchup=0\r\nCatchupDistance=10\r\nCatchUpMinimumRatio=0.01\r\n", {});
    CGameRunSettings& kSettings = Start();
    RecordingRace& kRace = Load();
    // Ids 1 and 2 trail by 0 and 5, and id 7 trails by 20.
    CVehicleDriver* pkLeader = AddRacer(kRace, 1, 0, 50);
    CVehicleDriver* pkSecondPlayer = AddRacer(kRace, 2, 1, 45);
    CVehicleDriver* pkComputer = AddRacer(kRace, 7, 2, 30);
    // One player: the track's switch alone decides, and it is off.
    kSettings.m_iPlayerMode = 0;
    kRace.UpdateCatchUp();
    EXPECT_EQ(FactorOf(pkSecondPlayer), -1.0f);
    // Split screen: the second player 5 behind gets 0.5 while id 7 is given 0 although it trails
    // by 20.
    kSettings.m_iPlayerMode = 1;
    kRace.UpdateCatchUp();
    EXPECT_EQ(FactorOf(pkLeader), 0.0f);
    EXPECT_EQ(FactorOf(pkSecondPlayer), 0.5f);
    EXPECT_EQ(FactorOf(pkComputer), 0.0f);
}

TEST_F(CAppRaceSetUpTest, NineRacersAndPositionsPastTheTableAreLeftOut) {
    WriteTrack("[AI]\r\nEnableCatchup=1\r\nCatchupDistance=10\r\nCatchUpMinimumRatio=0.01\r\n", {});
    Start();
    RecordingRace& kRace = Load();
    std::vector<CVehicleDriver*> kDrivers;
    // Nine racers at positions 0 to 8, each one progress behind the one before, so position i
    // trails by i.
    for (int i = 0; i < 9; ++i) kDrivers.push_back(AddRacer(kRace, 3 + i, i, 100 - i));
    // One more beyond any position.
    CVehicleDriver* pkLost = AddRacer(kRace, 20, 12, 0);
    kRace.UpdateCatchUp();
    // Positions 1 to 7 get 0.1 times their gap, so 7 behind gives 0.7; the ninth, at position 8,
    // is not touched.
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(FactorOf(kDrivers[static_cast<size_t>(i)]), i == 0 ? 0.0f : 0.1f * i) << i;
    EXPECT_EQ(FactorOf(kDrivers[8]), -1.0f);
    EXPECT_EQ(FactorOf(pkLost), -1.0f);
}

// The time trial's ghost is made as graphical kind 5 under its type's name and wears the colour
// set the player's car shows.
TEST_F(CAppRaceSetUpTest, TheGhostIsAKindFiveGhostCarInThePlayersColours) {
    WriteTrack("[General]\nName=test\n", {{"pole", 1}});
    // Both colour sets, so a ghost that always took set 0 would fail in the second case.
    for (const int iColour : {0, 1}) {
        SCOPED_TRACE(iColour);
        CGameRunSettings& kSettings = Start();
        kSettings.m_iPlayMode = 1;
        kSettings.m_iRaceSetting = 1;
        CPlayerInfo kPlayer;
        kPlayer.m_iPlayerId = 1;
        kPlayer.m_iPlayerSlot = 0;
        kPlayer.m_iCarId = 1;
        // The colour set goes in as m_iPlayerOption.
        kPlayer.m_iPlayerOption = iColour;
        kSettings.AddPlayer(kPlayer);
        RecordingRace& kRace = Load();
        CAppPlayerVehicle* pkCar = kRace.GetPlayerVehicle(0);
        ASSERT_NE(pkCar, nullptr);
        ASSERT_NE(pkCar->GetGraphicalPart(), nullptr);
        // The car must show the chosen set before the ghost is compared with it.
        ASSERT_EQ(pkCar->GetGraphicalPart()->GetColorSetIndex(), iColour);
        CAppGhostVehicle* pkGhost = kRace.GetGhost();
        ASSERT_NE(pkGhost, nullptr);
        // The ghost is named after its type with "_0".
        EXPECT_STREQ(pkGhost->GetName().GetText(), "GhostCar_0");
        EXPECT_EQ(pkGhost->GetKind(), 5);
        EXPECT_EQ(pkGhost->GetColorSetIndex(), iColour);
        ASSERT_GE(pkGhost->GetColorSetCount(), 2);
        // The demo car's two sets differ, so the match is by colour and not by chance.
        EXPECT_NE(pkGhost->GetColorSet(0), pkGhost->GetColorSet(1));
        kRace.Shutdown();
        kRace.ReleaseLevel();
        m_spRace = nullptr;
        delete game;
        game = nullptr;
    }
}

TEST_F(CAppRaceSetUpTest, TheGhostRecordsTheFirstLapAndDrivesItFromTheSecond) {
    WriteTrack("[General]\nName=test\n", {});
    CGameRunSettings& kSettings = Start();
    kSettings.m_iPlayMode = 1;
    kSettings.m_iRaceSetting = 1;
    RecordingRace& kRace = Load();
    // No player car: no ghost.
    EXPECT_EQ(kRace.GetGhost(), nullptr);
    // Without a ghost the update has nothing to do and must not fail.
    kRace.UpdateGhost();

    // A player car added by hand and named as the demo car, so the ghost's INI follows that name.
    auto* pkCar = new CAppPlayerVehicle(VeskString("player"), nullptr);
    Level()->AddObject(pkCar);
    pkCar->SetVehicleName(VeskString(PelvorDemoData::kDemoCarName));
    kRace.CreateGhost(pkCar);
    CAppGhostVehicle* pkGhost = kRace.GetGhost();
    CVehicleMotionRecorder* pkRecorder = kRace.GetGhostRecorder();
    ASSERT_NE(pkGhost, nullptr);
    ASSERT_NE(pkRecorder, nullptr);
    EXPECT_EQ(pkRecorder->GetGhost(), pkGhost);
    EXPECT_EQ(pkRecorder->GetVehicle(), pkCar);
    // Ghost and recorder both update under the player car.
    EXPECT_EQ(pkGhost->GetUpdateParent(), pkCar);
    EXPECT_EQ(pkRecorder->GetUpdateParent(), pkCar);
    // The ghost's INI name ends in "_0.ini" after the car name, like the car files written in
    // SetUp.
    EXPECT_NE(std::string(pkGhost->GetIniFileName().GetText()).find("DemoCar_0.ini"), std::string::npos);

    CAppPlayerVehicleInfo& kInfo = pkCar->GetInfo();
    // The first lap is complete: recording runs and the ghost stays hidden.
    kInfo.m_iLapsCompleted = 1;
    kRace.UpdateGhost();
    EXPECT_TRUE(pkRecorder->IsRecording());
    EXPECT_FALSE(pkGhost->IsVisible());
    // Nothing changes within the lap.
    kRace.UpdateGhost();
    EXPECT_TRUE(pkRecorder->IsRecording());
    EXPECT_FALSE(pkRecorder->IsPlaying());

    // Lap 2: the first lap is the best, so the ghost drives it while lap 2 is recorded.
    kInfo.m_iLapsCompleted = 2;
    // The best lap is lap 1, the one just recorded.
    kInfo.m_iBestLap = 1;
    kRace.UpdateGhost();
    EXPECT_TRUE(pkRecorder->HasGhostLap());
    EXPECT_TRUE(pkRecorder->IsPlaying());
    // The recorder shows the ghost in its own update, and only for a kept lap with samples; this
    // one was never sampled.
    EXPECT_FALSE(pkGhost->IsVisible());
    EXPECT_TRUE(pkRecorder->IsRecording());
    // The last lap UpdateGhost handled is 2.
    EXPECT_EQ(kRace.GetLastGhostLap(), 2);

    // Finished: the ghost replays once more and nothing new is recorded.
    kInfo.m_iLapsCompleted = 3;
    kInfo.m_bFinished = true;
    kRace.UpdateGhost();
    EXPECT_TRUE(pkRecorder->IsPlaying());
}

TEST_F(CAppRaceSetUpTest, ASlowerLapIsDiscardedAndTheGhostStaysHiddenWithoutABestLap) {
    WriteTrack("[General]\nName=test\n", {});
    CGameRunSettings& kSettings = Start();
    kSettings.m_iPlayMode = 1;
    kSettings.m_iRaceSetting = 1;
    RecordingRace& kRace = Load();
    auto* pkCar = new CAppPlayerVehicle(VeskString("player"), nullptr);
    Level()->AddObject(pkCar);
    kRace.CreateGhost(pkCar);
    CVehicleMotionRecorder* pkRecorder = kRace.GetGhostRecorder();
    ASSERT_NE(pkRecorder, nullptr);
    CAppPlayerVehicleInfo& kInfo = pkCar->GetInfo();
    kInfo.m_iLapsCompleted = 1;
    kRace.UpdateGhost();
    kInfo.m_iLapsCompleted = 2;
    // Best lap 0: no lap is the best, so lap 1 is not kept.
    kInfo.m_iBestLap = 0;
    kRace.UpdateGhost();
    EXPECT_FALSE(pkRecorder->HasGhostLap());
    EXPECT_FALSE(pkRecorder->IsPlaying());
    // With no kept lap the ghost stays hidden while recording goes on.
    EXPECT_FALSE(kRace.GetGhost()->IsVisible());
    EXPECT_TRUE(pkRecorder->IsRecording());
}
