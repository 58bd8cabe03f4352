/*
 * Fills the league data's run from the saved menu choices. Each set-up resets the run, writes its
 * mode fields and races, then adds the opponents before the players. The opponents come from INI
 * lists or the selected league's car Ids and are drawn at random through RandomInRange. Drawing
 * removes a car from the working list, so no car starts twice from one draw. Lists that are too
 * short start fewer racers and write a log line.
 */
#include "menus/CAppMenuRaceSetup.h"

#include <algorithm>
#include <cstdlib>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniValueList.h"
#include "Libraries/vesksupport2/CVeskRandom.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/gamedata/AppDataType.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/gamedata/CAppLeagueData.h"
#include "menus/MainMenuData.h"

namespace {

// Player Ids 1 and 2 are the players, so opponents are numbered from 3.
constexpr int32_t kFirstOpponentId = 3;
constexpr int kColorCount = 4;
// Seconds a chase lasts by difficulty 0, 1 and 2.
constexpr float kChaseTimes[] = {300.0f, 240.0f, 210.0f};

// Maps any value into 0..3, negatives included: WrapColor(-1) = ((-1 % 4) + 4) % 4 = 3, and
// WrapColor(5) = 1.
int32_t WrapColor(int32_t iColor) { return ((iColor % kColorCount) + kColorCount) % kColorCount; }

void AddRacer(CAppLeagueData& kLeague, int32_t iId, int32_t iCar, int32_t iColor, int32_t iController, int32_t iRole,
              int32_t iGrid) {
    auto* pkRacer = new CAppLeagueRacerData;
    pkRacer->SetPlayerId(iId);
    pkRacer->SetCarId(iCar);
    pkRacer->SetColor(iColor);
    pkRacer->SetController(iController);
    // Every racer made here starts with skill 1 and with all points and standing cleared.
    pkRacer->SetSkill(1);
    pkRacer->SetRole(iRole);
    pkRacer->SetGridPosition(iGrid);
    pkRacer->SetPreviousPoints(0);
    pkRacer->SetPointsWon(0);
    pkRacer->SetTotalPoints(0);
    pkRacer->SetStandingRank(0);
    kLeague.AddRacer(pkRacer);
}

void AddRace(CAppLeagueData& kLeague, int32_t iTrackId, int32_t iTimeOfDay, int32_t iLaps) {
    auto* pkRace = new CAppLeagueTrackData;
    pkRace->m_iTrackId = iTrackId;
    pkRace->m_iTimeOfDay = iTimeOfDay;
    pkRace->m_iLaps = iLaps;
    kLeague.AddRace(pkRace);
}

// The run fields the quick race and the two-player chase share, with their one race.
void StartQuickRun(CAppDataManager& kData, int32_t iLaps) {
    const CAppGameDataQuickRace& kQuick = kData.GetGameData().GetQuickRace();
    CAppLeagueData& kLeague = kData.GetLeagueData();
    // The run is reset before any field is written, so the earlier races and racers do not carry
    // over into this set-up.
    kLeague.Reset();
    kLeague.m_iRunMode = 0;
    kLeague.m_iPlayMode = kQuick.m_iPlayMode;
    kLeague.m_iPlayerMode = kQuick.m_iPlayerMode;
    kLeague.m_iPlayerSetting = kQuick.m_iRunValue;
    kLeague.m_byTraffic = kQuick.m_byTraffic;
    kLeague.m_byPolice = kQuick.m_byPolice;
    // This is the chase time for a chase against the police, otherwise the track's best time.
    kLeague.m_fTargetTime = CAppMenuRaceSetup::QuickRaceTime(kData);
    kLeague.m_iCurrentRace = 0;
    kLeague.m_iDamageEnabled = kQuick.m_byDamage;
    kLeague.m_iRaceSetting = kQuick.m_byGhostCar;
    kLeague.m_iCatchUpAllowed = kQuick.m_byCatchUp;
    // The saved track choice plus one is passed on as the track Id.
    AddRace(kLeague, kQuick.m_iTrack + 1, kQuick.m_iTimeOfDay, iLaps);
}

}  // namespace

