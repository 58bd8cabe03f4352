// The overlay camera property: the head-up display it builds from the camera settings file, the
// start countdown it runs for the countdown phase on a scripted clock, and the display drawn over
// the race frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "game/cameras/CAppCameraPropertyOverlay.h"
#include "game/cameras/CAppCinematicDirector.h"
#include "game/cameras/CAppCountdownCameraController.h"
#include "game/cameras/properties/CVeskRearViewMirror.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/gamedata/CGameRunSettings.h"
#include "game/hud/CAppOverlayControllerIndicators.h"
#include "game/hud/CVGOOverlayElementAnimableText.h"
#include "game/vehicles/CAppPlayerVehicle.h"
#include "game/world/CRaceGameLevel.h"
#include "tests/game/hud/OverlayTestSupport.h"
#include "tests/sound/RecordingSndEngine.h"

namespace CAppCameraPropertyOverlayTestFile {

using namespace OverlayTest;
using Hud = CAppOverlayControllerIndicators;

namespace {

CGameRunSettings& RunSettings() { return *CAppDataManager::Get().GetRunSettings(); }

class OverlayPropertyTest : public GameSceneFileTest {
protected:
    void SetUp() override {
        GameSceneFileTest::SetUp();
        delete m_pkApplication;
        m_pkApplication = new RecordingApplication(m_spRenderer);
        CVeskIniFileSystem::DestroyDefault();
        LoadLanguageTexts();
        RunSettings().m_byDemoRun = 0;
        RunSettings().m_iPlayerMode = 0;
        CAppDataManager::Get().SetPlayMode(0);
        WriteVrf("Overlay.vrf", {FullOverlay()});
    }
    void TearDown() override {
        m_spProperty = nullptr;
        m_spCamera.Release();
        m_spRace = nullptr;
        CVeskIniFileSystem::DestroyDefault();
        GameSceneFileTest::TearDown();
        m_spRenderer = nullptr;
    }

    // A player's car in a race level of that many human players.
    CAppPlayerVehicle* AddCar(int32_t iPlayerId, int32_t iRole, int iHumans) {
        m_spRace = new CRaceGameLevel(nullptr);
        auto* pkCar = new CAppPlayerVehicle(VeskString("Car_1"), nullptr);
        pkCar->GetInfo().m_iPlayerId = iPlayerId;
        pkCar->GetInfo().m_iRole = iRole;
        m_spRace->AddObject(pkCar);
        for (int i = 0; i < iHumans; ++i) {
            auto* pkDriver = new CAppPlayerVehicle(VeskString::Format("Human_%d", i), nullptr);
            m_spRace->AddObject(pkDriver);
            m_spRace->GetHumanDrivers().Add(CVeskObjectRef(pkDriver));
        }
        return pkCar;
    }
    // The property of the car, initialised from the settings.
    Hud* Initialize(CVeskIniFile* pkSettings, CAppPlayerVehicle* pkCar) {
        m_spProperty = new CAppCameraPropertyOverlay(VeskString("Overlay"), &m_iLayout, pkCar);
        m_spProperty->Initialize(pkSettings);
        CAppOverlayLevel* pkLevel = m_spProperty->GetOverlayLevel();
        return pkLevel ? pkLevel->GetController() : nullptr;
    }
    static bool Shown(Hud* pkHud, int iText) { return pkHud->GetTextElement(iText)->m_bVisible; }

