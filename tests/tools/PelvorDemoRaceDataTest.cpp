// The demo race's data read back through the game's own readers: the game over the generated set
// loads its tables with every key bound, finds its texts and the track through the track table,
// loads the track through the race controller's steps with its grid, phantoms and sky, builds both
// cars on the grid, and the head-up display fills every slot from the generated overlay.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskIniStringReader.h"
#include "Libraries/vesksupport2/CVeskLanguage.h"
#include "game/ai/CAIGoalComposite.h"
#include "game/ai/CAppCopVehicleDriver.h"
#include "game/app/CAppStateFakeMenu.h"
#include "game/database/CFDCars.h"
#include "game/database/CFDLeague.h"
#include "game/database/CFDRace.h"
#include "game/database/CFDTrack.h"
#include "game/database/CFixedPropFK.h"
#include "game/database/CFixedPropFKList.h"
#include "game/database/CFixedTable.h"
#include "game/effects/VehicleEffectKind.h"
#include "game/gamedata/AppDataType.h"
#include "game/gamedata/CAppMenuData.h"
#include "game/hud/CAppOverlayControllerIndicators.h"
#include "game/hud/CAppOverlayLevel.h"
#include "game/hud/CVGOOverlayElementAnimableText.h"
#include "game/physics/CPhysicsDataSet.h"
#include "game/race/CAppLevel.h"
#include "game/race/CAppPreload.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/track/CVeskWaypointSystem.h"
#include "game/vehicles/CAppGOStartPositionType.h"
#include "game/vehicles/CAppPlayerVehicle.h"
#include "game/vehicles/controls/CVehicleDriver.h"
#include "game/vehicles/graphics/CGOSirene.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicle.h"
#include "game/world/CRaceGameLevel.h"
#include "game/world/CVeskGameObjectSkyBoxType.h"
#include "shell/CVeskSgGeometryCache.h"
#include "shell/CVeskSgTextureCache.h"
#include "tests/tools/DemoRaceFixture.h"
#include "tools/demodata/PelvorDemoData.h"
#include "tools/demodata/PelvorDemoDatabase.h"
#include "tools/demodata/PelvorDemoOverlay.h"
#include "tools/demodata/PelvorDemoSound.h"
#include "tools/demodata/PelvorDemoTrack.h"
#include "tools/menudata/PelvorRaceTexts.h"

namespace {

// Entries per section, sections in file order: what a reader that adds no key leaves alone.
std::vector<std::pair<std::string, int>> Shape(const CVeskIniFile* pkFile) {
    std::vector<std::pair<std::string, int>> kShape;
    for (int i = 0; pkFile && i < pkFile->GetSectionCount(); ++i) {
        const CVeskIniSection* pkSection = pkFile->GetSection(i);
        kShape.emplace_back(pkSection->GetName().GetText(), pkSection->GetEntryCount());
    }
    return kShape;
}

CVeskRCPtr<CVeskIniFile> Parsed(const std::string& kText) {
    CVeskRCPtr<CVeskIniFile> spFile = new CVeskIniFile(VeskString("parsed.ini"));
    CVeskIniStringReader kReader{VeskString(kText.c_str())};
    spFile->Parse(kReader);
    return spFile;
}


}  // namespace