int32_t CAppMenuRaceSetup::QuickRaceLaps(int32_t iChoice) {
    // Choices 3 and 4 both give 8 laps and choice 5 gives 3; a choice outside 0..5 returns 0.
    static constexpr int32_t kLaps[] = {2, 4, 6, 8, 8, 3};
    return iChoice >= 0 && iChoice < static_cast<int32_t>(std::size(kLaps)) ? kLaps[iChoice] : 0;
}

int32_t CAppMenuRaceSetup::ChaseLaps(int32_t iChoice) {
    static constexpr int32_t kLaps[] = {2, 4, 6, 8, 8, 8};
    return iChoice >= 0 && iChoice < static_cast<int32_t>(std::size(kLaps)) ? kLaps[iChoice] : 0;
}

float CAppMenuRaceSetup::QuickRaceTime(CAppDataManager& kData) {
    const CAppGameDataQuickRace& kQuick = kData.GetGameData().GetQuickRace();
    if (kQuick.m_iPlayMode == AppDataType::PLAYMODE_VERSUSCOP) {
        const int32_t iDifficulty = kQuick.m_iDifficulty;
        // For example, difficulty 1 gives 240 seconds, and a difficulty outside 0..2 gives 0.
        return iDifficulty >= 0 && iDifficulty < static_cast<int32_t>(std::size(kChaseTimes)) ? kChaseTimes[iDifficulty] : 0.0f;
    }
    const CAppGameDataTrackHighscores* pkTable = kData.GetGameData().GetHighscores().GetTrackHighscores(kQuick.m_iTrack + 1);
    float fBest = 0.0f;
    VeskString kName;
    // Reads entry 1 of the track's table; 0 is returned when there is no table or no entry.
    if (!pkTable || !pkTable->GetEntry(1, fBest, kName)) return 0.0f;
    return fBest;
}

int32_t CAppMenuRaceSetup::RandomInRange(int32_t a, int32_t b) {
    if (a == b) return a;
    const int32_t iLow = std::min(a, b);
    // The span is computed in 64 bits, so max - min + 1 cannot overflow at the int32 extremes. For
    // example, (5, 2) gives low 2 and span 4, so the result is 2 plus Next() % 4, which lies in
    // 2..5.
    const int64_t iSpan = static_cast<int64_t>(std::max(a, b)) - iLow + 1;
    return static_cast<int32_t>(iLow + CVeskRandom::Shared().Next() % iSpan);
}

std::vector<int32_t> CAppMenuRaceSetup::ReadQuickRaceGroup(const CVeskIniFile* pkIni, int iGroup) {
    std::vector<int32_t> kCars;
    if (!pkIni) return kCars;
    const VeskString kKey = VeskString::Format("group%d", iGroup);
    VeskString kText("");
    pkIni->GetString(kText, "QuickRaceGroup", kKey.GetText(), "");
    // A missing or empty key yields an empty list, and the caller then skips this group.
    if (kText.GetLength() == 0) return kCars;
    const CVeskIniValueList kList(kText);
    for (int i = 0; i < kList.GetCount(); ++i) {
        VeskString kItem;
        kList.GetString(kItem, i);
        const char* pcItem = kItem.GetText();
        while (*pcItem == ' ' || *pcItem == '\t') ++pcItem;
        char* pcEnd = nullptr;
        const long lId = std::strtol(pcItem, &pcEnd, 10);
        while (pcEnd && (*pcEnd == ' ' || *pcEnd == '\t')) ++pcEnd;
        // An item is rejected when no digits were read or anything follows the number: "" and
        // "12a" are both logged and left out.
        if (pcEnd == pcItem || *pcEnd != '\0') {
            VeskErrorLog(VeskString::Format("Race set-up: [QuickRaceGroup] %s item \"%s\" is no car Id; left out", kKey.GetText(),
                                            kItem.GetText())
                             .GetText());
            continue;
        }
        kCars.push_back(static_cast<int32_t>(lId));
    }
    return kCars;
}

