/*
 * Runs the gallery view window. SetupNavigation looks up the chosen thumbnail record, fills the
 * item carousel with one entry per picture and builds the lazy image table. OnOpening sets the
 * title and calls SetInformationDisplay, which switches between browsing pictures and paging
 * through information text. Carousel change events drive OnItemChanged and OnPageChanged, and
 * Update loads one more picture per frame. MenuSelect toggles m_byInformation, while MenuBack
 * releases the pictures and clears the background form.
 */
#include "menus/windows/media/CWinMediaView.h"

#include <vector>

#include "game/database/CAppFixedDatabase.h"
#include "game/gamedata/CAppDataManager.h"
#include "menus/CAppMenuLevel.h"
#include "menus/MenuText.h"

namespace {
int32_t CurrentItemOf(const CVeskMenuControlCarouselText* pkCarousel) {
    // A missing carousel counts as item 0.
    return pkCarousel ? pkCarousel->GetCurrentItemProperty()->Get(2) : 0;
}

// The carousel holds the count's items, each with the text of its number and the count.
void FillNumbered(CVeskMenuControlCarouselText* pkCarousel, int32_t iCount, const char* pcFormat) {
    if (!pkCarousel) return;
    pkCarousel->GetItemCountProperty()->Set(iCount);
    // Each text holds the 1-based number and the count: with "%d/%d" and a count of 3 the texts
    // are 1/3, 2/3 and 3/3.
    for (int32_t i = 0; i < iCount; ++i) pkCarousel->SetItemText(i, VeskString::Format(pcFormat, i + 1, iCount));
    // To the last and back to the first, so that the first is a change whatever was current.
    if (iCount > 0) {
        pkCarousel->SelectItem(iCount - 1);
        pkCarousel->SelectItem(0);
    }
}

// Shown and focused exactly while it navigates.
void Navigate(CVeskMenuControlCarouselText* pkCarousel, bool bNavigate) {
    if (!pkCarousel) return;
    pkCarousel->SetVisible(bNavigate);
    pkCarousel->SetFocus(bNavigate);
}
}  // namespace

CWinMediaView::CWinMediaView(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    NameFields(m_akFields, kFieldNames);
}

CWinMediaView::~CWinMediaView() = default;

void CWinMediaView::BindFields() { AddFields(m_akFields); }

const CFDThumbnailPicture* CWinMediaView::FindThumbnail(int32_t iId) {
    const CFixedTable* pkTable = CAppDataManager::Get().GetDatabase().GetThumbnailPictureTable();
    // A missing or empty table gives null before any lookup is made.
    if (!pkTable || pkTable->GetRecordCount() == 0) return nullptr;
    CVeskRCPtr<CFixedRecord> spRecord;
    pkTable->GetRecordById(spRecord, iId);
    // The table holds the record.
    return dynamic_cast<const CFDThumbnailPicture*>(spRecord.Get());
}

const CFDPicture* CWinMediaView::PictureRecord(int32_t iItem) const {
    const CFDThumbnailPicture* pkThumbnail = FindThumbnail(m_iThumbnailId);
    const CFixedPropFKList* pkList = pkThumbnail ? pkThumbnail->GetPictureListIds() : nullptr;
    // Null when there is no thumbnail or no list, or when the entry at iItem is not a picture.
    return pkList ? dynamic_cast<const CFDPicture*>(pkList->GetRecordAt(iItem)) : nullptr;
}

int32_t CWinMediaView::CurrentPicture() const { return CurrentItemOf(GetSelectItemCarousel()); }

int32_t CWinMediaView::GetPageCount() const {
    // The fixed English page counts for thumbnails 7 and 8 are checked first and override the
    // picture's own list.
    if (CAppDataManager::Get().GetLanguage() == CAppDataManager::LANGUAGE_ENGLISH) {
        if (m_iThumbnailId == kEnglishTwoPageThumbnailId) return 2;
        if (m_iThumbnailId == kEnglishOnePageThumbnailId) return 1;
    }
    const CFDPicture* pkPicture = PictureRecord(CurrentPicture());
    // Otherwise the count of the current picture's information list, or 0 without a picture.
    return pkPicture ? pkPicture->GetInformationList()->GetCount() : 0;
}