TEST_F(DemoRaceDataTest, EveryTableLoadsWithoutAddingAKeyAndEveryKeyBindsToTheRecordItNames) {
    CGame kGame;
    ASSERT_TRUE(kGame.GetDataManager().Initialize());
    const CAppFixedDatabase& kDatabase = kGame.GetDataManager().GetDatabase();
    ASSERT_EQ(kDatabase.GetTableCount(), 13);

    for (int t = 0; t < kDatabase.GetTableCount(); ++t) {
        const CFixedTable* pkTable = kDatabase.GetTable(t);
        SCOPED_TRACE(pkTable->GetName().GetText());
        const std::string kPath = std::string("data/Common/") + pkTable->GetFileName().GetText();
        EXPECT_EQ(Shape(CVeskIniFileSystem::GetDefault()->GetFile(kPath.c_str())),
                  Shape(Parsed(ReadData(kPath)).Get()));
        ASSERT_GE(pkTable->GetRecordCount(), 1) << "a record in every table";
        for (int r = 0; r < pkTable->GetRecordCount(); ++r) {
            const CFixedRecord* pkRecord = pkTable->GetRecords()[r].Get();
            // The police car's record after the demo cars keeps the Id the chase menus give it; the
            // menu cars follow it from Id 3.
            const bool bCars = pkTable == kDatabase.GetCarsTable();
            const int iId = !bCars || r < PelvorDemoData::kDemoCarCount ? r + 1
                            : r == PelvorDemoData::kDemoCarCount  ? PelvorDemoData::kDemoPoliceCarId
                                                                  : r;
            // The pads' presets keep the Ids the controller window gives them.
            if (pkTable == kDatabase.GetPresetTable()) {
                EXPECT_EQ(pkRecord->GetId(), PelvorDemoData::DemoPresets()[static_cast<size_t>(r)].m_iId);
            } else {
                EXPECT_EQ(pkRecord->GetId(), iId);
            }
            for (int p = 0; p < pkRecord->GetPropertyCount(); ++p) {
                const CFixedProperty* pkProperty = pkRecord->GetProperty(p);
                SCOPED_TRACE(pkProperty->GetName().GetText());
                // Bound to the record of that Id, not to the first record a missing Id falls back to.
                if (const auto* pkKey = dynamic_cast<const CFixedPropFK*>(pkProperty)) {
                    ASSERT_NE(pkKey->GetRecord(), nullptr);
                    EXPECT_NE(pkKey->GetValue(), 0);
                    EXPECT_EQ(pkKey->GetRecord()->GetId(), pkKey->GetValue());
                } else if (const auto* pkKeys = dynamic_cast<const CFixedPropFKList*>(pkProperty)) {
                    EXPECT_GT(pkKeys->GetCount(), 0);
                    for (int i = 0; i < pkKeys->GetCount(); ++i) {
                        ASSERT_NE(pkKeys->GetRecordAt(i), nullptr);
                        EXPECT_EQ(pkKeys->GetRecordAt(i)->GetId(), pkKeys->GetAt(i));
                    }
                }
            }
        }
    }

    // The race runs on the demo track; the league offers every open car the car window can show (the
    // demo coupe, Id 1, has no menu assets), the demo roadster first; a new game finds the media.
    CVeskRCPtr<CFixedRecord> spRace;
    kDatabase.GetRaceTable()->GetRecordById(spRace, 1);
    const auto* pkTrack = dynamic_cast<const CFDTrack*>(static_cast<CFDRace*>(spRace.Get())->GetTrackId()->GetRecord());
    ASSERT_NE(pkTrack, nullptr);
    EXPECT_STREQ(pkTrack->GetVRFName()->GetValue().GetText(), PelvorDemoData::kTrackVrfName);
    EXPECT_EQ(static_cast<CFDRace*>(spRace.Get())->GetLapCount()->GetValue(), PelvorDemoData::kDemoLapCount);
    CVeskRCPtr<CFixedRecord> spLeague;
    kDatabase.GetLeagueTable()->GetRecordById(spLeague, 1);
    const CFixedPropFKList* pkCars = static_cast<CFDLeague*>(spLeague.Get())->GetAvailableCarIds();
    ASSERT_GE(pkCars->GetCount(), 2);
    EXPECT_STREQ(static_cast<CFDCars*>(pkCars->GetRecordAt(0))->GetVehicleName()->GetValue().GetText(),
                 PelvorDemoData::kDemoCars[1].m_pcName);
    for (int i = 0; i < pkCars->GetCount(); ++i) {
        const auto* pkCar = static_cast<CFDCars*>(pkCars->GetRecordAt(i));
        ASSERT_NE(pkCar, nullptr);
        EXPECT_EQ(pkCar->GetLocked()->GetValue(), 0) << pkCar->GetVehicleName()->GetValue().GetText();
        EXPECT_TRUE(CAppMenuDataVehicleColor::HasMenuAssets(pkCar->GetId())) << pkCar->GetId();
    }
    EXPECT_EQ(kDatabase.GetMediaTable()->GetRecordCount(), 1);
}

TEST_F(DemoRaceDataTest, TheTrackRecordLeadsToTheGeneratedTrackAndTheTextsNameTheMenuChoices) {
    CGame kGame;
    ASSERT_TRUE(kGame.GetDataManager().Initialize());
    for (const char* pcFile : {PelvorDemoData::kTrackVrfName, PelvorDemoData::kTrackIniName}) {
        const VeskString kPath = kGame.ResolveDataPath("Tracks", pcFile);
        EXPECT_EQ(std::string("data/tracks/") + PelvorDemoData::kTrackVrfFolder + "/" + pcFile, kPath.GetText());
        EXPECT_TRUE(std::filesystem::is_regular_file(data / kPath.GetText())) << kPath.GetText();
    }
    EXPECT_EQ(std::string(PelvorDemoData::kTrackScenePath),
              kGame.ResolveDataPath("Tracks", PelvorDemoData::kTrackVrfName).GetText());

    // English, by the application INI; the text test menus pick the race and the cars by these.
    const CVeskLanguage* pkTexts = CVeskLanguage::GetInstance();
    CVeskIniFile* pkIni = kGame.GetApplicationIni();
    ASSERT_NE(pkIni, nullptr);
    const struct {
        const char* pcSection;
        const char* pcKey;
        int32_t iTextId;
    } kChoices[] = {
        {"Fake Menu", "Select Race", PelvorMenuData::kDemoTrackTextId},
        {"Fake Menu", "Player1 car", PelvorMenuData::kDemoCarTextIds[0]},
        {"Fake Menu", "Opponent1 car", PelvorMenuData::kDemoCarTextIds[1]},
    };
    for (const auto& kChoice : kChoices) {
        SCOPED_TRACE(kChoice.pcKey);
        VeskString kValue;
        pkIni->GetString(kValue, kChoice.pcSection, kChoice.pcKey, "");
        EXPECT_FALSE(kValue.IsEmpty());
        EXPECT_STREQ(pkTexts->GetText(kChoice.iTextId).GetText(), kValue.GetText());
    }
    // The head-up display's and the loading screen's texts are worded, not numbered.
    for (const int32_t iId : {1018, 30006, 30012, 30013, 30027, 2025, 2028, 3062, 3075}) {
        EXPECT_FALSE(pkTexts->GetText(iId).IsEmpty()) << iId;
        EXPECT_EQ(std::string(pkTexts->GetText(iId).GetText()).find("TEXT "), std::string::npos) << iId;
    }
    // The player's start: the start-up clips, the title and the game's menus; a single race draws
    // its three opponents from the group of the demo coupe and the window's cars.
    EXPECT_EQ(pkIni->GetInt("Boot", "Menu Mode", 1), 0);
    EXPECT_EQ(pkIni->GetInt("Boot", "Game Mode", 2), 0);
    EXPECT_EQ(pkIni->GetInt("General", "DisableIntro", 1), 0);
    VeskString kGroup;
    pkIni->GetString(kGroup, "QuickRaceGroup", "group0", "");
    EXPECT_STREQ(kGroup.GetText(), "1,2,3,4,5");
    VeskString kView;
    pkIni->GetString(kView, "Demo", "View", "");
    EXPECT_STREQ(kView.GetText(), "") << "the program starts the game";
}

