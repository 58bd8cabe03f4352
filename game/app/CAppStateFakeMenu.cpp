/*
 * A text menu with play mode, race, time of day, lap and racer counts and five car choices, whose
 * lists are filled from the fixed database. When "Run Game" is chosen, it sets result 1 and writes
 * the choices into the data manager's run settings. BuildItems creates the items by name, and
 * FindItem looks them up again by the same names. Menu value indices are turned into record ids in
 * table order. The play mode picks the player layout: duel, versus-cop or a plain race.
 */
#include "game/app/CAppStateFakeMenu.h"

#include "Libraries/vesksupport2/CVeskLanguage.h"
#include "game/database/CFDCars.h"
#include "game/database/CFDRace.h"
#include "game/database/CFDTrack.h"
#include "game/database/CFixedTable.h"
#include "game/gamedata/AppDataType.h"
#include "game/gamedata/CAppDataManager.h"
#include "menus/CAppBuildStamp.h"
#include "menus/textmenu/CSimpleMenuDefItem.h"

namespace {

// The car items in menu order; each lists every record of the cars table.
constexpr const char* kCarItems[] = {"Player1 car", "Player2 car", "Opponent1 car", "Opponent2 car", "Opponent3 car"};
// Player Ids of the cars of a plain race, in the order of the car items (the second player's car
// is not used there).
constexpr int32_t kRacePlayerIds[] = {1, 3, 4, 5};
constexpr const char* kRaceCarItems[] = {"Player1 car", "Opponent1 car", "Opponent2 car", "Opponent3 car"};

// An empty string when there is no language instance or no text id.
VeskString LanguageText(const CFixedPropInt* pkTextId) {
    CVeskLanguage* pkTexts = CVeskLanguage::GetInstance();
    return pkTexts && pkTextId ? pkTexts->GetText(pkTextId->GetValue()) : VeskString("");
}

// The races by the names of their tracks.
void RaceNames(const CAppFixedDatabase& kDatabase, CVeskArray<VeskString>& kNames) {
    const CFixedTable* pkRaces = kDatabase.GetRaceTable();
    const CFixedTable* pkTracks = kDatabase.GetTrackTable();
    // One name per race record, in table order, so a menu index equals the record index
    // FillRunSettings reads back. A race without a record or track still adds an empty name, which
    // keeps the indices aligned.
    for (int i = 0; pkRaces && pkTracks && i < pkRaces->GetRecordCount(); ++i) {
        CVeskRCPtr<CFixedRecord> spRace;
        pkRaces->GetRecordAt(spRace, i);
        const auto* pkRace = dynamic_cast<const CFDRace*>(spRace.Get());
        CVeskRCPtr<CFixedRecord> spTrack;
        if (pkRace) pkTracks->GetRecordById(spTrack, pkRace->GetTrackId()->GetValue());
        const auto* pkTrack = dynamic_cast<const CFDTrack*>(spTrack.Get());
        kNames.Add(pkTrack ? LanguageText(pkTrack->GetTextIdName()) : VeskString(""));
    }
}

void CarNames(const CAppFixedDatabase& kDatabase, CVeskArray<VeskString>& kNames) {
    const CFixedTable* pkCars = kDatabase.GetCarsTable();
    // One entry per car record, empty where the record is not a CFDCars, so RecordIdOf can use the
    // menu index as the record index.
    for (int i = 0; pkCars && i < pkCars->GetRecordCount(); ++i) {
        CVeskRCPtr<CFixedRecord> spCar;
        pkCars->GetRecordAt(spCar, i);
        const auto* pkCar = dynamic_cast<const CFDCars*>(spCar.Get());
        kNames.Add(pkCar ? LanguageText(pkCar->GetTextIdName()) : VeskString(""));
    }
}

void AddCar(CGameRunSettings& kSettings, int iIndex, int32_t iPlayerId, int32_t iCarId, int32_t iRole,
            int32_t iFlag) {
    // Slot and option both take the car's position; every car gets turbo 1.0, value 0 and setting
    // 1.
    CPlayerInfo kPlayer;
    kPlayer.m_iPlayerId = iPlayerId;
    kPlayer.m_iCarId = iCarId;
    kPlayer.m_iPlayerSlot = iIndex;
    kPlayer.m_iPlayerOption = iIndex;
    kPlayer.m_fTurboAmount = 1.0f;
    kPlayer.m_iPlayerValue = 0;
    kPlayer.m_iPlayerSetting = 1;
    kPlayer.m_iRole = iRole;
    kPlayer.m_iPlayerFlag = iFlag;
    kSettings.AddPlayer(kPlayer);
}

}  // namespace

