/*
 * Runs the quick-race track window. On opening it reads the offered track Ids from the application
 * INI, fills the track carousel with their name texts, and sets all three carousels from the
 * stored quick-race data. A change to the track or direction carousel recomputes the lock state,
 * which swaps the track form for the locked label; a track change also swaps the picture. Select
 * writes the track, direction and time back into the quick-race data and closes with the accept
 * result, unless the choice is locked. Back closes with the back result.
 */
#include "menus/windows/race/CWinSelectTrack.h"

#include <algorithm>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskIniValueList.h"
#include "game/app/CApplication.h"
#include "game/gamedata/CAppDataManager.h"
#include "menus/CAppMenuLevel.h"
#include "menus/windows/race/QuickRaceWindows.h"

namespace {
constexpr int32_t kFirstTrackNameTextId = 2800;
constexpr int32_t kTrack18 = 18;
constexpr int32_t kTrack18NameTextId = 2847;
}  // namespace

CWinSelectTrack::CWinSelectTrack(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    // Only the field names are set here; BindFields later hands the fields to AddFields.
    NameFields(m_akFields, kFieldNames);
}

CWinSelectTrack::~CWinSelectTrack() = default;

void CWinSelectTrack::BindFields() { AddFields(m_akFields); }

int32_t CWinSelectTrack::TrackNameTextID(int32_t iTrackId) {
    // Each track takes every second text Id from 2800 on: track 3 gives 2806 and track 17 gives
    // 2834. The formula would give 2836 for track 18, but that track maps to 2847 instead.
    return iTrackId == kTrack18 ? kTrack18NameTextId : kFirstTrackNameTextId + 2 * iTrackId;
}

void CWinSelectTrack::RegisterEvents() {
    // All three carousels get the sounds. Only track and direction changes also refresh the lock,
    // and only a track change also refreshes the picture.
    QuickRaceWindows::AddCarouselSounds(*this, {GetSelectTrackCarousel(), GetSelectTimeCarousel(), GetSelectDirectionCarousel()});
    if (CVeskMenuControlCarouselText* pkTrack = GetSelectTrackCarousel())
        pkTrack->GetCurrentItemProperty()->GetChangedEvents().Add(
            CVeskMenuEvent::Bind<CWinSelectTrack, &CWinSelectTrack::OnTrackChanged>(this));
    if (CVeskMenuControlCarouselText* pkDirection = GetSelectDirectionCarousel())
        pkDirection->GetCurrentItemProperty()->GetChangedEvents().Add(
            CVeskMenuEvent::Bind<CWinSelectTrack, &CWinSelectTrack::OnDirectionChanged>(this));
}

void CWinSelectTrack::SetupNavigation() { QuickRaceWindows::SetupNavigation(*this); }

void CWinSelectTrack::ReadTrackIds() {
    // Cleared first so a reopened window never keeps Ids from its last opening. A missing
    // application or INI leaves the list empty. A missing [order] section or tracks key is added
    // to the INI, the key with an empty value, and also yields no tracks.
    m_kTrackIds.clear();
    CApplication* pkApplication = GetApplication();
    CVeskIniFile* pkIni = pkApplication ? pkApplication->GetApplicationIni() : nullptr;
    CVeskIniSection* pkSection = pkIni ? pkIni->GetOrAddSection(kOrderSection) : nullptr;
    const VeskString kList = pkSection ? pkSection->GetStringOrAdd(kTracksKey, "") : VeskString("");
    // An empty text is no list at all, not one track of Id 0.
    if (kList.IsEmpty()) return;
    // Splits on commas. For example, "3,1,7" gives Ids 3, 1 and 7, and that order is the
    // carousel's item order.
    const int iCount = VeskListItemCount(kList.GetText(), ',');
    for (int i = 0; i < iCount; ++i) m_kTrackIds.push_back(VeskListItemInt(kList.GetText(), ',', i));
}

void CWinSelectTrack::OnOpening() {
    ReadTrackIds();
    const CAppGameData& kGameData = CAppDataManager::Get().GetGameData();
    const CAppGameDataQuickRace& kQuickRace = kGameData.GetQuickRace();
    const int32_t iStored = kQuickRace.m_iTrack;
    // The stored value is a zero-based track index, plus kReverseTrackOffset for reverse. Stored 4
    // is track 5 forward, and 4 + kReverseTrackOffset is track 5 reverse. OnActionReleased writes
    // the same encoding.
    const bool bReverse = iStored >= CAppGameDataQuickRace::kReverseTrackOffset;
    const int32_t iTrackId = bReverse ? iStored - CAppGameDataQuickRace::kReverseTrackOffset + 1 : iStored + 1;

    if (CVeskMenuControlCarouselText* pkTrack = GetSelectTrackCarousel()) {
        const int32_t iCount = static_cast<int32_t>(m_kTrackIds.size());
        // One item per listed Id, each with an empty literal text and its track's name text Id. An
        // empty list gives a carousel with no items.
        pkTrack->GetItemCountProperty()->Set(iCount);
        for (int32_t i = 0; i < iCount; ++i) pkTrack->SetItemText(i, VeskString(""), TrackNameTextID(m_kTrackIds[static_cast<size_t>(i)]));
        // A track the list does not offer opens on its first entry.
        const auto it = std::find(m_kTrackIds.begin(), m_kTrackIds.end(), iTrackId);
        pkTrack->GetCurrentItemProperty()->Set(it == m_kTrackIds.end() ? 0 : static_cast<int32_t>(it - m_kTrackIds.begin()));
        pkTrack->UpdateText();
    }
    if (CVeskMenuControlCarouselText* pkTime = GetSelectTimeCarousel()) {
        pkTime->GetCurrentItemProperty()->Set(kQuickRace.m_iTimeOfDay);
        pkTime->UpdateText();
    }
    if (CVeskMenuControlCarouselText* pkDirection = GetSelectDirectionCarousel()) {
        const bool bReverseLocked = kGameData.IsReverseLocked();
        // When reverse is locked, the direction opens forward and the carousel is hidden, even if
        // the stored race was reversed.
        pkDirection->GetCurrentItemProperty()->Set(bReverse && !bReverseLocked ? kReverse : kForward);
        pkDirection->UpdateText();
        pkDirection->SetVisible(!bReverseLocked);
    }
    // The lock and the picture depend on the items just set, so they run only after all three
    // carousels are filled.
    RefreshLock();
    RefreshPicture();
}

