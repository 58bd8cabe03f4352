// The head-up display on generated overlay scenes: elements bound by name, the scene's camera
// drawing over the frame, the texts reset for the run and refreshed every frame from a scripted
// car.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/render/SgTextureQuality.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/gamedata/CGameRunSettings.h"
#include "game/hud/CAppOverlayControllerIndicators.h"
#include "game/hud/CAppOverlayLevel.h"
#include "game/hud/CVGOOverlayElementAnimableText.h"
#include "tests/game/hud/OverlayTestSupport.h"

using namespace OverlayTest;
using Hud = CAppOverlayControllerIndicators;

namespace {

CGameRunSettings& RunSettings() { return *CAppDataManager::Get().GetRunSettings(); }

class OverlayHudTest : public GameSceneFileTest {
protected:
    void SetUp() override {
        GameSceneFileTest::SetUp();
        delete m_pkApplication;
        m_pkApplication = new RecordingApplication(m_spRenderer);
        LoadLanguageTexts();
        RunSettings().m_iLapCount = 3;
        RunSettings().m_fTargetTime = 0.0f;
        RunSettings().m_iRunMode = 0;
        for (int32_t i = 1; i <= 4; ++i) {
            CPlayerInfo kPlayer;
            kPlayer.m_iPlayerId = i;
            RunSettings().AddPlayer(kPlayer);
        }
    }
    void TearDown() override {
        m_spOverlay = nullptr;
        m_spCar = nullptr;
        m_spSettings = nullptr;
        GameSceneFileTest::TearDown();
        m_spRenderer = nullptr;
    }

    // The overlay level built as the overlay property builds it, reading the car through the
    // scripted one; false when the controller found no camera.
    bool Build(const char* pcFile, SgNode* pkScene) {
        if (pkScene) WriteVrf(pcFile, {pkScene});
        m_spOverlay = new CAppOverlayLevel;
        m_spOverlay->CreateController(m_spSettings.Get(), nullptr);
        Controller()->SetVehicleReader(m_spCar.Get());
        const CVeskGameFrameInfo kInfo = OverlayInfo(0.0f, 0.0f);
        m_spOverlay->InitializeTypes(kInfo);
        EXPECT_TRUE(m_spOverlay->LoadOverlay(pcFile, kInfo, nullptr));
        m_spOverlay->FinishObjectCreation(kInfo);
        return Controller()->GetCamera() != nullptr;
    }
    CVeskGameFrameInfo OverlayInfo(float fTime, float fStep) {
        CVeskGameFrameInfo kInfo = FrameInfo(m_spOverlay.Get(), fTime, fStep);
        kInfo.m_pkApplication = m_pkApplication;
        return kInfo;
    }
    Hud* Controller() const { return m_spOverlay->GetController(); }
    std::string Text(int iSlot) const { return Controller()->GetElementText(iSlot).GetText(); }
    CVGOOverlayElementAnimableText* TextElement(int iSlot) const { return Controller()->GetTextElement(iSlot); }
    // The level's frame: its elements, then the display from the car.
    void Frame(float fStep = 0.02f) {
        m_fTime += fStep;
        m_spOverlay->Update(OverlayInfo(m_fTime, fStep));
    }
    CAppOverlayVehicleReadings& Car() { return m_spCar->m_kNow; }

    SgPointer<RecordingRenderer> m_spRenderer = new RecordingRenderer;
    CVeskRCPtr<CVeskIniFile> m_spSettings = new CVeskIniFile(VeskString("CinematicDirector.ini"));
    CVeskRCPtr<ScriptedCar> m_spCar = new ScriptedCar;
    CVeskRCPtr<CAppOverlayLevel> m_spOverlay;
    float m_fTime = 0.0f;
};

}  // namespace

