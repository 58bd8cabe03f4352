// The autoplay's walk through the game's menus, as a player would go: from the boot's memory card,
// the start-up clips and the title to the main menu, a single race (track 1, car 2, two laps,
// traffic and police off) with one pause, the post-race windows with the name entry and the save,
// back to the main menu, the music one step lower in the sound window, the save, and the exit.
//
// A script holds one step per screen: the screen awaited (by its state's name) and the keys for it,
// pressed and let go through the scripted DirectInput source once the window is Active. The keys
// before the last are chosen from what the window shows (its focus, its carousels' items); the last
// one repeats every few frames until the screen changes. Screens that others answer (the memory
// card, the clips, the title, the race itself) have no keys here. A step whose screen does not come
// within kStepFrames frames (the race's and the memory card's own frames not counted, the run's
// frame bound caps those) ends the run with exit code 1 and a "Debug.log" line naming the step.
#include "Pelvor/PelvorAutoplay.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "Libraries/SgSDK/dx7/SgDX7Renderer.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskMemoryCardManager.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/app/sound/CAppSoundManager.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/gamedata/CAppGameData.h"
#include "game/gamedata/CAppLeagueData.h"
#include "game/race/CAppStateGameRun.h"
#include "menu/controls/CVeskMenuControlButton.h"
#include "menu/controls/CVeskMenuControlCarouselText.h"
#include "menu/controls/CVeskMenuControlEdit.h"
#include "menu/controls/CVeskMenuControlLabel.h"
#include "menus/CAppStateWindow.h"
#include "menus/video/CAppStateVideoPlayer.h"
#include "menus/windows/CWinMain.h"
#include "menus/windows/CWinMemoryCard.h"
#include "menus/windows/CWinYesNo.h"
#include "menus/windows/options/CWinPause.h"
#include "menus/windows/options/CWinSound.h"
#include "menus/windows/race/CWinInputName.h"
#include "menus/windows/race/CWinRaceResults.h"
#include "menus/windows/race/CWinRacerSetup.h"
#include "menus/windows/race/CWinSelectCar.h"
#include "menus/windows/race/CWinSelectTrack.h"
#include "platform/dinput/DInputScriptedSource.h"
#include "shell/CVeskSgCamera.h"
#include "shell/SgAppRunner.h"