void CWinSelectTrack::OnOpened() {
    if (CVeskMenuControlCarouselText* pkTrack = GetSelectTrackCarousel()) pkTrack->SetFocus(true);
}

int32_t CWinSelectTrack::GetSelectedTrackId() const {
    const int32_t iItem = QuickRaceWindows::CurrentItem(GetSelectTrackCarousel());
    // A missing carousel also gives 0. Without this check CurrentItem would report item 0 and pick
    // the first listed Id.
    if (!GetSelectTrackCarousel() || iItem < 0 || iItem >= static_cast<int32_t>(m_kTrackIds.size())) return 0;
    return m_kTrackIds[static_cast<size_t>(iItem)];
}

bool CWinSelectTrack::IsSelectionLocked() const {
    const int32_t iTrackId = GetSelectedTrackId();
    // Id 0 marks no valid selection, so an empty track list or a missing carousel can never be
    // accepted.
    if (iTrackId == 0) return true;
    const CAppGameData& kGameData = CAppDataManager::Get().GetGameData();
    if (kGameData.IsTrackLocked(iTrackId)) return true;
    // Reverse counts as locked while reverse is locked, even on an unlocked track.
    return QuickRaceWindows::CurrentItem(GetSelectDirectionCarousel()) == kReverse && kGameData.IsReverseLocked();
}

void CWinSelectTrack::OnTrackChanged(CVeskMenuNode*) {
    RefreshLock();
    RefreshPicture();
}

void CWinSelectTrack::OnDirectionChanged(CVeskMenuNode*) { RefreshLock(); }

void CWinSelectTrack::RefreshLock() {
    // Immediate mode is on only while visibility changes, and the scope's destructor restores the
    // previous mode.
    QuickRaceWindows::ImmediateScope kImmediate(GetMenuLevel());
    const bool bLocked = IsSelectionLocked();
    // The label and the form are always opposite: when locked, the label shows and the track form,
    // with its picture, is hidden.
    if (CVeskMenuControlLabel* pkLocked = GetLockedLabel()) pkLocked->SetVisible(bLocked);
    if (CVeskMenuControlForm* pkForm = GetSelectTrackForm()) pkForm->SetVisible(!bLocked);
}

void CWinSelectTrack::RefreshPicture() {
    QuickRaceWindows::ImmediateScope kImmediate(GetMenuLevel());
    CVeskMenuControlForm* pkForm = GetSelectTrackForm();
    if (!pkForm) return;
    // Both directions show the forward track's picture; tracks without one show none.
    const int32_t iTrackId = GetSelectedTrackId();
    CAppMenuData& kMenuData = CAppDataManager::Get().GetMenuData();
    // Ids outside 1..kTrackCount, including 0 for no selection, show no picture. Id 5 reads
    // m_akTracks[4].
    SgTexturingProperty* pkPicture =
        iTrackId >= 1 && iTrackId <= CAppMenuData::kTrackCount ? kMenuData.m_akTracks[iTrackId - 1].m_spImage.Get() : nullptr;
    QuickRaceWindows::ShowPicture(pkForm->GetSceneNode(), pkPicture);
}

bool CWinSelectTrack::OnActionReleased(int iAction) {
    if (iAction == MENU_ACTION_BACK) {
        QuickRaceWindows::Back(*this);
        return true;
    }
    if (iAction != MENU_ACTION_SELECT) return false;
    // Select on a locked choice plays the denied sound and still consumes the action, leaving the
    // stored race unchanged.
    if (IsSelectionLocked()) {
        PlayDeniedSound();
        return true;
    }
    PlayConfirmSound();
    CAppGameDataQuickRace& kQuickRace = CAppDataManager::Get().GetGameData().GetQuickRace();
    const int32_t iDirection = QuickRaceWindows::CurrentItem(GetSelectDirectionCarousel());
    // Encodes the way OnOpening decodes, with direction item 0 forward and 1 reverse. Track 5
    // forward stores 4, and track 5 reverse stores 4 + kReverseTrackOffset.
    kQuickRace.m_iTrack = GetSelectedTrackId() + CAppGameDataQuickRace::kReverseTrackOffset * iDirection - 1;
    kQuickRace.m_iTimeOfDay = QuickRaceWindows::CurrentItem(GetSelectTimeCarousel());
    SetWindowResult(QuickRaceWindows::kResultAccept);
    Close();
    return true;
}
