// The race director: its seven phases with their properties in order, the camera settings file,
// the mirror's background from the track, the markers by role, the listener at the car and the
// level's visibility passes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/cameras/CAppCamEffectProperty.h"
#include "game/cameras/CAppCameraPropertyFollowVehicle.h"
#include "game/cameras/CAppCameraPropertyAnimation.h"
#include "game/cameras/CAppCameraPropertyFollowRotate.h"
#include "game/cameras/CAppCameraPropertyLineUpAnimation.h"
#include "game/cameras/CAppCameraPropertyRenderVehicle.h"
#include "game/cameras/CAppCinematicDirector.h"
#include "game/cameras/CAppCountdownCameraController.h"
#include "game/cameras/CAppReplayCameraController.h"
#include "game/cameras/CAppVehicleCameraController.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/gamedata/CGameRunSettings.h"
#include "game/objects/CVeskGameObjectPhysics.h"
#include "game/physics/CPhysicalObject.h"
#include "game/track/CVeskRaceGameObjectVizInfo.h"
#include "game/vehicles/CAppPlayerVehicle.h"
#include "tests/game/cameras/CameraTestKinds.h"
#include "tests/game/objects/GameSceneFileTest.h"
#include "tests/game/objects/PhysicsFixtures.h"
#include "tests/sound/RecordingSndEngine.h"
#include "tests/support/TempDir.h"

namespace CAppCinematicDirectorTestFile {

namespace {

CGameRunSettings& RunSettings() { return *CAppDataManager::Get().GetRunSettings(); }

// Fixture for one race: SetUpRace adds a car and its director to the base's level, Frame drives
// the level on its own 0.02 s clock, and the helpers look up phases by name and list their
// properties by kind.
class RaceDirectorTest : public GameSceneFileTest {
protected:
    // The run settings live behind CAppDataManager::Get(), so they outlast a test; resetting demo
    // run and time of day here keeps a row that set them from reaching later tests.
    void SetUp() override {
        GameSceneFileTest::SetUp();
        // Each test starts from an empty settings file.
        CVeskIniFileSystem::DestroyDefault();
        RunSettings().m_byDemoRun = 0;
        RunSettings().m_iTimeOfDay = 0;
    }
    // The INI cache is destroyed again on the way out, so a settings file a test loaded or damaged
    // is not found cached by the next test.
    void TearDown() override {
        m_spCamera.Release();
        CVeskIniFileSystem::DestroyDefault();
        GameSceneFileTest::TearDown();
    }

