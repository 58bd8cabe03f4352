/*
 * Shows one media collection from the fixed database as a carousel of titles above the current
 * item's thumbnail. SetupNavigation takes the requested mode and builds the collection: item names
 * feed the thumbnail table, title ids feed the carousel, and the item stored for that mode in the
 * menu data is selected again and shown. Carousel changes then reach ShowItem through
 * OnItemChanged, while Update loads one more thumbnail each frame. Leaving the collection, on
 * close or on destruction, stores the current item back for its mode and releases the thumbnails;
 * m_bInCollection keeps this from happening twice.
 */
#include "menus/windows/media/CWinSelectMedia.h"

#include <vector>

#include "game/database/CAppFixedDatabase.h"
#include "game/gamedata/CAppDataManager.h"
#include "menus/CAppMenuLevel.h"
#include "menus/MenuText.h"
#include "shell/CVeskSgApplication.h"

namespace {
// The record's title text id and image name, whichever table it comes from.
int32_t TitleId(const CFixedRecord* pkRecord) {
    // Tries the picture record kind first, then the movie kind; any other record, or null, gives
    // -1, since dynamic_cast of a null pointer yields null.
    if (const auto* pkPicture = dynamic_cast<const CFDThumbnailPicture*>(pkRecord)) return pkPicture->GetTitleID()->GetValue();
    if (const auto* pkMovie = dynamic_cast<const CFDThumbnailMovie*>(pkRecord)) return pkMovie->GetTitleID()->GetValue();
    return -1;
}

// Same dispatch as TitleId; a record of neither kind gives an empty name, which still takes its
// slot so that names stay in step with item indexes.
VeskString VRFName(const CFixedRecord* pkRecord) {
    if (const auto* pkPicture = dynamic_cast<const CFDThumbnailPicture*>(pkRecord)) return pkPicture->GetVRFName()->GetValue();
    if (const auto* pkMovie = dynamic_cast<const CFDThumbnailMovie*>(pkRecord)) return pkMovie->GetVRFName()->GetValue();
    return VeskString("");
}
}  // namespace

CWinSelectMedia::CWinSelectMedia(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    NameFields(m_akFields, kFieldNames);
}

// LeaveCollection does nothing when closing already left the collection, so the item is stored
// only once.
CWinSelectMedia::~CWinSelectMedia() { LeaveCollection(); }

void CWinSelectMedia::BindFields() { AddFields(m_akFields); }

bool CWinSelectMedia::IsMovieItemLocked(int32_t iItem) {
    return CAppDataManager::Get().GetGameData().IsMovieLocked(iItem);
}

// Always reads the first record of the media table; the three modes map to its cast, series and
// movie lists, and MODE_NONE or any unknown mode gives null.
const CFixedPropFKList* CWinSelectMedia::CollectionList(int32_t iMode) {
    const CFixedTable* pkTable = CAppDataManager::Get().GetDatabase().GetMediaTable();
    if (!pkTable) return nullptr;
    CVeskRCPtr<CFixedRecord> spRecord;
    pkTable->GetRecordAt(spRecord, 0);
    // The table holds the record, so its lists outlive this look-up.
    const auto* pkMedia = dynamic_cast<const CFDMedia*>(spRecord.Get());
    if (!pkMedia) return nullptr;
    switch (iMode) {
        case MODE_CAST: return pkMedia->GetCastIds();
        case MODE_SERIES: return pkMedia->GetSeriesIds();
        case MODE_MOVIES: return pkMedia->GetMovieIds();
        default: return nullptr;
    }
}

// Looks the item up in the current mode's list on every call; null when the mode has no list.
const CFixedRecord* CWinSelectMedia::ItemRecord(int32_t iItem) const {
    const CFixedPropFKList* pkList = CollectionList(m_iCurrentMode);
    return pkList ? pkList->GetRecordAt(iItem) : nullptr;
}

// Counts the thumbnail table, which BuildCollection fills from the list's names.
int32_t CWinSelectMedia::ItemCount() const { return m_kThumbnails.GetCount(); }

// With no carousel this gives 0, which ShowItem and LeaveCollection then treat as the first item.
int32_t CWinSelectMedia::CurrentItem() const {
    const CVeskMenuControlCarouselText* pkCarousel = GetSelectMediaCarousel();
    return pkCarousel ? pkCarousel->GetCurrentItemProperty()->Get(2) : 0;
}