TEST_F(DemoRaceDataTest, TheTrackLoadsWithItsRingGridPhantomsAndSkyAndBothCarsComeToRestOnTheirStarts) {
    StartDemoRace();
    CAppGameCtrl1PlayerRace& kRace = LoadRace();
    CRaceGameLevel* pkLevel = kRace.GetLevel();
    ASSERT_NE(pkLevel, nullptr);
    SgNode* pkRoot = pkLevel->GetScene()->GetRoot();
    ASSERT_NE(pkRoot, nullptr);
    EXPECT_STREQ(pkRoot->GetName(), PelvorDemoData::kTrackRootName);

    // A closed ring of every waypoint.
    CVeskWaypointSystem* pkWaypoints = pkLevel->GetWaypointSystem();
    const int iWaypoints = PelvorDemoData::kTrackChunks * PelvorDemoData::kWaypointsPerChunk;
    ASSERT_EQ(pkWaypoints->GetWaypointCount(), iWaypoints);
    const CVeskGameObjectWaypoint* pkFirst = pkWaypoints->GetWaypoint(0);
    const CVeskGameObjectWaypoint* pkWaypoint = pkFirst;
    for (int i = 0; i < iWaypoints && pkWaypoint; ++i) pkWaypoint = pkWaypoint->m_pkNext;
    EXPECT_EQ(pkWaypoint, pkFirst);

    // The grid: the first two starts in order, side by side across the road, facing the same way.
    auto* pkStarts = dynamic_cast<CAppGOStartPositionType*>(pkLevel->FindObjectType(VeskString("PlayerStart")));
    ASSERT_NE(pkStarts, nullptr);
    ASSERT_EQ(pkStarts->GetStartPositionCount(), PelvorDemoData::kStartCount);
    const SgNode* pkPole = pkStarts->GetStartPosition(0).m_spNode;
    const SgNode* pkSecond = pkStarts->GetStartPosition(1).m_spNode;
    EXPECT_EQ(pkStarts->GetStartPosition(0).m_iStartOrder, 1);
    EXPECT_EQ(pkStarts->GetStartPosition(1).m_iStartOrder, 2);
    const SgPoint3 kAcross = pkSecond->GetWorldTranslate() - pkPole->GetWorldTranslate();
    EXPECT_NEAR(kAcross.Length(), 2.0f * PelvorDemoData::kStartLaneOffset, 0.01f);
    EXPECT_NEAR(kAcross.Dot(pkPole->GetWorldRotate() * SgPoint3(0, 1, 0)), 0.0f, 0.01f) << "abreast";
    EXPECT_TRUE(pkPole->GetWorldRotate() == pkSecond->GetWorldRotate());
    for (const SgNode* pkStart : {pkPole, pkSecond}) {
        const SgPoint3 kAt = pkStart->GetWorldTranslate();
        const float fFromCentre = std::sqrt(kAt.x * kAt.x + kAt.y * kAt.y) - PelvorDemoData::kTrackRadius;
        EXPECT_LT(std::fabs(fFromCentre) + PelvorDemoData::kDemoCarHalfSize[0], PelvorDemoData::kRoadHalfWidth) << "on the road";
        EXPECT_LT(kAt.y, 0.0f) << "behind the start line";
    }
    // The third start, for a race of three, stands in the pole's lane a row behind it, with room
    // for a car between the rows, and still on the road.
    const SgNode* pkThird = pkStarts->GetStartPosition(2).m_spNode;
    EXPECT_EQ(pkStarts->GetStartPosition(2).m_iStartOrder, 3);
    const SgPoint3 kBack = pkPole->GetWorldTranslate() - pkThird->GetWorldTranslate();
    EXPECT_GT(kBack.Dot(pkPole->GetWorldRotate() * SgPoint3(0, 1, 0)), 2.0f * PelvorDemoData::kDemoCarHalfSize[1] + 10.0f);
    EXPECT_NEAR(kBack.x, 0.0f, 0.01f);
    const SgPoint3 kThirdAt = pkThird->GetWorldTranslate();
    EXPECT_LT(std::fabs(std::sqrt(kThirdAt.x * kThirdAt.x + kThirdAt.y * kThirdAt.y) - PelvorDemoData::kTrackRadius) +
                  PelvorDemoData::kDemoCarHalfSize[0],
              PelvorDemoData::kRoadHalfWidth);
    auto* pkPosts = dynamic_cast<CAppGOStartPositionCopType*>(pkLevel->FindObjectType(VeskString("Cop")));
    ASSERT_NE(pkPosts, nullptr);
    EXPECT_EQ(pkPosts->GetCopStartCount(), 1);

    // The phantoms' roles for the single race and the time trial, in the nodes' texts as written.
    SgStream kStream;
    ASSERT_TRUE(SgLoadSceneBytes(kStream, ReadData(PelvorDemoData::kTrackScenePath)));
    ASSERT_EQ(kStream.GetTopLevelObjectCount(), 1u);
    SgNode* pkWritten = SgDynamicCast<SgNode>(kStream.GetTopLevelObjectAt(0));
    ASSERT_NE(pkWritten, nullptr);
    const struct {
        const char* pcNode;
        int iId;
        const char* pcFunction;
    } kPhantoms[] = {{PelvorDemoData::kStartFinishName, 0, "StartFinish"},
                     {PelvorDemoData::kCheckPointName, 1, "CheckPoint"},
                     {PelvorDemoData::kCheckPoint2Name, 2, "CheckPoint"}};
    pkWritten->Update(SgAVObject::NO_CONTROLLER_TIME);
    for (const auto& kPhantom : kPhantoms) {
        SCOPED_TRACE(kPhantom.pcNode);
        SgAVObject* pkNode = pkWritten->GetObjectByName(kPhantom.pcNode);
        ASSERT_NE(pkNode, nullptr);
        // Across the road and the grass bands on both sides of it, centred on the ring: a car
        // that runs wide still passes it.
        const SgBound& kBound = pkNode->GetWorldBound();
        EXPECT_NEAR(std::sqrt(kBound.m_kCenter.x * kBound.m_kCenter.x + kBound.m_kCenter.y * kBound.m_kCenter.y),
                    PelvorDemoData::kTrackRadius, 1.0f);
        EXPECT_GE(kBound.m_fRadius, PelvorDemoData::kRoadHalfWidth + PelvorDemoData::kGrassWidth);
        const CVeskRCPtr<CVeskIniFile> spText = CVeskGameLevel::ParseNodeIni(pkNode);
        ASSERT_TRUE(spText.IsValid());
        VeskString kType;
        spText->GetString(kType, "General", "Type", "");
        EXPECT_STREQ(kType.GetText(), "VehicleDetectionPhantomObject");
        for (const char* pcMode : PelvorDemoData::kPhantomModeSections) {
            VeskString kFunction;
            spText->GetString(kFunction, pcMode, "function", "None");
            EXPECT_EQ(spText->GetInt(pcMode, "id", -1), kPhantom.iId) << pcMode;
            EXPECT_STREQ(kFunction.GetText(), kPhantom.pcFunction) << pcMode;
        }
    }

    // The sky of the morning's [SkyBox].
    auto* pkSky = dynamic_cast<CVeskGameObjectSkyBoxType*>(pkLevel->FindObjectType(VeskString("SkyBox")));
    ASSERT_NE(pkSky, nullptr);
    EXPECT_STREQ(pkSky->GetSettings().m_kFileName.GetText(), PelvorDemoData::kSkySceneName);

    // Both cars, four wheels each, on their starts; they settle on the floor apart.
    EXPECT_EQ(kRace.GetPlayerVehicleCount(), 1) << "the player's";
    ASSERT_EQ(pkLevel->GetRacingDrivers().GetCount(), 2);
    pkLevel->SetPhysicsRunning(true);
    CVeskGameFrameInfo kInfo = kRace.ClockFrameInfo();
    constexpr float kStep = 1.0f / 30.0f;
    for (int iFrame = 0; iFrame < 90; ++iFrame) {
        kInfo.m_fTime += kStep;
        kInfo.m_fFrameStep = kStep;
        pkLevel->Update(kInfo);
    }
    SgPoint3 akAt[2];
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        CVehicle* pkCar = static_cast<CVehicleDriver*>(pkLevel->GetRacingDrivers()[i].Get())->GetVehicle();
        ASSERT_NE(pkCar, nullptr);
        for (int w = 0; w < 4; ++w) EXPECT_NE(pkCar->GetWheelObject(w), nullptr) << w;
        // The body's place as the physics reports it back.
        akAt[i] = pkCar->m_kPosition;
        const SgPoint3 kStart = pkStarts->GetStartPosition(i).m_spNode->GetWorldTranslate();
        EXPECT_NEAR(akAt[i].x, kStart.x, 2.0f);
        EXPECT_NEAR(akAt[i].y, kStart.y, 2.0f);
        EXPECT_LT(akAt[i].z, kStart.z) << "fallen onto its wheels";
        EXPECT_GT(akAt[i].z, 0.0f) << "above the floor";
        EXPECT_LT(std::fabs(pkCar->GetSpeed()), 0.5f) << "at rest";
        // The start line's phantom is a thin slab: a car on the grid has not passed it yet, so
        // neither its lap clock nor its race clock runs before it crosses the line.
        const auto* pkRacer = dynamic_cast<const CAppPlayerVehicle*>(pkCar);
        ASSERT_NE(pkRacer, nullptr);
        EXPECT_EQ(pkRacer->GetInfo().m_iLapsCompleted, -1);
        EXPECT_EQ(pkRacer->GetInfo().GetRaceTime(kInfo), 0.0f);
    }
    EXPECT_GT((akAt[1] - akAt[0]).Length(), 2.0f * PelvorDemoData::kDemoCarHalfSize[0]) << "apart";
}