namespace {

// The menu keys (DirectInput codes): the arrows, Return (MenuSelect) and Escape (MenuBack).
constexpr uint8_t kKeyLeft = 0xCB;
constexpr uint8_t kKeyRight = 0xCD;
constexpr uint8_t kKeyUp = 0xC8;
constexpr uint8_t kKeyDown = 0xD0;
constexpr uint8_t kKeyReturn = 0x1C;
constexpr uint8_t kKeyEscape = 0x01;
// A step's screen comes within this many frames of the step before, or the run fails.
constexpr int kStepFrames = 600;
// Frames from one key's press to the next: a picking key lets the window show its change first;
// the last key repeats more slowly until the screen changes.
constexpr int kPickKeyFrames = 3;
constexpr int kLastKeyFrames = 5;
// The race is paused once, this many racing frames in.
constexpr int kPauseFrame = 100;
// The main menu's shot waits for the Active window to be drawn.
constexpr int kMainMenuShotFrames = 2;
// The wanted picks.
constexpr int32_t kTrackId = 1;
constexpr int32_t kCarId = 2;
constexpr int32_t kLapsItem = 0;
constexpr int32_t kOffItem = 0;
constexpr char kNameCharacter = 'a';

using MenusRecord = PelvorAutoplay::MenusRecord;

// What a step presses before its last key: the next key, or 0 when only the last key is left.
using PickFn = uint8_t (*)(CAppState& kScreen, MenusRecord& kRecord);

struct MenuStep {
    const char* pcScreen;
    PickFn pfnPick;
    // 0: the screen is answered elsewhere or goes by itself.
    uint8_t byLastKey;
};

// The focused control of the window, if any.
CVeskMenuControlInteractive* Focus(CAppStateWindowBase& kWindow) {
    CAppMenuWindow* pkWindow = kWindow.GetWindowControl();
    return pkWindow ? pkWindow->GetFocus() : nullptr;
}

// The key that moves the focus on towards the control, or 0 once it holds the focus (or is
// missing: the last key then shows what the window makes of it).
uint8_t FocusKey(CAppStateWindowBase& kWindow, const CVeskMenuControlInteractive* pkControl, uint8_t byKey) {
    return pkControl && Focus(kWindow) != pkControl ? byKey : 0;
}

// The key that steps the carousel towards the item, the control focused first.
template <class Carousel>
uint8_t PickItem(CAppStateWindowBase& kWindow, Carousel* pkCarousel, int32_t iItem, uint8_t byFocusKey = kKeyDown) {
    if (!pkCarousel) return 0;
    if (const uint8_t byKey = FocusKey(kWindow, pkCarousel, byFocusKey)) return byKey;
    const int32_t iCurrent = pkCarousel->GetCurrentItemProperty()->Get(2);
    if (iCurrent == iItem) return 0;
    return iCurrent < iItem ? kKeyRight : kKeyLeft;
}

uint8_t PickMainEntry(CAppState& kScreen, int iGroup, int32_t iItem) {
    auto& kMain = static_cast<CWinMain&>(kScreen);
    CVeskMenuControlCarouselText* pkCarousel = kMain.GetGroupCarousel(iGroup);
    if (!pkCarousel) return 0;
    // The groups lie one under the other.
    if (Focus(kMain) != pkCarousel) {
        int iFocused = -1;
        for (int i = 0; i < 4; ++i)
            if (Focus(kMain) == kMain.GetGroupCarousel(i)) iFocused = i;
        return iFocused >= 0 && iFocused > iGroup ? kKeyUp : kKeyDown;
    }
    return PickItem(kMain, pkCarousel, iItem);
}

uint8_t PickSingleRace(CAppState& kScreen, MenusRecord&) { return PickMainEntry(kScreen, 0, 0); }
// The options group's fourth entry: the sound window.
uint8_t PickSoundOptions(CAppState& kScreen, MenusRecord&) { return PickMainEntry(kScreen, 2, 3); }

uint8_t PickExit(CAppState& kScreen, MenusRecord&) {
    auto& kMain = static_cast<CWinMain&>(kScreen);
    return FocusKey(kMain, kMain.GetExitButton(), kKeyDown);
}

uint8_t PickTrack(CAppState& kScreen, MenusRecord&) {
    auto& kWindow = static_cast<CWinSelectTrack&>(kScreen);
    const std::vector<int32_t>& kIds = kWindow.GetTrackIds();
    const auto it = std::find(kIds.begin(), kIds.end(), kTrackId);
    if (it == kIds.end()) return 0;
    return PickItem(kWindow, kWindow.GetSelectTrackCarousel(), static_cast<int32_t>(it - kIds.begin()));
}

// The car window hands the arrows to its car carousel whatever holds the focus.
uint8_t PickCar(CAppState& kScreen, MenusRecord&) {
    auto& kWindow = static_cast<CWinSelectCar&>(kScreen);
    const std::vector<int32_t>& kCars = kWindow.GetCarList();
    const auto itWanted = std::find(kCars.begin(), kCars.end(), kCarId);
    const auto itShown = std::find(kCars.begin(), kCars.end(), kWindow.GetShownCar());
    if (itWanted == kCars.end() || itWanted == itShown) return 0;
    return itShown < itWanted ? kKeyRight : kKeyLeft;
}

// Laps item 0 (two laps), traffic and police off: each carousel not showing its wanted item is
// focused (the carousels lie in a ring one under the other) and stepped.
uint8_t PickRaceOptions(CAppState& kScreen, MenusRecord&) {
    auto& kWindow = static_cast<CWinRacerSetup&>(kScreen);
    const std::pair<CVeskMenuControlCarouselText*, int32_t> kWanted[] = {
        {kWindow.GetLapsCarousel(), kLapsItem}, {kWindow.GetTrafficCarousel(), kOffItem}, {kWindow.GetPoliceCarousel(), kOffItem}};
    for (const auto& [pkCarousel, iItem] : kWanted) {
        if (!pkCarousel || !pkCarousel->GetVisibleProperty()->Get(2) || pkCarousel->GetCurrentItemProperty()->Get(2) == iItem)
            continue;
        return PickItem(kWindow, pkCarousel, iItem);
    }
    // MenuSelect accepts from any carousel.
    return 0;
}

uint8_t PickResume(CAppState& kScreen, MenusRecord&) {
    auto& kPause = static_cast<CWinPause&>(kScreen);
    return FocusKey(kPause, kPause.GetButton(CWinPause::BTN_RESUME), kKeyUp);
}

// "a" typed unless the name shows it already, then the end character chosen; the last key types it.
uint8_t PickName(CAppState& kScreen, MenusRecord&) {
    auto& kWindow = static_cast<CWinInputName&>(kScreen);
    CVeskMenuControlEdit* pkEdit = kWindow.GetNameEdit();
    if (!pkEdit) return 0;
    const CVeskMenuControlLabel* pkLabel = pkEdit->GetLabelProperty()->GetLinkedLabel(2);
    const bool bNameTyped = pkLabel && std::strcmp(pkLabel->GetText().GetText(), "a") == 0;
    const char cWanted = bNameTyped ? CWinInputName::kEndCharacter : kNameCharacter;
    const char cCurrent = pkEdit->GetCurrentItemProperty()->Get(2);
    if (cCurrent == cWanted) return bNameTyped ? 0 : kKeyReturn;
    // The shorter way round the characters.
    const std::string kItems = pkEdit->GetItemsProperty()->Get(2).GetText();
    const int iCount = static_cast<int>(kItems.size());
    const int iFrom = static_cast<int>(kItems.find(cCurrent));
    const int iTo = static_cast<int>(kItems.find(cWanted));
    if (iFrom < 0 || iTo < 0 || iCount == 0) return 0;
    const int iRight = ((iTo - iFrom) % iCount + iCount) % iCount;
    if (!pkEdit->GetLoopingProperty()->Get(2)) return iTo > iFrom ? kKeyRight : kKeyLeft;
    return iRight <= iCount - iRight ? kKeyRight : kKeyLeft;
}

// The music one item lower than the window opened with.
uint8_t PickLowerMusic(CAppState& kScreen, MenusRecord& kRecord) {
    auto& kWindow = static_cast<CWinSound&>(kScreen);
    CVeskMenuControlCarouselText* pkMusic = kWindow.GetMusicCarousel();
    if (!pkMusic) return 0;
    if (kRecord.m_iStepMemory < 0) kRecord.m_iStepMemory = pkMusic->GetCurrentItemProperty()->Get(2);
    return PickItem(kWindow, pkMusic, std::max(kRecord.m_iStepMemory - 1, 0), kKeyUp);
}

uint8_t PickYes(CAppState& kScreen, MenusRecord&) {
    auto& kPopup = static_cast<CWinYesNo&>(kScreen);
    // The two buttons lie in a ring one under the other.
    return FocusKey(kPopup, kPopup.GetYesButton(), kKeyDown);
}

constexpr const char* kRaceScreen = "AppStateGameRun";
constexpr const char* kVideoScreen = "AppStateVideoPlayer";

const MenuStep kScript[] = {
    {CWinMemoryCard::kTypeName, nullptr, 0},
    {kVideoScreen, nullptr, 0},
    {kVideoScreen, nullptr, 0},
    {kVideoScreen, nullptr, 0},
    {"WinSplash", nullptr, 0},
    {"WinLoadMenu", nullptr, 0},
    {CWinMain::kTypeName, PickSingleRace, kKeyReturn},
    {CWinSelectTrack::kTypeName, PickTrack, kKeyReturn},
    {CWinSelectCar::kTypeName, PickCar, kKeyReturn},
    {CWinRacerSetup::kTypeName, PickRaceOptions, kKeyReturn},
    {kRaceScreen, nullptr, 0},
    {CWinPause::kTypeName, PickResume, kKeyReturn},
    {kRaceScreen, nullptr, 0},
    {"WinFinishRace", nullptr, kKeyReturn},
    {CWinRaceResults::kTypeName, nullptr, kKeyReturn},
    {CWinInputName::kTypeName, PickName, kKeyReturn},
    {CWinMemoryCard::kTypeName, nullptr, 0},
    {"WinRetry", nullptr, kKeyEscape},
    {"WinLoadMenu", nullptr, 0},
    {CWinMain::kTypeName, PickSoundOptions, kKeyReturn},
    {CWinSound::kTypeName, PickLowerMusic, kKeyReturn},
    {CWinMemoryCard::kTypeName, nullptr, 0},
    {CWinMain::kTypeName, PickExit, kKeyReturn},
    {CWinYesNo::kTypeName, PickYes, kKeyReturn},
    {CWinMain::kTypeName, nullptr, 0},
};
constexpr int kStepCount = static_cast<int>(std::size(kScript));

// Windows, videos and the race until its post-race menu is over (what follows is no screen of its
// own: the race's states end and the menus come).
bool IsScreen(CAppState* pkState) {
    if (dynamic_cast<CAppStateWindowBase*>(pkState) || dynamic_cast<CAppStateVideoPlayer*>(pkState)) return true;
    if (!dynamic_cast<CAppStateGameRun*>(pkState)) return false;
    const CAppState* pkSub = pkState->GetChildState();
    if (!pkSub || pkSub->GetNumber() < CAppStateGameRun::SUB_FINISHED) return true;
    const CAppState* pkMenu = pkSub->GetChildState();
    return pkSub->GetNumber() == CAppStateGameRun::SUB_FINISHED && !(pkMenu && pkMenu->IsFinished());
}

// The deepest unfinished screen of the state tree.
CAppState* CurrentScreen(CApplication& kApp) {
    CAppState* pkScreen = nullptr;
    for (CAppState* pkState = kApp.GetRootState(); pkState && !pkState->IsFinished(); pkState = pkState->GetChildState())
        if (IsScreen(pkState)) pkScreen = pkState;
    return pkScreen;
}

// A window's own result, else the state's.
int ResultOf(CAppState& kScreen) {
    if (auto* pkWindow = dynamic_cast<CAppStateWindow*>(&kScreen)) return pkWindow->GetWindowResult();
    return kScreen.GetResult();
}

bool IsActive(CAppState& kScreen) {
    auto* pkWindow = dynamic_cast<CAppStateWindowBase*>(&kScreen);
    return pkWindow && pkWindow->GetSubState() == CAppStateWindowBase::Active;
}

std::string Volumes(CApplication& kApp) {
    const CAppSoundManager& kSound = kApp.GetSoundManager();
    return VeskString::Format("%.2f,%.2f", kSound.GetGroupVolume(CAppSoundManager::GROUP_GAMEFX),
                              kSound.GetGroupVolume(CAppSoundManager::GROUP_MUSIC))
        .GetText();
}

// The league run the race was set up from: "Racer<k>" = "<id>,<car>,<role>,<grid>".
std::vector<std::string> LeagueRunLines() {
    std::vector<std::string> kLines;
    const CAppLeagueData& kRun = CAppDataManager::Get().GetLeagueData();
    for (int i = 0; i < kRun.GetRacerCount(); ++i) {
        const CAppLeagueRacerData* pkRacer = kRun.GetRacer(i);
        if (!pkRacer) continue;
        kLines.push_back(VeskString::Format("Racer%d=%d,%d,%d,%d", i, pkRacer->GetPlayerId(), pkRacer->GetCarId(),
                                            pkRacer->GetRole(), pkRacer->GetGridPosition())
                             .GetText());
    }
    return kLines;
}

// The results rows as shown: "Row<k>" = "<racer>,<total time>,<lap time>".
std::vector<std::string> ResultLines(CWinRaceResults& kWindow) {
    std::vector<std::string> kLines;
    // A label's text by its language id, or its literal text.
    const auto Text = [](const CVeskMenuControlLabel* pkLabel) {
        return std::string(pkLabel ? pkLabel->GetGenerator().GetShownText().GetText() : "");
    };
    for (int i = 0; i < CWinRaceResults::kRowCount; ++i) {
        kLines.push_back("Row" + std::to_string(i) + "=" + Text(kWindow.GetRacerLabel(i)) + "," +
                         Text(kWindow.GetRacerTotalTimeLabel(i)) + "," + Text(kWindow.GetRacerLapTimeLabel(i)));
    }
    return kLines;
}

// "SaveGame.dat" as a new game reads it back from the card: what the save holds.
std::string SaveGameSection(int iNumber) {
    std::string kText = "\r\n[SaveGame" + std::to_string(iNumber) + "]\r\n";
    CAppGameData kLoaded;
    kLoaded.Reset();
    CVeskMemoryCard* pkCard = CVeskMemoryCardManager::GetCard(0);
    const bool bLoaded = pkCard && kLoaded.LoadFromCard(*pkCard);
    kText += VeskString::Format("Loaded=%d\r\nName=%s\r\n", bLoaded ? 1 : 0, kLoaded.m_kText1.GetText()).GetText();
    const CGameRunSettings* pkSettings = CAppDataManager::Get().GetRunSettings();
    const CAppGameDataTrackHighscores* pkTable =
        pkSettings ? kLoaded.GetHighscores().GetTrackHighscores(pkSettings->m_iTrackId) : nullptr;
    for (int k = 1; pkTable && k <= pkTable->GetCount(); ++k) {
        float fTime = 0.0f;
        VeskString kName;
        if (pkTable->GetEntry(k, fTime, kName))
            kText += VeskString::Format("Highscore%d=%s,%.3f\r\n", k, kName.GetText(), fTime).GetText();
    }
    const CAppGameDataQuickRace& kQuickRace = kLoaded.GetQuickRace();
    kText += VeskString::Format("Music=%.2f\r\nTrack=%d\r\nCar=%d\r\nLaps=%d\r\n", kLoaded.GetOptions().m_fMusicVolume,
                                kQuickRace.m_iTrack, kQuickRace.m_iCar1, kQuickRace.m_iLaps)
                 .GetText();
    kLoaded.Unload();
    return kText;
}

// The first four-cornered shape of the node or of its direct children.
const SgTriShape* FindQuad(const SgAVObject* pkObject) {
    if (const auto* pkShape = SgDynamicCast<SgTriShape>(pkObject)) return pkShape;
    const auto* pkNode = SgDynamicCast<SgNode>(pkObject);
    for (unsigned int i = 0; pkNode && i < pkNode->GetArrayCount(); ++i)
        if (const auto* pkShape = SgDynamicCast<SgTriShape>(pkNode->GetAt(i))) return pkShape;
    return nullptr;
}

// The quad's corners through the camera as pixels of a screen of the size: "<left>,<top>,<right>,
// <bottom>", right and bottom excluded; empty when a corner is behind the camera.
std::string ScreenBox(const SgTriShape* pkQuad, const SgCamera* pkCamera, int iWidth, int iHeight) {
    if (!pkQuad || !pkCamera || !pkQuad->GetVertices() || !pkQuad->GetModelData()) return "";
    float fLeft = 1.0f, fRight = 0.0f, fTop = 1.0f, fBottom = 0.0f;
    for (unsigned int i = 0; i < pkQuad->GetModelData()->GetVertexCount(); ++i) {
        const SgPoint3 kCorner = pkQuad->GetWorldTransform() * pkQuad->GetVertices()[i];
        float fX = 0.0f;
        float fY = 0.0f;
        if (!pkCamera->WorldPtToScreenPt(kCorner, fX, fY)) return "";
        fLeft = std::min(fLeft, fX);
        fRight = std::max(fRight, fX);
        // The viewport's y grows upwards, the picture's rows downwards.
        fTop = std::min(fTop, 1.0f - fY);
        fBottom = std::max(fBottom, 1.0f - fY);
    }
    const int iLeft = std::max(static_cast<int>(std::floor(fLeft * static_cast<float>(iWidth))), 0);
    const int iTop = std::max(static_cast<int>(std::floor(fTop * static_cast<float>(iHeight))), 0);
    const int iRight = std::min(static_cast<int>(std::ceil(fRight * static_cast<float>(iWidth))), iWidth);
    const int iBottom = std::min(static_cast<int>(std::ceil(fBottom * static_cast<float>(iHeight))), iHeight);
    return VeskString::Format("%d,%d,%d,%d", iLeft, iTop, iRight, iBottom).GetText();
}

// Whether the game's menus run: the walk is for them alone.
bool MenusInForce(CVeskSgApplication& kApp) {
    CVeskIniFile* pkIni = kApp.GetApplicationIni();
    return pkIni && pkIni->GetInt("Boot", "Menu Mode", 1) == 0;
}

}  // namespace