// Every interactive field plays the focus sound when its focus changes; a change of the carousel's
// item plays the selection sound and also calls OnItemChanged.
void CWinSelectMedia::RegisterEvents() {
    for (const CVeskMenuControlField& kField : m_akFields) {
        if (auto* pkControl = FieldControl<CVeskMenuControlInteractive>(kField))
            pkControl->GetFocussedProperty()->GetChangedEvents().Add(
                CVeskMenuEvent::Bind<CAppStateWindow, &CAppStateWindow::PlayFocusSound>(this));
    }
    if (CVeskMenuControlCarouselText* pkCarousel = GetSelectMediaCarousel()) {
        CVeskMenuEventList& kEvents = pkCarousel->GetCurrentItemProperty()->GetChangedEvents();
        kEvents.Add(CVeskMenuEvent::Bind<CAppStateWindow, &CAppStateWindow::PlaySelectionSound>(this));
        kEvents.Add(CVeskMenuEvent::Bind<CWinSelectMedia, &CWinSelectMedia::OnItemChanged>(this));
    }
}

void CWinSelectMedia::SetupNavigation() {
    // The requested mode is taken only here, so a mode set after the window has opened waits for
    // the next SetupNavigation.
    m_iCurrentMode = m_iRequestedMode;
    BuildCollection();
    ShowOnlyBackgroundFrames({0, FRAME_WHITE_BORDER});
    SetNavigationTextID(NAVIGATION_ACCEPT, true, kAcceptTextId);
    SetNavigationTextID(NAVIGATION_BACK, true, kBackTextId);
}

// Works in a fixed order: names from the list, the stored item brought into range, carousel texts
// and selection, the thumbnail table, and last the shown item.
void CWinSelectMedia::BuildCollection() {
    const CFixedPropFKList* pkList = CollectionList(m_iCurrentMode);
    const int32_t iCount = pkList ? pkList->GetCount() : 0;
    std::vector<VeskString> kNames;
    for (int32_t i = 0; i < iCount; ++i) kNames.push_back(VRFName(pkList->GetRecordAt(i)));

    CAppMenuData& kMenuData = CAppDataManager::Get().GetMenuData();
    // Modes 1 to 3 use menu-data slots 0 to 2, and any other mode starts at item 0; for example,
    // with 5 items a stored 7 starts at item 0.
    int32_t iLast = m_iCurrentMode >= MODE_CAST && m_iCurrentMode <= MODE_MOVIES ? kMenuData.m_aiMediaItems[m_iCurrentMode - 1] : 0;
    // A stored item the collection no longer has starts it from its first item.
    if (iLast < 0 || iLast >= iCount) iLast = 0;
    if (CVeskMenuControlCarouselText* pkCarousel = GetSelectMediaCarousel()) {
        pkCarousel->GetItemCountProperty()->Set(iCount);
        // The text is left empty, so each item is labelled by its record's title id, or -1 for a
        // record of neither kind.
        for (int32_t i = 0; i < iCount; ++i) pkCarousel->SetItemText(i, VeskString(""), TitleId(pkList->GetRecordAt(i)));
        // The jump makes the stored item a change, so that it is shown whatever the carousel held.
        if (iCount > 0 && pkCarousel->GetCurrentItemProperty()->Get(2) == iLast)
            pkCarousel->SelectItem((iLast + iCount + 1) % iCount);
        // With 5 items and the carousel already on the stored item 2, it first jumps to (2 + 5 +
        // 1) % 5 = 3 and then back to 2.
        pkCarousel->SelectItem(iLast);
        // An empty collection offers nothing to browse.
        pkCarousel->SetVisible(iCount > 0);
    }
    // Builds the thumbnail table from the names, with the stored item as its starting item.
    m_kThumbnails.Build(kThumbnailKind, kNames, 0, iLast);
    m_bInCollection = true;
    // The window opens in the level's immediate mode, where the carousel's change fires no event:
    // the stored item is shown here.
    ShowItem(iLast);
}

