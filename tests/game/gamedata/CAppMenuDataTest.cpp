/*
 * Tests CAppMenuData inside a full CGame whose data manager initializes over a test data folder.
 * They cover resets of the menu selections, championship and league loading from the Championship,
 * League and LeagueRace tables, the menu colour table, and the loading and unloading of car and
 * track menu assets. Each fixture test first writes the INI and scene files it needs, then Start
 * creates the game and initializes its data manager, and Menu reaches the menu data through the
 * manager's Get. The calendar clock is fixed, so the time Reset stamps is known.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/render/SgTextureEffect.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "game/app/CGame.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/gamedata/CAppDataState.h"
#include "game/gamedata/CAppMenuData.h"
#include "tests/shell/VeskAppTestSupport.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace {

// A fixed calendar time; once SetUp installs it, it appears as the fourth selection value after
// every Reset.
int64_t FixedClock() { return 1700000000; }

// Two races; League Id 1 lists them as 2,1, so its race array holds the track 5 race first.
const char* const kLeagueRaces =
    "[LeagueRace]\nLeagueRaceCount=2\n[LeagueRace0]\nId=1\nTrackId=2\nTimeOfDay=1\nLaps=3\n"
    "[LeagueRace1]\nId=2\nTrackId=5\nTimeOfDay=2\nLaps=4\n";
// League Id 1 has Traffic=2, which does not count as traffic; League Id 2 has Traffic=1 and lists
// marked "Empty", read as no entries.
const char* const kLeagues =
    "[League]\nLeagueCount=2\n"
    "[League0]\nId=1\nDescriptionID=300\nRaceType=2\nAvailableCarIds=3,2\nOpponentCarIds=5\nRaceIds=2,1\n"
    "Target=4\nPolice=1\nTraffic=2\nUnlockCarId=6\nUnlockTrackId=7\n"
    "[League1]\nId=2\nDescriptionID=301\nAvailableCarIds=Empty\nOpponentCarIds=Empty\nRaceIds=Empty\nTraffic=1\n";

// Each championship binds its four league slots to Ids 1, 2, 2, 1 and takes the unlock Ids 10, 20
// and 30 plus its record index.
std::string Championships(int iCount) {
    std::string kText = "[Championship]\nChampionshipCount=" + std::to_string(iCount) + "\n";
    for (int i = 0; i < iCount; ++i) {
        kText += "[Championship" + std::to_string(i) + "]\nId=" + std::to_string(i + 1) +
                 "\nLeague1Id=1\nLeague2Id=2\nLeague3Id=2\nLeague4Id=1\nUnlockCarId=" + std::to_string(10 + i) +
                 "\nUnlockTrackId=" + std::to_string(20 + i) + "\nUnlockThumbnailMovieId=" + std::to_string(30 + i) + "\n";
    }
    return kText;
}

// The game application over a data folder that each test fills with the tables it needs.
class CAppMenuDataTest : public CVeskSgApplicationTest {
protected:
    void SetUp() override {
        CVeskSgApplicationTest::SetUp();
        CAppDataState::Get().m_pfnCalendarTime = &FixedClock;
    }
    void Write(const std::string& kRelative, const std::string& kText) {
        // Makes the folders above the file before writing it.
        std::filesystem::create_directories(data / kRelative.substr(0, kRelative.rfind('/')));
        ASSERT_TRUE(WriteWholeFile(data / kRelative, kText));
    }
    CAppDataManager& Start() {
        // The tables are read during Initialize, so every file must be written before Start.
        game = new CGame;
        EXPECT_TRUE(game->GetDataManager().Initialize());
        return game->GetDataManager();
    }
    // Reached through the manager's Get, which finds the one Start initialized.
    static CAppMenuData& Menu() { return CAppDataManager::Get().GetMenuData(); }

    CGame* game = nullptr;
};

TEST_F(CAppMenuDataTest, ResetSetsTheSelectionsInOrderKeepingTheNinthAndStampsTheSetTime) {
    CAppDataManager& kData = Start();
    CAppMenuData& kMenu = kData.GetMenuData();
    // After Start the selection values read 1, 0, 0, the fixed clock, 0, 1 and then zeros.
    const std::vector<int32_t> kExpected = {1, 0, 0, 1700000000, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<int32_t>(kMenu.m_aiSelectionValues, kMenu.m_aiSelectionValues + 13), kExpected);

    // Every value set to 9, so any field Reset leaves alone shows as 9.
    for (int32_t& iValue : kMenu.m_aiSelectionValues) iValue = 9;
    for (int32_t& iValue : kMenu.m_aiMoreSelectionValues) iValue = 9;
    kMenu.m_kVideoPath = VeskString("kept?");
    kMenu.m_iPostRaceChoice = 3;
    kMenu.Reset(kData.GetDatabase());
    // Only the ninth value, index 8, keeps its 9.
    const std::vector<int32_t> kKeptNinth = {1, 0, 0, 1700000000, 0, 1, 0, 0, 9, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<int32_t>(kMenu.m_aiSelectionValues, kMenu.m_aiSelectionValues + 13), kKeptNinth);
    EXPECT_STREQ(kMenu.m_kVideoPath.GetText(), "");
    EXPECT_EQ(std::vector<int32_t>(kMenu.m_aiMoreSelectionValues, kMenu.m_aiMoreSelectionValues + 4),
              (std::vector<int32_t>{0, 1, 0, 0}));
    EXPECT_EQ(kMenu.m_iPostRaceChoice, 0);
}

TEST_F(CAppMenuDataTest, ResetSetsTheSavingFlagAndClearsTheMenuContextAndEveryOtherChoice) {
    CAppDataManager& kData = Start();
    CAppMenuData& kMenu = kData.GetMenuData();
    const auto ExpectCleared = [&kMenu](const char* pcWhen) {
        SCOPED_TRACE(pcWhen);
        EXPECT_EQ(kMenu.m_iSaveState, 0);
        EXPECT_EQ(kMenu.m_iMainMenuGroup, 0);
        EXPECT_EQ(std::vector<int32_t>(kMenu.m_aiMainMenuItems, kMenu.m_aiMainMenuItems + 4),
                  (std::vector<int32_t>{0, 0, 0, 0}));
        EXPECT_EQ(std::vector<int32_t>(kMenu.m_aiMediaItems, kMenu.m_aiMediaItems + 3), (std::vector<int32_t>{0, 0, 0}));
        EXPECT_EQ(kMenu.m_iThumbnailPictureId, 0);
        EXPECT_EQ(kMenu.m_byCollectionKind, 0);
        EXPECT_STREQ(kMenu.m_kMediaFileName.GetText(), "");
        EXPECT_EQ(kMenu.m_byChampionshipFlag, 0);
        EXPECT_EQ(kMenu.m_iChampionship, 0);
        EXPECT_EQ(kMenu.m_iChampionshipCar, 0);
        EXPECT_EQ(kMenu.m_iChampionshipColor, 0);
    };
    const CAppMenuData kNew;
    EXPECT_EQ(kNew.m_iSaveState + kNew.m_iMainMenuGroup + kNew.m_iThumbnailPictureId + kNew.m_iChampionship +
                  kNew.m_iChampionshipCar + kNew.m_iChampionshipColor + kNew.m_byCollectionKind + kNew.m_byChampionshipFlag,
              0);
    ExpectCleared("started");
    // Initialization leaves the saving flag at 1 and the boot context, and Reset restores both.
    EXPECT_EQ(kMenu.GetSavingFlag(), 1);
    EXPECT_EQ(kMenu.GetMenuContext(), CAppMenuData::MENU_CONTEXT_BOOT);

    kMenu.SetSavingFlag(0);
    kMenu.SetMenuContext(CAppMenuData::MENU_CONTEXT_PAUSE);
    kMenu.m_iSaveState = 2;
    kMenu.m_iMainMenuGroup = 3;
    for (int32_t& iItem : kMenu.m_aiMainMenuItems) iItem = 4;
    for (int32_t& iItem : kMenu.m_aiMediaItems) iItem = 5;
    kMenu.m_iThumbnailPictureId = 6;
    kMenu.m_byCollectionKind = 1;
    kMenu.m_kMediaFileName = VeskString("cast.avi");
    kMenu.m_byChampionshipFlag = 1;
    kMenu.m_iChampionship = 2;
    kMenu.m_iChampionshipCar = 7;
    kMenu.m_iChampionshipColor = 3;
    kMenu.Reset(kData.GetDatabase());
    ExpectCleared("reset");
    EXPECT_EQ(kMenu.GetSavingFlag(), 1);
    EXPECT_EQ(kMenu.GetMenuContext(), CAppMenuData::MENU_CONTEXT_BOOT);
}

TEST(CAppMenuDataSelectedLeague, IsTheSelectedChampionshipsSelectedLeagueAndNoneOutsideThem) {
    CAppMenuData kMenu;
    kMenu.m_iChampionship = 1;
    kMenu.m_akChampionships[1].m_iLeague = 3;
    // Championship 1's league 3 is returned; leagues 4 and -1 lie outside 0..3 and give null, as
    // do championships -1 and 4.
    EXPECT_EQ(kMenu.GetSelectedLeague(), &kMenu.m_akChampionships[1].m_akLeagues[3]);
    kMenu.m_akChampionships[1].m_iLeague = 4;
    EXPECT_EQ(kMenu.GetSelectedLeague(), nullptr);
    kMenu.m_akChampionships[1].m_iLeague = -1;
    EXPECT_EQ(kMenu.GetSelectedLeague(), nullptr);
    kMenu.m_akChampionships[1].m_iLeague = 0;
    for (int32_t iChampionship : {-1, 4}) {
        kMenu.m_iChampionship = iChampionship;
        EXPECT_EQ(kMenu.GetSelectedLeague(), nullptr) << iChampionship;
    }
}

TEST_F(CAppMenuDataTest, ThreeChampionshipsFillTheFirstThreeWithTheirLeaguesCopied) {
    Write("data/Common/LeagueRace.ini", kLeagueRaces);
    Write("data/Common/League.ini", kLeagues);
    Write("data/Common/Championship.ini", Championships(3));
    Start();
    CAppMenuData& kMenu = Menu();
    for (int i = 0; i < 3; ++i) {
        const CAppMenuDataChampionship& kChampionship = kMenu.m_akChampionships[i];
        SCOPED_TRACE(i);
        // The first three slots carry their records' unlock Ids, 10+i, 20+i and 30+i.
        EXPECT_TRUE(kChampionship.m_bLoaded);
        EXPECT_EQ(kChampionship.m_iLeague, 0);
        EXPECT_EQ(kChampionship.m_iUnlockCarId, 10 + i);
        EXPECT_EQ(kChampionship.m_iUnlockTrackId, 20 + i);
        EXPECT_EQ(kChampionship.m_iUnlockThumbnailMovieId, 30 + i);
    }
    // With three records the fourth slot stays unloaded and empty.
    EXPECT_FALSE(kMenu.m_akChampionships[3].m_bLoaded);
    EXPECT_EQ(kMenu.m_akChampionships[3].m_akLeagues[0].m_kRaces.GetCount(), 0);

    // League slot 3 binds League Id 1, whose RaceIds 2,1 put race 2 (track 5, time of day 2, 4
    // laps) first.
    const CAppMenuDataLeague& kFirst = kMenu.m_akChampionships[1].m_akLeagues[3];
    EXPECT_EQ(kFirst.m_iDescriptionId, 300);
    EXPECT_EQ(kFirst.m_iRaceType, 2);
    EXPECT_EQ(kFirst.m_byTarget, 4);
    EXPECT_EQ(kFirst.m_byPolice, 1);
    EXPECT_EQ(kFirst.m_byTraffic, 0);  // only 1 means traffic
    EXPECT_EQ(kFirst.m_iUnlockCarId, 6);
    EXPECT_EQ(kFirst.m_iUnlockTrackId, 7);
    ASSERT_EQ(kFirst.m_kAvailableCarIds.GetCount(), 2);
    EXPECT_EQ(kFirst.m_kAvailableCarIds[0], 3);
    EXPECT_EQ(kFirst.m_kAvailableCarIds[1], 2);
    ASSERT_EQ(kFirst.m_kOpponentCarIds.GetCount(), 1);
    EXPECT_EQ(kFirst.m_kOpponentCarIds[0], 5);
    ASSERT_EQ(kFirst.m_kRaces.GetCount(), 2);
    EXPECT_EQ(kFirst.m_kRaces[0]->m_iTrackId, 5);
    EXPECT_EQ(kFirst.m_kRaces[0]->m_iTimeOfDay, 2);
    EXPECT_EQ(kFirst.m_kRaces[0]->m_iLaps, 4);
    EXPECT_EQ(kFirst.m_kRaces[1]->m_iTrackId, 2);
    EXPECT_EQ(kFirst.m_kRaces[1]->m_iLaps, 3);

    // League slot 1 binds League Id 2, whose "Empty" lists give no cars and no races.
    const CAppMenuDataLeague& kSecond = kMenu.m_akChampionships[0].m_akLeagues[1];
    EXPECT_EQ(kSecond.m_iDescriptionId, 301);
    EXPECT_EQ(kSecond.m_byTraffic, 1);
    EXPECT_EQ(kSecond.m_kAvailableCarIds.GetCount(), 0);
    EXPECT_EQ(kSecond.m_kRaces.GetCount(), 0);

    // A second reset fills the arrays afresh instead of adding to them.
    kMenu.Reset(CAppDataManager::Get().GetDatabase());
    EXPECT_EQ(kMenu.m_akChampionships[1].m_akLeagues[3].m_kRaces.GetCount(), 2);
    EXPECT_EQ(kMenu.m_akChampionships[1].m_akLeagues[3].m_kAvailableCarIds.GetCount(), 2);

    // Unload clears every slot and every list, loaded or not.
    kMenu.Unload();
    for (const CAppMenuDataChampionship& kChampionship : kMenu.m_akChampionships) {
        EXPECT_FALSE(kChampionship.m_bLoaded);
        for (const CAppMenuDataLeague& kLeague : kChampionship.m_akLeagues) {
            EXPECT_EQ(kLeague.m_kRaces.GetCount(), 0);
            EXPECT_EQ(kLeague.m_kAvailableCarIds.GetCount(), 0);
            EXPECT_EQ(kLeague.m_kOpponentCarIds.GetCount(), 0);
        }
    }
}

TEST_F(CAppMenuDataTest, AFifthChampionshipIsIgnoredAndUnboundLeaguesStayEmpty) {
    // No League table: every league key is bound to nothing.
    Write("data/Common/Championship.ini", Championships(5));
    Start();
    CAppMenuData& kMenu = Menu();
    // The four slots take the first four records; the fifth has no slot.
    for (const CAppMenuDataChampionship& kChampionship : kMenu.m_akChampionships) {
        EXPECT_TRUE(kChampionship.m_bLoaded);
        for (const CAppMenuDataLeague& kLeague : kChampionship.m_akLeagues) {
            EXPECT_EQ(kLeague.m_iDescriptionId, 0);
            EXPECT_EQ(kLeague.m_kRaces.GetCount(), 0);
        }
    }
    // Slot 3 holds the fourth record, with unlock car 10 + 3.
    EXPECT_EQ(kMenu.m_akChampionships[3].m_iUnlockCarId, 13);
}

TEST_F(CAppMenuDataTest, ColorTableTakesSectionsWithBothColoursInFileOrderAndIsNotSaved) {
    // Only Orange and Grey have both keys; Grey lists To before From and still loads, in file
    // order after Orange.
    const std::string kTable =
        "[Orange]\nFrom=255,128,0\nTo=0,0,255\n"
        "[FromOnly]\nFrom=1,2,3\n"
        "[ToOnly]\nTo=1,2,3\n"
        "[Grey]\nTo=51,51,51\nFrom=0,255,0\n";
    Write("data/ini/MenuColorTable.ini", kTable);
    Start();
    const CAppMenuData& kMenu = Menu();
    ASSERT_EQ(kMenu.m_kColorTables.GetCount(), 2);
    const CAppMenuDataColorTable& kOrange = *kMenu.m_kColorTables[0];
    EXPECT_FLOAT_EQ(kOrange.m_afFromColor[0], 1.0f);
    // Each channel is its byte over 255: 128/255 is about 0.50196 and 51/255 is 0.2.
    EXPECT_NEAR(kOrange.m_afFromColor[1], 0.50196f, 1e-5f);
    EXPECT_FLOAT_EQ(kOrange.m_afFromColor[2], 0.0f);
    EXPECT_FLOAT_EQ(kOrange.m_afToColor[2], 1.0f);
    const CAppMenuDataColorTable& kGrey = *kMenu.m_kColorTables[1];
    EXPECT_FLOAT_EQ(kGrey.m_afFromColor[1], 1.0f);
    EXPECT_NEAR(kGrey.m_afToColor[0], 0.2f, 1e-5f);

    // Shutdown empties the tables and leaves the file as it was written.
    game->GetDataManager().Shutdown();
    EXPECT_EQ(Menu().m_kColorTables.GetCount(), 0);
    EXPECT_EQ(ReadWholeFile(data / "data/ini/MenuColorTable.ini"), kTable);
}

// Builds an effect in one texture mode for the car scene below.
SgPointer<SgTextureEffect> MakeEffect(SgTextureEffect::TextureMode eMode) {
    SgPointer<SgTextureEffect> spEffect = new SgTextureEffect;
    spEffect->SetTextureType(eMode);
    return spEffect;
}

TEST_F(CAppMenuDataTest, CarAndTrackAssetsLoadOnlyForTheirIdsAndUnloadAgain) {
    // Eight cars, Ids 1..8; only cars 2 and 3 have files in the vehicle folder.
    std::string kCars = "[Cars]\nCarsCount=8\n";
    for (int i = 0; i < 8; ++i) {
        kCars += "[Cars" + std::to_string(i) + "]\nId=" + std::to_string(i + 1) + "\nVehicleName=Car" +
                 std::to_string(i + 1) + "\n";
    }
    Write("data/Common/Cars.ini", kCars);
    // Track Ids 16 and 17 fill slots 15 and 16.
    Write("data/Common/Track.ini", "[Track]\nTrackCount=2\n[Track0]\nId=16\n[Track1]\nId=17\n");

    // Car 2: a scene whose environment maps sit one level down beside a projected light; car 3
    // has no scene at all.
    SgPointer<SgNode> spInner = new SgNode;
    spInner->AttachChild(MakeEffect(SgTextureEffect::ENVIRONMENT_MAP));
    spInner->AttachChild(MakeEffect(SgTextureEffect::PROJECTED_LIGHT));
    spInner->AttachChild(MakeEffect(SgTextureEffect::ENVIRONMENT_MAP));
    SgPointer<SgNode> spRoot = new SgNode;
    spRoot->AttachChild(spInner);
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spRoot);
    std::filesystem::create_directories(data.Path() + "/data/vehicle");
    ASSERT_TRUE(kWriter.WriteFile(data / "data/vehicle/MenuRacer02.vrf"));
    // colorset_0 asks for two colours but gives only color_1; colorset_1 asks for one and gives
    // none.
    const std::string kColors =
        "[colorsets]\nsetcount=2\n"
        "[colorset_0]\narraycount=2\ncolor_1=255,0,0\n"
        "[colorset_1]\narraycount=1\n";
    Write("data/vehicle/Car2_0.ini", kColors);
    Write("data/vehicle/Car3_0.ini", "[general]\nName=three\n");

    CAppDataManager& kData = Start();
    CAppMenuData& kMenu = kData.GetMenuData();
    // Two rounds show that loading after an unload gives the same result.
    for (int iRound = 0; iRound < 2; ++iRound) {
        SCOPED_TRACE(iRound);
        kMenu.LoadCarImages(kData.GetDatabase());
        kMenu.LoadTrackImages(kData.GetDatabase());

        const CAppMenuDataVehicleColor& kCar2 = kMenu.m_akVehicleColors[1];
        ASSERT_TRUE(kCar2.m_bLoaded);
        ASSERT_TRUE(kCar2.m_spModel);
        // Both environment maps are taken out of the model into the list, each left with no
        // parent.
        ASSERT_EQ(kCar2.m_kEnvironmentEffects.GetCount(), 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(kCar2.m_kEnvironmentEffects[i]->GetTextureType(), SgTextureEffect::ENVIRONMENT_MAP);
            EXPECT_EQ(kCar2.m_kEnvironmentEffects[i]->GetParent(), nullptr);
        }
        const auto* pkInner = SgDynamicCast<SgNode>(kCar2.m_spModel->GetAt(0));
        ASSERT_NE(pkInner, nullptr);
        EXPECT_EQ(pkInner->GetChildCount(), 1u);  // the projected light stays
        EXPECT_TRUE(kCar2.m_spSelectImage);
        EXPECT_TRUE(kCar2.m_spLockedSelectImage);
        ASSERT_EQ(kCar2.m_kColorSets.GetCount(), 2);
        ASSERT_EQ(kCar2.m_kColorSets[0]->m_kColors.GetCount(), 2);
        EXPECT_FLOAT_EQ(kCar2.m_kColorSets[0]->m_kColors[0].m_afRgb[0], 1.0f);
        EXPECT_FLOAT_EQ(kCar2.m_kColorSets[0]->m_kColors[0].m_afRgb[1], 0.0f);
        // A colour the set lacks reads as "1,1,1", in bytes.
        EXPECT_FLOAT_EQ(kCar2.m_kColorSets[0]->m_kColors[1].m_afRgb[2], 0.003921569f);
        // colorset_1's arraycount of 1 still gives one colour, though the set names none.
        EXPECT_EQ(kCar2.m_kColorSets[1]->m_kColors.GetCount(), 1);

        // A missing scene gives no model but the rest still loads.
        const CAppMenuDataVehicleColor& kCar3 = kMenu.m_akVehicleColors[2];
        EXPECT_TRUE(kCar3.m_bLoaded);
        EXPECT_FALSE(kCar3.m_spModel);
        EXPECT_EQ(kCar3.m_kEnvironmentEffects.GetCount(), 0);
        EXPECT_TRUE(kCar3.m_spSelectImage);
        EXPECT_EQ(kCar3.m_kColorSets.GetCount(), 0);

        // Cars 1 and 8 have records but no vehicle files, and stay unloaded with no image.
        for (int iNone : {1, 8}) {
            const CAppMenuDataVehicleColor& kCar = kMenu.m_akVehicleColors[iNone - 1];
            EXPECT_FALSE(kCar.m_bLoaded) << iNone;
            EXPECT_FALSE(kCar.m_spSelectImage) << iNone;
        }
        // Track 16's slot gets an image with apply mode 2, and track 17's slot none.
        EXPECT_TRUE(kMenu.m_akTracks[15].m_spImage);
        EXPECT_FALSE(kMenu.m_akTracks[16].m_spImage);
        EXPECT_EQ(kMenu.m_akTracks[15].m_spImage->GetApplyMode(), 2u);

        // UnloadCarImages takes the database like the loader does, while UnloadTrackImages takes
        // nothing.
        kMenu.UnloadCarImages(kData.GetDatabase());
        kMenu.UnloadTrackImages();
        for (const CAppMenuDataVehicleColor& kCar : kMenu.m_akVehicleColors) {
            EXPECT_FALSE(kCar.m_bLoaded);
            EXPECT_FALSE(kCar.m_spModel);
            EXPECT_EQ(kCar.m_kEnvironmentEffects.GetCount(), 0);
            EXPECT_EQ(kCar.m_kColorSets.GetCount(), 0);
        }
        EXPECT_FALSE(kMenu.m_akTracks[15].m_spImage);
    }
    // Loaded once more and left for the data manager's end to free.
    kMenu.LoadCarImages(kData.GetDatabase());
}

}  // namespace