CAppStateFakeMenu::CAppStateFakeMenu(int iNumber)
    : CSimpleMenuBase("AppStateFakeMenu", iNumber),
      m_spPlayModes(AppDataType::CPlayModePairList()),
      m_spTimesOfDay(AppDataType::CTimeOfDayPairList()) {}

CAppStateFakeMenu::~CAppStateFakeMenu() {
    Stop();
    m_spPlayModes.Release();
    m_spTimesOfDay.Release();
}

void CAppStateFakeMenu::GetSectionName(VeskString& kOut) const { kOut = VeskString("Fake Menu"); }

void CAppStateFakeMenu::GetTitle(VeskString& kOut) const {
    const CAppBuildStamp kBuild = GetAppBuildStamp();
    kOut = VeskString::Format("[ Fake Menu ] %s %s", kBuild.pcDate, kBuild.pcTime);
}

void CAppStateFakeMenu::BuildItems() {
    const CAppFixedDatabase& kDatabase = CAppDataManager::Get().GetDatabase();
    CreateActionItem("Run Game");
    CreateListItem(*m_spPlayModes);
    CVeskArray<VeskString> kRaces;
    RaceNames(kDatabase, kRaces);
    CreateTextListItem("Select Race", kRaces);
    CreateListItem(*m_spTimesOfDay);
    CreateNumberItem("Set Lap Count", 5, 1);
    CreateNumberItem("Set Racer Count", 4, 1);
    CVeskArray<VeskString> kCars;
    CarNames(kDatabase, kCars);
    // The same car name list serves all five car items.
    for (const char* pcItem : kCarItems) CreateTextListItem(pcItem, kCars);
}

CSimpleMenuDefItem* CAppStateFakeMenu::FindItem(const char* pcName) const {
    CSimpleMenuDef* pkMenu = GetMenuDef();
    for (int i = 0; pkMenu && i < pkMenu->GetItemCount(); ++i) {
        // The first item whose name matches is returned; a missing menu or name gives null.
        if (pkMenu->GetItem(i)->GetName() == pcName) return pkMenu->GetItem(i);
    }
    return nullptr;
}

int32_t CAppStateFakeMenu::RecordIdOf(const CSimpleMenuDefItem* pkItem, const CFixedTable* pkTable) {
    // An empty or missing table gives id 1. An out-of-range index, including -1 for a missing
    // item, falls back to the first record: index 7 in a three-record table yields the id of
    // record 0.
    if (!pkTable || pkTable->GetRecordCount() == 0) return 1;
    const int iIndex = pkItem ? pkItem->GetValueIndex() : -1;
    CVeskRCPtr<CFixedRecord> spRecord;
    pkTable->GetRecordAt(spRecord, iIndex >= 0 && iIndex < pkTable->GetRecordCount() ? iIndex : 0);
    return spRecord.IsValid() ? spRecord->GetId() : 1;
}

void CAppStateFakeMenu::ApplyValues() {
    const CSimpleMenuDefItem* pkRun = FindItem("Run Game");
    // Only the chosen "Run Game" action writes anything; otherwise the result and run settings are
    // left as they were.
    if (!pkRun || !pkRun->IsChosen()) return;
    SetResult(1);
    FillRunSettings();
}