// The mode's slot is written only for modes 1 to 3 with at least one item, so an empty collection
// keeps the item stored before.
void CWinSelectMedia::LeaveCollection() {
    if (!m_bInCollection) return;
    m_bInCollection = false;
    if (m_iCurrentMode >= MODE_CAST && m_iCurrentMode <= MODE_MOVIES && ItemCount() > 0)
        CAppDataManager::Get().GetMenuData().m_aiMediaItems[m_iCurrentMode - 1] = CurrentItem();
    m_kThumbnails.Release();
    // Clears the form's image so that no thumbnail from the released table stays on screen.
    if (CVeskMenuControlForm* pkForm = GetSelectMediaForm()) CAppMediaImageTable::ShowOnForm(pkForm, nullptr);
}

// The locked label shows only for a locked movie, and the form only for an item that is in range
// and unlocked. The item's thumbnail is loaded on demand before it goes on the form, without
// waiting for the per-frame loading.
void CWinSelectMedia::ShowItem(int32_t iItem) {
    const int32_t iCount = ItemCount();
    const bool bInRange = iItem >= 0 && iItem < iCount;
    const bool bLocked = bInRange && m_iCurrentMode == MODE_MOVIES && IsMovieItemLocked(iItem);
    if (CVeskMenuControlLabel* pkLocked = GetLockedLabel()) pkLocked->SetVisible(bLocked);
    CVeskMenuControlForm* pkForm = GetSelectMediaForm();
    if (pkForm) pkForm->SetVisible(bInRange && !bLocked);
    if (!bInRange || bLocked) return;
    m_kThumbnails.LoadUntilTried(iItem);
    CAppMediaImageTable::ShowOnForm(pkForm, m_kThumbnails.GetImage(iItem));
}

void CWinSelectMedia::OnItemChanged(CVeskMenuNode*) {
    // Ignores carousel changes outside a held collection, such as the selections BuildCollection
    // makes before it sets the flag.
    if (m_bInCollection) ShowItem(CurrentItem());
}

void CWinSelectMedia::OnOpening() {
    // A mode outside 1 to 3 clears the title; a valid mode indexes the title text table directly.
    const int32_t iMode = m_iCurrentMode >= MODE_CAST && m_iCurrentMode <= MODE_MOVIES ? m_iCurrentMode : MODE_NONE;
    if (iMode != MODE_NONE) SetLabelTextID(GetSelectMediaTitleLabel(), kTitleTextIds[iMode]);
    else SetLabelText(GetSelectMediaTitleLabel(), VeskString(""));
}

void CWinSelectMedia::OnOpened() {
    if (CVeskMenuControlCarouselText* pkCarousel = GetSelectMediaCarousel()) pkCarousel->SetFocus(true);
}

void CWinSelectMedia::Update() {
    // Loading one thumbnail per frame spreads the work over frames.
    m_kThumbnails.LoadOneMore();
    CAppStateWindow::Update();
}

// Select with no record, or on a locked movie, plays the denied sound and keeps the window open.
// Cast and series store kind 0 or 1 with the record's Id; movies store the video path, where a
// record of another kind gives an empty movie name. Accept and back both close and then leave the
// collection, which stores the current item.
bool CWinSelectMedia::OnActionReleased(int iAction) {
    if (iAction == MENU_ACTION_SELECT) {
        const int32_t iItem = CurrentItem();
        const CFixedRecord* pkRecord = ItemRecord(iItem);
        if (!pkRecord) {
            PlayDeniedSound();
            return true;
        }
        CAppMenuData& kMenuData = CAppDataManager::Get().GetMenuData();
        if (m_iCurrentMode == MODE_CAST || m_iCurrentMode == MODE_SERIES) {
            kMenuData.m_byCollectionKind = m_iCurrentMode == MODE_CAST ? 0 : 1;
            kMenuData.m_iThumbnailPictureId = pkRecord->GetId();
        } else if (m_iCurrentMode == MODE_MOVIES) {
            const auto* pkMovie = dynamic_cast<const CFDThumbnailMovie*>(pkRecord);
            kMenuData.m_kVideoPath =
                CVeskSgApplication::DataPath(kVideoKind, pkMovie ? pkMovie->GetMovieName()->GetValue().GetText() : "");
            if (IsMovieItemLocked(iItem)) {
                PlayDeniedSound();
                return true;
            }
        }
        PlayConfirmSound();
        SetWindowResult(kResultAccept);
    } else if (iAction == MENU_ACTION_BACK) {
        SetWindowResult(kResultBack);
        PlayCancelSound();
    } else {
        return false;
    }
    Close();
    LeaveCollection();
    return true;
}
