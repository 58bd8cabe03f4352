// The application's sound manager, music and speech players on the recording sound engine, the
// race's music script, and the screen fade on the recording renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgPropertyState.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/SgSDK/render/SgZBufferProperty.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/app/CGame.h"
#include "game/app/CVeskGameObjectScreenFade.h"
#include "game/app/sound/CAppSoundManager.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/race/CAppStateGameRun.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"
#include "tests/shell/VeskAppTestSupport.h"
#include "tests/sound/RecordingSndEngine.h"

namespace {

using Lines = std::vector<std::string>;

// The groups the engine knows, in the order of the manager's numbers.
const char* const kGroupsIni =
    "[SndGroups]\r\n0=SFX\r\n1=MUSIC\r\n2=WIND\r\n3=GAMESOUND\r\n4=TURBO\r\n5=VOICES\r\n6=GAMEFX\r\n"
    "7=MUSIC_FADE\r\nCount=8\r\n";

// A game without windows over a recording engine that is off until the manager starts it.
class SoundManagerTest : public CVeskSgApplicationTest {
protected:
    // Each test gets a fresh recording engine that starts switched off; the manager's Initialize
    // is what starts it, as the first logged line "Initialize ... enabled" shows.
    void SetUp() override {
        CVeskSgApplicationTest::SetUp();
        m_pkEngine = new RecordingSndEngine(RecordingSndEngine::kOff);
    }
    void TearDown() override {
        // The game is deleted before the engine, so anything its teardown sends to the engine
        // still reaches a live object; deleting a null game is harmless when a test never built
        // one.
        delete game;
        game = nullptr;
        delete m_pkEngine;
        CVeskSgApplicationTest::TearDown();
    }
    void WriteData(const std::string& kRelative, const std::string& kText) {
        // Creates the folders above the file first: for "data/Sound/SoundGroups.ini" the part
        // before the last slash is "data/Sound", made under the data root.
        std::filesystem::create_directories(data / kRelative.substr(0, kRelative.rfind('/')));
        ASSERT_TRUE(WriteWholeFile(data / kRelative, kText));
    }
    // The game, its manager started with "SoundGroups.ini" as written (the groups above when
    // none is given).
    CAppSoundManager& Start(const std::string& kGroups = kGroupsIni, const char* pcAppIni = nullptr) {
        // The application ini is written only when one is given, and it must be on disk before the
        // CGame below is built and its manager reads the load mode.
        if (pcAppIni) {
            EXPECT_TRUE(WriteWholeFile(user / "Pelvor.ini", pcAppIni));
        }
        WriteData("data/Sound/SoundGroups.ini", kGroups);
        game = new CGame;
        // The groups file is opened through the application's ini lookup, which finds the copy
        // just written under data/Sound; the fixture keeps the reference so tests can inspect the
        // in-memory file later.
        m_spGroups = CApplication::GetAppIniFile("SoundGroups.ini", "Sound");
        Sound().Initialize(m_spGroups.Get(), nullptr);
        // The start-up lines are dropped, so a test's first Take holds only what the test itself
        // caused.
        m_pkEngine->m_kLog.clear();
        return Sound();
    }
    CAppSoundManager& Sound() { return game->GetSoundManager(); }
    CAppSoundMusic& Music() { return Sound().GetMusic(); }
    // The log so far, emptied.
    Lines Take() {
        // Swapping with an empty vector hands back the whole log and leaves the engine's log empty
        // in one step, without copying.
        Lines kLines;
        kLines.swap(m_pkEngine->m_kLog);
        return kLines;
    }
    // MUSIC_FADE is the group the music's fades write to, so its volume is the current fade level.
    float FadeLevel() { return Sound().GetGroupVolume(CAppSoundManager::GROUP_MUSIC_FADE); }