    SgPointer<RecordingRenderer> m_spRenderer = new RecordingRenderer;
    CVeskRCPtr<CRaceGameLevel> m_spRace;
    CVeskRCPtr<CAppCameraPropertyOverlay> m_spProperty;
    CVeskRCPtr<CVeskSgCamera> m_spCamera = new CVeskSgCamera(new SgCamera, false);
    int m_iLayout = 0;
};

}  // namespace

TEST_F(OverlayPropertyTest, AFreshSettingsFileGainsTheSceneKeyAndTheRolesIndicatorsWithTheirDefaults) {
    CVeskRCPtr<CVeskIniFile> spSettings = new CVeskIniFile(VeskString("CinematicDirector.ini"));
    Hud* pkHud = Initialize(spSettings.Get(), AddCar(1, 0, 1));
    ASSERT_NE(pkHud, nullptr);
    EXPECT_NE(pkHud->GetCamera(), nullptr);
    EXPECT_EQ(Keys(spSettings.Get(), "Overlay Single player"), std::vector<std::string>{"Race"});
    VeskString kScene;
    spSettings->GetString(kScene, "Overlay Single player", "Race", "");
    EXPECT_STREQ(kScene.GetText(), "Overlay.vrf");
    EXPECT_EQ(Keys(spSettings.Get(), "Indicators Racer"),
              (std::vector<std::string>{"Lap", "Position", "Money", "Countdown", "Damage", "Nitro", "Time", "TimeLeft"}));
    EXPECT_EQ(Keys(spSettings.Get(), "Overlay").size(), 12u);
    // Every indicator off by default.
    for (int iText : {Hud::TEXT_CURRENTLAP, Hud::TEXT_CURRENTPOSITION, Hud::TEXT_AMOUNTOFMONEY, Hud::TEXT_DAMAGETEXT,
                      Hud::TEXT_TURBOTEXT, Hud::TEXT_CURRENTTIME, Hud::TEXT_BESTTIME})
        EXPECT_FALSE(Shown(pkHud, iText)) << iText;
    EXPECT_FALSE(pkHud->GetAnimationElement(Hud::ANIMATION_COUNTDOWN)->m_bVisible);
    // The countdown waits for its phase.
    EXPECT_EQ(m_spProperty->GetCountdownState(), CAppCameraPropertyOverlay::COUNTDOWN_IDLE);
    EXPECT_FALSE(m_spProperty->IsCountdownActive());
}

// The section names the player mode and the key the play mode, with "2" for the second of two
// human players; modes and roles without a name take their list's first.
TEST_F(OverlayPropertyTest, TheSceneKeyFollowsTheModesAndTheSecondHumanPlayer) {
    const struct {
        int32_t playerMode;
        int32_t playMode;
        int humans;
        int32_t playerId;
        int32_t role;
        const char* section;
        const char* key;
        const char* indicators;
    } cases[] = {
        {0, 0, 1, 1, 0, "Overlay Single player", "Race", "Indicators Racer"},
        {1, 0, 2, 2, 4, "Overlay Two player", "Race2", "Indicators Fugitive"},
        {1, 2, 2, 1, 3, "Overlay Two player", "Duel", "Indicators Cop"},
        {1, 3, 1, 2, 6, "Overlay Two player", "VersusCop", "Indicators Endurance"},
        {0, 1, 2, 2, 1, "Overlay Single player", "TimeTrial2", "Indicators TimeTrial"},
        {7, 9, 1, 1, 12, "Overlay Single player", "Race", "Indicators Racer"},
        {-1, -3, 1, 1, -2, "Overlay Single player", "Race", "Indicators Racer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.indicators);
        RunSettings().m_iPlayerMode = c.playerMode;
        CAppDataManager::Get().SetPlayMode(c.playMode);
        CVeskRCPtr<CVeskIniFile> spSettings = new CVeskIniFile(VeskString("CinematicDirector.ini"));
        Initialize(spSettings.Get(), AddCar(c.playerId, c.role, c.humans));
        EXPECT_EQ(Keys(spSettings.Get(), c.section), std::vector<std::string>{c.key});
        EXPECT_EQ(Keys(spSettings.Get(), c.indicators).size(), 8u);
        // Only these two sections and the display's own settings.
        EXPECT_EQ(spSettings->GetSectionCount(), 3);
    }
}

TEST_F(OverlayPropertyTest, TheSecondPlayersKeyNamesTheSceneThatIsLoaded) {
    SgPointer<SgNode> spSecond = FullOverlay();
    spSecond->SetName("SecondOverlay");
    WriteVrf("Second.vrf", {spSecond});
    RunSettings().m_iPlayerMode = 1;
    CVeskRCPtr<CVeskIniFile> spSettings =
        IniText("CinematicDirector.ini", "[Overlay Two player]\nRace=Overlay.vrf\nRace2=Second.vrf\n");
    Hud* pkHud = Initialize(spSettings.Get(), AddCar(2, 0, 2));
    ASSERT_NE(pkHud, nullptr);
    ASSERT_NE(pkHud->GetScene()->GetRoot(), nullptr);
    EXPECT_STREQ(pkHud->GetScene()->GetRoot()->GetName(), "SecondOverlay");
}

// "Time" on shows the three time pairs and never reads "TimeLeft"; off, it hides them and the
// time-left switch shows the running time with its remark.
TEST_F(OverlayPropertyTest, TimeShowsTheTimePairsAndOnlyWithoutItDoesTheTimeLeftCount) {
    const struct {
        const char* indicators;
        bool currentTime;
        bool lastTime;
        const char* remark;
        size_t keys;
    } cases[] = {// Untouched, the remark keeps the text generator's default text.
                 {"Time=1\nTimeLeft=1\n", true, true, "VeskMenuText2", 8},
                 {"Time=1\n", true, true, "VeskMenuText2", 7},
                 {"Time=0\nTimeLeft=1\n", true, false, "T1018", 8},
                 {"Time=0\nTimeLeft=0\n", false, false, "T1018", 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.indicators);
        const std::string kText = std::string("[Indicators Racer]\n") + c.indicators;
        CVeskRCPtr<CVeskIniFile> spSettings = IniText("CinematicDirector.ini", kText.c_str());
        Hud* pkHud = Initialize(spSettings.Get(), AddCar(1, 0, 1));
        ASSERT_NE(pkHud, nullptr);
        EXPECT_EQ(Shown(pkHud, Hud::TEXT_CURRENTTIME), c.currentTime);
        EXPECT_EQ(Shown(pkHud, Hud::TEXT_CURRENTTIMELABEL), c.currentTime);
        for (int iText : {Hud::TEXT_LASTTIME, Hud::TEXT_LASTTIMELABEL, Hud::TEXT_BESTTIME, Hud::TEXT_BESTTIMELABEL})
            EXPECT_EQ(Shown(pkHud, iText), c.lastTime) << iText;
        EXPECT_EQ(std::string(pkHud->GetElementText(Hud::TEXT_REMARK).GetText()), c.remark);
        EXPECT_FALSE(Shown(pkHud, Hud::TEXT_REMARK));
        // With "Time" on, "TimeLeft" is not read, so not added either.
        EXPECT_EQ(Keys(spSettings.Get(), "Indicators Racer").size(), c.keys);
    }
}

TEST_F(OverlayPropertyTest, EachIndicatorSwitchShowsItsGroup) {
    CVeskRCPtr<CVeskIniFile> spSettings = IniText(
        "CinematicDirector.ini", "[Indicators Cop]\nLap=1\nPosition=0\nMoney=1\nCountdown=1\nDamage=0\nNitro=1\n");
    Hud* pkHud = Initialize(spSettings.Get(), AddCar(1, 3, 1));
    ASSERT_NE(pkHud, nullptr);
    for (int iText : {Hud::TEXT_CURRENTLAP, Hud::TEXT_LAPCOUNT, Hud::TEXT_LAPLABEL, Hud::TEXT_LAPSLASH,
                      Hud::TEXT_AMOUNTOFMONEY, Hud::TEXT_AMOUNTOFMONEYLABEL, Hud::TEXT_TURBOTEXT})
        EXPECT_TRUE(Shown(pkHud, iText)) << iText;
    for (int iText : {Hud::TEXT_POSITIONCOUNT, Hud::TEXT_CURRENTPOSITION, Hud::TEXT_POSITIONLABEL,
                      Hud::TEXT_POSITIONSLASH, Hud::TEXT_DAMAGETEXT})
        EXPECT_FALSE(Shown(pkHud, iText)) << iText;
    EXPECT_TRUE(pkHud->GetAnimationElement(Hud::ANIMATION_COUNTDOWN)->m_bVisible);
    EXPECT_TRUE(pkHud->GetAnimationElement(Hud::ANIMATION_TURBO)->m_bVisible);
    EXPECT_FALSE(pkHud->GetAnimationElement(Hud::ANIMATION_DAMAGE)->m_bVisible);
}

TEST_F(OverlayPropertyTest, TheCountdownPhaseIsFinishedWithoutAnOverlayAndReleasesItsOverlay) {
    CVeskRCPtr<CAppCountdownCameraController> spBare = new CAppCountdownCameraController;
    spBare->Initialize();
    const CVeskGameFrameInfo kInfo = Info();
    spBare->Activate(kInfo, nullptr);
    EXPECT_TRUE(spBare->IsFinished());

    Initialize(nullptr, AddCar(1, 0, 1));
    CVeskRCPtr<CAppCountdownCameraController> spCountdown = new CAppCountdownCameraController;
    spCountdown->AddProperty(m_spProperty.Get(), 9, 9);
    spCountdown->Initialize();
    EXPECT_TRUE(spCountdown->IsFinished());
    spCountdown->Activate(kInfo, nullptr);
    EXPECT_EQ(spCountdown->GetOverlay(), m_spProperty.Get());
    EXPECT_TRUE(m_spProperty->IsCountdownActive());
    EXPECT_FALSE(spCountdown->IsFinished());
    // The flag dropped by anyone ends the phase.
    m_spProperty->SetCountdownActive(false);
    EXPECT_TRUE(spCountdown->IsFinished());
    spCountdown->Deactivate(kInfo, nullptr);
    EXPECT_EQ(spCountdown->GetOverlay(), nullptr);
}

namespace {

// A race of one player whose director runs the countdown phase, then the race phase, on a clock
// of 0.02 s frames, with the sounds recorded.
class OverlayCountdownTest : public OverlayPropertyTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUpRace() {
        m_pkCar = new CAppPlayerVehicle(VeskString("Car_1"), nullptr);
        m_pkCar->GetInfo().m_iPlayerId = 1;
        m_pkCar->SetNode(MakeNode("Car_1"));
        m_spLevel->AddObject(m_pkCar);
        m_pkDirector = new CAppCinematicDirector(VeskString("AppCinematicDirector0"), nullptr);
        m_pkDirector->SetRenderable(true);
        m_spLevel->AddObject(m_pkDirector);
        m_pkDirector->Setup(m_pkCar, 0, m_spCamera.Get(), nullptr, nullptr, true);
    }
    void Frame() {
        m_pkCar->SetActive(true);
        m_fTime += 0.02f;
        CVeskGameFrameInfo kInfo = Info();
        kInfo.m_fTime = m_fTime;
        kInfo.m_fFrameStep = 0.02f;
        m_spLevel->Update(kInfo);
        m_spLevel->Render(kInfo, 0);
        m_spLevel->Render(kInfo, 1);
    }
    CAppCameraPropertyOverlay* Overlay() const { return m_pkDirector->GetCameraSet()->m_spOverlay.Get(); }

    CAppPlayerVehicle* m_pkCar = nullptr;
    CAppCinematicDirector* m_pkDirector = nullptr;
    float m_fTime = 0.0f;
};

}  // namespace

// The sounds after the first, second and third second, once each; the phase reports finished from
// the third second on and the race phase takes over; the count is hidden after the fourth. A scene
// without camera counts and sounds the same and draws nothing.
TEST_P(OverlayCountdownTest, TheCountSoundsEachSecondEndsThePhaseAtThreeAndHidesAtFour) {
    const bool bCamera = GetParam();
    if (!bCamera) WriteVrf("Overlay.vrf", {FullOverlay(false)});
    RecordingSndEngine kSound;
    SetUpRace();
    Hud* pkHud = Overlay()->GetOverlayLevel()->GetController();
    ASSERT_NE(pkHud, nullptr);
    EXPECT_EQ(pkHud->GetCamera() != nullptr, bCamera);
    // A failed load binds no element: the count runs on without one.
    CVGOOverlayElement* pkCount = pkHud->GetAnimationElement(Hud::ANIMATION_COUNTDOWN);
    ASSERT_EQ(pkCount != nullptr, bCamera);

    m_pkDirector->SelectPhase("Countdown");
    kSound.m_kLog.clear();
    m_spRenderer->ClearLog();
    std::vector<std::pair<float, std::string>> kSounds;
    float fFinishedAt = -1.0f;
    float fHiddenAt = -1.0f;
    while (m_fTime < 5.0f) {
        Frame();
        if (m_fTime < 0.03f) {
            EXPECT_TRUE(!pkCount || pkCount->m_bVisible);
            EXPECT_TRUE(Overlay()->IsCountdownActive());
        }
        for (const std::string& kLine : kSound.m_kLog)
            if (kLine.rfind("PlayOneShot", 0) == 0) kSounds.emplace_back(m_fTime, kLine);
        kSound.m_kLog.clear();
        if (fFinishedAt < 0.0f && m_pkDirector->GetPhaseState() == CVeskGameObjectCinematicDirector::PHASE_FINISHED) {
            fFinishedAt = m_fTime;
            m_pkDirector->SelectPhase("Race");
        }
        if (fHiddenAt < 0.0f && Overlay()->GetCountdownState() == CAppCameraPropertyOverlay::COUNTDOWN_IDLE) {
            fHiddenAt = m_fTime;
            EXPECT_TRUE(!pkCount || !pkCount->m_bVisible);
        }
        if (pkCount && fHiddenAt < 0.0f) {
            EXPECT_TRUE(pkCount->m_bVisible);
        }
    }
    ASSERT_EQ(kSounds.size(), 3u);
    EXPECT_EQ(kSounds[0].second, "PlayOneShot CountDownShort");
    EXPECT_EQ(kSounds[1].second, "PlayOneShot CountDownShort");
    EXPECT_EQ(kSounds[2].second, "PlayOneShot CountDownLong");
    // The first frame starts the count; each step restarts on the frame after it ran out.
    EXPECT_GT(kSounds[0].first, 1.0f);
    EXPECT_LT(kSounds[0].first, 1.1f);
    EXPECT_GT(kSounds[1].first, 2.0f);
    EXPECT_LT(kSounds[1].first, 2.2f);
    EXPECT_GT(kSounds[2].first, 3.0f);
    EXPECT_LT(kSounds[2].first, 3.2f);
    EXPECT_FLOAT_EQ(fFinishedAt, kSounds[2].first);
    EXPECT_GT(fHiddenAt, 4.0f);
    EXPECT_LT(fHiddenAt, 4.3f);
    EXPECT_EQ(std::string(m_pkDirector->GetCurrentController()->GetName().GetText()), "Race");
    EXPECT_EQ(Overlay()->GetCountdownState(), CAppCameraPropertyOverlay::COUNTDOWN_IDLE);
    EXPECT_EQ(m_spRenderer->Log().empty(), !bCamera);

    // Hidden at the finish, the display draws nothing more.
    Overlay()->SetShown(false);
    m_spRenderer->ClearLog();
    Frame();
    EXPECT_EQ(m_spRenderer->Log(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(SceneCamera, OverlayCountdownTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& kInfo) {
                             return kInfo.param ? std::string("WithCamera") : std::string("WithoutCamera");
                         });

namespace {

// Draws the level through the camera it is given, as the track's visibility manager does.
class DrawingVizMgr : public TestVizMgr {
public:
    using TestVizMgr::TestVizMgr;
    void Render(SgPointer<SgCamera> spCamera, const CVeskGameFrameInfo* pkInfo) override {
        TestVizMgr::Render(spCamera, pkInfo);
        spCamera->Render();
    }
};

class OverlayRaceFrameTest : public OverlayCountdownTest {};

}  // namespace

// In a race frame the view draws the level first (through the accumulator), then the overlay
// clears the depth and draws through its own camera with the accumulator off, which is back for
// the next frame.
TEST_F(OverlayRaceFrameTest, TheOverlayIsDrawnAfterTheLevelWithTheAccumulatorRestored) {
    TestLog kVizLog;
    // The mirror's frames would come between the view's and the overlay's.
    SetRearViewMirrorAllowed(false);
    m_spLevel->SetVizMgr(new DrawingVizMgr("viz", kVizLog), nullptr);
    m_spCamera->GetCamera()->SetRenderer(m_spRenderer);
    // Something to draw, so that the view's pass runs through the accumulator.
    m_spRoot->AttachChild(MakeTriangles("Ground", 1));
    m_spRoot->Update(SgAVObject::NO_CONTROLLER_TIME);
    m_spCamera->GetCamera()->SetScene(m_spRoot);
    SetUpRace();
    SgPointer<CameraAccumulator> spAccumulator = new CameraAccumulator;
    m_spRenderer->SetAccumulator(spAccumulator);
    m_spRenderer->ClearLog();
    Frame();

    const std::vector<std::string> kLog = m_spRenderer->TakeLog();
    std::vector<size_t> kFrames;
    size_t iOverlayCamera = kLog.size();
    size_t iClear = kLog.size();
    for (size_t i = 0; i < kLog.size(); ++i) {
        if (kLog[i] == "BeginFrame()") kFrames.push_back(i);
        if (kLog[i].rfind("SetCameraData((0,0,777)", 0) == 0) iOverlayCamera = i;
        if (kLog[i] == "ClearBuffer((0,1,1,0), 4)") iClear = i;
    }
    ASSERT_EQ(kFrames.size(), 2u);
    ASSERT_LT(iOverlayCamera, kLog.size());
    EXPECT_LT(kFrames[0], iClear);
    EXPECT_EQ(iClear + 1, iOverlayCamera);
    EXPECT_EQ(iOverlayCamera + 1, kFrames[1]);
    EXPECT_EQ(kLog.back(), "EndFrame()");
    // Only the view accumulated.
    EXPECT_EQ(spAccumulator->m_kCameras, std::vector<SgCamera*>{m_spCamera->GetCamera()});
    EXPECT_EQ(m_spRenderer->GetAccumulator(), spAccumulator.Get());

    m_spRenderer->SetAccumulator(nullptr);
    m_spLevel->SetVizMgr(nullptr, nullptr);
}

}  // namespace CAppCameraPropertyOverlayTestFile