TEST_F(DemoRaceDataTest, ReadingTheTrackAndTheCarsFilesAddsNoKey) {
    StartDemoRace();
    const std::vector<std::string> kFiles = {
        PelvorDemoData::kTrackIniPath, "data/Sound/SoundGroups.ini",
        std::string("data/vehicle/") + PelvorDemoData::kDemoCars[0].m_pcName + "_0.ini",
        std::string("data/vehicle/") + PelvorDemoData::kDemoCars[1].m_pcName + "_0.ini",
        std::string("data/vehicle/") + PelvorDemoData::kDemoCars[0].m_pcUpgradeFile,
        std::string("data/vehicle/") + PelvorDemoData::kDemoCars[1].m_pcUpgradeFile,
        "data/vehicle/metaphysics.ini", PelvorDemoData::kCurveDataPath,
        std::string("data/vehicle/") + PelvorDemoData::kUpdateStateSettingsFile,
        std::string("data/Common/") + PelvorDemoData::kDemoPresetFile,
    };
    LoadRace();
    // Whatever the load read of them, it found every key; the user folder holds what was saved.
    for (const std::string& kFile : kFiles) {
        SCOPED_TRACE(kFile);
        const CVeskIniFile* pkCached = CVeskIniFileSystem::GetDefault()->GetFile(kFile.c_str());
        EXPECT_EQ(Shape(pkCached), Shape(Parsed(ReadData(kFile)).Get()));
    }
    // A collision between the two impulses registers damage: the window is not empty.
    for (const PelvorDemoData::DemoCar& kCar : PelvorDemoData::kDemoCars) {
        const CVeskIniFile* pkCar = CVeskIniFileSystem::GetDefault()->GetFile((std::string("data/vehicle/") + kCar.m_pcName + "_0.ini").c_str());
        EXPECT_GT(pkCar->GetFloat("DamageRegistration", "MaxImpulse", 0.0f), pkCar->GetFloat("DamageRegistration", "MinImpulse", 0.0f))
            << kCar.m_pcName;
    }
}