TEST_F(OverlayHudTest, ElementsBindBySlotNameIgnoringCaseAndKindWithTheLaterOfANameWinning) {
    SgPointer<SgNode> spScene = MakeNode("Overlay");
    spScene->AttachChild(OverlayCamera());
    spScene->AttachChild(Element("needle", "OverlayElementAnimable", "sPeEd"));
    spScene->AttachChild(Element("lap", "OverlayElementAnimableText", "CURRENTLAP"));
    spScene->AttachChild(Element("firstCount", "OverlayElementAnimableText", "lapcount"));
    spScene->AttachChild(Element("secondCount", "OverlayElementAnimableText", "LapCount"));
    spScene->AttachChild(Element("mystery", "OverlayElementAnimableText", "Tachometer"));
    // A name of the other list: a text called like a needle, a needle called like a text.
    spScene->AttachChild(Element("textSpeed", "OverlayElementAnimableText", "Speed"));
    spScene->AttachChild(Element("needleGear", "OverlayElementAnimable", "CurrentGear"));
    spScene->AttachChild(MakeNode("Anchor", "[General]\nType=LocatorType\n"));
    ASSERT_TRUE(Build("Hud.vrf", spScene));

    const auto NodeOf = [](CVeskGameObject* pkObject) {
        return std::string(pkObject && pkObject->GetNode() ? pkObject->GetNode()->GetName() : "empty");
    };
    EXPECT_EQ(Controller()->GetElementCount(), 7);
    EXPECT_EQ(NodeOf(Controller()->GetAnimationElement(Hud::ANIMATION_SPEED)), "needle");
    EXPECT_EQ(NodeOf(Controller()->GetTextElement(Hud::TEXT_CURRENTLAP)), "lap");
    EXPECT_EQ(NodeOf(Controller()->GetTextElement(Hud::TEXT_LAPCOUNT)), "secondCount");
    EXPECT_EQ(NodeOf(Controller()->GetTextElement(Hud::TEXT_CURRENTGEAR)), "empty");
    for (int i = 0; i < Hud::ANIMATION_ELEMENT_COUNT; ++i) {
        if (i == Hud::ANIMATION_SPEED) continue;
        EXPECT_EQ(Controller()->GetAnimationElement(i), nullptr) << i;
    }
    for (int i = 0; i < Hud::TEXT_ELEMENT_COUNT; ++i) {
        if (i == Hud::TEXT_CURRENTLAP || i == Hud::TEXT_LAPCOUNT) continue;
        EXPECT_EQ(Controller()->GetTextElement(i), nullptr) << i;
    }

    // The texts were reset through the bound slots; the loser of the duplicate kept its own.
    EXPECT_EQ(Text(Hud::TEXT_LAPCOUNT), "3");
    EXPECT_EQ(Text(Hud::TEXT_CURRENTLAP), "-");
    // The scene's camera covers the whole screen.
    EXPECT_EQ(Controller()->GetCamera()->GetViewport(), SgRect<float>(0.0f, 1.0f, 1.0f, 0.0f));
    // Every operation on an empty slot does nothing.
    Controller()->ShowDamage(true);
    Controller()->SetCountDownPosition(0.5f);
    Frame();
}