    RecordingSndEngine* m_pkEngine = nullptr;
    CVeskRCPtr<CVeskIniFile> m_spGroups;
    CGame* game = nullptr;
};

// Rows 8 and -1 probe both sides of the eight-entry table; numbers outside it give an empty name
// and do not fail.
TEST(SoundGroupName, NumbersOutsideTheEightGroupsHaveTheEmptyName) {
    const struct {
        int iGroup;
        const char* pcName;
    } akRows[] = {{0, "SFX"},    {1, "MUSIC"},  {2, "WIND"},       {3, "GAMESOUND"}, {4, "TURBO"},
                  {5, "VOICES"}, {6, "GAMEFX"}, {7, "MUSIC_FADE"}, {8, ""},          {-1, ""}};
    for (const auto& rkRow : akRows)
        EXPECT_STREQ(CAppSoundManager::GetGroupName(rkRow.iGroup).GetText(), rkRow.pcName) << rkRow.iGroup;
}

TEST_F(SoundManagerTest, StartingAppliesEachGroupsVolumeAndPitchAndAddsMissingKeysOnlyInMemory) {
    // Only MUSIC and TURBO get volumes and only WIND gets a pitch; every other group's key is
    // missing and must come out as 1.
    const std::string kGroups = std::string(kGroupsIni) + "[SndGroupVolumes]\r\nMUSIC=0.5\r\nTURBO=0.25\r\n[SndGroupPitch]\r\nWIND=2\r\n";
    WriteData("data/Sound/SoundGroups.ini", kGroups);
    game = new CGame;
    m_spGroups = CApplication::GetAppIniFile("SoundGroups.ini", "Sound");
    Sound().Initialize(m_spGroups.Get(), nullptr);

    // Expected order: the engine's Initialize, then the groups loaded from the file's path, then a
    // volume and a pitch for each group in the manager's numbering from SFX to MUSIC_FADE.
    Lines kExpected = {"Initialize 2 8388608 enabled", "LoadGroups " + std::string(m_spGroups->GetPath().GetText())};
    for (const char* pcGroup : {"SFX", "MUSIC", "WIND", "GAMESOUND", "TURBO", "VOICES", "GAMEFX", "MUSIC_FADE"}) {
        const std::string kName = pcGroup;
        kExpected.push_back("SetGroupVolume " + kName + (kName == "MUSIC" ? " 0.5" : kName == "TURBO" ? " 0.25" : " 1"));
        kExpected.push_back("SetGroupPitch " + kName + (kName == "WIND" ? " 2" : " 1"));
    }
    EXPECT_EQ(Take(), kExpected);
    EXPECT_TRUE(Sound().IsInitialized());
    // The manager keeps the volume it applied, so reading TURBO back gives the file's 0.25.
    EXPECT_EQ(Sound().GetGroupVolume(CAppSoundManager::GROUP_TURBO), 0.25f);

    // Every missing key is added with 1.0 to the file in memory, which is not written.
    for (const char* pcSection : {"SndGroupVolumes", "SndGroupPitch"}) {
        const CVeskIniSection* pkSection = m_spGroups->FindSection(pcSection);
        ASSERT_NE(pkSection, nullptr);
        EXPECT_NE(pkSection->FindEntry("MUSIC_FADE"), nullptr) << pcSection;
        EXPECT_NE(pkSection->FindEntry("SFX"), nullptr) << pcSection;
    }
    // The file on disk still matches the written text exactly, so the added keys exist only in
    // memory.
    EXPECT_EQ(ReadWholeFile(data / "data/Sound/SoundGroups.ini"), kGroups);
}

TEST_F(SoundManagerTest, ADisabledManagerStartsTheEngineSilentAndIgnoresUpdates) {
    WriteData("data/Sound/SoundGroups.ini", kGroupsIni);
    game = new CGame;
    Sound().Disable();
    EXPECT_TRUE(Take().empty());  // nothing to shut down yet
    m_spGroups = CApplication::GetAppIniFile("SoundGroups.ini", "Sound");
    Sound().Initialize(m_spGroups.Get(), nullptr);
    // Initialize still starts the engine when disabled, with the word disabled in place of
    // enabled.
    EXPECT_EQ(Take().front(), "Initialize 2 8388608 disabled");
    EXPECT_FALSE(Sound().IsEnabled());

    Music().Load("RADIO");
    Music().Restart();
    Music().FadeTo(0.5f, 0.3f);
    Take();
    // Five 0.1 s updates would finish a 0.3 s fade on an enabled manager; here Update steps
    // nothing, so the fade is left running.
    for (int i = 0; i < 5; ++i) Sound().Update(0.1f);
    // No loop, no fade step and no engine update.
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(Music().IsFading());
}

TEST_F(SoundManagerTest, TheLoadModeOfTheApplicationIniGivesTheLoadFlag) {
    const struct {
        const char* pcIni;
        int iFlag;
    } akRows[] = {{"[General]\r\nVMSHdrLoadMode=5\r\n", 0}, {"[General]\r\nVMSHdrLoadMode=2\r\n", 2}, {"[General]\r\n", 0}};
    WriteData("data/Sound/SoundMenu.ini", "[SndTypeGeneral]\r\nNrSndTypes=0\r\n");
    // Mode 5 and a missing key both give flag 0, and mode 2 gives 2, as each row's LoadTypes line
    // shows.
    for (const auto& rkRow : akRows) {
        SCOPED_TRACE(rkRow.pcIni);
        Start(kGroupsIni, rkRow.pcIni);
        CVeskArray<CVeskRCPtr<CVeskIniFile>> kList;
        kList.Add(CApplication::GetAppIniFile("SoundMenu.ini", "Sound"));
        // An empty pointer sits between two real files; only two LoadTypes lines are expected, so
        // null entries are passed over.
        kList.Add(CVeskRCPtr<CVeskIniFile>());
        kList.Add(CApplication::GetAppIniFile("SoundMenu.ini", "Sound"));
        Sound().LoadSoundList(kList, "Sound");
        const std::string kLine = "LoadTypes " + std::string(kList[0]->GetPath().GetText()) + " Sound " + std::to_string(rkRow.iFlag);
        EXPECT_EQ(Take(), (Lines{kLine, kLine}));
        // A missing key is added with the mode the manager had.
        EXPECT_NE(game->GetApplicationIni()->FindSection("General")->FindEntry("VMSHdrLoadMode"), nullptr);
        // Each row tears its game down by hand, resets the default ini file system and makes a new
        // engine, so the next row's Start begins from nothing and reads its own Pelvor.ini.
        kList.Clear(true);
        delete game;
        game = nullptr;
        CVeskIniFileSystem::DestroyDefault();
        m_pkEngine->m_kLog.clear();
        delete m_pkEngine;
        m_pkEngine = new RecordingSndEngine(RecordingSndEngine::kOff);
    }
}

TEST_F(SoundManagerTest, StopAllSoundsStopsMusicSpeechAndEverySourceTwiceThenUnloadsTheTypes) {
    Start();
    Music().Load("RADIO");
    Music().Restart();
    ASSERT_TRUE(Sound().GetSpeech().Play("VOICE"));
    // Two sources made straight on the engine, outside music and speech, so StopAllSounds must
    // also reach sources the players did not make.
    CVeskRCPtr<CSndSource> spEffect = m_pkEngine->CreateSource("HORN", false);
    CVeskRCPtr<CSndSource> spEngine = m_pkEngine->CreateSource("MOTOR", true);
    Take();
    Sound().StopAllSounds();
    EXPECT_EQ(Take(), (Lines{// music Stop, then Unload's own Stop
                             "SetGroupVolume MUSIC_FADE 1", "RADIO stop", "SetGroupVolume MUSIC_FADE 1", "RADIO stop",
                             // speech Stop: the music's fade level of before the speech, at once
                             "VOICE stop", "SetGroupVolume MUSIC_FADE 0",
                             // both lists, the update between, both lists again
                             "HORN stop", "MOTOR stop", "Update", "HORN stop", "MOTOR stop", "UnloadTypes", "Update"}));
    // Both players drop their sources once stopped.
    EXPECT_EQ(Music().GetSource(), nullptr);
    EXPECT_EQ(Sound().GetSpeech().GetSource(), nullptr);
}

TEST_F(SoundManagerTest, ShutdownStopsEverythingAndDestroysTheEngineOnce) {
    Start();
    Sound().Shutdown();
    const Lines kLines = Take();
    ASSERT_GE(kLines.size(), 3u);
    // Only the last three lines are pinned: whatever stop work comes first, shutdown ends by
    // unloading the types, stopping everything and destroying the engine.
    EXPECT_EQ(Lines(kLines.end() - 3, kLines.end()), (Lines{"UnloadTypes", "StopAll", "DestroySndEngine"}));
    EXPECT_FALSE(Sound().IsInitialized());
    // A second Shutdown and an Update after shutdown must both leave the log empty, so the engine
    // is destroyed once and nothing reaches it afterwards.
    Sound().Shutdown();
    Sound().Update(0.1f);
    EXPECT_TRUE(m_pkEngine->m_kLog.empty());
}

TEST_F(SoundManagerTest, AFadeShorterThanAMillisecondSetsTheEndLevelAtOnce) {
    Start();
    // 0.0005 s is under a millisecond, so no fade runs: MUSIC_FADE gets the end level 0.8 at once
    // and the start level 0.2 is never applied.
    Music().Fade(0.2f, 0.8f, 0.0005f);
    EXPECT_EQ(Take(), (Lines{"SetGroupVolume MUSIC_FADE 0.8"}));
    EXPECT_FALSE(Music().IsFading());
    // A later Update logs only the engine update, with no fade step.
    Sound().Update(0.1f);
    EXPECT_EQ(Take(), (Lines{"Update"}));
}

TEST_F(SoundManagerTest, AFadeStepsByTheFrameTimeAndEndsAtItsTarget) {
    Start();
    Music().Fade(1.0f, 0.5f, 0.3f);
    EXPECT_TRUE(Music().IsFading());
    Take();
    // Fading from 1 to 0.5 over 0.3 s is a rate of -1/0.3 per second; each 0.1 s step lowers the
    // level by about 0.1667, giving 0.8333, 0.6667, then exactly 0.5, where the fade ends.
    const float afLevels[] = {0.8333333f, 0.6666667f, 0.5f};
    for (float fLevel : afLevels) {
        Sound().Update(0.1f);
        EXPECT_NEAR(FadeLevel(), fLevel, 1e-5f);
    }
    EXPECT_FALSE(Music().IsFading());
    Take();
    Sound().Update(0.1f);
    EXPECT_EQ(Take(), (Lines{"Update"}));
    EXPECT_EQ(FadeLevel(), 0.5f);

    // Levels are clamped, and a rise stops at its target too.
    Music().Fade(-1.0f, 3.0f, 0.25f);
    // The start -1 is clamped to 0 and the target 3 to 1, giving a rate of (1 - 0) / 0.25 = 4 per
    // second: 0.2 s reaches 0.8, and the next 0.2 s stops at 1 instead of 1.6.
    EXPECT_EQ(FadeLevel(), 0.0f);
    Sound().Update(0.2f);
    EXPECT_NEAR(FadeLevel(), 0.8f, 1e-5f);
    Sound().Update(0.2f);
    EXPECT_EQ(FadeLevel(), 1.0f);
    EXPECT_FALSE(Music().IsFading());
    // FadeTo starts from the current level.
    Music().FadeTo(0.0f, 1.0f);
    // Going from the level 1 reached above to 0 over 1 s is a rate of -1 per second.
    EXPECT_EQ(Music().GetFadeRate(), -1.0f);
}

TEST_F(SoundManagerTest, TheMusicVolumeIsClampedAndGoesToTheMusicGroup) {
    Start();
    const struct {
        float fAsked;
        float fSet;
    } akRows[] = {{1.7f, 1.0f}, {-2.0f, 0.0f}, {0.4f, 0.4f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    // Above 1 gives 1, below 0 gives 0, a value in range passes through, and NaN also ends at 0.
    for (const auto& rkRow : akRows) {
        Music().SetVolume(rkRow.fAsked);
        EXPECT_EQ(Sound().GetGroupVolume(CAppSoundManager::GROUP_MUSIC), rkRow.fSet) << rkRow.fAsked;
    }
    // The music volume touches only the MUSIC group; the fade group stays at 1.
    EXPECT_EQ(FadeLevel(), 1.0f);
}

TEST_F(SoundManagerTest, GroupsOutsideTheTableAddressTheEmptyName) {
    Start();
    // Groups 8 and -1 reach the engine with an empty name, hence the double space in the log
    // lines; reading group 8 back still gives the default 1.
    Sound().SetGroupVolume(8, 0.5f);
    Sound().SetGroupPitch(-1, 2.0f);
    EXPECT_EQ(Take(), (Lines{"SetGroupVolume  0.5", "SetGroupPitch  2"}));
    EXPECT_EQ(Sound().GetGroupVolume(8), 1.0f);
}

TEST_F(SoundManagerTest, MusicThatEndsByItselfIsRestartedButNotAfterStop) {
    Start();
    Music().Load("RADIO");
    // Load only creates a 2D source on the engine.
    EXPECT_EQ(Take(), (Lines{"create RADIO 2D"}));
    Sound().Update(0.0f);
    EXPECT_EQ(Take(), (Lines{"Update"}));  // loaded, not played
    Music().Restart();
    // Restart plays the source looping and drops MUSIC_FADE to 0 to begin a fade-in; after 0.5 s
    // the level is 0.5, so the rise runs at 1 per second.
    EXPECT_EQ(Take(), (Lines{"RADIO play loop", "SetGroupVolume MUSIC_FADE 0"}));
    RecordingSndSource* pkRadio = m_pkEngine->FindSource("RADIO");
    ASSERT_NE(pkRadio, nullptr);
    Sound().Update(0.5f);
    EXPECT_NEAR(FadeLevel(), 0.5f, 1e-6f);
    // Ending the source by hand stands for the track running out.
    pkRadio->End();
    Take();
    Sound().Update(0.5f);
    // A track that ended without being stopped is restarted on the next Update: the fade level
    // goes straight to 1, the source plays looping again, and no fade is left running.
    EXPECT_EQ(Take(), (Lines{"SetGroupVolume MUSIC_FADE 1", "RADIO play loop", "Update"}));
    EXPECT_FALSE(Music().IsFading());

    Music().Stop();
    // Stop sets the on-request flag; the lines below show that this flag, not the source's own
    // state, keeps Update from restarting it.
    EXPECT_TRUE(Music().IsStoppedOnRequest());
    // Even when something else plays the stopped source again and it ends, it stays ended.
    pkRadio->Play(false);
    // The source plays again without looping, yet ending it brings no restart, only the engine
    // updates.
    Take();
    Sound().Update(0.1f);
    pkRadio->End();
    Sound().Update(0.1f);
    EXPECT_EQ(Take(), (Lines{"Update", "Update"}));

    // Without a source the operations only reset the flags.
    Music().Unload();
    // After Unload there is no source, so Restart and Stop send nothing to the engine.
    Take();
    Music().Restart();
    Music().Stop();
    EXPECT_TRUE(Take().empty());
}

TEST_F(SoundManagerTest, EndedSpeechIsStoppedAndTheMusicFadeLevelComesBack) {
    Start();
    // A zero duration is under a millisecond, so the fade level becomes 0.3 at once, and the
    // speech takes that level as the one to restore.
    Music().Fade(0.3f, 0.3f, 0.0f);
    ASSERT_TRUE(Sound().GetSpeech().Play("VOICE"));
    EXPECT_EQ(Sound().GetSpeech().GetRestoreLevel(), 0.3f);
    // The level changes to 0.1 during the speech, which shows that the end restores the remembered
    // 0.3 and not the current level.
    Music().Fade(0.1f, 0.1f, 0.0f);
    Take();
    Sound().Update(0.1f);
    EXPECT_EQ(Take(), (Lines{"Update"}));  // still speaking
    // Only after the voice source ends does Update stop it, put MUSIC_FADE back and drop the
    // speech source.
    m_pkEngine->FindSource("VOICE")->End();
    Sound().Update(0.1f);
    EXPECT_EQ(Take(), (Lines{"VOICE stop", "SetGroupVolume MUSIC_FADE 0.3", "Update"}));
    EXPECT_EQ(Sound().GetSpeech().GetSource(), nullptr);
}

// ---- The race's music script

// A run whose controller is left out: the script steps only the music and the groups.
TEST_F(SoundManagerTest, TheRunPhaseFadesTheMusicAndTheGroupsThroughTheRace) {
    Start();
    for (const bool bDemo : {false, true}) {
        SCOPED_TRACE(bDemo);
        // The demo flag sits in the run settings and is set before the sub-states below are
        // entered.
        CAppDataManager::Get().GetRunSettings()->m_byDemoRun = bDemo ? 1 : 0;
        Music().Load("RADIO");
        // The music is loaded before the run, because the intro restarts the loaded source.
        CVeskRCPtr<CAppStateGameRun> spRun = new CAppStateGameRun(2);
        Take();

        // Sub-state 2 restarts the music, fading in over 1 s; without the introduction it goes
        // on to the line-up (a demo to the countdown).
        spRun->GoToSubState(CAppStateGameRun::SUB_INTRO);
        // Only the first two lines are pinned; what follows depends on the demo flag.
        Lines kLines = Take();
        ASSERT_GE(kLines.size(), 2u);
        EXPECT_EQ(Lines(kLines.begin(), kLines.begin() + 2), (Lines{"RADIO play loop", "SetGroupVolume MUSIC_FADE 0"}));
        EXPECT_EQ(Music().GetFadeRate(), 1.0f);
        if (!bDemo) {
            // The countdown's fade started at 0 for 0.5 over 0.3 s.
            EXPECT_EQ(spRun->GetChildState()->GetNumber(), CAppStateGameRun::SUB_LINE_UP);
            spRun->GoToSubState(CAppStateGameRun::SUB_COUNTDOWN);
            // The countdown fades from 0 to 0.5 over 0.3 s, a rate of 0.5 / 0.3, about 1.667 per
            // second.
            EXPECT_NEAR(Music().GetFadeRate(), 0.5f / 0.3f, 1e-5f);
        }
        // A demo skips the countdown, so its target is still the intro's 1.
        EXPECT_EQ(Music().GetFadeTarget(), bDemo ? 1.0f : 0.5f);
        for (int i = 0; i < 3; ++i) Sound().Update(0.1f);
        // After three 0.1 s updates the demo's fade-in at 1 per second has reached 0.3, and the
        // countdown's fade has reached exactly 0.5.
        EXPECT_NEAR(FadeLevel(), bDemo ? 0.3f : 0.5f, 1e-5f);

        spRun->GoToSubState(CAppStateGameRun::SUB_RACE);
        EXPECT_EQ(Music().GetFadeTarget(), 1.0f);
        for (int i = 0; i < 4; ++i) Sound().Update(0.1f);
        // With the target at 1, four more 0.1 s updates take the demo from 0.3 to 0.7, and the
        // race from 0.5 up to 1, where it stops.
        EXPECT_NEAR(FadeLevel(), bDemo ? 0.7f : 1.0f, 1e-5f);
        Take();

        spRun->GoToSubState(CAppStateGameRun::SUB_FINISHED);
        if (bDemo) {
            EXPECT_TRUE(Take().empty());  // no fade and no outro
        } else {
            // Finishing sets the fade to 1, lowers GAMEFX to 0.33, silences TURBO, starts the
            // outro once, then stops the radio.
            EXPECT_EQ(Take(), (Lines{"SetGroupVolume MUSIC_FADE 1", "SetGroupVolume GAMEFX 0.33", "SetGroupVolume TURBO 0",
                                     "create OUTRO 2D", "OUTRO play once", "SetGroupVolume MUSIC_FADE 1", "RADIO stop"}));
            // The outro plays once: its end does not start it again.
            m_pkEngine->FindSource("OUTRO")->End();
            Sound().Update(0.1f);
            EXPECT_EQ(Take(), (Lines{"Update"}));
        }

        spRun->GoToSubState(CAppStateGameRun::SUB_END);
        kLines = Take();
        ASSERT_GE(kLines.size(), 3u);
        // The end restores GAMEFX, GAMESOUND and TURBO to 1 as its last three steps, right after a
        // stop-all's unload and update.
        EXPECT_EQ(Lines(kLines.end() - 3, kLines.end()),
                  (Lines{"SetGroupVolume GAMEFX 1", "SetGroupVolume GAMESOUND 1", "SetGroupVolume TURBO 1"}));
        const Lines kStopAll = {"UnloadTypes", "Update"};
        EXPECT_EQ(Lines(kLines.end() - 5, kLines.end() - 3), kStopAll);
        if (!bDemo) {
            // In the non-demo pass the outro's stop is the third line; a demo never made an outro.
            EXPECT_EQ(kLines[2], "OUTRO stop");
        }
        EXPECT_EQ(Music().GetSource(), nullptr);
        // The run is stopped before its reference is replaced by the next pass's run.
        spRun->Stop();
    }
}

// ---- Screen fade

class FadeApplication : public CVeskSgApplication {
public:
    // The recording renderer becomes the application's renderer, and the screen fade's camera
    // takes its renderer from there, as the first screen-fade test checks.
    explicit FadeApplication(SgRenderer* pkRenderer) : CVeskSgApplication(3, "Pelvor", "Pelvor.ini", 640, 480) {
        m_spRenderer = pkRenderer;
    }
};

class ScreenFadeTest : public CVeskSgApplicationTest {
protected:
    void SetUp() override {
        CVeskSgApplicationTest::SetUp();
        m_pkRenderer = new RecordingRenderer;
        m_pkApp = new FadeApplication(m_pkRenderer);
    }
    void TearDown() override {
        delete m_pkApp;
        CVeskSgApplicationTest::TearDown();
    }
    // The screen polygons drawn by a render of the pass.
    int Draws(CVeskGameObjectScreenFade& kFade, int iPass) {
        // The log is cleared first, so only this render's lines are counted.
        m_pkRenderer->ClearLog();
        kFade.Render(iPass);
        int iDraws = 0;
        // rfind from position 0 can only match at the start, so this counts the lines that begin
        // with RenderScreenPolygon(.
        for (const std::string& kLine : m_pkRenderer->Log()) iDraws += kLine.rfind("RenderScreenPolygon(", 0) == 0;
        return iDraws;
    }
    RecordingRenderer* m_pkRenderer = nullptr;
    FadeApplication* m_pkApp = nullptr;
};

TEST_F(ScreenFadeTest, TheFirstStartBuildsAWholeScreenPolygonDrawnInPassOneOnTheApplicationsRenderer) {
    CVeskGameObjectScreenFade kFade;
    // Before any start there is no polygon, so nothing is drawn.
    EXPECT_EQ(Draws(kFade, 1), 0);
    kFade.Start(CVeskGameObjectScreenFade::kFadeTo, SgColorA(0.2f, 0.4f, 0.6f, 1.0f), 1.0f);
    SgScreenPolygon* pkPolygon = kFade.GetPolygon();
    ASSERT_NE(pkPolygon, nullptr);
    ASSERT_EQ(pkPolygon->GetVertexCount(), 4);
    EXPECT_EQ(pkPolygon->GetTextures(), nullptr);
    // The polygon covers the whole screen in 0 to 1 coordinates, with its corners in this order,
    // and every vertex carries the start colour.
    const float afCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pkPolygon->GetVertices()[i].x, afCorners[i][0]);
        EXPECT_EQ(pkPolygon->GetVertices()[i].y, afCorners[i][1]);
        EXPECT_EQ(pkPolygon->GetVertices()[i].z, 0.0f);
        EXPECT_EQ(pkPolygon->GetColors()[i].g, 0.4f);
    }
    // The state blends by source alpha with depth test and depth write off, so the quad is neither
    // hidden by depth nor hides anything drawn later.
    const SgPropertyState* pkState = pkPolygon->GetPropertyState();
    const SgVertexColorProperty* pkVertexColor = pkState->GetVertexColor();
    ASSERT_NE(pkVertexColor, nullptr);
    EXPECT_EQ(pkVertexColor->GetSourceMode(), SgVertexColorProperty::SOURCE_EMISSIVE);
    EXPECT_EQ(pkVertexColor->GetLightingMode(), SgVertexColorProperty::LIGHTING_E);
    const SgAlphaProperty* pkAlpha = pkState->GetAlpha();
    ASSERT_NE(pkAlpha, nullptr);
    EXPECT_TRUE(pkAlpha->GetAlphaBlending());
    EXPECT_EQ(pkAlpha->GetSrcBlendMode(), SgAlphaProperty::ALPHA_SRCALPHA);
    EXPECT_EQ(pkAlpha->GetDestBlendMode(), SgAlphaProperty::ALPHA_INVSRCALPHA);
    EXPECT_FALSE(pkAlpha->GetAlphaTesting());
    const SgZBufferProperty* pkZBuffer = pkState->GetZBuffer();
    ASSERT_NE(pkZBuffer, nullptr);
    EXPECT_FALSE(pkZBuffer->GetZBufferTest());
    EXPECT_FALSE(pkZBuffer->GetZBufferWrite());

    ASSERT_NE(kFade.GetCamera(), nullptr);
    EXPECT_EQ(kFade.GetCamera()->GetRenderer(), m_pkRenderer);
    // Only pass 1 draws the polygon.
    EXPECT_EQ(Draws(kFade, 0), 0);
    EXPECT_EQ(Draws(kFade, 1), 1);
    EXPECT_EQ(Draws(kFade, 2), 0);

    // A finished fade to the colour keeps the screen covered until it is stopped.
    kFade.Update(0.0f);
    // Together the two updates cover more than the 1 s duration, so the fade is over with full
    // alpha.
    kFade.Update(1.5f);
    EXPECT_FALSE(kFade.IsFading());
    EXPECT_EQ(kFade.GetColor().a, 1.0f);
    EXPECT_EQ(Draws(kFade, 1), 1);
    kFade.Stop();
    EXPECT_EQ(Draws(kFade, 1), 0);
}

TEST_F(ScreenFadeTest, StartsAreRefusedWhileFadingAndLaterStartsRecolourThePolygonInPlace) {
    CVeskGameObjectScreenFade kFade;
    // A duration under a millisecond builds no polygon and leaves no fade running.
    kFade.Start(CVeskGameObjectScreenFade::kFadeTo, SgColorA(0, 0, 0, 1), 0.0005f);
    EXPECT_EQ(kFade.GetPolygon(), nullptr);
    EXPECT_FALSE(kFade.IsFading());

    kFade.Start(CVeskGameObjectScreenFade::kFadeTo, SgColorA(0, 0, 0, 1), 1.0f);
    EXPECT_TRUE(kFade.IsFading());
    SgScreenPolygon* pkPolygon = kFade.GetPolygon();
    // Flags are cleared so the next checks can tell whether a start changed anything.
    pkPolygon->SetFlags(0);
    // Another colour while fading changes nothing.
    kFade.Start(CVeskGameObjectScreenFade::kFadeFrom, SgColorA(1, 1, 1, 1), 2.0f);
    EXPECT_EQ(kFade.GetDirection(), CVeskGameObjectScreenFade::kFadeTo);
    EXPECT_EQ(pkPolygon->GetColors()[3].r, 0.0f);
    EXPECT_EQ(pkPolygon->GetFlags(), 0);

    // Halfway through the fade to black the opacity is a quarter.
    kFade.Update(0.25f);
    kFade.Update(0.5f);
    EXPECT_FLOAT_EQ(kFade.GetColor().a, 0.25f);
    EXPECT_TRUE(pkPolygon->GetFlags() & SgScreenPolygon::CHANGED_COLORS);

    kFade.Stop();
    pkPolygon->SetFlags(0);
    // After Stop a start is accepted again; it recolours the same polygon and marks its colours as
    // changed.
    kFade.Start(CVeskGameObjectScreenFade::kFadeFrom, SgColorA(1, 0.5f, 1, 1), 2.0f);
    EXPECT_EQ(kFade.GetPolygon(), pkPolygon);
    const auto& kAttached = kFade.GetCamera()->GetScreenPolygons();
    int iAttached = 0;
    // Counts the non-null entries in the camera's list, which shows that starting again does not
    // attach the polygon a second time.
    for (unsigned int i = 0; i < kAttached.GetSize(); ++i) iAttached += kAttached.GetAt(i) ? 1 : 0;
    EXPECT_EQ(iAttached, 1);
    EXPECT_TRUE(pkPolygon->GetFlags() & SgScreenPolygon::CHANGED_COLORS);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pkPolygon->GetColors()[i].g, 0.5f);
    // A fade from the colour begins fully opaque.
    kFade.Update(0.0f);
    EXPECT_EQ(kFade.GetColor().a, 1.0f);
}

}  // namespace