// The text test menus' chase: the fugitive on the pole, the police car of record 20 beside it,
// driven by the federal police from the files of its type, and its files read to the last key.
TEST_F(DemoRaceDataTest, TheChasesPoliceCarIsRecord20DrivenByTheFederalPoliceFromCompleteFiles) {
    CGameRunSettings& kSettings = DemoRunSettings(AppDataType::PLAYMODE_VERSUSCOP);
    ASSERT_FALSE(HasFailure()) << "the data manager did not start";
    kSettings.m_iPlayerSetting = 1;
    for (int i = 0; i < 2; ++i) {
        CPlayerInfo kPlayer;
        kPlayer.m_iPlayerId = i == 0 ? 1 : CAppStateFakeMenu::kComputerPoliceId;
        kPlayer.m_iPlayerSlot = i;
        kPlayer.m_iCarId = i == 0 ? 1 : CAppStateFakeMenu::kPoliceCarId;
        kPlayer.m_iRole = i == 0 ? CAppRaceParticipant::kRoleFugitive : CAppRaceParticipant::kRoleCop;
        kPlayer.m_iPlayerFlag = i == 0 ? 1 : 4;
        kSettings.AddPlayer(kPlayer);
    }
    ASSERT_EQ(CAppStateFakeMenu::kPoliceCarId, PelvorDemoData::kDemoPoliceCarId);
    CVeskRCPtr<CFixedRecord> spCar;
    game->GetDataManager().GetDatabase().GetCarsTable()->GetRecordById(spCar, PelvorDemoData::kDemoPoliceCarId);
    ASSERT_TRUE(spCar.IsValid());
    EXPECT_EQ(spCar->GetId(), PelvorDemoData::kDemoPoliceCarId) << "not the first record a missing Id falls back to";
    EXPECT_STREQ(static_cast<CFDCars*>(spCar.Get())->GetVehicleName()->GetValue().GetText(),
                 PelvorDemoData::kDemoPoliceCar.m_pcName);
    EXPECT_STREQ(CVeskLanguage::GetInstance()->GetText(PelvorMenuData::kDemoPoliceCarTextId).GetText(), "DEMO POLICE");

    CAppGameCtrl1PlayerRace& kRace = LoadRace();
    CRaceGameLevel* pkLevel = kRace.GetLevel();
    ASSERT_NE(pkLevel, nullptr);
    ASSERT_EQ(pkLevel->GetPoliceDrivers().GetCount(), 1) << "the chase's police car; the track's post is off";
    auto* pkCop = dynamic_cast<CAppCopVehicleDriver*>(pkLevel->GetPoliceDrivers()[0].Get());
    ASSERT_NE(pkCop, nullptr);
    EXPECT_EQ(pkCop->GetPoliceType(), CAppCopVehicleDriver::POLICE_FEDERAL);
    ASSERT_NE(pkCop->GetVehicle(), nullptr);
    EXPECT_STREQ(static_cast<CAppPlayerVehicle*>(pkCop->GetVehicle())->GetVehicleName().GetText(),
                 PelvorDemoData::kDemoPoliceCar.m_pcName);
    EXPECT_EQ(static_cast<CAppPlayerVehicle*>(pkCop->GetVehicle())->GetInfo().m_iRole, CAppRaceParticipant::kRoleCop);
    // Push, Bash, BreakFree and Drive of "AICopsFBI_Normal.ini".
    ASSERT_NE(pkCop->GetGoalManager().GetRoot(), nullptr);
    EXPECT_EQ(pkCop->GetGoalManager().GetRoot()->GetCount(), 4);
    EXPECT_STREQ(pkCop->GetSettingsIniName().GetText(), "AICopsFBI_Normal.ini");

    const std::string kVehicles = "data/vehicle/";
    for (const std::string& kFile :
         {kVehicles + PelvorDemoData::kDemoPoliceCar.m_pcName + "_0.ini", kVehicles + PelvorDemoData::kDemoPoliceCar.m_pcUpgradeFile,
          kVehicles + PelvorDemoData::kDemoPoliceCar.m_pcGraphicsIni, std::string("data/vehicle/metaphysics.ini"),
          std::string(PelvorDemoData::kCurveDataPath)}) {
        SCOPED_TRACE(kFile);
        const CVeskIniFile* pkCached = CVeskIniFileSystem::GetDefault()->GetFile(kFile.c_str());
        ASSERT_NE(pkCached, nullptr) << "read by the race";
        EXPECT_EQ(Shape(pkCached), Shape(Parsed(ReadData(kFile)).Get()));
    }
    const CVeskIniFile* pkCurves = CVeskIniFileSystem::GetDefault()->GetFile(PelvorDemoData::kCurveDataPath);
    EXPECT_NE(pkCurves->FindSection(PelvorDemoData::kDemoPoliceCar.m_pcName), nullptr);

    // Its model's siren: two coronas by turns over a lens, dark until the driver switches it on.
    CVeskGameObjectGraphicalVehicle* pkModel = pkCop->GetVehicle()->GetGraphicalPart();
    ASSERT_NE(pkModel, nullptr);
    CVehicleAbstractSFXAdapter* pkSirenAdapter = nullptr;
    for (int i = 0; i < pkModel->GetAdapters().GetCount(); ++i) {
        if (pkModel->GetAdapters()[i]->GetKind() == kEffectSiren) pkSirenAdapter = pkModel->GetAdapters()[i].Get();
    }
    ASSERT_NE(pkSirenAdapter, nullptr);
    auto* pkSiren = dynamic_cast<CGOSirene*>(pkSirenAdapter->GetEffectObject());
    ASSERT_NE(pkSiren, nullptr);
    EXPECT_EQ(pkSiren->GetEntryCount(), 2);
    for (int i = 0; i < pkSiren->GetEntryCount(); ++i) EXPECT_TRUE(pkSiren->GetEntry(i).m_spGlowable.IsValid()) << i;
    EXPECT_FALSE(pkSiren->IsSirenEnabled());
}