void PelvorAutoplayGame::TakeMainMenuShot(CAppState& kScreen) {
    MenusRecord& kRecord = PelvorAutoplay::Get().m_kMenus;
    kRecord.m_bMainMenuShot = true;
    Shot("MainMenu");
    auto* pkMain = dynamic_cast<CWinMain*>(&kScreen);
    auto* pkRenderer = SgDynamicCast<SgDX7Renderer>(GetRenderer());
    CAppMenuWindow* pkWindow = pkMain ? pkMain->GetWindowControl() : nullptr;
    CVeskSgCamera* pkCamera = pkWindow ? pkWindow->GetCameras().GetCurrent() : nullptr;
    if (!pkCamera || !pkRenderer) return;
    for (int iGroup = 0; iGroup < 4; ++iGroup) {
        CVeskMenuControlCarouselText* pkCarousel = pkMain->GetGroupCarousel(iGroup);
        const std::string kBox =
            pkCarousel ? ScreenBox(FindQuad(pkCarousel->GetSceneNode()), pkCamera->GetCamera(),
                                   static_cast<int>(pkRenderer->GetScreenWidth()),
                                   static_cast<int>(pkRenderer->GetScreenHeight()))
                       : std::string();
        kRecord.m_kMainMenuBoxes.push_back("Box" + std::to_string(iGroup + 1) + "=" + kBox);
    }
}