void CWinMediaView::RegisterEvents() {
    for (const CVeskMenuControlField& kField : m_akFields) {
        // Each interactive field plays the focus sound when its focus changes; fields of other
        // control kinds are skipped.
        if (auto* pkControl = FieldControl<CVeskMenuControlInteractive>(kField))
            pkControl->GetFocussedProperty()->GetChangedEvents().Add(
                CVeskMenuEvent::Bind<CAppStateWindow, &CAppStateWindow::PlayFocusSound>(this));
    }
    // Changing the item plays the selection sound and shows that picture; a missing carousel
    // registers neither.
    if (CVeskMenuControlCarouselText* pkItems = GetSelectItemCarousel()) {
        CVeskMenuEventList& kEvents = pkItems->GetCurrentItemProperty()->GetChangedEvents();
        kEvents.Add(CVeskMenuEvent::Bind<CAppStateWindow, &CAppStateWindow::PlaySelectionSound>(this));
        kEvents.Add(CVeskMenuEvent::Bind<CWinMediaView, &CWinMediaView::OnItemChanged>(this));
    }
    if (CVeskMenuControlCarouselText* pkPages = GetSelectPageCarousel()) {
        CVeskMenuEventList& kEvents = pkPages->GetCurrentItemProperty()->GetChangedEvents();
        kEvents.Add(CVeskMenuEvent::Bind<CAppStateWindow, &CAppStateWindow::PlaySelectionSound>(this));
        kEvents.Add(CVeskMenuEvent::Bind<CWinMediaView, &CWinMediaView::OnPageChanged>(this));
    }
}

void CWinMediaView::SetupNavigation() {
    // Any non-zero collection kind opens with the information shown, zero without it.
    m_byInformation = CAppDataManager::Get().GetMenuData().m_byCollectionKind != 0 ? 1 : 0;
    // Built here, before OnOpening, which reads m_iThumbnailId to write the title.
    BuildPictureList();
    ShowOnlyBackgroundFrames({FRAME_WHITE_BORDER});
    SetNavigationTextID(NAVIGATION_ACCEPT, true, kAcceptTextId);
    SetNavigationTextID(NAVIGATION_BACK, true, kBackTextId);
}

void CWinMediaView::BuildPictureList() {
    const CFDThumbnailPicture* pkThumbnail = FindThumbnail(CAppDataManager::Get().GetMenuData().m_iThumbnailPictureId);
    m_iThumbnailId = pkThumbnail ? pkThumbnail->GetId() : 0;
    const CFixedPropFKList* pkList = pkThumbnail ? pkThumbnail->GetPictureListIds() : nullptr;
    const int32_t iCount = pkList ? pkList->GetCount() : 0;
    std::vector<VeskString> kNames;
    for (int32_t i = 0; i < iCount; ++i) {
        const auto* pkPicture = dynamic_cast<const CFDPicture*>(pkList->GetRecordAt(i));
        // An entry that is not a picture keeps its slot with an empty name, so item indices stay
        // aligned with the carousel.
        kNames.push_back(pkPicture ? pkPicture->GetVRFName()->GetValue() : VeskString(""));
    }
    FillNumbered(GetSelectItemCarousel(), iCount, "%d/%d");
    // The picture on screen needs no loading step: the next one is the first the frames load.
    m_kPictures.Build(kPicturesKind, kNames, 1, 0);
    // The window opens in the level's immediate mode, where the carousel's change fires no event.
    ShowPicture(0);
}

void CWinMediaView::ShowPicture(int32_t iItem) {
    // An item out of range, which includes any item while the table is empty, leaves the form
    // unchanged.
    if (iItem < 0 || iItem >= m_kPictures.GetCount()) return;
    // Takes the steps this item needs so it appears now rather than when the per-frame loading
    // reaches it; with a limit of count - 1, every item is within reach.
    m_kPictures.LoadUntilTried(iItem);
    // A failed load shows the form with no image.
    CAppMediaImageTable::ShowOnForm(GetBackgroundForm(), m_kPictures.GetImage(iItem));
}

void CWinMediaView::ShowPage(int32_t iPage) {
    const CFDPicture* pkPicture = PictureRecord(CurrentPicture());
    const CFixedPropIntList* pkInformation = pkPicture ? pkPicture->GetInformationList() : nullptr;
    // A page past the list (the English page counts may exceed it) has no text.
    if (pkInformation && iPage >= 0 && iPage < pkInformation->GetCount())
        SetLabelTextID(GetInfoLabel(), pkInformation->GetAt(iPage));
    else
        SetLabelText(GetInfoLabel(), VeskString(""));
}

