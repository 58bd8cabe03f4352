/*
 * Runs the main menu window. Opening restores each carousel's item from the menu data, and the
 * focus goes back to the stored group. MenuSelect on a carousel stores every carousel's item and
 * the focused group, then picks the window result from per-group tables. The single and
 * multiplayer tables also write the quick race's player and play modes and the championship flag.
 * The exit button asks a yes/no question instead, and a yes closes the window with the quit
 * result.
 */
#include "menus/windows/CWinMain.h"

#include <iterator>

#include "game/gamedata/CAppDataManager.h"
#include "menus/MainMenuData.h"
#include "menus/windows/CWinBackground.h"
#include "menus/windows/CWinYesNo.h"

namespace {
// What an entry of the main menu writes: -1 leaves a value as it is.
struct MainMenuEntry {
    int32_t iPlayerMode;
    int32_t iPlayMode;
    int32_t iChampionshipFlag;
    int32_t iResult;
};
constexpr int32_t kKeepValue = -1;
// Single player items 0, 2 and 3 give results 1, 3 and 4 with championship flag 0. Item 1 keeps
// the play mode, sets the flag to 1 and gives result 2.
constexpr MainMenuEntry kSingleEntries[] = {{0, 0, 0, 1}, {0, kKeepValue, 1, 2}, {0, 1, 0, 3}, {0, 3, 0, 4}};
// Multiplayer items 0 and 1 set player mode 1 and give results 5 and 6.
constexpr MainMenuEntry kMultiEntries[] = {{1, 2, 0, 5}, {1, 3, 0, 6}};
// Extras items 0 to 2 give results 7 to 9 and options items 0 to 5 give 10 to 15, following the
// entries' 1 to 6.
constexpr int32_t kFirstExtrasResult = 7;
constexpr int32_t kExtrasCount = 3;
constexpr int32_t kFirstOptionsResult = 10;
constexpr int32_t kOptionsCount = 6;

// The carousel's current item, which is the index Accept stores in the menu data and looks up in
// the tables.
int32_t CarouselItem(const CVeskMenuControlCarouselText* pkCarousel) { return pkCarousel->GetCurrentItemProperty()->Get(2); }

template <typename T>
void WriteUnlessKept(T& value, int32_t iNew) {
    // Templated so one helper can write the quick race's modes and the menu data's flag with a
    // cast to each target's type. A value of -1 is never written.
    if (iNew != kKeepValue) value = static_cast<T>(iNew);
}
}  // namespace

CWinMain::CWinMain(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    NameFields(m_akFields, kFieldNames);
}

CWinMain::~CWinMain() = default;

void CWinMain::BindFields() { AddFields(m_akFields); }

CVeskMenuControlCarouselText* CWinMain::GetGroupCarousel(int iGroup) const {
    // Groups 0 to 3 are the first four fields in enum order, so the exit button at index 4 is
    // never returned here.
    if (iGroup < 0 || iGroup >= MainMenuData::GROUP_COUNT) return nullptr;
    return FieldControl<CVeskMenuControlCarouselText>(m_akFields[iGroup]);
}

void CWinMain::RegisterEvents() {
    for (const CVeskMenuControlField& kField : m_akFields) {
        // Every interactive field, the exit button included, plays the focus sound when its focus
        // changes.
        if (auto* pkControl = FieldControl<CVeskMenuControlInteractive>(kField))
            pkControl->GetFocussedProperty()->GetChangedEvents().Add(
                CVeskMenuEvent::Bind<CAppStateWindow, &CAppStateWindow::PlayFocusSound>(this));
    }
    for (int iGroup = 0; iGroup < MainMenuData::GROUP_COUNT; ++iGroup) {
        // Only the carousels play the selection sound, when their current item changes.
        if (CVeskMenuControlCarouselText* pkCarousel = GetGroupCarousel(iGroup))
            pkCarousel->GetCurrentItemProperty()->GetChangedEvents().Add(
                CVeskMenuEvent::Bind<CAppStateWindow, &CAppStateWindow::PlaySelectionSound>(this));
    }
    if (CVeskMenuControlButton* pkExit = GetExitButton())
        pkExit->AddPressedEvent(CVeskMenuEvent::Bind<CWinMain, &CWinMain::OnExitPressed>(this));
}

void CWinMain::OnExitPressed(CVeskMenuNode*) {
    PlayConfirmSound();
    // The answer comes back through OnPopupResult.
    ShowPopupText(POPUP_YES_NO, kExitQuestionTextId);
}

void CWinMain::SetupNavigation() {
    // Shows frames 0 and 1 and hides frames 2 to 4.
    for (int i = 0; i < CWinBackground::FRAME_COUNT; ++i) ShowBackgroundFrame(i, i < 2);
    SetNavigationTextID(NAVIGATION_ACCEPT, true, kAcceptTextId);
    // The main menu has no way back.
    SetNavigationText(NAVIGATION_BACK, false, VeskString(""));
}