    // A car of the role in the level, then its director set up for one player.
    void SetUpRace(int iRole = 0, bool bPlayerVehicle = true) {
        // The plain CVehicle branch serves the markers test's "car outside the ranking" row, where
        // the mirror and the Race controller end up with no vehicle.
        if (bPlayerVehicle) {
            auto* pkCar = new CAppPlayerVehicle(VeskString("Car_1"), nullptr);
            pkCar->GetInfo().m_iRole = iRole;
            m_pkCar = pkCar;
        } else {
            m_pkCar = new CVehicle(VeskString("Car_1"), nullptr);
        }
        // The node gives the car a place in the scene for the cameras to follow.
        m_pkCar->SetNode(MakeNode("Car_1"));
        m_spLevel->AddObject(m_pkCar);
        m_pkDirector = new CAppCinematicDirector(VeskString("AppCinematicDirector0"), nullptr);
        // Renderable, so that the level's Render calls in Frame include the director and its
        // current phase.
        m_pkDirector->SetRenderable(true);
        m_spLevel->AddObject(m_pkDirector);
        // Set-up builds the seven phases and the shared camera set, reading CinematicDirector.ini
        // through the INI cache; both objects are already in the level when it runs.
        m_pkDirector->Setup(m_pkCar, 0, m_spCamera.Get(), nullptr, nullptr, true);
    }
    // Linear search by exact, case-sensitive name; the first match wins and an unknown name gives
    // nullptr, so "Bumber cam" must be spelled as the director spells it.
    CVeskCameraController* Phase(const char* pcName) const {
        for (int i = 0; i < m_pkDirector->GetControllerCount(); ++i)
            if (std::string(m_pkDirector->GetController(i)->GetName().GetText()) == pcName)
                return m_pkDirector->GetController(i);
        return nullptr;
    }
    // What each property of the list is, by the set's members and the phases' own kinds.
    std::vector<std::string> Labels(const CVeskCameraController::OrderList& kList) const {
        // Shared set members are named by pointer first; anything else is classed by dynamic_cast
        // in the order below, and "?" marks a kind this helper does not know, so a mismatch shows
        // in the failure text.
        const CAppCinematicCameraSet& kSet = *m_pkDirector->GetCameraSet();
        // Keyed by pointer: if two members were null, the map would keep only the first of the
        // equal keys and label nullptr with it.
        const std::map<const CVeskCameraProperty*, std::string> kShared = {
            {kSet.m_spSkyBox.Get(), "sky"},      {kSet.m_spSunCorona.Get(), "corona"}, {kSet.m_spVisibility.Get(), "viz"},
            {kSet.m_spFollow.Get(), "follow"},   {kSet.m_spOverlay.Get(), "overlay"},  {kSet.m_spBumper.Get(), "bumper"},
            {kSet.m_spCrash.Get(), "crash"},     {kSet.m_spMarkers.Get(), "markers"}};
        std::vector<std::string> kLabels;
        // Walks the list by index, so comparing the result checks the order as well as the
        // membership.
        for (int i = 0; i < kList.GetCount(); ++i) {
            const CVeskCameraProperty* pkProperty = kList[i].m_pkProperty;
            const auto kFound = kShared.find(pkProperty);
            if (kFound != kShared.end())
                kLabels.push_back(kFound->second);
            else if (dynamic_cast<const CAppCameraPropertyAnimation*>(pkProperty))
                kLabels.push_back("animation");
            else if (dynamic_cast<const CAppCameraPropertyLineUpAnimation*>(pkProperty))
                kLabels.push_back("lineup");
            else if (dynamic_cast<const CAppCamEffectProperty*>(pkProperty))
                kLabels.push_back("effect");
            else if (dynamic_cast<const CAppCameraPropertyRenderVehicle*>(pkProperty))
                kLabels.push_back("rendervehicle");
            else if (dynamic_cast<const CAppCameraPropertyFollowRotate*>(pkProperty))
                kLabels.push_back("rotate");
            else
                kLabels.push_back("?");
        }
        return kLabels;
    }
    // False for an unknown phase as well as for a missing property; the pkPhase check in the loop
    // condition keeps a null phase from being dereferenced.
    bool Holds(const char* pcPhase, const CVeskCameraProperty* pkProperty) const {
        const CVeskCameraController* pkPhase = Phase(pcPhase);
        for (int i = 0; pkPhase && i < pkPhase->GetPropertyCount(); ++i)
            if (pkPhase->GetProperty(i) == pkProperty) return true;
        return false;
    }
    // Each call moves the clock on by 0.02 s, then runs one update and render passes 0 and 1; five
    // calls therefore cover 0.1 s.
    void Frame() {
        // A car standing still leaves the update list, and its director with it; a driven car
        // stays.
        if (m_pkCar) m_pkCar->SetActive(true);
        m_fTime += 0.02f;
        // Info() gives the base frame data; only time and step are overridden.
        CVeskGameFrameInfo kInfo = Info();
        kInfo.m_fTime = m_fTime;
        kInfo.m_fFrameStep = 0.02f;
        m_spLevel->Update(kInfo);
        m_spLevel->Render(kInfo, 0);
        m_spLevel->Render(kInfo, 1);
    }
    // A null controller reads as "none", so an EXPECT_EQ on the phase never dereferences null.
    std::string CurrentPhase() const {
        const CVeskCameraController* pkCurrent = m_pkDirector->GetCurrentController();
        return pkCurrent ? pkCurrent->GetName().GetText() : "none";
    }
    // The settings file as written to disk ("" when it was not).
    std::string SettingsOnDisk() const {
        // The user folder sits beside the game root, e.g. root ".../game" gives
        // ".../user/data/ini/CinematicDirector.ini"; it is tried first, the game root second.
        const std::filesystem::path kUser = std::filesystem::path(m_kRoots.Game()).parent_path() / "user";
        for (const std::filesystem::path& kRoot : {kUser, std::filesystem::path(m_kRoots.Game())}) {
            std::ifstream kIn(kRoot / "data/ini/CinematicDirector.ini");
            // The first file that opens wins, so a copy in the user folder hides the one in the
            // game root.
            if (kIn) {
                std::stringstream kText;
                kText << kIn.rdbuf();
                return kText.str();
            }
        }
        // Empty when neither place holds the file.
        return "";
    }