void CAppStateFakeMenu::FillRunSettings() {
    CAppDataManager& kData = CAppDataManager::Get();
    CGameRunSettings* pkSettings = kData.GetRunSettings();
    if (!pkSettings) return;
    const CAppFixedDatabase& kDatabase = kData.GetDatabase();
    // Reset before any field is set; the players below are then added one at a time.
    pkSettings->Reset();

    // Id 1 when there are no races. Otherwise the chosen race is found as in RecordIdOf, but the
    // race's track id is used, not the race's own id.
    int32_t iTrackId = 1;
    if (const CFixedTable* pkRaces = kDatabase.GetRaceTable(); pkRaces && pkRaces->GetRecordCount() > 0) {
        const CSimpleMenuDefItem* pkRaceItem = FindItem("Select Race");
        const int iIndex = pkRaceItem ? pkRaceItem->GetValueIndex() : -1;
        CVeskRCPtr<CFixedRecord> spRace;
        pkRaces->GetRecordAt(spRace, iIndex >= 0 && iIndex < pkRaces->GetRecordCount() ? iIndex : 0);
        if (const auto* pkRace = dynamic_cast<const CFDRace*>(spRace.Get())) iTrackId = pkRace->GetTrackId()->GetValue();
    }
    pkSettings->SetTrack(iTrackId);
    pkSettings->m_iTimeOfDay = GetItemPairValue(FindItem("TimeOfDay"), *m_spTimesOfDay, 0);
    pkSettings->m_iLapCount = GetItemInt(FindItem("Set Lap Count"));

    // PLAYMODE_RACE when the item or its pair cannot be read.
    const int32_t iPlayMode = GetItemPairValue(FindItem("Play Mode"), *m_spPlayModes, AppDataType::PLAYMODE_RACE);
    const int iRacers = GetItemInt(FindItem("Set Racer Count"));
    const CFixedTable* pkCars = kDatabase.GetCarsTable();
    // Maps each car item's chosen index to that car's record id.
    auto CarOf = [&](const char* pcItem) { return RecordIdOf(FindItem(pcItem), pkCars); };

    switch (iPlayMode) {
        case AppDataType::PLAYMODE_DUEL:
            // Two human players, ids 1 and 2 with role 0 and flags 1 and 4; the racer count plays
            // no part.
            pkSettings->m_iPlayerMode = 1;
            pkSettings->m_iPlayMode = AppDataType::PLAYMODE_DUEL;
            AddCar(*pkSettings, 0, 1, CarOf("Player1 car"), 0, 1);
            AddCar(*pkSettings, 1, 2, CarOf("Player2 car"), 0, 4);
            break;
        case AppDataType::PLAYMODE_VERSUSCOP:
            pkSettings->m_iPlayMode = AppDataType::PLAYMODE_VERSUSCOP;
            pkSettings->m_fTargetTime = kTargetTime;
            // With more than one racer the police car is driven by player 2 in player mode 1;
            // otherwise kComputerPoliceId drives it. The police always uses kPoliceCarId with role
            // 3, whatever the menu says.
            pkSettings->m_iPlayerMode = iRacers > 1 ? 1 : 0;
            AddCar(*pkSettings, 0, 1, CarOf("Player1 car"), 4, 1);
            AddCar(*pkSettings, 1, iRacers > 1 ? 2 : kComputerPoliceId, kPoliceCarId, 3, 4);
            break;
        default:
            pkSettings->m_iRunMode = 0;
            pkSettings->m_fTargetTime = kTargetTime;
            pkSettings->m_iPlayerMode = 0;
            pkSettings->m_iPlayMode = iPlayMode;
            // At most four cars, bounded by both the racer count and kRacePlayerIds. Example:
            // racer count 3 adds player ids 1, 3 and 4 with the Player1, Opponent1 and Opponent2
            // car items, each with role 1 in time trial and 0 otherwise.
            for (int i = 0; i < iRacers && i < 4; ++i) {
                // Only the player's flag is set; the opponents keep a player info's own.
                AddCar(*pkSettings, i, kRacePlayerIds[i], CarOf(kRaceCarItems[i]),
                       iPlayMode == AppDataType::PLAYMODE_TIMETRIAL ? 1 : 0, i == 0 ? 1 : CPlayerInfo().m_iPlayerFlag);
            }
            break;
    }
}