TEST_F(DemoRaceDataTest, ThePreloadListLoadsEveryEntryIntoItsCache) {
    StartDemoRace();
    CVeskRCPtr<CVeskSgGeometryCache> spPhysics = new CVeskSgGeometryCache(false, false);
    CVeskRCPtr<CVeskSgGeometryCache> spScenes = new CVeskSgGeometryCache(false, false);
    CVeskRCPtr<CVeskSgTextureCache> spTextures = new CVeskSgTextureCache;
    CAppPreload kPreload(spPhysics.Get(), spScenes.Get(), spTextures.Get());
    EXPECT_EQ(kPreload.Run(CVeskSgApplication::DataPath("Ini", "PreLoad.INI").GetText()), 0) << "nothing failed";
    EXPECT_EQ(spPhysics->GetEntryCount(), 1);
    EXPECT_EQ(spScenes->GetEntryCount(), 2);
    EXPECT_EQ(spTextures->GetEntryCount(), 6) << "four track textures and the two mirror images";
}

TEST_F(DemoRaceDataTest, TheOverlayFillsEverySlotFromItsOwnNode) {
    StartDemoRace();
    CVeskRCPtr<CVeskIniFile> spSettings = new CVeskIniFile(VeskString("CinematicDirector.ini"));
    CVeskRCPtr<CAppOverlayLevel> spOverlay = new CAppOverlayLevel;
    spOverlay->CreateController(spSettings.Get(), nullptr);
    CVeskGameFrameInfo kInfo;
    kInfo.m_pkLevel = spOverlay.Get();
    kInfo.m_pkApplication = game;
    spOverlay->InitializeTypes(kInfo);
    // The program has its fonts by now; the texts fall back to "deffont".
    ASSERT_NE(game->GetFontMgr().GetFont(PelvorDemoData::kFontFile, game), nullptr);
    ASSERT_TRUE(spOverlay->LoadOverlay(PelvorDemoData::kOverlaySceneName, kInfo, nullptr));
    spOverlay->FinishObjectCreation(kInfo);
    CAppOverlayControllerIndicators* pkHud = spOverlay->GetController();
    ASSERT_NE(pkHud->GetCamera(), nullptr);
    const auto SlotOf = [](CVeskGameObject* pkElement) {
        return pkElement && pkElement->GetNode() ? std::string(pkElement->GetNode()->GetName()) : std::string("empty");
    };
    const std::vector<std::string>& kAnimations = PelvorDemoData::DemoOverlayAnimationSlots();
    const std::vector<std::string>& kTexts = PelvorDemoData::DemoOverlayTextSlots();
    ASSERT_EQ(kAnimations.size() + kTexts.size(), 27u);
    for (int i = 0; i < static_cast<int>(kAnimations.size()); ++i) EXPECT_EQ(SlotOf(pkHud->GetAnimationElement(i)), "Hud" + kAnimations[i]);
    for (int i = 0; i < static_cast<int>(kTexts.size()); ++i) EXPECT_EQ(SlotOf(pkHud->GetTextElement(i)), "Hud" + kTexts[i]);
    // Each text element lays its glyphs out on its own box: "LAP", one quad a letter.
    for (int i = 0; i < static_cast<int>(kTexts.size()); ++i) {
        CVGOOverlayElementAnimableText* pkText = pkHud->GetTextElement(i);
        EXPECT_NE(pkText->m_kTextGenerator.GetGeometry(), nullptr) << kTexts[i];
        if (kTexts[i] != "LapLabel") continue;
        ASSERT_NE(pkText->m_kTextGenerator.GetGeometry(), nullptr);
        EXPECT_EQ(pkText->m_kTextGenerator.GetGeometry()->GetModelData()->GetVertexCount(), 12);
    }
    // Speed, turbo, damage and the countdown are gauges: the animation position sizes the bar.
    SgAVObject* pkCountDownBar = nullptr;
    for (int i = 0; i < static_cast<int>(kAnimations.size()); ++i) {
        if (kAnimations[i] == "WrongWay") continue;
        SCOPED_TRACE(kAnimations[i]);
        CVGOOverlayElementAnimable* pkGauge = pkHud->GetAnimationElement(i);
        ASSERT_NE(pkGauge, nullptr);
        SgAVObject* pkBar = pkGauge->GetNode()->GetObjectByName(("Hud" + kAnimations[i] + "Gauge").c_str());
        ASSERT_NE(pkBar, nullptr);
        const struct {
            float fPosition;
            float fScale;
        } kCases[] = {{0.0f, 0.01f}, {0.5f, 0.505f}, {1.0f, 1.0f}, {0.25f, 0.2575f}};
        for (const auto& kCase : kCases) {
            pkGauge->SetAnimationPosition(kCase.fPosition);
            EXPECT_NEAR(pkBar->GetScale(), kCase.fScale, 0.001f) << kCase.fPosition;
        }
        if (kAnimations[i] == "CountDown") pkCountDownBar = pkBar;
    }
    // The overlay's own frames on the running game clock leave the countdown's bar as it was set
    // (the display sets the others from the car every frame).
    ASSERT_NE(pkCountDownBar, nullptr);
    kInfo.m_fTime += 5.0f;
    kInfo.m_fFrameStep = 0.04f;
    spOverlay->Update(kInfo);
    spOverlay->Render(kInfo, 0);
    EXPECT_NEAR(pkCountDownBar->GetScale(), 0.2575f, 0.001f);
    spOverlay = nullptr;
}