    // The one camera every phase of the director moves; Setup receives it.
    CVeskRCPtr<CVeskSgCamera> m_spCamera = new CVeskSgCamera(new SgCamera, false);
    // Raw pointers to objects handed to the level; the tests end them with MarkForRemoval and a
    // Frame, not with delete.
    CVehicle* m_pkCar = nullptr;
    CAppCinematicDirector* m_pkDirector = nullptr;
    float m_fTime = 0.0f;
};

}  // namespace

// Checks the controller list, which phases the player can pick, and the links to car and camera
// made by Setup.
TEST_F(RaceDirectorTest, SetupBuildsTheSevenPhasesSortedAndStartsInRace) {
    SetUpRace();
    std::vector<std::string> kNames;
    std::vector<std::string> kSelectable;
    for (int i = 0; i < m_pkDirector->GetControllerCount(); ++i) {
        const CVeskCameraController* pkController = m_pkDirector->GetController(i);
        kNames.push_back(pkController->GetName().GetText());
        EXPECT_TRUE(pkController->IsInitialized()) << kNames.back();
        if (pkController->IsSelectable()) kSelectable.push_back(kNames.back());
    }
    // In byte order of the names: "Bumber cam" < "Countdown" < "Finish" < "Intro" < "Line up" <
    // "Race" < "TotalLoss".
    EXPECT_EQ(kNames, (std::vector<std::string>{"Bumber cam", "Countdown", "Finish", "Intro", "Line up", "Race", "TotalLoss"}));
    EXPECT_EQ(kSelectable, (std::vector<std::string>{"Bumber cam", "Race"}));
    // The director's update parent is the car, which is why Frame keeps the car active.
    EXPECT_EQ(m_pkDirector->GetUpdateParent(), m_pkCar);
    EXPECT_EQ(m_pkDirector->GetCamera(), m_spCamera.Get());
    EXPECT_NE(dynamic_cast<CVeskRaceGameObjectVizInfo*>(m_pkDirector->GetVizInfo()), nullptr);
    // The controllers that follow the car know it.
    EXPECT_EQ(static_cast<CAppVehicleCameraController*>(Phase("Race"))->GetVehicle(), m_pkCar);
    EXPECT_EQ(static_cast<CAppCountdownCameraController*>(Phase("Countdown"))->GetVehicle(), m_pkCar);
    EXPECT_EQ(static_cast<CAppReplayCameraController*>(Phase("Finish"))->GetVehicle(), m_pkCar);

    // The first frame makes Race current.
    Frame();
    EXPECT_EQ(CurrentPhase(), "Race");
    // Next camera toggles between the two selectable phases.
    for (const char* pcNext : {"Bumber cam", "Race", "Bumber cam"}) {
        // Only the two selectable phases take part, so the sequence from Race runs Bumber cam,
        // Race, Bumber cam.
        m_pkDirector->SelectNextController();
        Frame();
        EXPECT_EQ(CurrentPhase(), pcNext);
    }
}

TEST_F(RaceDirectorTest, EachPhaseListsItsPropertiesInTheOrdersItsKeysGive) {
    SetUpRace();
    struct Row {
        const char* pcPhase;
        std::vector<std::string> kUpdate;
        std::vector<std::string> kRender;
    };
    // Update and render orders differ: updates start with the visibility property, renders with
    // the sky, e.g. Race renders sky, follow, viz, corona, markers, crash, overlay.
    const Row akRows[] = {
        {"Intro", {"viz", "animation", "sky", "corona"}, {"sky", "viz", "animation", "corona"}},
        {"Line up", {"viz", "lineup", "sky", "corona"}, {"sky", "viz", "lineup", "corona"}},
        {"Countdown", {"viz", "follow", "sky", "crash", "corona", "overlay"},
         {"sky", "follow", "viz", "corona", "crash", "overlay"}},
        {"Race", {"viz", "follow", "sky", "corona", "crash", "markers", "overlay"},
         {"sky", "follow", "viz", "corona", "markers", "crash", "overlay"}},
        {"Finish", {"viz", "follow", "sky", "corona", "effect"}, {"sky", "follow", "viz", "corona", "effect"}},
        {"Bumber cam", {"viz", "bumper", "sky", "crash", "corona", "markers", "rendervehicle", "overlay"},
         {"sky", "bumper", "viz", "corona", "crash", "markers", "rendervehicle", "overlay"}},
        {"TotalLoss", {"viz", "rotate", "sky", "corona"}, {"sky", "viz", "rotate", "corona"}},
    };
    // The phase must exist before its orders are read, hence ASSERT rather than EXPECT.
    for (const Row& kRow : akRows) {
        const CVeskCameraController* pkPhase = Phase(kRow.pcPhase);
        ASSERT_NE(pkPhase, nullptr) << kRow.pcPhase;
        EXPECT_EQ(Labels(pkPhase->GetUpdateOrder()), kRow.kUpdate) << kRow.pcPhase;
        EXPECT_EQ(Labels(pkPhase->GetRenderOrder()), kRow.kRender) << kRow.pcPhase;
    }
    // The finish phase finds its effect property by its own type name.
    EXPECT_NE(dynamic_cast<CAppCamEffectProperty*>(Phase("Finish")->FindDynamicProperty("EffectProp")), nullptr);
    const CAppCinematicCameraSet& kSet = *m_pkDirector->GetCameraSet();
    EXPECT_STREQ(kSet.m_spOverlay->GetName().GetText(), "Overlay");
    ASSERT_NE(kSet.m_spOverlay->GetSplitScreenLayout(), nullptr);
    // The overlay holds a pointer to the director's layout value, not a copy made at set-up, so
    // the two compare equal.
    EXPECT_EQ(*kSet.m_spOverlay->GetSplitScreenLayout(), m_pkDirector->GetSplitScreenLayout());
    EXPECT_TRUE(kSet.m_spOverlay->IsShown());
    // The crash camera is built with time effects and the markers preloaded at set-up.
    EXPECT_TRUE(kSet.m_spCrash->HasTimeEffects());
    EXPECT_TRUE(kSet.m_spMarkers->IsPreloaded());
    EXPECT_STREQ(kSet.m_kVehicleName.GetText(), "Car_1");
    // The set-up let go of the settings file; the cache keeps it.
    EXPECT_FALSE(kSet.m_spSettings.IsValid());
}

TEST_F(RaceDirectorTest, AFreshSettingsFileGainsTheCarsCameraKeysAndTheFirstTwoReachTheDisk) {
    // Held, as the INI cache holds no file itself: what the set-up wrote stays in memory.
    CVeskRCPtr<CVeskIniFile> spSettings;
    // Opened before SetUpRace and held, so the set-up writes into this very in-memory file and the
    // checks below read its additions.
    CVeskIniFileSystem::OpenRef(spSettings, CVeskSgApplication::DataPath("ini", "CinematicDirector.ini").GetText());
    ASSERT_TRUE(spSettings.IsValid());
    // A fresh file has no section for the car yet.
    EXPECT_EQ(spSettings->FindSection("Car_1"), nullptr);
    SetUpRace();
    const CVeskIniSection* pkCar = spSettings->FindSection("Car_1");
    ASSERT_NE(pkCar, nullptr);
    // The defaults: both the chase and the bumper keys name "camDefault", and the rotating camera
    // names "camRotationDefault".
    EXPECT_STREQ(pkCar->GetString("StandardCam", "").GetText(), "camDefault");
    EXPECT_STREQ(pkCar->GetString("BumberCam", "").GetText(), "camDefault");
    EXPECT_STREQ(pkCar->GetString("RotationCam", "").GetText(), "camRotationDefault");
    // The sections they name exist for the cameras that read them.
    EXPECT_NE(spSettings->FindSection("camDefault"), nullptr);
    EXPECT_NE(spSettings->FindSection("camRotationDefault"), nullptr);

    // The disk copy is compared with the held file: only the first two keys made it into a save.
    const std::string kDisk = SettingsOnDisk();
    EXPECT_NE(kDisk.find("StandardCam=camDefault"), std::string::npos) << kDisk;
    EXPECT_NE(kDisk.find("BumberCam=camDefault"), std::string::npos) << kDisk;
    // Read after the last save of the set-up: on disk with the file's next save.
    EXPECT_EQ(kDisk.find("RotationCam"), std::string::npos) << kDisk;
}

// The background is read from a bare track file with no director; each colour channel is the
// number over 255, e.g. "51,102,153" gives 0.2, 0.4, 0.6.
TEST(RaceDirectorBackground, TheTracksSkyOrFogColourOfTheTimeOfDayIsReadWithoutWriting) {
    struct Row {
        const char* pcName;
        int iTimeOfDay;
        std::vector<std::vector<std::string>> kEntries;  // section, key, value
        SgPoint3 kColor;
    };
    // SkyColorRGB wins over FogColorRGB, spaces around the numbers are tolerated ("255, 0 ,51"
    // gives 1, 0, 0.2), and with neither key the colour is 0.8, 0.8, 0.9; time of day n reads the
    // sections with suffix n+1 and ignores the plain ones.
    const Row akRows[] = {
        {"fog only", 0, {{"Fog", "FogColorRGB", "51,102,153"}}, SgPoint3(0.2f, 0.4f, 0.6f)},
        {"both keys", 0, {{"Fog", "FogColorRGB", "51,102,153"}, {"SkyBox", "SkyColorRGB", "255, 0 ,51"}}, SgPoint3(1.0f, 0.0f, 0.2f)},
        {"neither key", 0, {{"Fog", "FogStart", "10"}}, SgPoint3(0.8f, 0.8f, 0.9f)},
        {"time of day 2", 2,
         {{"Fog", "FogColorRGB", "51,102,153"}, {"SkyBox", "SkyColorRGB", "255,0,51"}, {"Fog3", "FogColorRGB", "0,0,255"},
          {"SkyBox3", "SkyColorRGB", "0,255,0"}},
         SgPoint3(0.0f, 1.0f, 0.0f)},
        {"time of day 2 with fog only", 2, {{"SkyBox", "SkyColorRGB", "255,0,51"}, {"Fog3", "FogColorRGB", "0,0,255"}},
         SgPoint3(0.0f, 0.0f, 1.0f)},
        {"time of day 3 without its sections", 3, {{"SkyBox", "SkyColorRGB", "255,0,51"}}, SgPoint3(0.8f, 0.8f, 0.9f)},
    };
    for (const Row& kRow : akRows) {
        // A new file for each row, so no entries carry over from the row before.
        CVeskRCPtr<CVeskIniFile> spTrack = new CVeskIniFile(VeskString("track.ini"));
        for (const auto& kEntry : kRow.kEntries)
            spTrack->GetOrAddSection(kEntry[0].c_str())->AddEntry(kEntry[1].c_str(), VeskString(kEntry[2].c_str()));
        const SgPoint3 kColor = CAppCinematicDirector::ReadTrackBackground(spTrack.Get(), kRow.iTimeOfDay);
        EXPECT_NEAR(kColor.x, kRow.kColor.x, 1e-5f) << kRow.pcName;
        EXPECT_NEAR(kColor.y, kRow.kColor.y, 1e-5f) << kRow.pcName;
        EXPECT_NEAR(kColor.z, kRow.kColor.z, 1e-5f) << kRow.pcName;
        // Nothing was added.
        int iEntries = 0;
        // The count covers every section the reader could look in for times of day 0 to 3; equal
        // to the row's entries, it shows the reader added no defaults.
        for (const char* pcSection : {"Fog", "SkyBox", "Fog2", "SkyBox2", "Fog3", "SkyBox3", "Fog4", "SkyBox4"})
            if (const CVeskIniSection* pkSection = spTrack->FindSection(pcSection)) iEntries += pkSection->GetEntryCount();
        EXPECT_EQ(iEntries, static_cast<int>(kRow.kEntries.size())) << kRow.pcName;
    }
}

// Time of day 1 reads "SkyBox2", so "255,51,0" becomes 1, 0.2, 0 on the mirror's visibility
// property.
TEST_F(RaceDirectorTest, TheMirrorsBackgroundComesFromTheRunsTrack) {
    CVeskRCPtr<CVeskIniFile> spTrack;
    // The run's track file; the entry added here is in memory only and must be in place before
    // SetUpRace reads it.
    RunSettings().GetTrackIniFile(spTrack);
    ASSERT_TRUE(spTrack.IsValid());
    spTrack->GetOrAddSection("SkyBox2")->AddEntry("SkyColorRGB", VeskString("255,51,0"));
    RunSettings().m_iTimeOfDay = 1;
    SetUpRace();
    const SgPoint3& kColor = m_pkDirector->GetCameraSet()->m_spVisibility->GetBackgroundColor();
    EXPECT_NEAR(kColor.x, 1.0f, 1e-5f);
    EXPECT_NEAR(kColor.y, 0.2f, 1e-5f);
    EXPECT_NEAR(kColor.z, 0.0f, 1e-5f);
}

// Each row sets a role, demo flag and car kind, then checks where the markers, crash camera and
// overlay go and what the markers show.
TEST_F(RaceDirectorTest, MarkersFollowThePlayersRoleAndADemoRunShowsNoHeadUpDisplay) {
    struct Row {
        const char* pcName;
        int iRole;
        bool bDemo;
        bool bPlayerVehicle;
        bool bRaceMarkers;
        bool bBumperMarkers;
        bool bPosition;
        bool bHealth;
    };
    // Role 0 and 5 show the position, role 3 the health, and role 4 gets no markers at all; a demo
    // run drops markers, crash and overlay from Race but keeps the markers in the bumper phase.
    const Row akRows[] = {
        {"racer", 0, false, true, true, true, true, false},
        {"police car", 3, false, true, true, true, false, true},
        {"fugitive", 4, false, true, false, false, false, false},
        {"checkpoint racer", 5, false, true, true, true, true, false},
        {"demo run", 0, true, true, false, true, true, false},
        {"car outside the ranking", 0, false, false, true, true, true, false},
    };
    // All rows share one fixture; each ends by marking car and director for removal and running a
    // frame before the next row's set-up.
    for (const Row& kRow : akRows) {
        SCOPED_TRACE(kRow.pcName);
        // The demo flag must be set before SetUpRace, since the set-up decides what the phases
        // hold.
        RunSettings().m_byDemoRun = kRow.bDemo ? 1 : 0;
        SetUpRace(kRow.iRole, kRow.bPlayerVehicle);
        const CAppCinematicCameraSet& kSet = *m_pkDirector->GetCameraSet();
        EXPECT_EQ(Holds("Race", kSet.m_spMarkers.Get()), kRow.bRaceMarkers);
        EXPECT_EQ(Holds("Bumber cam", kSet.m_spMarkers.Get()), kRow.bBumperMarkers);
        EXPECT_EQ(kSet.m_spMarkers->ShowsPosition(), kRow.bPosition);
        EXPECT_EQ(kSet.m_spMarkers->ShowsHealth(), kRow.bHealth);
        // No row shows damage.
        EXPECT_FALSE(kSet.m_spMarkers->ShowsDamage());
        // A demo run drives the race without crash camera and head-up display.
        EXPECT_EQ(Holds("Race", kSet.m_spCrash.Get()), !kRow.bDemo);
        EXPECT_EQ(Holds("Race", kSet.m_spOverlay.Get()), !kRow.bDemo);
        EXPECT_EQ(kSet.m_spOverlay->IsShown(), !kRow.bDemo);
        // Only a racing car is handed to the mirror and the controllers.
        CVeskGameObject* pkExpected = kRow.bPlayerVehicle ? m_pkCar : nullptr;
        EXPECT_EQ(kSet.m_spVisibility->GetVehicle(), pkExpected);
        EXPECT_EQ(static_cast<CAppVehicleCameraController*>(Phase("Race"))->GetVehicle(), pkExpected);
        // The level acts on the marks during the Frame that follows.
        m_pkDirector->MarkForRemoval();
        m_pkCar->MarkForRemoval();
        Frame();
    }
}

// Bytes of a fixed seed, the same on every run.
std::string RandomBytes(size_t uiCount) {
    // A fixed seed of 7; std::mt19937 is fully specified by the standard, so the bytes match on
    // every platform.
    std::mt19937 kGenerator(7);
    std::string kBytes(uiCount, '\0');
    // The low byte of each 32-bit draw; the result may hold NUL bytes and line breaks.
    for (char& c : kBytes) c = static_cast<char>(kGenerator() & 0xFF);
    return kBytes;
}

// A damaged "CinematicDirector.ini": every number that is no number keeps the value held, with an
// "Error.log" line naming the file, the section and the key; a count of alternate places beyond
// what a frame can test is capped; a file of random bytes, where no setting can be read, gives the
// defaults with one line naming it. Every phase then keeps its camera at a finite place.
TEST_F(RaceDirectorTest, DamagedCameraSettingsKeepTheHeldValuesWithAnErrorLineAndEveryPhaseStaysFinite) {
    // The logged strings are fragments searched for in Error.log; other lines may appear, and only
    // these are checked.
    struct Case {
        const char* pcName;
        std::string kText;
        std::vector<const char*> kLogged;
    };
    // 99999999999 is above the int range (2147483647), so it is logged as not a whole number
    // rather than capped at 100 like 2000000000.
    const Case akCases[] = {
        {"the chase camera",
         "[Car_1]\r\nStandardCam=camBad\r\n[camBad]\r\nRelativePositionY=nan\r\nRotationSpeed=fast\r\n"
         "NumberOfAlternatePositions=2000000000\r\nCollisionConeRatio=nan\r\nMaxTimeDiff=1e39\r\nMinDamping=-nan\r\n",
         {"CinematicDirector.ini: [camBad] RelativePositionY=nan is not a number", "[camBad] RotationSpeed=fast",
          "[camBad] NumberOfAlternatePositions=2000000000 is more than 100", "[camBad] CollisionConeRatio=nan",
          "[camBad] MaxTimeDiff=1e39", "[camBad] MinDamping=-nan"}},
        {"a count beyond an int",
         "[Car_1]\r\nStandardCam=camBad\r\n[camBad]\r\nNumberOfAlternatePositions=99999999999\r\n",
         {"[camBad] NumberOfAlternatePositions=99999999999 is not a whole number"}},
        {"the bumper camera", "[Car_1]\r\nBumberCam=bumpBad\r\n[bumpBad]\r\nXOffset=nan\r\nYOffset=1e40\r\nZOffset=\r\n",
         {"[bumpBad] XOffset=nan", "[bumpBad] YOffset=1e40", "[bumpBad] ZOffset= is not a number"}},
        {"the crash camera", "[CrashCamera]\r\nSlowdownAtMaxSpeed=nan\r\nUseTiltFactor=abc\r\nAmountMotionBlur=inf\r\n",
         {"[CrashCamera] SlowdownAtMaxSpeed=nan", "[CrashCamera] UseTiltFactor=abc", "[CrashCamera] AmountMotionBlur=inf"}},
        {"the rotating camera", "[Car_1]\r\nRotationCam=rotBad\r\n[rotBad]\r\nRotationSpeed=nan\r\nRelativePositionX=inf\r\n",
         {"[rotBad] RotationSpeed=nan", "[rotBad] RelativePositionX=inf"}},
        {"the replay's chase camera",
         "[DynamicReplayCam]\r\nNumberOfAlternatePositions=-2147483648\r\nDisplacementSpeed=nan\r\nRelativeTargetZ=x\r\n",
         {"[DynamicReplayCam] DisplacementSpeed=nan", "[DynamicReplayCam] RelativeTargetZ=x"}},
        {"random bytes", RandomBytes(4096), {"CinematicDirector.ini: holds no setting that could be read"}},
    };
    for (const Case& k : akCases) {
        SCOPED_TRACE(k.pcName);
        // The cache is emptied for each case so the damaged file is read from disk, not taken from
        // memory.
        CVeskIniFileSystem::DestroyDefault();
        // The set-up saves the file into the user folder, which is read first.
        std::filesystem::remove(std::filesystem::path(m_kRoots.Game()).parent_path() / "user/data/ini/CinematicDirector.ini");
        std::filesystem::create_directories(m_kRoots.Game() + "/data/ini");
        // The damaged text goes to the game root, which is read only when the user copy removed
        // above is gone.
        ASSERT_TRUE(WriteWholeFile(m_kRoots.Game() + "/data/ini/CinematicDirector.ini", k.kText));
        TempDir kWork(true);
        // A fresh log per case, so the fragments below can only come from this case's set-up and
        // frames.
        VeskLogResetForTests();
        SetUpRace();
        const CAppCinematicCameraSet& kSet = *m_pkDirector->GetCameraSet();
        // The count is capped at MOST_ALTERNATE_POSITIONS, and the stored positions may reach
        // twice that, hence the two bounds.
        EXPECT_LE(kSet.m_spFollow->GetAlternatePositionCount(), CAppCameraPropertyFollowVehicle::MOST_ALTERNATE_POSITIONS);
        EXPECT_LE(kSet.m_spFollow->GetAlternatePositions().GetCount(), 2 * CAppCameraPropertyFollowVehicle::MOST_ALTERNATE_POSITIONS);
        // Each phase runs five frames (0.1 s); a NaN or an infinity anywhere in the camera's place
        // fails std::isfinite.
        for (const char* pcPhase : {"Race", "Bumber cam", "TotalLoss", "Finish", "Countdown"}) {
            m_pkDirector->SelectPhase(pcPhase);
            for (int f = 0; f < 5; ++f) Frame();
            const SgPoint3 kAt = m_spCamera->GetCamera()->GetWorldTranslate();
            EXPECT_TRUE(std::isfinite(kAt.x) && std::isfinite(kAt.y) && std::isfinite(kAt.z)) << pcPhase;
        }
        // The log is shut down before Error.log is read and reset after, so the next case starts
        // with an empty log.
        VeskLogShutdown();
        const std::string kLog = ReadWholeFile("Error.log");
        VeskLogResetForTests();
        for (const char* pcLine : k.kLogged) EXPECT_NE(kLog.find(pcLine), std::string::npos) << pcLine << "\n" << kLog;
        m_pkDirector->MarkForRemoval();
        m_pkCar->MarkForRemoval();
        Frame();
    }
}

// Checks that all the visibility work of a race frame happens in render pass 0.
TEST_F(RaceDirectorTest, ARaceFrameRunsTheVisibilityPassesInPassZeroOnly) {
    TestLog kVizLog;
    m_spLevel->SetVizMgr(new TestVizMgr("viz", kVizLog), nullptr);
    SetUpRace();
    CVeskGameFrameInfo kInfo = Info();
    kInfo.m_fFrameStep = 0.02f;
    // One update first, then the log is cleared, so only the render calls are compared.
    m_spLevel->Update(kInfo);
    kVizLog.clear();
    m_spLevel->Render(kInfo, 0);
    const TestLog kPassZero = kVizLog;
    kVizLog.clear();
    m_spLevel->Render(kInfo, 1);
    // Pass 0 yields the cull, prepare and render entries, in that order; pass 1 yields none.
    EXPECT_EQ(kPassZero, (TestLog{"viz cull pass 0", "viz prepare pass 1", "viz render pass 2"}));
    EXPECT_EQ(kVizLog, TestLog{});
    // The manager is detached before the fixture tears the level down.
    m_spLevel->SetVizMgr(nullptr, nullptr);
}

namespace {

// A physics level, so the car has a body that falls and gives the listener a speed.
class RaceListenerTest : public PhysicsLevelTest {};

}  // namespace

TEST_F(RaceListenerTest, TheListenerRidesWithTheCarInMetresInTheGamesAxes) {
    RecordingSndEngine kSound;
    // A body of mass 20 in a cube of size 2.
    SgPointer<SgNode> spNode = MakeShapeNode("Car_1", "[Physics]\r\nmass=20\r\n", MakeCubeData(2.0f));
    // In scene units; the listener reports a tenth of them, so (100, 200, 30) becomes position 10
    // 20 3.
    spNode->SetTranslate(SgPoint3(100, 200, 30));
    spNode->Update(SgAVObject::NO_CONTROLLER_TIME);
    auto* pkCar = new CAppPlayerVehicle(VeskString("Car_1"), nullptr);
    pkCar->SetNode(spNode);
    m_spLevel->AddObject(pkCar);
    auto* pkPart = new CVeskGameObjectPhysics;
    pkPart->Create(pkCar, CVeskGameLevel::ParseNodeIni(spNode).Get(), m_spLevel.Get(), nullptr, 0);
    pkCar->SetPhysics(pkPart);
    CPhysicalObject* pkBody = pkPart->GetPhysicalObject();
    ASSERT_NE(pkBody, nullptr);

    CVeskRCPtr<CVeskSgCamera> spCamera = new CVeskSgCamera(new SgCamera, false);
    SgMatrix3 kRotate;
    kRotate.SetCols(SgPoint3(1, 0, 0), SgPoint3(0, 0, 1), SgPoint3(0, -1, 0));
    spCamera->GetCamera()->SetRotate(kRotate);
    // The camera sits at (-500, 0, 0), far from the car, so a listener placed at the camera would
    // report -50 0 0 instead.
    spCamera->GetCamera()->SetTranslate(SgPoint3(-500, 0, 0));
    spCamera->GetCamera()->Update(SgAVObject::NO_CONTROLLER_TIME);
    auto* pkDirector = new CAppCinematicDirector(VeskString("AppCinematicDirector0"), nullptr);
    m_spLevel->AddObject(pkDirector);
    // Set up after the car has its physics part, so the director can read the body's speed.
    pkDirector->Setup(pkCar, 0, spCamera.Get(), nullptr, nullptr, true);

    // At rest, before any step: the car's place in metres, not the camera's.
    kSound.m_kLog.clear();
    // Each call makes exactly one SetListener entry in the sound log.
    pkDirector->UpdateListener(FrameInfo(m_spLevel.Get()));
    ASSERT_EQ(kSound.m_kLog.size(), 1u);
    // Before any step the body has no speed, so the velocity is 0 0 0.
    EXPECT_EQ(kSound.m_kLog[0], "SetListener 0 rotation 0 1 0 -1 0 0 0 0 1 position 10 20 3 velocity 0 0 0");

    // Falling: the speed is the physics body's, in metres, downwards in the game's third axis.
    Frames(10);
    // The race's chase camera has turned the camera meanwhile; put it back to read the same axes.
    spCamera->GetCamera()->SetRotate(kRotate);
    // Update applies the reset rotation to the camera's world transform before the listener reads
    // it.
    spCamera->GetCamera()->Update(SgAVObject::NO_CONTROLLER_TIME);
    kSound.m_kLog.clear();
    pkDirector->UpdateListener(FrameInfo(m_spLevel.Get()));
    ASSERT_EQ(kSound.m_kLog.size(), 1u);
    // The body's speed converted from physics input units to metres: the same 0.1 scale over
    // GetInputUnitsScale; the z part, below -1, shows the fall.
    const SgPoint3 kVelocity = pkBody->GetVelocity() * (0.1f / CPhysicalWorldManager::GetInputUnitsScale());
    EXPECT_LT(kVelocity.z, -1.0f);
    // A vehicle's node follows only a vehicle physics part, so this car's plain body falls alone:
    // the listener stays at the node and takes its speed from the body.
    const SgPoint3 kPosition = spNode->GetWorldTranslate() * 0.1f;
    EXPECT_EQ(kSound.m_kLog[0], "SetListener 0 rotation 0 1 0 -1 0 0 0 0 1 position " + RecordingSndSource::Point(kPosition) +
                                    " velocity " + RecordingSndSource::Point(kVelocity));
    // The camera is released before the fixture tears down the level that holds the director.
    spCamera.Release();
}

}  // namespace CAppCinematicDirectorTestFile