void CAppMenuRaceSetup::AddRandomOpponents(CAppLeagueData& kLeague, int iCount, std::vector<int32_t> kCars, int32_t iPlayerCar,
                                           int32_t iColorBase) {
    // This only logs; the loop below stops when the list runs out. For example, asking for 3
    // opponents from 2 cars starts Ids 3 and 4 on grid positions 0 and 1.
    if (static_cast<int>(kCars.size()) < iCount) {
        VeskErrorLog(VeskString::Format("Race set-up: %d opponents asked for, the car list holds %d; %d start", iCount,
                                        static_cast<int>(kCars.size()), static_cast<int>(kCars.size()))
                         .GetText());
    }
    for (int p = 0; p < iCount && !kCars.empty(); ++p) {
        const int32_t iIndex = RandomInRange(0, static_cast<int32_t>(kCars.size()) - 1);
        const int32_t iCar = kCars[static_cast<size_t>(iIndex)];
        // The drawn car is erased from the local copy, so one call never draws the same entry
        // twice.
        kCars.erase(kCars.begin() + iIndex);
        int32_t iColor = 0;
        if (iCar == iPlayerCar) {
            // Each opponent in the player's car takes the colour after the previous one. With base
            // 2, the first such opponent gets 3 and the next gets 0 after wrapping.
            iColorBase = WrapColor(iColorBase + 1);
            iColor = iColorBase;
        }
        AddRacer(kLeague, kFirstOpponentId + p, iCar, iColor, 0, kRoleRacer, p);
    }
}

void CAppMenuRaceSetup::AddChaseOpponents(CAppLeagueData& kLeague, int iCount, const CVeskIniFile* pkIni, int32_t iPlayerCar) {
    // The count is raised to at least one, so a chase always gets a fugitive.
    iCount = std::max(iCount, 1);
    VeskString kText("");
    if (pkIni) pkIni->GetString(kText, "order", VeskString::Format("CopCar%d", iPlayerCar).GetText(), "");
    // A missing or empty key is still one item, car Id 0.
    const CVeskIniValueList kList(kText);
    const int iSize = kList.GetCount();
    // A random start index is chosen, then walked forward with wrapping. For example, with 3
    // items, start 2 and count 2, the items used are 2 and then 0.
    int iIndex = RandomInRange(0, iSize - 1);
    for (int p = 0; p < iCount; ++p) {
        // Fugitive colours cycle 0..3 by position rather than following the player's car.
        AddRacer(kLeague, kFirstOpponentId + p, kList.GetInt(iIndex), p % kColorCount, 0, kRoleFugitive, p);
        iIndex = (iIndex + 1) % iSize;
    }
}