// Both ways a load fails leave the texture quality as it was and nothing to draw: the depth is
// not cleared and no frame goes through a camera.
TEST_F(OverlayHudTest, ALoadWithoutSceneOrCameraFailsPoppingTheTextureQualityAndDrawsNothing) {
    const struct {
        const char* name;
        bool scene;
    } cases[] = {{"NoCamera.vrf", true}, {"Missing.vrf", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SgTextureQuality::PushTextureQuality(5);
        EXPECT_FALSE(Build(c.name, c.scene ? FullOverlay(false).Get() : nullptr));
        EXPECT_EQ(SgTextureQuality::GetTextureQuality(), 5);
        SgTextureQuality::PopTextureQuality();
        // A scene without camera still made its elements, which count down and blink unseen.
        EXPECT_EQ(Controller()->GetElementCount() > 0, c.scene);
        m_spRenderer->ClearLog();
        Frame();
        m_spOverlay->Render(OverlayInfo(m_fTime, 0.02f), 0);
        m_spOverlay->Render(OverlayInfo(m_fTime, 0.02f), 1);
        EXPECT_EQ(m_spRenderer->Log(), std::vector<std::string>{});
    }
    SgTextureQuality::PushTextureQuality(5);
    EXPECT_TRUE(Build("Hud.vrf", FullOverlay()));
    EXPECT_EQ(SgTextureQuality::GetTextureQuality(), 5);
    SgTextureQuality::PopTextureQuality();
}

// The overlay is drawn through its own camera after clearing only the depth of its viewport, with
// the renderer's accumulator off for the draw and back afterwards; pass 1 clears nothing.
TEST_F(OverlayHudTest, PassZeroClearsTheDepthAndDrawsThroughTheSceneCameraWithoutTheAccumulator) {
    ASSERT_TRUE(Build("Hud.vrf", FullOverlay()));
    SgPointer<CameraAccumulator> spAccumulator = new CameraAccumulator;
    m_spRenderer->SetAccumulator(spAccumulator);
    m_spRenderer->ClearLog();
    m_spOverlay->Render(OverlayInfo(0.02f, 0.02f), 0);
    const std::vector<std::string> kLog = m_spRenderer->TakeLog();
    ASSERT_GE(kLog.size(), 3u);
    EXPECT_EQ(kLog[0], "ClearBuffer((0,1,1,0), 4)");
    EXPECT_NE(kLog[1].find("SetCameraData((0,0,777)"), std::string::npos) << kLog[1];
    EXPECT_EQ(kLog[2], "BeginFrame()");
    EXPECT_EQ(kLog.back(), "EndFrame()");
    EXPECT_TRUE(spAccumulator->m_kCameras.empty());
    EXPECT_EQ(m_spRenderer->GetAccumulator(), spAccumulator.Get());

    m_spOverlay->Render(OverlayInfo(0.02f, 0.02f), 1);
    EXPECT_EQ(m_spRenderer->TakeLog(), std::vector<std::string>{});
    m_spRenderer->SetAccumulator(nullptr);
}

TEST_F(OverlayHudTest, TheOverlaySettingsAreReadInOrderAndMissingOnesAddedWithTheirDefaults) {
    m_spSettings = IniText("CinematicDirector.ini", "[Overlay]\nMoneyVelocity=500\nDamageDangerLevel=0.5\n");
    ASSERT_TRUE(Build("Hud.vrf", FullOverlay()));
    EXPECT_EQ(Keys(m_spSettings.Get(), "Overlay"),
              (std::vector<std::string>{"MoneyVelocity", "DamageDangerLevel", "DamageBlinkPeriod", "FinishedBlinkPeriod",
                                        "LapBlinkPeriod", "MoneyBlinkPeriod", "PositionGlowPeriod", "ResetBlinkPeriod",
                                        "TotalLossBlinkPeriod", "TurboBlinkPeriod", "TurboFullLevel",
                                        "WrongWayBlinkPeriod"}));
    const Hud::COverlaySettings& kRead = Controller()->GetSettings();
    EXPECT_FLOAT_EQ(kRead.m_fMoneyVelocity, 500.0f);
    EXPECT_FLOAT_EQ(kRead.m_fDamageDangerLevel, 0.5f);
    EXPECT_FLOAT_EQ(kRead.m_fTurboFullLevel, 0.9f);
    EXPECT_FLOAT_EQ(m_spSettings->GetFloat("Overlay", "TurboFullLevel", 0.0f), 0.9f);
    EXPECT_FLOAT_EQ(m_spSettings->GetFloat("Overlay", "WrongWayBlinkPeriod", 0.0f), 1.0f);
}

// The texts the run decides: counts, the best time, and the labels by speed unit and run mode.
TEST_F(OverlayHudTest, ResetTextsShowTheRunsCountsBestTimeAndLabels) {
    const struct {
        int32_t milesPerHour;
        int32_t runMode;
        float targetTime;
        const char* speedType;
        const char* bestLabel;
        const char* bestTime;
    } cases[] = {{0, 0, 0.0f, "T30013", "T30027", "--:--:--"},
                 {1, 1, 75.5f, "T30012", "T30006", "01:15:50"},
                 {2, 3, 59.0f, "T30013", "T30027", "00:59:00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runMode);
        CAppDataManager::Get().SetMilesPerHour(c.milesPerHour);
        RunSettings().m_iRunMode = c.runMode;
        RunSettings().m_fTargetTime = c.targetTime;
        ASSERT_TRUE(Build("Hud.vrf", FullOverlay()));
        EXPECT_EQ(Controller()->IsImperialUnits(), c.milesPerHour == 1);
        EXPECT_EQ(Text(Hud::TEXT_SPEEDTYPETEXT), c.speedType);
        EXPECT_EQ(Text(Hud::TEXT_BESTTIMELABEL), c.bestLabel);
        EXPECT_EQ(Text(Hud::TEXT_BESTTIME), c.bestTime);
        EXPECT_EQ(Text(Hud::TEXT_LASTTIME), "--:--:--");
        EXPECT_EQ(Text(Hud::TEXT_POSITIONCOUNT), "4");
        EXPECT_EQ(Text(Hud::TEXT_LAPCOUNT), "3");
        EXPECT_EQ(Text(Hud::TEXT_CURRENTLAP), "-");
        EXPECT_EQ(Text(Hud::TEXT_CURRENTPOSITION), "-");
        EXPECT_FALSE(TextElement(Hud::TEXT_REMARK)->m_bVisible);
        EXPECT_FALSE(Controller()->GetAnimationElement(Hud::ANIMATION_WRONGWAY)->m_bVisible);
        EXPECT_FALSE(Controller()->GetAnimationElement(Hud::ANIMATION_COUNTDOWN)->m_bVisible);
    }
}

TEST(OverlayFormatTime, MinutesSecondsAndHundredthsEachCutToTwoDigits) {
    const struct {
        float seconds;
        const char* text;
    } cases[] = {{0.0f, "--:--:--"},   {75.5f, "01:15:50"}, {3599.99f, "59:59:99"},
                 {6000.0f, "00:00:00"}, {0.01f, "00:00:01"}, {61.25f, "01:01:25"}};
    for (const auto& c : cases) EXPECT_STREQ(Hud::FormatTime(c.seconds).GetText(), c.text) << c.seconds;
    EXPECT_STREQ(Hud::FormatTwoDigits(7).GetText(), "07");
    EXPECT_STREQ(Hud::FormatTwoDigits(123).GetText(), "23");
}

// Three laps: "-" before the start, then lap n + 1 of the completed ones, held at 3 after the last
// finish; each change blinks twice, and from the first lap on the last time shows the best lap.
TEST_F(OverlayHudTest, TheLapCounterRunsFromDashToTheLapCountAndBlinksOnEachChange) {
    ASSERT_TRUE(Build("Hud.vrf", FullOverlay()));
    Car().m_bHasBestLap = true;
    Car().m_fBestLapTime = 75.5f;
    const struct {
        int32_t completed;
        const char* shown;
        const char* lastTime;
    } laps[] = {{-1, "-", "--:--:--"}, {0, "1", "--:--:--"}, {1, "2", "01:15:50"}, {2, "3", "01:15:50"},
                {3, "3", "01:15:50"}};
    for (const auto& l : laps) {
        SCOPED_TRACE(l.completed);
        Car().m_iLapsCompleted = l.completed;
        TextElement(Hud::TEXT_CURRENTLAP)->m_bBlinking = false;
        Frame();
        EXPECT_EQ(Text(Hud::TEXT_CURRENTLAP), l.shown);
        EXPECT_EQ(Text(Hud::TEXT_LASTTIME), l.lastTime);
        // The first frame's -1 is no change from the reset.
        EXPECT_EQ(TextElement(Hud::TEXT_CURRENTLAP)->m_bBlinking, l.completed != -1);
        if (l.completed != -1) {
            EXPECT_EQ(TextElement(Hud::TEXT_CURRENTLAP)->m_iBlinkCount, 2);
            EXPECT_TRUE(TextElement(Hud::TEXT_CURRENTLAP)->m_bRestartBlink);
        }
    }
}

TEST_F(OverlayHudTest, GearsShowReverseNeutralAndTheGearNumber) {
    ASSERT_TRUE(Build("Hud.vrf", FullOverlay()));
    const struct {
        int32_t gear;
        const char* shown;
    } gears[] = {{0, "r"}, {1, "n"}, {2, "1"}, {6, "5"}, {1, "n"}};
    for (const auto& g : gears) {
        Car().m_iGear = g.gear;
        Frame();
        EXPECT_EQ(Text(Hud::TEXT_CURRENTGEAR), g.shown) << g.gear;
    }
}

// Miles per hour scale the shown speed and the top speed alike, so the needle stands where it did.
TEST_F(OverlayHudTest, SpeedIsShownInTheDataManagersUnitWithTheTopSpeedScaledAlike) {
    ASSERT_TRUE(Build("Hud.vrf", FullOverlay()));
    Car().m_kLinearVelocity = SgPoint3(6.0f, 8.0f, 0.0f);
    Car().m_fTopSpeed = 72.0f;
    Frame();
    EXPECT_EQ(Text(Hud::TEXT_SPEEDTEXT), "36");
    CAppDataManager::Get().SetMilesPerHour(1);
    Frame();
    EXPECT_EQ(Text(Hud::TEXT_SPEEDTEXT), "22");
    // A car without a top speed pins the needle instead of dividing by zero.
    Car().m_fTopSpeed = 0.0f;
    Frame();
    EXPECT_EQ(Text(Hud::TEXT_SPEEDTEXT), "22");
}

// At the default 1000 a second the shown money climbs 20 a frame of 0.02 s; ShowMoney makes the
// next frame show the whole amount.
TEST_F(OverlayHudTest, MoneyCountsUpAtItsVelocityAndJumpsAfterShowMoney) {
    ASSERT_TRUE(Build("Hud.vrf", FullOverlay()));
    Frame();
    EXPECT_EQ(Text(Hud::TEXT_AMOUNTOFMONEY), "$ 0");
    Car().m_iMoney = 2500;
    for (int i = 0; i < 124; ++i) Frame();
    EXPECT_EQ(Controller()->GetShownMoney(), 2480);
    Frame();
    EXPECT_EQ(Text(Hud::TEXT_AMOUNTOFMONEY), "$ 2500");
    Frame();
    EXPECT_EQ(Controller()->GetShownMoney(), 2500);
    // Losing money counts down the same way.
    Car().m_iMoney = 2490;
    Frame();
    EXPECT_EQ(Text(Hud::TEXT_AMOUNTOFMONEY), "$ 2490");

    Car().m_iMoney = 9000;
    Controller()->ShowMoney(true);
    EXPECT_TRUE(TextElement(Hud::TEXT_AMOUNTOFMONEY)->m_bVisible);
    EXPECT_TRUE(TextElement(Hud::TEXT_AMOUNTOFMONEYLABEL)->m_bVisible);
    Frame();
    EXPECT_EQ(Text(Hud::TEXT_AMOUNTOFMONEY), "$ 9000");
}

// Frames of 0.1 s: the sign shows only once the wrong way has lasted more than 0.2 s without a
// break, blinks for ever, and goes with the first frame the right way.
TEST_F(OverlayHudTest, TheWrongWaySignNeedsMoreThanAFifthOfASecondAndGoesAtOnce) {
    ASSERT_TRUE(Build("Hud.vrf", FullOverlay()));
    CVGOOverlayElement* pkSign = Controller()->GetAnimationElement(Hud::ANIMATION_WRONGWAY);
    const struct {
        bool wrongWay;
        bool shown;
    } frames[] = {{true, false}, {false, false}, {true, false}, {true, false},
                  {true, true},  {true, true},   {false, false}, {true, false}};
    int iFrame = 0;
    for (const auto& f : frames) {
        SCOPED_TRACE(iFrame++);
        Car().m_bWrongWay = f.wrongWay;
        Frame(0.1f);
        EXPECT_EQ(pkSign->m_bVisible, f.shown);
        EXPECT_EQ(pkSign->m_bBlinking, f.shown);
        if (f.shown) {
            EXPECT_EQ(pkSign->m_iBlinkCount, -1);
        }
    }
    EXPECT_FLOAT_EQ(pkSign->m_fBlinkPeriod, 1.0f);
}

// A pick-up raises the charge and blinks TurboText twice; draining it starts no blink.
TEST_F(OverlayHudTest, ATurboPickUpBlinksTheTurboTextTwiceAndDrainingDoesNot) {
    ASSERT_TRUE(Build("Hud.vrf", FullOverlay()));
    CVGOOverlayElementAnimableText* pkText = TextElement(Hud::TEXT_TURBOTEXT);
    Frame();
    EXPECT_FALSE(pkText->m_bBlinking);
    Car().m_fTurboCharge = 0.5f;
    Frame();
    EXPECT_TRUE(pkText->m_bBlinking);
    EXPECT_EQ(pkText->m_iBlinkCount, 2);
    EXPECT_TRUE(pkText->m_bRestartBlink);
    // The element took the restart in its update; a draining frame asks for none.
    Car().m_fTurboCharge = 0.4f;
    Frame();
    EXPECT_FALSE(pkText->m_bRestartBlink);
    Car().m_fTurboCharge = 0.3f;
    Frame();
    EXPECT_FALSE(pkText->m_bRestartBlink);
    Car().m_fTurboCharge = 0.6f;
    Frame();
    EXPECT_TRUE(pkText->m_bRestartBlink);
}

TEST_F(OverlayHudTest, DamageAtTheDangerLevelBlinksForEverAndStopsBelowIt) {
    ASSERT_TRUE(Build("Hud.vrf", FullOverlay()));
    CVGOOverlayElementAnimableText* pkText = TextElement(Hud::TEXT_DAMAGETEXT);
    const struct {
        float damage;
        bool blinking;
    } frames[] = {{0.5f, false}, {0.75f, true}, {0.9f, true}, {0.74f, false}, {1.0f, true}};
    for (const auto& f : frames) {
        SCOPED_TRACE(f.damage);
        Car().m_fDamage = f.damage;
        Frame();
        EXPECT_EQ(pkText->m_bBlinking, f.blinking);
        EXPECT_EQ(Controller()->IsDamageBlinking(), f.blinking);
        // For ever while blinking, and left so, with period 1, when it stops.
        if (f.damage != 0.5f) {
            EXPECT_EQ(pkText->m_iBlinkCount, -1);
        }
        if (f.damage == 0.74f) {
            EXPECT_FLOAT_EQ(pkText->m_fBlinkPeriod, 1.0f);
        }
    }
}

// Position p shows p + 1 held at the number of players; the leader's position glows for ever and
// any other stops the glow.
TEST_F(OverlayHudTest, ThePositionShowsOneBasedAndGlowsOnlyInTheLead) {
    ASSERT_TRUE(Build("Hud.vrf", FullOverlay()));
    CVGOOverlayElementAnimableText* pkText = TextElement(Hud::TEXT_CURRENTPOSITION);
    const struct {
        int32_t position;
        const char* shown;
        bool glow;
    } frames[] = {{-1, "-", false}, {2, "3", false}, {0, "1", true}, {0, "1", true}, {9, "4", false}, {1, "2", false}};
    for (const auto& f : frames) {
        SCOPED_TRACE(f.position);
        Car().m_iPosition = f.position;
        Frame();
        EXPECT_EQ(Text(Hud::TEXT_CURRENTPOSITION), f.shown);
        EXPECT_EQ(pkText->m_bAutoAnimate, f.glow);
        if (f.glow) {
            EXPECT_EQ(pkText->m_iRepeatCount, -1);
            EXPECT_FLOAT_EQ(pkText->m_fAutoAnimatePeriod, 1.0f);
        }
    }
}

TEST_F(OverlayHudTest, TheRunningTimeIsTheCarsDisplayTime) {
    ASSERT_TRUE(Build("Hud.vrf", FullOverlay()));
    Frame();
    EXPECT_EQ(Text(Hud::TEXT_CURRENTTIME), "--:--:--");
    Car().m_fDisplayTime = 75.5f;
    Frame();
    EXPECT_EQ(Text(Hud::TEXT_CURRENTTIME), "01:15:50");
}
