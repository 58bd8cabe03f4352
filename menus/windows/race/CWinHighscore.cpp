/*
 * Shows the saved game's five best laps for a chosen track and direction. Opening resets the
 * carousels and hides the type carousel. The table is written once the window has opened, and
 * again on every carousel change. Each write turns the track and direction items into a highscore
 * key, then fills the name and time rows from that key's table.
 */
#include "menus/windows/race/CWinHighscore.h"

#include "game/gamedata/CAppDataManager.h"
#include "menus/CAppMenuLevel.h"
#include "menus/MenuText.h"
#include "menus/windows/CWinBackground.h"

namespace {
// The current item of a carousel, or 0 for a missing one, so a missing type carousel reads as the
// times type.
int32_t CurrentItem(const CVeskMenuControlCarouselText* pkCarousel) {
    return pkCarousel ? pkCarousel->GetCurrentItemProperty()->Get(2) : 0;
}
}  // namespace

CWinHighscore::CWinHighscore(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    NameFields(m_akFields, kFieldNames);
}

CWinHighscore::~CWinHighscore() = default;

void CWinHighscore::BindFields() { AddFields(m_akFields); }

// Rows 1 to 5 map onto the five name fields in order: row 3 gives LBL_HIGHSCORE3.
CVeskMenuControlLabel* CWinHighscore::GetNameLabel(int iRow) const {
    if (iRow < 1 || iRow > kRowCount) return nullptr;
    return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_HIGHSCORE1 + iRow - 1]);
}

CVeskMenuControlLabel* CWinHighscore::GetValueLabel(int iRow) const {
    if (iRow < 1 || iRow > kRowCount) return nullptr;
    return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_HIGHSCORE1_VALUE + iRow - 1]);
}

// Any direction item other than 1 counts as forward. For example, track item 2 reversed gives 16 +
// 20 = 36 and forward gives 16, while track item 4 or -1 gives 0.
int32_t CWinHighscore::TrackKey(int32_t iTrackItem, int32_t iDirectionItem) {
    if (iTrackItem < 0 || iTrackItem >= kTrackItemCount) return 0;
    return kForwardTrackKeys[iTrackItem] + (iDirectionItem == 1 ? kReverseKeyOffset : 0);
}

void CWinHighscore::RegisterEvents() {
    for (const CVeskMenuControlField& kField : m_akFields) {
        if (auto* pkControl = FieldControl<CVeskMenuControlInteractive>(kField))
            pkControl->GetFocussedProperty()->GetChangedEvents().Add(
                CVeskMenuEvent::Bind<CAppStateWindow, &CAppStateWindow::PlayFocusSound>(this));
    }
    // Each carousel change plays the selection sound and then rewrites the table for the new type,
    // track or direction.
    for (CVeskMenuControlCarouselText* pkCarousel : {GetTypeCarousel(), GetTrackCarousel(), GetDirectionCarousel()}) {
        if (!pkCarousel) continue;
        CVeskMenuEventList& kEvents = pkCarousel->GetCurrentItemProperty()->GetChangedEvents();
        kEvents.Add(CVeskMenuEvent::Bind<CAppStateWindow, &CAppStateWindow::PlaySelectionSound>(this));
        kEvents.Add(CVeskMenuEvent::Bind<CWinHighscore, &CWinHighscore::OnCarouselChanged>(this));
    }
}

void CWinHighscore::SetupNavigation() {
    // Only background frames 0 and 1 are shown; accept is hidden and back, the one action
    // OnActionReleased handles, is shown.
    for (int i = 0; i < CWinBackground::FRAME_COUNT; ++i) ShowBackgroundFrame(i, i < 2);
    SetNavigationText(NAVIGATION_ACCEPT, false, VeskString(""));
    SetNavigationTextID(NAVIGATION_BACK, true, kBackTextId);
}

// Each opening starts again at the first type, track and direction item, whatever was chosen last
// time.
void CWinHighscore::OnOpening() {
    for (CVeskMenuControlCarouselText* pkCarousel : {GetTypeCarousel(), GetTrackCarousel(), GetDirectionCarousel()})
        if (pkCarousel) pkCarousel->SelectItem(0);
    // The table always shows times: the type stays at its first item, out of the player's reach.
    if (CVeskMenuControlCarouselText* pkType = GetTypeCarousel()) pkType->SetVisible(false);
}

void CWinHighscore::OnOpened() {
    if (CVeskMenuControlCarouselText* pkTrack = GetTrackCarousel()) pkTrack->SetFocus(true);
}

void CWinHighscore::OnOpenedLate() { RefreshTable(); }

void CWinHighscore::OnCarouselChanged(CVeskMenuNode*) { RefreshTable(); }

bool CWinHighscore::OnActionReleased(int iAction) {
    if (iAction != MENU_ACTION_BACK) return false;
    PlayCancelSound();
    Close();
    return true;
}

void CWinHighscore::RefreshTable() {
    const int32_t iType = CurrentItem(GetTypeCarousel());
    // Any other type item leaves the rows as they were.
    if (iType != kTypeTimes && iType != kTypeBlank) return;
    // A track item without a highscore page, or a key the saved game has no table for, shows an
    // empty table rather than another track's.
    const CAppGameDataTrackHighscores* pkTable = nullptr;
    if (iType == kTypeTimes) {
        const int32_t iKey = TrackKey(CurrentItem(GetTrackCarousel()), CurrentItem(GetDirectionCarousel()));
        if (iKey > 0) pkTable = CAppDataManager::Get().GetGameData().GetHighscores().GetTrackHighscores(iKey);
    }
    // GetEntry fills a row's time and name; a row it cannot give, or no table at all, shows an
    // empty name and the dashed time.
    for (int iRow = 1; iRow <= kRowCount; ++iRow) {
        float fTime = 0.0f;
        VeskString kName;
        if (pkTable && pkTable->GetEntry(iRow, fTime, kName)) {
            SetLabelText(GetNameLabel(iRow), kName);
            SetLabelText(GetValueLabel(iRow), FormatLapTime(fTime));
        } else {
            SetLabelText(GetNameLabel(iRow), VeskString(""));
            SetLabelText(GetValueLabel(iRow), VeskString("--:--:--"));
        }
    }
}
