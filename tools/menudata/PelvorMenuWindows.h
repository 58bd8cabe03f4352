#pragma once
// The game's window scenes: one file per entry of the window table (31 files for 34 windows:
// "PupInfo.vrf" and "ScrUnlock.vrf" serve several), each root typed "AppWindow", with the fields
// the windows bind by name, their kinds following the name prefixes ("Crs" a text carousel unless
// the window uses a simple one, "Btn", "Lbl", "Frm", "Sld", "Edt"), the item counts the windows
// expect and the plain nodes they find by name. The race's loading screen ("ScrLoadGame.vrf") has a
// root typed "WinLoadscreen" with its seven fields.
//
// These scenes carry no "Animations": every state change then lands in the next update, so menu
// flows stay quick and exact.
#include <vector>

#include "tools/menudata/PelvorMenuScene.h"
#include "tools/menudata/PelvorMenuTexts.h"

namespace PelvorMenuData {

struct MenuWindowEntry {
    const char* m_pcTypeName;
    const char* m_pcSceneFile;
};

// The window table: type names and scene files.
inline constexpr MenuWindowEntry kMenuWindowTable[] = {
    {"WinBackground", "ScrBackground.vrf"},
    {"WinNavigation", "ScrNavigation.vrf"},
    {"WinInfo", "PupInfo.vrf"},
    {"WinYesNo", "PupYesNo.vrf"},
    {"WinLoadMenu", "ScrLoadMenu.vrf"},
    {"WinMain", "ScrMainMenu.vrf"},
    {"WinChampionship", "ScrChampionship.vrf"},
    {"WinLeague", "ScrLeague.vrf"},
    {"WinSelectCar", "ScrSelectCar.vrf"},
    {"WinSelectTrack", "ScrSelectTrack.vrf"},
    {"WinSelectRole", "ScrSelectRole.vrf"},
    {"WinRacerSetup", "ScrRacerSetup.vrf"},
    {"WinSelectMedia", "ScrSelectMedia.vrf"},
    {"WinMediaView", "ScrMediaView.vrf"},
    {"WinHighscore", "ScrHighscore.vrf"},
    {"WinCredits", "ScrCredits.vrf"},
    {"WinSound", "ScrSound.vrf"},
    {"WinDisplay", "ScrDisplay.vrf"},
    {"WinControllerPC", "ScrController.vrf"},
    {"WinProgress", "ScrLoadSave.vrf"},
    {"WinMemoryCard", "PupMemoryCard.vrf"},
    {"WinFinishRace", "ScrFinishRace.vrf"},
    {"WinRaceResults", "ScrRaceResults.vrf"},
    {"WinRetry", "PupInfo.vrf"},
    {"WinInputName", "EdtSelectionName.vrf"},
    {"WinLeagueResults", "ScrLeagueResults.vrf"},
    {"WinLeagueCompleted", "PupCompleted.vrf"},
    {"WinLeagueUnlock", "ScrUnlock.vrf"},
    {"WinChampionshipCompleted", "ScrUnlock.vrf"},
    {"WinChampionshipUnlock", "ScrUnlock.vrf"},
    {"WinPause", "PupEndRace.vrf"},
    {"WinSplash", "ScrSplashScreen.vrf"},
    {"WinSelectLanguage", "ScrSelectLanguage.vrf"},
    {"WinPlayDemo", "ScrDemoMode.vrf"},
};

// The track window's picture frame "FrmSelectTrack", in the window's units: the track pictures
// are drawn for its proportions.
inline constexpr int kTrackFrameWidth = 30;
inline constexpr int kTrackFrameHeight = 22;

// The centres of the navigation's two hints in the menu plane: the accept hint at x, the back
// hint at -x.
inline constexpr float kNavigationHintX = 17.0f;
inline constexpr float kNavigationHintZ = -26.0f;

// The laps a quick race races for each item of "CrsLaps", which the items show.
inline constexpr int kQuickRaceLapCounts[] = {2, 4, 6, 8, 8, 3};

inline constexpr const char* kWindowRootType = "AppWindow";
inline constexpr const char* kLoadScreenRootType = "WinLoadscreen";
inline constexpr const char* kLoadScreenFile = "ScrLoadGame.vrf";

// One description per scene file of the table, in the table's order of first use.
std::vector<MenuSceneDesc> WindowSceneDescs();
MenuSceneDesc LoadScreenSceneDesc();
// The texts of the generated carousels' items and of the tables' column headings, ids from
// kFirstItemTextId.
std::vector<MenuText> MenuItemTexts();

}  // namespace PelvorMenuData