TEST_F(DemoRaceDataTest, ASplitScreensPlayersEachSeeTheirDisplayInTheirOwnHalf) {
    // The director's two-player section names, for every play mode, the upper half's panel for
    // the first player and the lower half's for the second (the key with "2").
    const CVeskRCPtr<CVeskIniFile> spDirector = Parsed(PelvorDemoData::DemoDirectorIniText());
    for (const char* pcPlayMode : {"Race", "TimeTrial", "Duel", "VersusCop"}) {
        SCOPED_TRACE(pcPlayMode);
        VeskString kFirst;
        VeskString kSecond;
        spDirector->GetString(kFirst, "Overlay Two player", pcPlayMode, "");
        spDirector->GetString(kSecond, "Overlay Two player", (std::string(pcPlayMode) + "2").c_str(), "");
        EXPECT_STREQ(kFirst.GetText(), PelvorDemoData::kOverlayTopSceneName);
        EXPECT_STREQ(kSecond.GetText(), PelvorDemoData::kOverlayBottomSceneName);
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(data.Path() + "/" + PelvorDemoData::kOverlayTopScenePath));
    EXPECT_TRUE(std::filesystem::is_regular_file(data.Path() + "/" + PelvorDemoData::kOverlayBottomScenePath));
    // The overlay's camera draws over the whole screen: the panel (y from -3 to 3 on the plane
    // 10 below the camera) must land in the player's half, 0 the bottom of the screen and 1 the top.
    const struct {
        PelvorDemoData::OverlayPart ePart;
        float fLow;
        float fHigh;
    } kParts[] = {{PelvorDemoData::OverlayPart::Whole, 0.0f, 1.0f},
                  {PelvorDemoData::OverlayPart::Top, 0.5f, 1.0f},
                  {PelvorDemoData::OverlayPart::Bottom, 0.0f, 0.5f}};
    for (const auto& kPart : kParts) {
        SCOPED_TRACE(static_cast<int>(kPart.ePart));
        SgPointer<SgNode> spScene = PelvorDemoData::BuildDemoOverlayScene(kPart.ePart);
        auto* pkCamera = SgDynamicCast<SgCamera>(spScene->GetObjectByName(PelvorDemoData::kOverlayCameraName));
        ASSERT_NE(pkCamera, nullptr);
        const SgFrustum& kFrustum = pkCamera->GetFrustum();
        const float fDistance = pkCamera->GetWorldTranslate().z;
        const auto ScreenY = [&](float y) { return (y / fDistance - kFrustum.m_fBottom) / (kFrustum.m_fTop - kFrustum.m_fBottom); };
        EXPECT_NEAR(ScreenY(-3.0f), kPart.fLow, 1e-4f);
        EXPECT_NEAR(ScreenY(3.0f), kPart.fHigh, 1e-4f);
    }
}

