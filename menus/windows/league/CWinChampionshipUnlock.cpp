/*
 * Runs the unlock window, which shows one pending unlock of the current run per opening and clears
 * that entry as it goes. OnOpening takes the first nonzero pending entry in a fixed order and
 * shows its page through the presenter. It then clears the entry and, for the media item and the
 * reverse direction, also opens the lock in the saved game. Afterwards the result is 1 while any
 * entry remains. MenuSelect then reruns OnOpening on the open window to show the next page. The
 * final bonus page opens every track, every car, media items 1 to 10 and the reverse direction at
 * once, through UnlockEveryRecord over the database tables.
 */
#include "menus/windows/league/CWinChampionshipUnlock.h"

#include "game/app/CApplication.h"
#include "game/database/CAppFixedDatabase.h"
#include "game/gamedata/CAppDataManager.h"
#include "menu/controls/CVeskMenuControlInteractive.h"
#include "menus/MenuText.h"

namespace {

// Every record's Id of the table, each unlocked by the setter.
template <class Unlock>
void UnlockEveryRecord(const CFixedTable* pkTable, Unlock kUnlock) {
    // A null table unlocks nothing.
    if (!pkTable) return;
    for (int i = 0; i < pkTable->GetRecordCount(); ++i) {
        CVeskRCPtr<CFixedRecord> spRecord;
        pkTable->GetRecordAt(spRecord, i);
        // Records that come back invalid are skipped; each valid one passes its Id to the setter.
        if (spRecord.IsValid()) kUnlock(spRecord->GetId());
    }
}

}  // namespace

CWinChampionshipUnlock::CWinChampionshipUnlock(CAppStateMenu* pkOwner)
    : CAppStateWindow(pkOwner, kTypeName, kSceneFile), m_kPages(*this) {}

CWinChampionshipUnlock::~CWinChampionshipUnlock() = default;

void CWinChampionshipUnlock::BindFields() { m_kPages.BindFields(); }

void CWinChampionshipUnlock::SetupNavigation() {
    ShowDialogFrames();
    SetNavigationTextID(NAVIGATION_ACCEPT, true, kAcceptTextId);
    SetNavigationText(NAVIGATION_BACK, false, VeskString(""));
}

void CWinChampionshipUnlock::OnOpening() {
    CAppDataManager& kData = CAppDataManager::Get();
    CAppLeagueData& kRun = kData.GetLeagueData();
    CAppGameData& kGame = kData.GetGameData();
    // Defaults to 2, so an opening with nothing pending, or the final bonus page, closes on the
    // next MenuSelect.
    SetWindowResult(kResultLast);
    m_kPages.ShowForm(CAppUnlockPresenter::FRM_BACKGROUND, false);
    if (kRun.m_iPendingCar != 0) {
        m_kPages.ShowCarPage(kRun.m_iPendingCar);
        kRun.m_iPendingCar = 0;
    } else if (kRun.m_iPendingTrack != 0) {
        m_kPages.ShowTrackPage(kRun.m_iPendingTrack);
        kRun.m_iPendingTrack = 0;
    } else if (kRun.m_iPendingMedia != 0) {
        m_kPages.ShowTextPage(kMediaTextId);
        // The pending value counts media from 1 and the lock index from 0, so media 3 clears lock
        // 2.
        kGame.SetMovieLocked(kRun.m_iPendingMedia - 1, false);
        kRun.m_iPendingMedia = 0;
    } else if (kRun.m_byPendingReverse != 0) {
        m_kPages.ShowTextPage(kReverseTextId);
        kGame.SetReverseLocked(false);
        kRun.m_byPendingReverse = 0;
    } else if (kRun.m_byPendingFinalBonus != 0) {
        ShowFinalBonus();
        kRun.m_byPendingFinalBonus = 0;
        // Always the last page.
        return;
    } else {
        // Nothing pending: no page changes and the result stays 2.
        return;
    }
    // Checked after clearing the shown entry, so result 1 means another page still waits; with a
    // car and a track pending, the result is 1 after the car page and 2 after the track page.
    if (kRun.m_iPendingCar != 0 || kRun.m_iPendingTrack != 0 || kRun.m_iPendingMedia != 0 || kRun.m_byPendingReverse != 0 ||
        kRun.m_byPendingFinalBonus != 0)
        SetWindowResult(kResultMore);
}

void CWinChampionshipUnlock::ShowFinalBonus() {
    m_kPages.ShowTextPage(kFinalBonusTextId);
    m_kPages.ShowForm(CAppUnlockPresenter::FRM_BACKGROUND, true);
    ShowBackgroundFrame(FRAME_TRANSPARENT, false);
    CAppDataManager& kData = CAppDataManager::Get();
    CAppGameData& kGame = kData.GetGameData();
    UnlockEveryRecord(kData.GetDatabase().GetTrackTable(), [&kGame](int32_t iId) { kGame.SetTrackLocked(iId, false); });
    UnlockEveryRecord(kData.GetDatabase().GetCarsTable(), [&kGame](int32_t iId) { kGame.SetCarLocked(iId, false); });
    // Media 1 to kMediaCount map to lock indices 0 to 9.
    for (int32_t iMedia = 1; iMedia <= kMediaCount; ++iMedia) kGame.SetMovieLocked(iMedia - 1, false);
    kGame.SetReverseLocked(false);
    // The race's end sets the group back to full volume.
    if (CApplication* pkApplication = GetApplication())
        pkApplication->GetSoundManager().SetGroupVolume(CAppSoundManager::GROUP_GAMEFX, 0.0f);
}

bool CWinChampionshipUnlock::OnActionReleased(int iAction) {
    if (iAction != MENU_ACTION_SELECT) return false;
    // OnOpening sets the result again, so the result it leaves decides what the following
    // MenuSelect does.
    if (GetWindowResult() == kResultMore)
        OnOpening();
    else
        Close();
    PlayConfirmSound();
    return true;
}