void CWinMain::OnOpening() {
    CAppMenuData& kMenuData = CAppDataManager::Get().GetMenuData();
    for (int iGroup = 0; iGroup < MainMenuData::GROUP_COUNT; ++iGroup) {
        CVeskMenuControlCarouselText* pkCarousel = GetGroupCarousel(iGroup);
        const int32_t iItem = MainMenuData::MainMenuItem(kMenuData, iGroup);
        // A stored item outside the carousel's range, including a negative one, leaves the
        // carousel's own selection untouched.
        if (pkCarousel && iItem >= 0 && iItem < pkCarousel->GetItemCountProperty()->Get(2))
            pkCarousel->SelectItem(iItem);
    }
}

void CWinMain::OnOpened() {
    // An unknown group leaves the focus where the window's first control put it.
    if (CVeskMenuControlCarouselText* pkCarousel = GetGroupCarousel(MainMenuData::MainMenuGroup(CAppDataManager::Get().GetMenuData())))
        pkCarousel->SetFocus(true);
}

void CWinMain::OnPopupResult(int iAnswer) {
    // Any answer other than yes leaves the main menu open.
    if (iAnswer != kAnswerYes) return;
    SetWindowResult(kResultQuit);
    Close();
}

bool CWinMain::OnActionReleased(int iAction) {
    if (iAction != MENU_ACTION_SELECT) return false;
    // The exit button takes MenuSelect itself: its pressed event asks the question.
    CAppMenuWindow* pkWindow = GetWindowControl();
    CVeskMenuControlButton* pkExit = GetExitButton();
    // Returning false leaves MenuSelect to the button's pressed event. Without this check, a press
    // on exit would also run Accept and close the window.
    if (pkExit && pkWindow && pkWindow->GetFocus() == pkExit) return false;
    Accept();
    PlayConfirmSound();
    return true;
}

void CWinMain::Accept() {
    CAppDataManager& kData = CAppDataManager::Get();
    CAppMenuData& kMenuData = kData.GetMenuData();
    int iFocused = -1;
    for (int iGroup = 0; iGroup < MainMenuData::GROUP_COUNT; ++iGroup) {
        CVeskMenuControlCarouselText* pkCarousel = GetGroupCarousel(iGroup);
        if (!pkCarousel) continue;
        MainMenuData::MainMenuItem(kMenuData, iGroup) = CarouselItem(pkCarousel);
        // Items are stored for every carousel, focused or not. The first focused carousel found is
        // the chosen group.
        if (iFocused < 0 && pkCarousel->GetFocussedProperty()->Get(2)) iFocused = iGroup;
    }
    if (iFocused < 0) {
        // With no carousel focused nothing is chosen, and the window closes without setting a
        // result here.
        Close();
        return;
    }
    MainMenuData::MainMenuGroup(kMenuData) = iFocused;
    const int32_t iItem = MainMenuData::MainMenuItem(kMenuData, iFocused);
    const MainMenuEntry* pkEntry = nullptr;
    switch (iFocused) {
        case MainMenuData::GROUP_SINGLE:
            // Example: single player item 1 picks the second entry. Item 4 or -1 picks none, so
            // the window closes with no result set here.
            if (iItem >= 0 && iItem < static_cast<int32_t>(std::size(kSingleEntries))) pkEntry = &kSingleEntries[iItem];
            break;
        case MainMenuData::GROUP_MULTI:
            if (iItem >= 0 && iItem < static_cast<int32_t>(std::size(kMultiEntries))) pkEntry = &kMultiEntries[iItem];
            break;
        case MainMenuData::GROUP_OPTIONS:
            // Example: options item 2 gives result 12.
            if (iItem >= 0 && iItem < kOptionsCount) SetWindowResult(kFirstOptionsResult + iItem);
            break;
        case MainMenuData::GROUP_EXTRAS:
            // Example: extras item 0 gives result 7.
            if (iItem >= 0 && iItem < kExtrasCount) SetWindowResult(kFirstExtrasResult + iItem);
            break;
        default: break;
    }
    if (pkEntry) {
        CAppGameDataQuickRace& kQuickRace = kData.GetGameData().GetQuickRace();
        WriteUnlessKept(MainMenuData::PlayerMode(kQuickRace), pkEntry->iPlayerMode);
        WriteUnlessKept(MainMenuData::PlayMode(kQuickRace), pkEntry->iPlayMode);
        WriteUnlessKept(MainMenuData::ChampionshipFlag(kMenuData), pkEntry->iChampionshipFlag);
        SetWindowResult(pkEntry->iResult);
    }
    // Close runs on every path once a group was focused, whether or not a result was set.
    Close();
}