TEST(PelvorDemoCarSounds, EveryTypeTheCarsFilesNameIsInTheListsAndTheMuteListIsSilent) {
    std::map<std::string, std::string> kLists;
    for (const PelvorDemoData::DemoSoundType& kType : PelvorDemoData::DemoSoundTypes()) kLists[kType.m_pcName] = kType.m_pcList;
    // Keys whose values are sound types, by file and section.
    const struct {
        const char* pcFile;
        const char* pcSection;
        std::vector<const char*> kKeys;
    } kNamed[] = {
        {PelvorDemoData::kCarDamageSettingsFile, "Default", {"0", "1", "Slide"}},
        {PelvorDemoData::kCarParticlesSettingsFile, "General", {"Dust", "Water"}},
        {PelvorDemoData::kCarSkidSettingsFile, "SkidSounds", {"Skidding"}},
        {PelvorDemoData::kCarHornSettingsFile, "HornSound", {"Horn"}},
        {PelvorDemoData::kCarFireSettingsFile, "Burning", {"Sound"}},
        {PelvorDemoData::kCarTurboSettingsFile, "Sounds", {"Igniting", "Streaming"}},
    };
    std::map<std::string, std::string> kFiles;
    for (const auto& [kName, kText] : PelvorDemoData::CarSoundFiles()) kFiles[kName] = kText;
    for (const auto& kFile : kNamed) {
        SCOPED_TRACE(kFile.pcFile);
        ASSERT_EQ(kFiles.count(kFile.pcFile), 1u);
        const CVeskRCPtr<CVeskIniFile> spFile = Parsed(kFiles[kFile.pcFile]);
        for (const char* pcKey : kFile.kKeys) {
            VeskString kType;
            spFile->GetString(kType, kFile.pcSection, pcKey, "");
            EXPECT_EQ(kLists[kType.GetText()], "SoundEffects.ini") << pcKey;
        }
    }
    // The sound file names every part's file, and each of them is written.
    const CVeskRCPtr<CVeskIniFile> spSettings = Parsed(kFiles[PelvorDemoData::kCarAudibleIni]);
    for (const char* pcKey : {"DamageSettings", "ParticlesSettings", "SkidSettings", "HornSettings", "EngineOnFireSettings",
                              "TurboSettings"}) {
        VeskString kFile;
        spSettings->GetString(kFile, "General", pcKey, "");
        EXPECT_EQ(kFiles.count(kFile.GetText()), 1u) << pcKey;
    }
    // The demo run's list: the effects' types, every one at volume 0.
    const CVeskRCPtr<CVeskIniFile> spMute = Parsed(PelvorDemoData::MuteEffectsIniText());
    const int iTypes = spMute->GetInt("SndTypeGeneral", "NrSndTypes", 0);
    int iEffects = 0;
    for (const auto& [kName, kList] : kLists) iEffects += kList == "SoundEffects.ini" ? 1 : 0;
    EXPECT_EQ(iTypes, iEffects);
    for (int i = 0; i < iTypes; ++i) {
        const std::string kSection = "SndType" + std::to_string(i);
        EXPECT_EQ(spMute->GetFloat(kSection.c_str(), "Volume", -1.0f), 0.0f) << i;
    }
}

TEST(PelvorDemoRaceDataSet, TwoRunsWriteTheSameFiles) {
    TempDir kFirst;
    TempDir kSecond;
    ASSERT_TRUE(PelvorDemoData::WriteAll(kFirst.Path()));
    ASSERT_TRUE(PelvorDemoData::WriteAll(kSecond.Path()));
    int iFiles = 0;
    for (const auto& kEntry : std::filesystem::recursive_directory_iterator(kFirst.Path())) {
        if (!kEntry.is_regular_file()) continue;
        ++iFiles;
        const std::string kRelative = std::filesystem::relative(kEntry.path(), kFirst.Path()).string();
        EXPECT_EQ(ReadWholeFile(kEntry.path().string()), ReadWholeFile(kSecond / kRelative)) << kRelative;
    }
    EXPECT_GT(iFiles, 100);
}