void CWinMediaView::SetInformationDisplay() {
    const bool bOn = IsInformationShown();
    if (CVeskMenuControlLabel* pkInfo = GetInfoLabel()) pkInfo->SetVisible(bOn);
    int32_t iPages = 0;
    if (bOn) {
        iPages = GetPageCount();
        CVeskMenuControlCarouselText* pkPages = GetSelectPageCarousel();
        if (pkPages) {
            pkPages->GetItemCountProperty()->Set(iPages);
            // A single page gets no item texts; two or more are numbered, so 3 pages give " 1/3",
            // " 2/3" and " 3/3".
            if (iPages > 1)
                for (int32_t i = 0; i < iPages; ++i) pkPages->SetItemText(i, VeskString::Format("%2d/%d", i + 1, iPages));
            // Selecting the last item and then the first makes item 0 a change even when it was
            // already current.
            if (iPages > 0) pkPages->SelectItem(iPages - 1);
            pkPages->SelectItem(0);
        }
        // The first page's text is written here directly instead of being left to the change
        // event.
        ShowPage(0);
    }
    // Items navigate only with the information off and two or more pictures; pages navigate only
    // with it on and two or more pages.
    const bool bItems = !bOn && m_kPictures.GetCount() >= 2;
    const bool bPageNavigation = bOn && iPages >= 2;
    // A carousel losing its role lets go of the focus before the other takes it.
    if (!bItems) Navigate(GetSelectItemCarousel(), false);
    if (!bPageNavigation) Navigate(GetSelectPageCarousel(), false);
    if (bItems) Navigate(GetSelectItemCarousel(), true);
    if (bPageNavigation) Navigate(GetSelectPageCarousel(), true);
    // The transparent form is visible exactly while the information is shown.
    if (CVeskMenuControlForm* pkTransparent = GetTransparentForm()) pkTransparent->SetVisible(bOn);
}

void CWinMediaView::OnItemChanged(CVeskMenuNode*) { ShowPicture(CurrentPicture()); }

void CWinMediaView::OnPageChanged(CVeskMenuNode*) {
    // Page changes while the information is hidden, such as the reset in OnOpening, write nothing.
    if (!IsInformationShown()) return;
    ShowPage(CurrentItemOf(GetSelectPageCarousel()));
    if (CVeskMenuControlCarouselText* pkPages = GetSelectPageCarousel()) pkPages->SetFocus(true);
}

void CWinMediaView::OnOpening() {
    const CFDThumbnailPicture* pkThumbnail = FindThumbnail(m_iThumbnailId);
    if (pkThumbnail) SetLabelTextID(GetMediaViewTitleLabel(), pkThumbnail->GetTitleID()->GetValue());
    else SetLabelText(GetMediaViewTitleLabel(), VeskString(""));
    // Both carousels start at their first entry each time the window opens.
    for (CVeskMenuControlCarouselText* pkCarousel : {GetSelectItemCarousel(), GetSelectPageCarousel()})
        if (pkCarousel) pkCarousel->SelectItem(0);
    SetInformationDisplay();
}

void CWinMediaView::OnOpened() {
    // Only a carousel that navigates takes the focus.
    CVeskMenuControlCarouselText* pkCarousel = IsInformationShown() ? GetSelectPageCarousel() : GetSelectItemCarousel();
    // A hidden carousel does not take the focus.
    if (pkCarousel && pkCarousel->GetVisibleProperty()->Get(2)) pkCarousel->SetFocus(true);
}

void CWinMediaView::Update() {
    // Does nothing once the table is idle or its limit is used up.
    m_kPictures.LoadOneMore();
    CAppStateWindow::Update();
}

bool CWinMediaView::OnActionReleased(int iAction) {
    if (iAction == MENU_ACTION_SELECT) {
        // Without pictures there is nothing to show information about.
        if (m_kPictures.GetCount() == 0) {
            PlayDeniedSound();
            return true;
        }
        // Toggles between 0 and 1; the toggle returns false, while the empty case above returns
        // true.
        m_byInformation = IsInformationShown() ? 0 : 1;
        SetInformationDisplay();
        return false;
    }
    if (iAction != MENU_ACTION_BACK) return false;
    SetWindowResult(kResultBack);
    PlayCancelSound();
    Close();
    // Release empties the table and idles the loading, so later Update calls load nothing; the
    // background form is then cleared of its image.
    m_kPictures.Release();
    CAppMediaImageTable::ShowOnForm(GetBackgroundForm(), nullptr);
    return true;
}
