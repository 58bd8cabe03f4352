/*
 * Runs the championship completion window, which uses the same scene and presenter type as the
 * unlock window. OnOpening hides the presenter's background and unlock forms and sets the
 * completion message for the menu data's championship. It then turns that championship's record
 * into pending entries of the current run through FillPendingUnlocks. The result is 1 only when
 * some entry was set. The unlock window consumes these pending entries, so this window's OnOpening
 * must run before it.
 */
#include "menus/windows/league/CWinChampionshipCompleted.h"

#include "game/gamedata/CAppDataManager.h"
#include "menu/controls/CVeskMenuControlInteractive.h"
#include "menus/MenuText.h"

CWinChampionshipCompleted::CWinChampionshipCompleted(CAppStateMenu* pkOwner)
    : CAppStateWindow(pkOwner, kTypeName, kSceneFile), m_kPages(*this) {}

CWinChampionshipCompleted::~CWinChampionshipCompleted() = default;

// The presenter binds its own fields; the window keeps none of its own.
void CWinChampionshipCompleted::BindFields() { m_kPages.BindFields(); }

void CWinChampionshipCompleted::SetupNavigation() {
    ShowDialogFrames();
    SetNavigationTextID(NAVIGATION_ACCEPT, true, kAcceptTextId);
    // Only the accept entry is offered, matching OnActionReleased, which handles nothing but
    // MenuSelect.
    SetNavigationText(NAVIGATION_BACK, false, VeskString(""));
}

int32_t CWinChampionshipCompleted::GetCompletedTextID(int32_t iChampionship) {
    static constexpr int32_t kTexts[] = {3071, 3072, 3073, 3076};
    // Any value outside 0 to 3, including -1, gives -1, which OnOpening treats as no message to
    // set.
    return iChampionship >= 0 && iChampionship < 4 ? kTexts[iChampionship] : -1;
}

bool CWinChampionshipCompleted::FillPendingUnlocks(int32_t iChampionship) {
    CAppDataManager& kData = CAppDataManager::Get();
    const CAppGameData& kGame = kData.GetGameData();
    CAppLeagueData& kRun = kData.GetLeagueData();
    // An out-of-range championship writes nothing and leaves the pending fields as they were.
    if (iChampionship < 0 || iChampionship >= CAppMenuData::kChampionshipCount) return false;
    const CAppMenuDataChampionship& kRecord = kData.GetMenuData().m_akChampionships[iChampionship];
    bool bAny = false;
    // An Id outside its range reads as open: it unlocks nothing.
    const auto Pending = [&bAny](int32_t iId, bool bLocked) {
        // An entry is pending only when the record names an item (nonzero Id) that is still
        // locked; a car Id of 5 that is already open gives 0.
        const bool bSet = iId != 0 && bLocked;
        bAny = bAny || bSet;
        return bSet ? iId : 0;
    };
    // Each pending field is overwritten, so a value left from an earlier run is cleared when
    // nothing is due.
    kRun.m_iPendingCar = Pending(kRecord.m_iUnlockCarId, kGame.IsCarLocked(kRecord.m_iUnlockCarId));
    kRun.m_iPendingTrack = Pending(kRecord.m_iUnlockTrackId, kGame.IsTrackLocked(kRecord.m_iUnlockTrackId));
    // Media items are counted from 1, their lock bytes from 0.
    kRun.m_iPendingMedia =
        Pending(kRecord.m_iUnlockThumbnailMovieId, kGame.IsMovieLocked(kRecord.m_iUnlockThumbnailMovieId - 1));
    if (iChampionship == kReverseChampionship && kGame.IsReverseLocked()) {
        kRun.m_byPendingReverse = 1;
        bAny = true;
    }
    // Unlike the other entries, the final bonus is set without any lock check, so the last
    // championship always reports true.
    if (iChampionship == kFinalChampionship) {
        kRun.m_byPendingFinalBonus = 1;
        bAny = true;
    }
    return bAny;
}

void CWinChampionshipCompleted::OnOpening() {
    for (CAppUnlockPresenter::Field eField :
         {CAppUnlockPresenter::FRM_BACKGROUND, CAppUnlockPresenter::FRM_UNLOCKED_TRACK, CAppUnlockPresenter::FRM_UNLOCKED_CAR})
        m_kPages.ShowForm(eField, false);
    const int32_t iChampionship = CAppDataManager::Get().GetMenuData().m_iChampionship;
    const int32_t iTextId = GetCompletedTextID(iChampionship);
    // With no message, the label keeps whatever text it had.
    if (iTextId >= 0) SetLabelTextID(m_kPages.GetLabel(CAppUnlockPresenter::LBL_INFO), iTextId);
    // Result 2 is set first and raised to 1 only when an entry was set, so an unknown championship
    // also gives 2.
    SetWindowResult(kResultNothing);
    if (FillPendingUnlocks(iChampionship)) SetWindowResult(kResultUnlocks);
}

bool CWinChampionshipCompleted::OnActionReleased(int iAction) {
    if (iAction != MENU_ACTION_SELECT) return false;
    Close();
    PlayConfirmSound();
    return true;
}