void PelvorAutoplayGame::WalkMenus() {
    PelvorAutoplay::State& kState = PelvorAutoplay::Get();
    MenusRecord& kRecord = kState.m_kMenus;
    if (!kRecord.m_bChecked) {
        kRecord.m_bChecked = true;
        kRecord.m_bInForce = MenusInForce(*this);
    }
    DInputScriptedSource* pkSource = kState.m_pkSource;
    if (!kRecord.m_bInForce || !pkSource || kRecord.m_bFailed) return;
    const int iFrame = kState.m_iFrames;
    CAppState* pkScreen = CurrentScreen(*this);
    if (pkScreen != kRecord.m_spScreen.Get()) {
        // The screen that gave way, with its result then: a window may close and finish within one
        // update.
        if (kRecord.m_spScreen.IsValid()) {
            kRecord.m_kScreens.push_back(std::to_string(kRecord.m_iScreenFrame) + "," + kRecord.m_kScreen + "," +
                                         std::to_string(ResultOf(*kRecord.m_spScreen)));
            // After each save the file as a new game reads it.
            if (kRecord.m_kScreen == CWinMemoryCard::kTypeName && kRecord.m_iCardMode == CWinMemoryCard::kModeSave)
                kRecord.m_kSaveGames.push_back(SaveGameSection(static_cast<int>(kRecord.m_kSaveGames.size()) + 1));
        }
        kRecord.m_iCardMode = -1;
        kRecord.m_spScreen = pkScreen;
        kRecord.m_kScreen = pkScreen ? pkScreen->GetName().GetText() : "";
        kRecord.m_iScreenFrame = iFrame;
        kRecord.m_iActiveFrames = 0;
        if (pkSource && kRecord.m_byHeldKey) pkSource->SetKey(kRecord.m_byHeldKey, false);
        kRecord.m_byHeldKey = 0;
        kRecord.m_iNextKeyFrame = 0;
        const int iNext = kRecord.m_iStep + 1;
        if (pkScreen && iNext < kStepCount && kRecord.m_kScreen == kScript[iNext].pcScreen) {
            kRecord.m_iStep = iNext;
            kRecord.m_iWaited = 0;
            kRecord.m_iStepMemory = -1;
            kRecord.m_bWalked = iNext == kStepCount - 1;
            if (kRecord.m_kScreen == kRaceScreen && kRecord.m_kLeagueRun.empty()) kRecord.m_kLeagueRun = LeagueRunLines();
        }
    }
    const bool bRacing = kRecord.m_kScreen == kRaceScreen;
    // The race and the memory card's messages take their own time ([MemoryCardPC] sets the
    // messages' seconds, which are many frames on a fast machine): the bound leaves them out.
    const bool bOwnTime = bRacing || kRecord.m_kScreen == CWinMemoryCard::kTypeName;
    const bool bOnStep = pkScreen && kRecord.m_iStep >= 0 && kScript[kRecord.m_iStep].pcScreen == kRecord.m_kScreen;
    // The bound: the next step's screen within kStepFrames frames, the race's and the memory
    // card's own not counted.
    if (!bOwnTime && kRecord.m_iStep + 1 < kStepCount && ++kRecord.m_iWaited > kStepFrames) {
        const int iNext = kRecord.m_iStep + 1;
        kRecord.m_bFailed = true;
        VeskDebugLog(VeskString::Format("Autoplay: menu step %d (%s) did not come within %d frames; the screen is %s",
                                        iNext + 1, kScript[iNext].pcScreen, kStepFrames,
                                        kRecord.m_kScreen.empty() ? "none" : kRecord.m_kScreen.c_str())
                         .GetText());
        WriteReportFile();
        PostQuitToMainWindow();
        return;
    }
    if (!pkScreen) {
        WriteReportFile();
        return;
    }
    if (auto* pkCard = dynamic_cast<CWinMemoryCard*>(pkScreen)) kRecord.m_iCardMode = pkCard->GetMode();
    if (bRacing) {
        // The race paused once with the preset's key, and the volumes once it runs again.
        auto* pkRun = static_cast<CAppStateGameRun*>(pkScreen);
        CAppState* pkSub = pkRun->GetChildState();
        if (pkSub && pkSub->GetNumber() == CAppStateGameRun::SUB_RACE) {
            if (++kRecord.m_iRaceFrames == 1) kRecord.m_kVolumes.push_back("Racing=" + Volumes(*this));
            if (kRecord.m_iRaceFrames == kPauseFrame && !kRecord.m_bPausePressed) {
                kRecord.m_bPausePressed = true;
                kRecord.m_byHeldKey = kState.m_byPauseKey;
                pkSource->SetKey(kState.m_byPauseKey, true);
            } else if (kRecord.m_byHeldKey) {
                pkSource->SetKey(kRecord.m_byHeldKey, false);
                kRecord.m_byHeldKey = 0;
            }
            if (kRecord.m_bPausePressed && kRecord.m_iRaceFrames > kPauseFrame + 1 && !kRecord.m_bResumedVolumes &&
                !kRecord.m_kVolumes.empty()) {
                kRecord.m_bResumedVolumes = true;
                kRecord.m_kVolumes.push_back("Resumed=" + Volumes(*this));
            }
        }
        WriteReportFile();
        return;
    }
    if (!IsActive(*pkScreen)) {
        WriteReportFile();
        return;
    }
    // What the screen shows once Active.
    if (++kRecord.m_iActiveFrames == 1) {
        if (kRecord.m_kScreen == CWinMain::kTypeName)
            kRecord.m_kVolumes.push_back("Main" + std::to_string(++kRecord.m_iMainShowings) + "=" + Volumes(*this));
        if (kRecord.m_kScreen == CWinPause::kTypeName) kRecord.m_kVolumes.push_back("Pause=" + Volumes(*this));
    }
    if (kRecord.m_iActiveFrames == 2) {
        if (auto* pkResults = dynamic_cast<CWinRaceResults*>(pkScreen)) kRecord.m_kResults = ResultLines(*pkResults);
    }
    if (kRecord.m_kScreen == CWinMain::kTypeName && !kRecord.m_bMainMenuShot &&
        kRecord.m_iActiveFrames > kMainMenuShotFrames)
        TakeMainMenuShot(*pkScreen);
    // The step's keys: one pressed, let go the frame after, the next when its time comes. The main
    // menu's first showing waits for its shot, so that the shot shows the menu as it opens.
    const bool bShotAwaited = kRecord.m_kScreen == CWinMain::kTypeName && !kRecord.m_bMainMenuShot;
    if (bOnStep && !bShotAwaited) {
        if (kRecord.m_byHeldKey) {
            pkSource->SetKey(kRecord.m_byHeldKey, false);
            kRecord.m_byHeldKey = 0;
        } else if (iFrame >= kRecord.m_iNextKeyFrame) {
            const MenuStep& kStep = kScript[kRecord.m_iStep];
            uint8_t byKey = kStep.pfnPick ? kStep.pfnPick(*pkScreen, kRecord) : 0;
            int iGap = kPickKeyFrames;
            if (!byKey) {
                byKey = kStep.byLastKey;
                iGap = kLastKeyFrames;
            }
            if (byKey) {
                pkSource->SetKey(byKey, true);
                kRecord.m_byHeldKey = byKey;
                kRecord.m_iNextKeyFrame = iFrame + iGap;
            }
        }
    }
    WriteReportFile();
}