void CAppMenuRaceSetup::SetupQuickRace(CAppDataManager& kData, const CVeskIniFile* pkIni) {
    CAppGameDataQuickRace& kQuick = kData.GetGameData().GetQuickRace();
    const CAppGameDataOptions& kOptions = kData.GetGameData().GetOptions();
    CAppLeagueData& kLeague = kData.GetLeagueData();
    StartQuickRun(kData, QuickRaceLaps(kQuick.m_iLaps));
    // The saved car choice plus one is the player's car Id.
    const int32_t iCar1 = kQuick.m_iCar1 + 1;

    // Any mode other than one player becomes a duel between the two players on grid positions 0
    // and 1, with no opponents. The play mode copied by StartQuickRun is overwritten here.
    if (MainMenuData::PlayerMode(kQuick) != CAppGameDataQuickRace::kOnePlayer) {
        kLeague.m_iPlayMode = AppDataType::PLAYMODE_DUEL;
        AddRacer(kLeague, 1, iCar1, kQuick.m_iColor1, kOptions.m_iPresetPlayer1, kRoleDuel, 0);
        AddRacer(kLeague, 2, kQuick.m_iCar2 + 1, kQuick.m_iColor2, kOptions.m_iPresetPlayer2, kRoleDuel, 1);
        return;
    }
    switch (MainMenuData::PlayMode(kQuick)) {
        case AppDataType::PLAYMODE_RACE: {
            bool bFound = false;
            // Only the first group that holds the player's car supplies the opponents, and the
            // player's car is erased from that group first.
            for (int iGroup = 0; iGroup < kQuickRaceGroupCount && !bFound; ++iGroup) {
                std::vector<int32_t> kGroup = ReadQuickRaceGroup(pkIni, iGroup);
                const auto itCar = std::find(kGroup.begin(), kGroup.end(), iCar1);
                if (itCar == kGroup.end()) continue;
                bFound = true;
                kGroup.erase(itCar);
                // Passing -1 as both the player's car and the colour base leaves the opponents in
                // colour 0, because the player's car is already gone from the list.
                AddRandomOpponents(kLeague, kQuickRaceOpponents, std::move(kGroup), -1, -1);
            }
            if (!bFound) {
                VeskErrorLog(VeskString::Format("Race set-up: car %d is in no [QuickRaceGroup] group; the race has no opponents", iCar1)
                                 .GetText());
            }
            // The player is added after the opponents, on grid position 3 behind them.
            AddRacer(kLeague, 1, iCar1, kQuick.m_iColor1, kOptions.m_iPresetPlayer1, kRoleRacer, kPlayerGrid);
            break;
        }
        case AppDataType::PLAYMODE_TIMETRIAL:
            AddRacer(kLeague, 1, iCar1, kQuick.m_iColor1, kOptions.m_iPresetPlayer1, kRoleTimeTrial, kPlayerGrid);
            break;
        case AppDataType::PLAYMODE_VERSUSCOP:
            // The one-player chase gets one fugitive from the [order] list, and the player's role
            // is taken from the saved choice.
            AddChaseOpponents(kLeague, 1, pkIni, iCar1);
            AddRacer(kLeague, 1, iCar1, kQuick.m_iColor1, kOptions.m_iPresetPlayer1, kQuick.m_iRole, kPlayerGrid);
            break;
        default: break;
    }
}

