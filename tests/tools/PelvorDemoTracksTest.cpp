// The quick race's tracks in the demo data: the 38 Track records, the track window's list and
// pictures, the default highscores of a new game, and the highscores window's tracks, each one a
// player can race and find a new time of.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "Libraries/SgSDK/render/SgImageConverter.h"
#include "Libraries/SgSDK/render/SgPixelData.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/database/CFDTrack.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/gamedata/CAppLeagueData.h"
#include "menus/CAppMenuActionHandler.h"
#include "menus/CAppMenuRaceSetup.h"
#include "menus/MenuText.h"
#include "menus/windows/race/CWinHighscore.h"
#include "menus/windows/race/CWinSelectTrack.h"
#include "tests/menus/MenuStateFixture.h"
#include "tools/demodata/PelvorDemoDatabase.h"
#include "tools/demodata/PelvorDemoTracks.h"
#include "tools/menudata/PelvorRaceTexts.h"

namespace PelvorDemoTracksTestFile {
namespace {

class DemoTracksTest : public MenuStateTest::MenuStateTest {
protected:
    void SetUp() override {
        MenuStateTest::SetUp();
        // A log of an earlier test stays until the next first message empties it.
        VeskLogResetForTests();
        std::filesystem::remove("Error.log");
        ASSERT_TRUE(game->GetDataManager().Initialize());
    }
    void TearDown() override {
        VeskLogResetForTests();
        MenuStateTest::TearDown();
    }
    static const CFDTrack* Track(int32_t iId) {
        CVeskRCPtr<CFixedRecord> spRecord;
        CAppDataManager::Get().GetDatabase().GetTrackTable()->GetRecordById(spRecord, iId);
        // The table holds the record; the pointer outlives the local reference.
        return dynamic_cast<const CFDTrack*>(spRecord.Get());
    }
    std::vector<int32_t> OfferedTracks() const {
        VeskString kList;
        game->GetApplicationIni()->GetString(kList, "order", "tracks", "");
        std::vector<int32_t> kIds;
        std::stringstream kItems(kList.GetText());
        for (std::string kItem; std::getline(kItems, kItem, ',');) kIds.push_back(std::stoi(kItem));
        return kIds;
    }
    static std::string ErrorLog() {
        std::ifstream kIn("Error.log", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(kIn), std::istreambuf_iterator<char>());
    }
};

TEST_F(DemoTracksTest, The38TrackRecordsLoadAndTheAddedOnesRaceTheDemoTrackUnderTheirNames) {
    const CFixedTable* pkTracks = CAppDataManager::Get().GetDatabase().GetTrackTable();
    ASSERT_NE(pkTracks, nullptr);
    ASSERT_EQ(pkTracks->GetRecordCount(), PelvorDemoData::kTrackRecordCount);
    for (int32_t iId = 1; iId <= PelvorDemoData::kTrackRecordCount; ++iId) {
        SCOPED_TRACE(iId);
        const CFDTrack* pkTrack = Track(iId);
        ASSERT_NE(pkTrack, nullptr);
        EXPECT_EQ(pkTrack->GetId(), iId);
        EXPECT_EQ(pkTrack->GetLocked()->GetValue(), iId == PelvorDemoData::kLockedTrackId ? 1 : 0);
        if (iId == PelvorDemoData::kTrafficTrackId) continue;
        EXPECT_STREQ(pkTrack->GetVRFName()->GetValue().GetText(), PelvorDemoData::kTrackVrfName);
    }
    // Names: the demo track's for 1 and its reverse, twice the Id after 2800, 18's own, and a reverse
    // track its forward track's.
    const std::pair<int32_t, int32_t> kNames[] = {{1, PelvorMenuData::kDemoTrackTextId}, {21, PelvorMenuData::kDemoTrackTextId},
                                                  {22, PelvorMenuData::kDemoTrackTextId}, {14, 2828}, {34, 2828},
                                                  {17, 2834}, {18, 2847}, {38, 2847}};
    for (const auto& [iId, iText] : kNames) EXPECT_EQ(Track(iId)->GetTextIdName()->GetValue(), iText) << iId;
    // Track 34 (14 reversed) finds the demo track's settings.
    const VeskString kIni = game->ResolveDataPath("Tracks", Track(34)->GetIniFilename()->GetValue().GetText());
    EXPECT_EQ(std::string(kIni.GetText()), std::string("data/tracks/") + PelvorDemoData::kTrackVrfFolder + "/" + PelvorDemoData::kTrackIniName);
    EXPECT_TRUE(std::filesystem::is_regular_file(data / kIni.GetText()));
    // A new game locks track 16 and the reverse direction.
    const CAppGameData& kGame = CAppDataManager::Get().GetGameData();
    EXPECT_TRUE(kGame.IsTrackLocked(PelvorDemoData::kLockedTrackId));
    EXPECT_FALSE(kGame.IsTrackLocked(14));
    EXPECT_TRUE(kGame.IsReverseLocked());
    EXPECT_EQ(ErrorLog(), "");
}

TEST_F(DemoTracksTest, TheTrackWindowsListIsTheOrderSectionsTracks) {
    VeskString kList;
    game->GetApplicationIni()->GetString(kList, "order", "tracks", "");
    EXPECT_STREQ(kList.GetText(), "1,14,15,16,18");
}

TEST_F(DemoTracksTest, TheTrackWindowsTracksLoadTheirPicturesThroughTheMenuDataWithoutALogLine) {
    CAppMenuData& kMenu = CAppDataManager::Get().GetMenuData();
    kMenu.LoadTrackImages(CAppDataManager::Get().GetDatabase());
    for (int32_t iId = 1; iId <= CAppMenuData::kTrackCount; ++iId) {
        SCOPED_TRACE(iId);
        const SgTexturingProperty* pkImage = kMenu.m_akTracks[iId - 1].m_spImage.Get();
        const bool bPicture = std::find(std::begin(PelvorDemoData::kPictureTrackIds), std::end(PelvorDemoData::kPictureTrackIds),
                                        iId) != std::end(PelvorDemoData::kPictureTrackIds);
        // Every track the window lists has a picture; the other tracks of the table load none.
        if (!bPicture) {
            EXPECT_EQ(pkImage, nullptr);
            continue;
        }
        ASSERT_NE(pkImage, nullptr);
        const std::string kPath = PelvorDemoData::TrackPicturePath(iId);
        SgPointer<SgPixelData> spPixels = SgImageConverter::GetImageConverter()->ReadImageFile((data / kPath).c_str(), nullptr);
        ASSERT_NE(spPixels, nullptr) << kPath;
        EXPECT_EQ(spPixels->GetWidth(), static_cast<unsigned>(PelvorDemoData::kTrackPictureWidth));
        EXPECT_EQ(spPixels->GetHeight(), static_cast<unsigned>(PelvorDemoData::kTrackPictureHeight));
        // The corner is the track's own colour.
        const unsigned char* pucCorner = spPixels->GetPixel(0, 0);
        const unsigned int uiColor = PelvorDemoData::TrackPictureColor(iId);
        EXPECT_EQ(pucCorner[0], (uiColor >> 16) & 0xFF);
        EXPECT_EQ(pucCorner[2], uiColor & 0xFF);
    }
    for (const int32_t iId : PelvorDemoData::kMenuTrackIds) EXPECT_NE(kMenu.m_akTracks[iId - 1].m_spImage.Get(), nullptr) << iId;
    EXPECT_NE(PelvorDemoData::TrackPictureColor(14), PelvorDemoData::TrackPictureColor(15));
    EXPECT_EQ(ErrorLog(), "");
}

// The highscores window pages through a fixed set of tracks, each in both directions: a track the
// track window did not offer, or could not race, would keep a page no new time ever reaches.
TEST_F(DemoTracksTest, EveryTrackTheHighscoresWindowShowsIsOfferedByTheTrackWindowAndFindsItsLevelFiles) {
    const std::vector<int32_t> kOffered = OfferedTracks();
    ASSERT_FALSE(kOffered.empty());
    // The walks of the program's own tests race the list's first track.
    EXPECT_EQ(kOffered.front(), PelvorDemoData::kDemoTrackId);
    for (int32_t iItem = 0; iItem < CWinHighscore::kTrackItemCount; ++iItem) {
        for (const int32_t iDirection : {0, 1}) {
            const int32_t iKey = CWinHighscore::TrackKey(iItem, iDirection);
            const int32_t iForward = iKey - iDirection * CWinHighscore::kReverseKeyOffset;
            SCOPED_TRACE(iKey);
            EXPECT_NE(std::find(kOffered.begin(), kOffered.end(), iForward), kOffered.end());
            const CFDTrack* pkTrack = Track(iKey);
            ASSERT_NE(pkTrack, nullptr);
            // Named as the track window names it.
            EXPECT_EQ(pkTrack->GetTextIdName()->GetValue(), CWinSelectTrack::TrackNameTextID(iForward));
            for (const VeskString& kName : {pkTrack->GetVRFName()->GetValue(), pkTrack->GetIniFilename()->GetValue()}) {
                const VeskString kPath = game->ResolveDataPath("Tracks", kName.GetText());
                EXPECT_TRUE(std::filesystem::is_regular_file(data / kPath.GetText())) << kPath.GetText();
            }
        }
    }
    EXPECT_EQ(ErrorLog(), "");
}

// As a player goes: a track of the highscores window chosen in the track window, the race set up
// from the choice, its time entered in the table of the race's track as the post-race flow enters
// it, and the highscores window turned to that track's page.
TEST_F(DemoTracksTest, ATimeRacedOnATrackChosenInTheTrackWindowShowsOnItsPageOfTheHighscoresWindow) {
    CAppDataManager& kData = CAppDataManager::Get();
    CAppGameData& kGame = kData.GetGameData();
    kGame.Reset();
    // As the championship that unlocks it does.
    kGame.SetTrackLocked(PelvorDemoData::kLockedTrackId, false);
    kData.GetMenuData().LoadTrackImages(kData.GetDatabase());
    StartMenu(false);
    CVeskRCPtr<CWinSelectTrack> spTrackWindow = new CWinSelectTrack(menu.Get());
    CVeskRCPtr<CWinHighscore> spScores = new CWinHighscore(menu.Get());
    for (CAppStateWindowBase* pkWindow :
         {static_cast<CAppStateWindowBase*>(spTrackWindow.Get()), static_cast<CAppStateWindowBase*>(spScores.Get())}) {
        pkWindow->Load();
        ASSERT_TRUE(pkWindow->IsLoaded());
        ShowControls(pkWindow);
    }
    for (int32_t iItem = 0; iItem < CWinHighscore::kTrackItemCount; ++iItem) {
        const int32_t iTrack = CWinHighscore::TrackKey(iItem, 0);
        SCOPED_TRACE(iTrack);
        ASSERT_NO_FATAL_FAILURE(Show(spTrackWindow.Get()));
        const std::vector<int32_t>& kIds = spTrackWindow->GetTrackIds();
        const auto itTrack = std::find(kIds.begin(), kIds.end(), iTrack);
        ASSERT_NE(itTrack, kIds.end());
        spTrackWindow->GetSelectTrackCarousel()->GetCurrentItemProperty()->Set(static_cast<int32_t>(itTrack - kIds.begin()));
        Frames(3);
        Tap(CAppMenuActionHandler::kKeyReturn);
        Frames(4);
        ASSERT_TRUE(spTrackWindow->IsFinished());
        ASSERT_EQ(spTrackWindow->GetWindowResult(), 1);

        CAppMenuRaceSetup::SetupQuickRace(kData, game->GetApplicationIni());
        const CAppLeagueData& kRun = kData.GetLeagueData();
        ASSERT_EQ(kRun.GetRaceCount(), 1);
        CAppGameDataTrackHighscores* pkTable = kGame.GetHighscores().GetTrackHighscores(kRun.GetRace(0)->m_iTrackId);
        ASSERT_NE(pkTable, nullptr);
        // Two laps of the demo ring, faster than every default time.
        const float fTime = 27.5f + static_cast<float>(iItem);
        ASSERT_TRUE(pkTable->IsNewHighscore(fTime));
        pkTable->Insert(fTime, "newbie");

        ASSERT_NO_FATAL_FAILURE(Show(spScores.Get()));
        spScores->GetTrackCarousel()->GetCurrentItemProperty()->Set(iItem);
        Frames(3);
        EXPECT_STREQ(spScores->GetNameLabel(1)->GetTextProperty()->Get(2).GetText(), "newbie");
        EXPECT_STREQ(spScores->GetValueLabel(1)->GetTextProperty()->Get(2).GetText(), FormatLapTime(fTime).GetText());
        Tap(CAppMenuActionHandler::kKeyEscape);
        Frames(4);
        ASSERT_TRUE(spScores->IsFinished());
    }
}

TEST_F(DemoTracksTest, TheDemoTracksPictureIsItsRingWithTheStartLine) {
    const std::string kPath = PelvorDemoData::TrackPicturePath(PelvorDemoData::kDemoTrackId);
    SgPointer<SgPixelData> spPixels = SgImageConverter::GetImageConverter()->ReadImageFile((data / kPath).c_str(), nullptr);
    ASSERT_NE(spPixels, nullptr) << kPath;
    const int iWidth = PelvorDemoData::kTrackPictureWidth, iHeight = PelvorDemoData::kTrackPictureHeight;
    auto Rgb = [&](int x, int y) {
        const unsigned char* puc = spPixels->GetPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
        return static_cast<unsigned int>(puc[0]) << 16 | static_cast<unsigned int>(puc[1]) << 8 | puc[2];
    };
    // The ring is hollow: along the middle row the road shows twice, once on either side of the
    // centre, with the ground between.
    int iRuns = 0;
    bool bOnRoad = false;
    for (int x = 0; x < iWidth; ++x) {
        const unsigned int uiColor = Rgb(x, iHeight / 2);
        const bool bRoad = uiColor == PelvorDemoData::kTrackPictureRoadColor || uiColor == PelvorDemoData::kTrackPictureStartColor;
        if (bRoad && !bOnRoad) ++iRuns;
        bOnRoad = bRoad;
    }
    EXPECT_EQ(iRuns, 2);
    EXPECT_EQ(Rgb(iWidth / 2, iHeight / 2), PelvorDemoData::TrackPictureColor(PelvorDemoData::kDemoTrackId));
    int iRoad = 0, iStart = 0;
    for (int y = 0; y < iHeight; ++y) {
        for (int x = 0; x < iWidth; ++x) {
            iRoad += Rgb(x, y) == PelvorDemoData::kTrackPictureRoadColor ? 1 : 0;
            iStart += Rgb(x, y) == PelvorDemoData::kTrackPictureStartColor ? 1 : 0;
        }
    }
    // About the ring's length, two pixels wide; the start line a few pixels across it.
    EXPECT_GT(iRoad, 100);
    EXPECT_LT(iRoad, iWidth * iHeight / 4);
    EXPECT_GE(iStart, 3);
}

TEST_F(DemoTracksTest, ANewGameHoldsTheDefaultHighscoresOfTracks14And15And14Reversed) {
    CAppGameData& kGame = CAppDataManager::Get().GetGameData();
    kGame.Reset();
    const CAppGameDataHighscores& kScores = kGame.GetHighscores();
    const struct {
        int32_t iKey;
        int iCount;
    } kTables[] = {{1, 1}, {14, 5}, {15, 2}, {34, 1}, {16, 0}, {35, 0}};
    for (const auto& kTable : kTables) {
        SCOPED_TRACE(kTable.iKey);
        const CAppGameDataTrackHighscores* pkTable = kScores.GetTrackHighscores(kTable.iKey);
        ASSERT_NE(pkTable, nullptr);
        ASSERT_EQ(pkTable->GetCount(), kTable.iCount);
        int iPosition = 0;
        for (const PelvorDemoData::DemoBestLap& kLap : PelvorDemoData::kDemoQuickRaceBestLaps) {
            if (kLap.m_iTrackKey != kTable.iKey) continue;
            float fTime = 0.0f;
            VeskString kName;
            ASSERT_TRUE(pkTable->GetEntry(++iPosition, fTime, kName));
            EXPECT_STREQ(kName.GetText(), kLap.m_pcName);
            EXPECT_FLOAT_EQ(fTime, static_cast<float>(kLap.m_iTime) * 0.01f);
        }
    }
    float fTime = 0.0f;
    VeskString kName;
    ASSERT_TRUE(kScores.GetTrackHighscores(1)->GetEntry(1, fTime, kName));
    EXPECT_STREQ(kName.GetText(), "DEMO");
    EXPECT_EQ(ErrorLog(), "") << "every best lap finds its track";
}

}  // namespace
}  // namespace PelvorDemoTracksTestFile