std::string PelvorAutoplayGame::MenusReport() {
    const MenusRecord& kRecord = PelvorAutoplay::Get().m_kMenus;
    if (!kRecord.m_bInForce) return "";
    std::string kText = "\r\n[Menus]\r\n";
    for (size_t i = 0; i < kRecord.m_kScreens.size(); ++i)
        kText += std::to_string(i + 1) + "=" + kRecord.m_kScreens[i] + "\r\n";
    kText += VeskString::Format("Steps=%d\r\nStepsDone=%d\r\nFailed=%d\r\nWalked=%d\r\n", kStepCount,
                                kRecord.m_iStep + 1, kRecord.m_bFailed ? 1 : 0, kRecord.m_bWalked ? 1 : 0)
                 .GetText();
    const auto Section = [&kText](const char* pcName, const std::vector<std::string>& kLines) {
        if (kLines.empty()) return;
        kText += std::string("\r\n[") + pcName + "]\r\n";
        for (const std::string& kLine : kLines) kText += kLine + "\r\n";
    };
    Section("Volumes", kRecord.m_kVolumes);
    Section("Results", kRecord.m_kResults);
    Section("LeagueRun", kRecord.m_kLeagueRun);
    Section("MainMenuBoxes", kRecord.m_kMainMenuBoxes);
    for (const std::string& kSave : kRecord.m_kSaveGames) kText += kSave;
    return kText;
}