void CAppMenuRaceSetup::SetupChampionshipLeague(CAppDataManager& kData) {
    CAppLeagueData& kLeague = kData.GetLeagueData();
    kLeague.Reset();
    const CAppMenuData& kMenu = kData.GetMenuData();
    const CAppMenuDataLeague* pkSelected = kMenu.GetSelectedLeague();
    if (!pkSelected) {
        // The league index is only read when the championship index is inside the array; otherwise
        // the log line shows -1.
        VeskErrorLog(VeskString::Format("Race set-up: championship %d has no league %d", kMenu.m_iChampionship,
                                        kMenu.m_iChampionship >= 0 && kMenu.m_iChampionship < CAppMenuData::kChampionshipCount
                                            ? kMenu.m_akChampionships[kMenu.m_iChampionship].m_iLeague
                                            : -1)
                         .GetText());
        return;
    }
    const CAppMenuDataLeague& kSelected = *pkSelected;
    kLeague.m_iRunMode = 1;
    kLeague.m_iPlayMode = kSelected.m_iRaceType;
    kLeague.m_iPlayerMode = 0;
    kLeague.m_iPlayerSetting = 1;
    kLeague.m_byTraffic = kSelected.m_byTraffic;
    kLeague.m_byPolice = kSelected.m_byPolice;
    // The league's target byte becomes the run's target time as it is.
    kLeague.m_fTargetTime = static_cast<float>(kSelected.m_byTarget);
    kLeague.m_iCurrentRace = 0;
    kLeague.m_iDamageEnabled = 1;
    kLeague.m_iRaceSetting = 0;
    kLeague.m_iCatchUpAllowed = 1;
    // The races are copied in the league's order.
    for (int i = 0; i < kSelected.m_kRaces.GetCount(); ++i) {
        const CAppMenuDataRace& kRace = *kSelected.m_kRaces[i];
        AddRace(kLeague, kRace.m_iTrackId, kRace.m_iTimeOfDay, kRace.m_iLaps);
    }

    const int32_t iCar = kMenu.m_iChampionshipCar + 1;
    const int32_t iColor = kMenu.m_iChampionshipColor;
    const int32_t iController = kData.GetGameData().GetOptions().m_iPresetPlayer1;
    std::vector<int32_t> kCars;
    for (int i = 0; i < kSelected.m_kOpponentCarIds.GetCount(); ++i) kCars.push_back(kSelected.m_kOpponentCarIds[i]);
    switch (kSelected.m_iRaceType) {
        case AppDataType::PLAYMODE_RACE:
            // Every copy of the player's car is removed, so no opponent shares it and all
            // opponents keep colour 0.
            kCars.erase(std::remove(kCars.begin(), kCars.end(), iCar), kCars.end());
            AddRandomOpponents(kLeague, kQuickRaceOpponents, std::move(kCars), iCar, iColor);
            AddRacer(kLeague, 1, iCar, iColor, iController, kRoleRacer, kPlayerGrid);
            break;
        case AppDataType::PLAYMODE_TIMETRIAL: AddRacer(kLeague, 1, iCar, iColor, iController, kRoleTimeTrial, kPlayerGrid); break;
        case AppDataType::PLAYMODE_VERSUSCOP: {
            // The count is capped at the list size, so this call never logs. The player's car
            // stays in the list and may be drawn with the next colour.
            const int iCount = std::min(static_cast<int>(kCars.size()), kQuickRaceOpponents);
            AddRandomOpponents(kLeague, iCount, std::move(kCars), iCar, iColor);
            // At this point the league holds only the opponents just added, so only they become
            // fugitives before the player is added as the cop.
            for (int i = 0; i < kLeague.GetRacerCount(); ++i) kLeague.GetRacer(i)->SetRole(kRoleFugitive);
            AddRacer(kLeague, 1, iCar, iColor, iController, kRoleCop, kPlayerGrid);
            break;
        }
        default: break;
    }
}

void CAppMenuRaceSetup::SetupTwoPlayerChase(CAppDataManager& kData) {
    const CAppGameDataQuickRace& kQuick = kData.GetGameData().GetQuickRace();
    const CAppGameDataOptions& kOptions = kData.GetGameData().GetOptions();
    CAppLeagueData& kLeague = kData.GetLeagueData();
    StartQuickRun(kData, ChaseLaps(kQuick.m_iLaps));
    // StartQuickRun has already reset the run and added its race. In one-player mode, or outside a
    // chase, the run keeps that race but gets no racers.
    if (kQuick.m_iPlayerMode == CAppGameDataQuickRace::kOnePlayer || kQuick.m_iPlayMode != AppDataType::PLAYMODE_VERSUSCOP) return;
    const bool bFirstIsCop = kQuick.m_iRole == CAppGameDataQuickRace::kRoleCop;
    // The two players always take opposite roles, chosen by player one's saved role.
    AddRacer(kLeague, 1, kQuick.m_iCar1 + 1, kQuick.m_iColor1, kOptions.m_iPresetPlayer1, bFirstIsCop ? kRoleCop : kRoleFugitive, 0);
    AddRacer(kLeague, 2, kQuick.m_iCar2 + 1, kQuick.m_iColor2, kOptions.m_iPresetPlayer2, bFirstIsCop ? kRoleFugitive : kRoleCop, 1);
}
