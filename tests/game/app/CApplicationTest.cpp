/*
 * Tests the game application and its CApplication base on the shell's test fixture, which supplies
 * a fresh user folder for the INI, a data folder and a recording device. Each test writes the INI
 * or data files it needs before building the game, then checks one area. The areas are: frame
 * timing against sound, the root state's run through its modes, font loading, data-path lookup,
 * texture hooks, start-mode sound and mounting, INI write-back, renderer set-up, the data manager
 * and the camera frustum. Mount tests swap the function pointers in the application-state
 * singleton for recorders, so the order of mount calls can be compared as strings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Libraries/SgSDK/dx7/SgDX7State.h"
#include "Libraries/SgSDK/render/SgAlphaAccumulator.h"
#include "Libraries/SgSDK/render/SgTexture.h"
#include "Libraries/SgSDK/render/SgTextureQuality.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/app/CAppStateGame.h"
#include "game/app/CApplicationState.h"
#include "game/app/CGame.h"
#include "game/gamedata/AppTextureQuality.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/objects/CVeskGameClock.h"
#include "menus/textmenu/CSimpleMenuBase.h"
#include "shell/CVeskSgCamera.h"
#include "tests/shell/FontTestSupport.h"
#include "tests/shell/VeskAppTestSupport.h"
#include "tests/sound/RecordingSndEngine.h"

namespace {

// The game application over the shell's test fixture: a fresh user folder (where the INI lands), a
// data folder and the recording device.
class GameAppTest : public CVeskSgApplicationTest {
protected:
    // Must run before MakeGame, since the tests expect the INI to be read while the game is built.
    void WriteUserIni(const std::string& kText) { ASSERT_TRUE(WriteWholeFile(user / "Pelvor.ini", kText)); }
    // Creates the folders named by the part before the last '/'. For example "data/ini/fonta.ini"
    // creates data/ini, then writes the file.
    void WriteGameData(const std::string& kRelative, const std::string& kText) {
        std::filesystem::create_directories(data / kRelative.substr(0, kRelative.rfind('/')));
        ASSERT_TRUE(WriteWholeFile(data / kRelative, kText));
    }
    // Windows are created only for tests that call Initialize. The game is kept in the game member
    // so tests that check teardown effects can delete it.
    CGame& MakeGame(bool bWithWindows) {
        game = new CGame;
        if (bWithWindows) {
            RegisterAppClass();
            game->GetAppWindow()->CreateWindows(SW_SHOW);
        }
        return *game;
    }
    CGame* game = nullptr;
};

// A root state that reads the game time from the given update on and counts what reaches it.
class TimeReadingState : public CAppState {
public:
    // Reads the game time on every update from update number iReadFrom onwards, and counts the
    // renders that reach it.
    explicit TimeReadingState(int iReadFrom) : CAppState("TimeReading", 0), m_iReadFrom(iReadFrom) {}
    void Update() override {
        // The count is incremented before the comparison, so with iReadFrom 2 the first update
        // skips the read and the second does it.
        if (++m_iUpdates >= m_iReadFrom) GetApplication()->GetGameTime(false);
    }
    void Render(int) override { ++m_iRenders; }
    int m_iReadFrom;
    int m_iUpdates = 0;
    int m_iRenders = 0;
};

// A root state set before Initialize is kept. The clock ticks, renders and sound updates are then
// checked frame by frame against the table.
TEST_F(GameAppTest, TheFirstFramesDrawNothingAndSkipSoundUntilAStateReadsTheGameTime) {
    RecordingSndEngine kSound(RecordingSndEngine::kOff);
    CGame& g = MakeGame(true);
    TimeReadingState* pkState = new TimeReadingState(2);
    g.SetRootState(pkState);
    ASSERT_TRUE(g.Initialize());
    EXPECT_EQ(g.GetRootState(), pkState);  // a root set before start-up is kept
    ASSERT_TRUE(g.GetSoundManager().IsInitialized());
    const CVeskGameClock* pkClock = g.GetGameClock();
    ASSERT_NE(pkClock, nullptr);

    struct Frame {
        int iTicks;  // clock ticks in the frame
        int iRenders;
        int iSoundUpdates;
    };
    // Frame 1: no state reads the time. Frame 2: the state's read ticks the clock a second time and
    // the passes reach the tree from then on; the sound follows from frame 3.
    const Frame akFrames[] = {{1, 0, 0}, {2, 2, 0}, {1, 4, 1}, {1, 6, 2}};
    for (const Frame& kFrame : akFrames) {
        // Ticks are measured as the difference around one frame, so earlier ticks from start-up do
        // not count.
        const int iTicksBefore = pkClock->GetTickCount();
        g.UpdateFrame();
        g.RenderLayer(0);
        g.RenderLayer(1);
        EXPECT_EQ(pkClock->GetTickCount() - iTicksBefore, kFrame.iTicks);
        EXPECT_EQ(pkState->m_iRenders, kFrame.iRenders);
        EXPECT_EQ(std::count(kSound.m_kLog.begin(), kSound.m_kLog.end(), "Update"), kFrame.iSoundUpdates);
    }
    EXPECT_FALSE(g.IsGameTimeStale());
    // The member is cleared after the delete so it does not point at the destroyed game.
    delete game;
    game = nullptr;
}

TEST_F(GameAppTest, TheGamesRootRunsTheTextTestFlowAndIsStoppedWhenFinished) {
    CGame& g = MakeGame(true);
    ASSERT_TRUE(g.Initialize());
    ASSERT_NE(dynamic_cast<CAppStateGame*>(g.GetRootState()), nullptr);
    EXPECT_STREQ(g.GetRootState()->GetName().GetText(), "CAppStateGame");
    // The default modes: the boot with its intro, the text test menus, the test run, its
    // finalize (result 0) and the end, each through stand-ins that finish at once but for the
    // menus, which wait for a choice: "Run Game" in each.
    for (int i = 0; i < 40 && !g.GetRootState()->IsFinished(); ++i) {
        // Walks down the chain of child states each frame and accepts "Run Game" on every
        // unfinished menu that has a menu definition.
        for (CAppState* pkState = g.GetRootState(); pkState; pkState = pkState->GetChildState()) {
            auto* pkMenu = dynamic_cast<CSimpleMenuBase*>(pkState);
            if (pkMenu && pkMenu->GetMenuDef() && !pkMenu->IsFinished())
                pkMenu->Accept(pkMenu->GetMenuDef()->FindItem("Run Game"));
        }
        g.UpdateFrame();
    }
    EXPECT_TRUE(g.GetRootState()->IsFinished());
    EXPECT_EQ(g.GetRootState()->GetChildState(), nullptr);
    // Every key is taken, so the shell's quit and screenshot keys do nothing.
    EXPECT_TRUE(g.OnKeyDown(nullptr, nullptr));
}

// The INI lists keys 0, 1 and 3. Loading stops at the missing key 2, so fontd is never loaded even
// though its file exists. Each font file holds one glyph entry.
TEST_F(GameAppTest, FontsAreLoadedUpToTheFirstMissingKey) {
    for (const char* pcName : {"fonta", "fontb", "fontd"}) {
        WriteGameData(std::string("data/ini/") + pcName + ".ini", FontFileText(pcName, "COUNT=1\r\nG0=65,0,0,8,8\r\n"));
    }
    WriteUserIni("[Fonts]\r\n0=fonta.ini\r\n1=fontb.ini\r\n3=fontd.ini\r\n");
    CGame& g = MakeGame(false);
    g.LoadFonts(g.GetFontMgr());
    ASSERT_EQ(g.GetFontMgr().GetFontCount(), 2);
    EXPECT_STREQ(g.GetFontMgr().GetFontAt(0)->GetName().GetText(), "fonta");
    EXPECT_STREQ(g.GetFontMgr().GetFontAt(1)->GetName().GetText(), "fontb");
    // Reading the keys writes nothing back.
    EXPECT_EQ(g.GetApplicationIni()->FindSection("Fonts")->FindEntry("2"), nullptr);
}

// The rows show that kind names match regardless of case ("tracks", "SOUNDLANGUAGE"). "root" gives
// the bare name, and an unknown kind falls back to data/<kind>/<name>.
TEST_F(GameAppTest, DataKindsResolveByTheFolderTable) {
    CGame& g = MakeGame(false);
    ASSERT_EQ(g.GetFolderTable()->GetCount(), CGame::FOLDER_COUNT);
    EXPECT_STREQ(g.GetFolderTable()->GetName().GetText(), "FolderNamePair");
    struct Row {
        const char* pcKind;
        const char* pcName;
        const char* pcPath;
    };
    // No track record is known yet, so a track's folder part is empty.
    const Row akRows[] = {
        {"Tracks", "Town.ini", "data/tracks//Town.ini"},
        {"tracks", "Town.opt", "data/tracks//Town.opt"},
        {"TextLanguage", "Langstrings.INI", "data/text/english/Langstrings.INI"},
        {"SOUNDLANGUAGE", "speech.wav", "data/sound/english/speech.wav"},
        {"MenuVrf", "main.vrf", "data/menu/main.vrf"},
        {"MenuIni", "main.ini", "data/menu/main.ini"},
        {"Thumbnail", "t.tga", "data/menu/thumbs/t.tga"},
        {"Pictures", "p.tga", "data/menu/Pictures/p.tga"},
        {"Bitmaps", "b.tga", "data/bitmaps/b.tga"},
        {"Ini", "demo.ini", "data/ini/demo.ini"},
        {"Sound", "SoundGroups.ini", "data/Sound/SoundGroups.ini"},
        {"Vehicle", "car_1.ini", "data/Vehicle/car_1.ini"},
        {"vrf", "demo.vrf", "data/vrf/demo.vrf"},
        {"root", "Pelvor.ini", "Pelvor.ini"},
        {"NoSuchKind", "x.dat", "data/NoSuchKind/x.dat"},
    };
    for (const Row& kRow : akRows) {
        SCOPED_TRACE(kRow.pcKind);
        EXPECT_STREQ(g.GetDataPath(kRow.pcKind, kRow.pcName).GetText(), kRow.pcPath);
    }
    // Switching the language changes the folder of language-dependent kinds: english becomes
    // german.
    g.GetDataManager().SetLanguage(CAppDataManager::LANGUAGE_GERMAN);
    EXPECT_STREQ(g.GetDataPath("TextLanguage", "MCStrings.INI").GetText(), "data/text/german/MCStrings.INI");

    // The rows pin down the base-name rule: "Town.opt.ini" keeps ".opt" while "Town.ini.opt" loses
    // both parts, the case of the name is kept, and a name with no extension passes unchanged.
    const Row akBaseNames[] = {{"", "Town.ini", "Town"},        {"", "TOWN.OPT", "TOWN"},
                               {"", "Town.opt.ini", "Town.opt"}, {"", "Town.ini.opt", "Town"},
                               {"", "Town", "Town"}};
    for (const Row& kRow : akBaseNames) EXPECT_STREQ(CGame::TrackBaseName(kRow.pcName).GetText(), kRow.pcPath);
}

// While the game lives, its texture functions are installed as the render library's hooks, and
// deleting the game clears them.
TEST_F(GameAppTest, TheApplicationsTextureRuleAndHooksAreInForceWhileItLives) {
    WriteUserIni("[General]\r\nOverrideTextureQualityNormal=1\r\n");
    MakeGame(false);
    EXPECT_EQ(SgTextureGlobals::Get().m_pfnReductionFactor, &GetTextureReductionFactor);
    EXPECT_EQ(SgDX7State::Get().m_pfnOverMaximumSize, &IsTextureTooLarge);
    EXPECT_EQ(SgDX7State::Get().m_pfnExtraSkipLevels, &GetTextureLevelSkip);
    EXPECT_TRUE(IsTextureQualityOverrideNormal());
    EXPECT_FALSE(IsTextureQualityOverrideLow());
    // Each push returns the quality it replaced: pushing 2 over 0 returns 0, then pushing 3
    // returns 2. At 128 by 64 the reduction factor is 2 at quality 2 and 4 at quality 3. Two pops
    // return to 0.
    EXPECT_EQ(PushTextureQuality(2), 0);
    EXPECT_EQ(SgTextureQuality::GetTextureReductionFactor(128, 64), 2u);
    EXPECT_EQ(PushTextureQuality(3), 2);
    EXPECT_EQ(SgTextureQuality::GetTextureReductionFactor(128, 64), 4u);
    PopTextureQuality();
    PopTextureQuality();
    EXPECT_EQ(GetTextureQuality(), 0);
    EXPECT_TRUE(IsTextureTooLarge(4097, 16));
    EXPECT_EQ(GetTextureLevelSkip(4096, 4096), 0u);
    delete game;
    EXPECT_EQ(SgTextureGlobals::Get().m_pfnReductionFactor, nullptr);
    EXPECT_EQ(SgDX7State::Get().m_pfnOverMaximumSize, nullptr);
}

// An application of another start mode.
class ModeApplication : public CApplication {
public:
    // Same names and INI file as the game, with the given start mode.
    explicit ModeApplication(int iMode) : CApplication(iMode, "Pelvor", "Pelvor", "Pelvor.ini") {}
};

// Mode 0 reports sound disabled even though the INI sets DisableSound=0. Mode 3 reads the key, and
// when the key is absent it is added to the INI in memory.
TEST_F(GameAppTest, StartModeZeroDisablesSoundWithoutReadingTheKey) {
    WriteUserIni("[General]\r\nDisableSound=0\r\n");
    ModeApplication* pkZero = new ModeApplication(0);
    EXPECT_TRUE(pkZero->IsSoundDisabled());
    pkZero->InitSound();
    EXPECT_FALSE(pkZero->GetSoundManager().IsEnabled());
    delete pkZero;

    WriteUserIni("[General]\r\n");
    ModeApplication* pkThree = new ModeApplication(3);
    EXPECT_FALSE(pkThree->IsSoundDisabled());
    EXPECT_NE(pkThree->GetApplicationIni()->FindSection("General")->FindEntry("DisableSound"), nullptr);
    delete pkThree;
}

// Mount calls in the order they arrive, as "folder <prefix><folder>", "image <prefix><image>" or
// "write on/off".
std::vector<std::string> g_kMounts;
int g_iDriveQueries = 0;

int RecordFolder(const char* pcPrefix, const char* pcFolder) {
    g_kMounts.push_back(std::string("folder ") + pcPrefix + pcFolder);
    return 0;
}
int RecordImage(const char* pcPrefix, const char* pcImage) {
    g_kMounts.push_back(std::string("image ") + pcPrefix + pcImage);
    return -1;
}
void RecordWriteAllowed(bool bAllowed) { g_kMounts.push_back(bAllowed ? "write on" : "write off"); }
// Counts every query and answers true only for Setup.exe at the root of C or E.
bool DrivesCAndE(const char* pcPath) {
    ++g_iDriveQueries;
    return std::string(pcPath) == "C:\\Setup.exe" || std::string(pcPath) == "E:\\Setup.exe";
}

class MountTest : public GameAppTest {
protected:
    // The recorders are installed in the application-state singleton after the base set-up, so
    // every application built in these tests mounts through them.
    void SetUp() override {
        GameAppTest::SetUp();
        g_kMounts.clear();
        g_iDriveQueries = 0;
        CApplicationState& kState = CApplicationState::Get();
        kState.m_pfnAddFolder = RecordFolder;
        kState.m_pfnAddImage = RecordImage;
        kState.m_pfnSetWriteAllowed = RecordWriteAllowed;
    }
};

TEST_F(MountTest, EachStartModeMountsItsLocationsInOrder) {
    struct Row {
        int iMode;
        std::vector<std::string> kCalls;
    };
    // Modes 0 and 2 mount the host location and mode 1 the cdrom with writing off, each setting
    // write access first. Mode 3 adds the folder, then the image, then write access. Mode 7 mounts
    // nothing.
    const Row akRows[] = {
        {0, {"write on", "image file:host0:./Pelvor.img", "folder file:host0:./"}},
        {1, {"write off", "image file:cdrom0:\\Pelvor.img", "folder file:cdrom0:\\"}},
        {2, {"write on", "image file:host0:./Pelvor.img", "folder file:host0:./"}},
        {3, {"folder file:.\\", "image file:.\\Pelvor.img", "write on"}},
        {7, {}},
    };
    for (const Row& kRow : akRows) {
        SCOPED_TRACE(kRow.iMode);
        g_kMounts.clear();
        // The mounting is checked through a construct-and-delete pair, so no application outlives
        // the row.
        delete new ModeApplication(kRow.iMode);
        EXPECT_EQ(g_kMounts, kRow.kCalls);
    }
}

// Both creations add C and E after the three mounts. Only the first scans the drives: C through Z
// is 'Z' - 'C' + 1 = 24 queries, and the count stays 24 after the second run.
TEST_F(MountTest, TheDriveScanRunsOnceAndAddsItsDrivesAfterTheMounts) {
    CApplicationState::Get().m_pfnDriveQuery = DrivesCAndE;
    const std::vector<std::string> kExpected = {"folder file:.\\", "image file:.\\Pelvor.img", "write on",
                                                "folder file:C:\\", "folder file:E:\\"};
    for (int iRun = 0; iRun < 2; ++iRun) {
        g_kMounts.clear();
        CApplication* pkApplication = CreateApplication();
        ASSERT_NE(pkApplication, nullptr);
        EXPECT_EQ(g_kMounts, kExpected);
        delete pkApplication;
    }
    EXPECT_EQ(g_iDriveQueries, 'Z' - 'C' + 1);
}

// With the drive query left as the fixture has it, only the three mounts of the default mode are
// recorded.
TEST_F(MountTest, WithoutAFakeQueryNoDriveIsAdded) {
    delete CreateApplication();
    EXPECT_EQ(g_kMounts, (std::vector<std::string>{"folder file:.\\", "image file:.\\Pelvor.img", "write on"}));
}

// The key set in the INI keeps its value, and each key the game read but did not find is written
// back under its section with its default value when the game is deleted.
TEST_F(GameAppTest, MissingKeysAreWrittenBackToTheUserFolderAtExit) {
    WriteUserIni("[General]\r\nScreenShotMode=1\r\n");
    CGame& g = MakeGame(false);
    EXPECT_TRUE(g.IsScreenShotMode());
    EXPECT_TRUE(g.IsMipMapByDefault());
    EXPECT_TRUE(g.IsWorldSpaceEnvMapping());
    EXPECT_FALSE(g.IsShowDialog());
    delete game;
    const std::string kIni = ReadWholeFile(user / "Pelvor.ini");
    for (const char* pcLine : {"ScreenShotMode=1\r\n", "EnableScreenShot=0\r\n", "DisableSound=0\r\n",
                               "[GlobalPhysicsOptionsPC]\r\n", "[RenderOptionsGeneral]\r\nMipMapByDefault=1\r\n",
                               "[RenderOptionsPC]\r\nWorldSpaceEnvMapping=1\r\nShowDialog=0\r\n"}) {
        EXPECT_NE(kIni.find(pcLine), std::string::npos) << pcLine << " in\n" << kIni;
    }
}

TEST_F(GameAppTest, CreateRendererGivesTheRecordingDeviceASortingAccumulatorAndNoDefaultMipmaps) {
    CGame& g = MakeGame(true);
    // Mipmapping by default is on before Initialize and must be off after it.
    ASSERT_TRUE(SgTexture::GetMipmapByDefault());
    ASSERT_TRUE(g.Initialize());
    ASSERT_NE(g.GetRenderer(), nullptr);
    const auto* pkAccumulator = SgDynamicCast<SgAlphaAccumulator>(g.GetRenderer()->GetAccumulator());
    ASSERT_NE(pkAccumulator, nullptr);
    EXPECT_TRUE(pkAccumulator->GetSorting());
    EXPECT_FALSE(SgTexture::GetMipmapByDefault());
    // Outside screenshot mode the frame-rate readout has its camera.
    EXPECT_NE(g.GetReadoutCamera(), nullptr);
    EXPECT_NE(g.GetGeometryCache(), nullptr);
}

// While the game lives, the data manager singleton is the game's own, and deleting the game
// restores the previous one.
TEST_F(GameAppTest, TheDataManagerIsTheApplicationsWhileItLives) {
    CAppDataManager* pkOwn = &CAppDataManager::Get();
    CGame& g = MakeGame(false);
    EXPECT_EQ(&CAppDataManager::Get(), &g.GetDataManager());
    CAppDataManager::Get().SetPlayMode(2);
    EXPECT_EQ(g.GetDataManager().GetPlayMode(), 2);
    delete game;
    EXPECT_EQ(&CAppDataManager::Get(), pkOwn);
}

TEST_F(GameAppTest, TheStandardFrustumKeepsTheFarPlaneAndBoundsTheNearPlane) {
    struct Row {
        float fNear;
        float fFar;
        float fExpectedNear;
    };
    // Near 0.01 with far 5000 becomes 0.5, and with far 100 becomes 0.1. Near 2 is kept. In every
    // row the sides become ±0.5 and ±0.375 and the far plane is unchanged.
    const Row akRows[] = {{0.01f, 5000.0f, 0.5f}, {0.01f, 100.0f, 0.1f}, {2.0f, 100.0f, 2.0f}};
    for (const Row& kRow : akRows) {
        SgPointer<SgCamera> spCamera = new SgCamera;
        spCamera->SetFrustum(SgFrustum(-1.0f, 1.0f, 1.0f, -1.0f, kRow.fNear, kRow.fFar));
        CVeskRCPtr<CVeskSgCamera> spHolder = new CVeskSgCamera(spCamera, false);
        CApplication::SetCameraStandardFrustum(spHolder.Get());
        EXPECT_EQ(spCamera->GetFrustum(), SgFrustum(-0.5f, 0.5f, 0.375f, -0.375f, kRow.fExpectedNear, kRow.fFar));
        // A count of 1 shows that setting the frustum keeps no reference to the holder.
        EXPECT_EQ(spHolder->GetRefCount(), 1);
    }
}

}  // namespace
