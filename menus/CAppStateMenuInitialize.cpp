/*
 * Runs the main menu as a state machine over its window slots. Enter sets the menu context and the
 * cheat action handler, makes and loads only the loading window, and shows it; the other slots
 * hold whatever SetWindow put in them. Each frame Update polls the child, and a finished child's
 * result goes to OnWindowResult. There, result 1 usually moves forward, 2 moves back, and anything
 * else shows the window again. A race choice sets the run up and ends the state with kResultRace,
 * and quitting ends it with kResultQuit. The video state swaps in a video player as the child,
 * muting the menu's sound until it returns.
 */
#include "menus/CAppStateMenuInitialize.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/app/CApplication.h"
#include "game/gamedata/AppDataType.h"
#include "game/gamedata/CAppDataManager.h"
#include "menus/CAppMenuRaceSetup.h"
#include "menus/CWinLoadMenu.h"
#include "menus/MainMenuData.h"
#include "menus/cheats/CAppMenuActionHandlerCheat.h"
#include "menus/video/CAppStateVideoPlayer.h"
#include "menus/windows/CWinMain.h"
#include "menus/windows/CWinMemoryCard.h"
#include "menus/windows/media/CWinSelectMedia.h"
#include "menus/windows/options/CWinControllerPC.h"
#include "menus/windows/race/CWinSelectCar.h"

CAppStateMenuInitialize::CAppStateMenuInitialize(int iNumber) : CAppStateMenu("AppStateMenuInitialize", iNumber) {}

CAppStateMenuInitialize::~CAppStateMenuInitialize() {
    // The windows leave the level while it is still there.
    Stop();
    ReleaseWindows();
}

void CAppStateMenuInitialize::LoadMenuSounds() {
    CApplication* pkApp = GetApplication();
    // With no application, no volume is set and no list is loaded.
    if (!pkApp) return;
    CAppSoundManager& kSound = pkApp->GetSoundManager();
    const CAppGameDataOptions& kOptions = pkApp->GetDataManager().GetGameData().GetOptions();
    kSound.SetGroupVolume(CAppSoundManager::GROUP_MUSIC, kOptions.m_fMusicVolume);
    kSound.SetGroupVolume(CAppSoundManager::GROUP_SFX, kOptions.m_fEffectsVolume);
    // Both lists are read from their "Sound" section into the sound manager, after the group
    // volumes are set from the saved options.
    for (const char* pcList : {"SoundMenu.ini", "SoundMusic.ini"}) {
        const CVeskRCPtr<CVeskIniFile> spList = CApplication::GetAppIniFile(pcList, "Sound");
        kSound.LoadSoundList(spList.Get(), "Sound");
    }
}

void CAppStateMenuInitialize::StartMenuMusic() {
    CApplication* pkApp = GetApplication();
    if (!pkApp) return;
    CAppSoundMusic& kMusic = pkApp->GetSoundManager().GetMusic();
    // The menu's music type is loaded, then played again from its start.
    kMusic.Load(VeskString(kMenuMusicType));
    kMusic.Restart();
}

void CAppStateMenuInitialize::Enter() {
    // The menu context is set before the shared windows are entered.
    CAppDataManager::Get().GetMenuData().SetMenuContext(kMenuContext);
    CAppStateMenu::Enter();
    SetActionHandler(new CAppMenuActionHandlerCheat);
    SetWindow(SLOT_LOAD_MENU, new CWinLoadMenu(this));
    m_aspWindows[SLOT_LOAD_MENU]->Load();
    GoToState(STATE_LOADING);
}

void CAppStateMenuInitialize::Leave() {
    CAppStateMenu::Leave();
    SetActionHandler(nullptr);
    // The child is cleared before the slots are released, so the menu no longer runs a window it
    // has let go of.
    SetChildState(nullptr);
    ReleaseWindows();
    // The music stopped and released, then every sound and the sound types the menu loaded.
    if (CApplication* pkApp = GetApplication()) pkApp->GetSoundManager().StopAllSounds();
    CAppDataManager& kData = CAppDataManager::Get();
    kData.GetMenuData().UnloadTrackImages();
    kData.GetMenuData().UnloadCarImages(kData.GetDatabase());
}

void CAppStateMenuInitialize::Update() {
    CAppStateMenu::Update();
    const CAppState* pkChild = GetChildState();
    if (pkChild && pkChild->IsFinished()) OnWindowResult();
}

void CAppStateMenuInitialize::Render(int iPass) {
    // A playing video skips the menu's background, navigation bar and popups, and only the base
    // state's rendering runs.
    if (m_iMenuState == STATE_VIDEO) {
        CAppState::Render(iPass);
        return;
    }
    CAppStateMenu::Render(iPass);
}

template <class T>
T* CAppStateMenuInitialize::Window(int iSlot) const {
    // An empty slot, or a window of another type, gives null.
    return dynamic_cast<T*>(GetWindow(iSlot));
}

void CAppStateMenuInitialize::GoToState(int32_t iState) {
    if (iState == m_iMenuState) return;
    m_iMenuState = iState;
    CAppDataManager& kData = CAppDataManager::Get();
    // The quick race's current role; the single and chase car choices use it as the vehicle class.
    const int32_t iRole = kData.GetGameData().GetQuickRace().m_iRole;
    CWinSelectCar* pkCar = Window<CWinSelectCar>(SLOT_SELECT_CAR);
    // The car selection's settings: title text, player index and, when asked, the vehicle class.
    const auto ShowCar = [&](int32_t iTitle, int iPlayer, int32_t iClass, bool bSetClass) {
        if (pkCar) {
            pkCar->SetTitleTextID(iTitle);
            pkCar->SetPlayerIndex(iPlayer);
            if (bSetClass) pkCar->SetVehicleClass(iClass);
        }
        // The child is set even when the car window is missing, which leaves the menu with no
        // child.
        SetChildState(pkCar);
    };
    const auto ShowMedia = [&](int32_t iMode) {
        CWinSelectMedia* pkMedia = Window<CWinSelectMedia>(SLOT_SELECT_MEDIA);
        if (pkMedia) pkMedia->SetRequestedMode(iMode);
        SetChildState(pkMedia);
    };
    switch (iState) {
        case STATE_LOADING: SetChildState(GetWindow(SLOT_LOAD_MENU)); break;
        case STATE_MAIN: SetChildState(GetWindow(SLOT_MAIN)); break;
        case STATE_PROGRESS: SetChildState(GetWindow(SLOT_PROGRESS)); break;
        case STATE_SOUND: SetChildState(GetWindow(SLOT_SOUND)); break;
        case STATE_CONTROLLER: SetChildState(GetWindow(SLOT_CONTROLLER)); break;
        case STATE_DISPLAY: SetChildState(GetWindow(SLOT_DISPLAY)); break;
        case STATE_MEMORY_CARD:
            if (CWinMemoryCard* pkCard = Window<CWinMemoryCard>(SLOT_MEMORY_CARD)) pkCard->SetMode(CWinMemoryCard::kModeSave);
            SetChildState(GetWindow(SLOT_MEMORY_CARD));
            break;
        case STATE_HIGHSCORE: SetChildState(GetWindow(SLOT_HIGHSCORE)); break;
        case STATE_SINGLE_TRACK:
        case STATE_DUEL_TRACK:
        // The three race kinds share one track window and one racer setup window; the state alone
        // tells OnWindowResult where each leads.
        case STATE_CHASE_TRACK: SetChildState(GetWindow(SLOT_SELECT_TRACK)); break;
        case STATE_SINGLE_CAR: ShowCar(kTitleCar, 0, iRole, true); break;
        case STATE_SINGLE_SETUP:
        case STATE_DUEL_SETUP:
        case STATE_CHASE_SETUP: SetChildState(GetWindow(SLOT_RACER_SETUP)); break;
        case STATE_DUEL_CAR1: ShowCar(kTitleCarPlayer1, 0, 0, true); break;
        case STATE_DUEL_CAR2: ShowCar(kTitleCarPlayer2, 1, 0, true); break;
        case STATE_CHAMPIONSHIP: SetChildState(GetWindow(SLOT_CHAMPIONSHIP)); break;
        case STATE_LEAGUE: SetChildState(GetWindow(SLOT_LEAGUE)); break;
        // A league car keeps whatever vehicle class the window already had.
        case STATE_LEAGUE_CAR: ShowCar(kTitleCar, 0, 0, false); break;
        case STATE_CHASE_ROLE: SetChildState(GetWindow(SLOT_SELECT_ROLE)); break;
        case STATE_CHASE_CAR1: ShowCar(kTitleCarPlayer1, 0, iRole, true); break;
        case STATE_CHASE_CAR2: {
            // The second player drives the other side of the chase.
            const bool bOpposite = iRole == CAppGameDataQuickRace::kRoleCop || iRole == CAppGameDataQuickRace::kRoleFugitive;
            // For example, a role of kRoleCop gives CLASS_FUGITIVE and kRoleFugitive gives
            // CLASS_COP. Any other role sets no class, and the window keeps its own.
            const int32_t iClass = iRole == CAppGameDataQuickRace::kRoleCop ? CWinSelectCar::CLASS_FUGITIVE : CWinSelectCar::CLASS_COP;
            ShowCar(kTitleCarPlayer2, 1, iClass, bOpposite);
            break;
        }
        case STATE_MEDIA_CAST: ShowMedia(CWinSelectMedia::MODE_CAST); break;
        case STATE_MEDIA_SERIES: ShowMedia(CWinSelectMedia::MODE_SERIES); break;
        case STATE_MEDIA_MOVIES: ShowMedia(CWinSelectMedia::MODE_MOVIES); break;
        case STATE_VIEW_CAST:
        case STATE_VIEW_SERIES: SetChildState(GetWindow(SLOT_MEDIA_VIEW)); break;
        case STATE_VIDEO: {
            if (CApplication* pkApp = GetApplication()) {
                CAppSoundManager& kSound = pkApp->GetSoundManager();
                // Both groups are muted and the music stopped for the video; OnWindowResult brings
                // them back from the options when the player returns.
                kSound.SetGroupVolume(CAppSoundManager::GROUP_MUSIC, 0.0f);
                kSound.SetGroupVolume(CAppSoundManager::GROUP_SFX, 0.0f);
                kSound.GetMusic().Stop();
            }
            // A new player is made each time, at the path the menu data holds, and its result is
            // read with GetResult, since it is not a window.
            SetChildState(new CAppStateVideoPlayer(kData.GetMenuData().m_kVideoPath.GetText(), STATE_VIDEO, 0.0f, false));
            break;
        }
        case STATE_END:
            SetChildState(nullptr);
            SetFinished(true);
            break;
        // A state with no case shows nothing.
        default: SetChildState(nullptr); break;
    }
}

void CAppStateMenuInitialize::OnWindowResult() {
    CAppState* pkChild = GetChildState();
    const auto* pkWindow = dynamic_cast<const CAppStateWindow*>(pkChild);
    // A window gives its window result and any other child its state result, such as the video
    // player. With no child, the result is 0, which leads to ShowAgain from most states.
    const int32_t iResult = pkWindow ? pkWindow->GetWindowResult() : pkChild ? pkChild->GetResult() : 0;
    CAppDataManager& kData = CAppDataManager::Get();
    CAppGameDataQuickRace& kQuick = kData.GetGameData().GetQuickRace();
    // Accept goes to the first state, back to the second; anything else is no transition.
    const auto Step = [&](int32_t iAccept, int32_t iBack) {
        if (iResult == 1) GoToState(iAccept);
        else if (iResult == 2) GoToState(iBack);
        else ShowAgain(iResult);
    };
    // As Step, but result 1 sets the run up and starts the race instead of going to a state.
    const auto Race = [&](RaceSetup eSetup, int32_t iBack) {
        if (iResult == 1) StartRace(eSetup);
        else if (iResult == 2) GoToState(iBack);
        else ShowAgain(iResult);
    };
    switch (m_iMenuState) {
        case STATE_LOADING: {
            StartMenuMusic();
            const int32_t iReturn = kData.GetMenuData().m_iPostRaceChoice;
            // A post-race choice of going back to the league or the championship reopens that
            // window after loading; any other choice opens the main window.
            GoToState(iReturn == kReturnToLeague ? STATE_LEAGUE : iReturn == kReturnToChampionship ? STATE_CHAMPIONSHIP : STATE_MAIN);
            break;
        }
        case STATE_MAIN: OnMainChoice(iResult); break;
        case STATE_PROGRESS:
        case STATE_MEMORY_CARD:
        // These windows go back to the main window whatever they answer.
        case STATE_HIGHSCORE: GoToState(STATE_MAIN); break;
        // The memory card saves the settings after every option window.
        case STATE_SOUND:
        case STATE_CONTROLLER:
        case STATE_DISPLAY: GoToState(STATE_MEMORY_CARD); break;
        case STATE_SINGLE_TRACK:
            if (iResult == 1) {
                // Against the police the player drives the cop.
                const bool bChase = MainMenuData::PlayMode(kQuick) == AppDataType::PLAYMODE_VERSUSCOP;
                MainMenuData::Role(kQuick) = bChase ? CAppGameDataQuickRace::kRoleCop : CAppGameDataQuickRace::kRoleNone;
                GoToState(STATE_SINGLE_CAR);
            } else if (iResult == 2) {
                GoToState(STATE_MAIN);
            } else {
                ShowAgain(iResult);
            }
            break;
        case STATE_SINGLE_CAR:
            // Going back to the track clears the role that the track window's accept set.
            if (iResult == 2) MainMenuData::Role(kQuick) = CAppGameDataQuickRace::kRoleNone;
            Step(STATE_SINGLE_SETUP, STATE_SINGLE_TRACK);
            break;
        case STATE_SINGLE_SETUP: Race(SETUP_QUICK_RACE, STATE_SINGLE_CAR); break;
        case STATE_DUEL_TRACK: Step(STATE_DUEL_CAR1, STATE_MAIN); break;
        case STATE_DUEL_CAR1: Step(STATE_DUEL_CAR2, STATE_DUEL_TRACK); break;
        case STATE_DUEL_CAR2: Step(STATE_DUEL_SETUP, STATE_DUEL_CAR1); break;
        case STATE_DUEL_SETUP: Race(SETUP_QUICK_RACE, STATE_DUEL_CAR2); break;
        case STATE_CHAMPIONSHIP: Step(STATE_LEAGUE, STATE_MAIN); break;
        case STATE_LEAGUE: Step(STATE_LEAGUE_CAR, STATE_CHAMPIONSHIP); break;
        case STATE_LEAGUE_CAR: Race(SETUP_LEAGUE, STATE_LEAGUE); break;
        case STATE_CHASE_ROLE: Step(STATE_CHASE_TRACK, STATE_MAIN); break;
        case STATE_CHASE_TRACK: Step(STATE_CHASE_CAR1, STATE_CHASE_ROLE); break;
        case STATE_CHASE_CAR1: Step(STATE_CHASE_CAR2, STATE_CHASE_TRACK); break;
        case STATE_CHASE_CAR2: Step(STATE_CHASE_SETUP, STATE_CHASE_CAR1); break;
        case STATE_CHASE_SETUP: Race(SETUP_TWO_PLAYER_CHASE, STATE_CHASE_CAR2); break;
        case STATE_MEDIA_CAST:
        case STATE_MEDIA_SERIES:
        case STATE_MEDIA_MOVIES: {
            // The collection the window browsed, which it took from its requested mode.
            const CWinSelectMedia* pkMedia = Window<CWinSelectMedia>(SLOT_SELECT_MEDIA);
            // The mode is read back from the window rather than taken from the state, so the
            // window's own mode change decides where accept leads; with no window, the mode is 0.
            const int32_t iMode = pkMedia ? pkMedia->GetCurrentMode() : 0;
            if (iResult == 1 && iMode == CWinSelectMedia::MODE_CAST) GoToState(STATE_VIEW_CAST);
            else if (iResult == 1 && iMode == CWinSelectMedia::MODE_SERIES) GoToState(STATE_VIEW_SERIES);
            else if (iResult == 1 && iMode == CWinSelectMedia::MODE_MOVIES) GoToState(STATE_VIDEO);
            else if (iResult == 2) GoToState(STATE_MAIN);
            else ShowAgain(iResult);
            break;
        }
        case STATE_VIEW_CAST: GoToState(STATE_MEDIA_CAST); break;
        case STATE_VIEW_SERIES: GoToState(STATE_MEDIA_SERIES); break;
        case STATE_VIDEO: {
            if (CApplication* pkApp = GetApplication()) {
                CAppSoundManager& kSound = pkApp->GetSoundManager();
                const CAppGameDataOptions& kOptions = kData.GetGameData().GetOptions();
                // The music restarts from its start, then both groups get back their option
                // volumes.
                kSound.GetMusic().Restart();
                kSound.SetGroupVolume(CAppSoundManager::GROUP_MUSIC, kOptions.m_fMusicVolume);
                kSound.SetGroupVolume(CAppSoundManager::GROUP_SFX, kOptions.m_fEffectsVolume);
            }
            GoToState(STATE_MEDIA_MOVIES);
            break;
        }
        default: break;
    }
}

void CAppStateMenuInitialize::OnMainChoice(int32_t iChoice) {
    CAppGameDataQuickRace& kQuick = CAppDataManager::Get().GetGameData().GetQuickRace();
    CWinControllerPC* pkController = Window<CWinControllerPC>(SLOT_CONTROLLER);
    // With no controller window, the index is not set, but the state still changes.
    const auto SetController = [pkController](int32_t iPlayer) {
        if (pkController) pkController->SetControllerIndex(iPlayer);
    };
    switch (iChoice) {
        case 1:
        case 3:
            // Choices 1 and 3 clear the role before the track window; choice 4 goes there keeping
            // it, and the track window's accept sets the role again anyway.
            MainMenuData::Role(kQuick) = CAppGameDataQuickRace::kRoleNone;
            GoToState(STATE_SINGLE_TRACK);
            break;
        case 2:
            MainMenuData::Role(kQuick) = CAppGameDataQuickRace::kRoleNone;
            GoToState(STATE_CHAMPIONSHIP);
            break;
        case 4: GoToState(STATE_SINGLE_TRACK); break;
        case 5: GoToState(STATE_DUEL_TRACK); break;
        case 6:
            SetController(0);
            GoToState(STATE_CHASE_ROLE);
            break;
        case 7: GoToState(STATE_MEDIA_CAST); break;
        case 8: GoToState(STATE_MEDIA_SERIES); break;
        case 9: GoToState(STATE_MEDIA_MOVIES); break;
        case 10:
        case 11:
            // For example, choice 11 opens the controller window for controller index 1.
            SetController(iChoice == 10 ? 0 : 1);
            GoToState(STATE_CONTROLLER);
            break;
        case 12: GoToState(STATE_PROGRESS); break;
        case 13: GoToState(STATE_SOUND); break;
        case 14: GoToState(STATE_DISPLAY); break;
        case 15: GoToState(STATE_HIGHSCORE); break;
        case CWinMain::kResultQuit:
            // The quit result is set before the end state finishes the menu.
            SetResult(kResultQuit);
            GoToState(STATE_END);
            break;
        // An unknown choice is logged, and the main window opens again.
        default: ShowAgain(iChoice); break;
    }
}

void CAppStateMenuInitialize::StartRace(RaceSetup eSetup) {
    CAppDataManager& kData = CAppDataManager::Get();
    switch (eSetup) {
        case SETUP_QUICK_RACE: {
            CApplication* pkApp = GetApplication();
            // With no application, the quick race is set up with no application INI.
            CAppMenuRaceSetup::SetupQuickRace(kData, pkApp ? pkApp->GetApplicationIni() : nullptr);
            break;
        }
        case SETUP_LEAGUE: CAppMenuRaceSetup::SetupChampionshipLeague(kData); break;
        case SETUP_TWO_PLAYER_CHASE: CAppMenuRaceSetup::SetupTwoPlayerChase(kData); break;
    }
    // Ending with the race result now would start the race of the run settings left from before.
    if (!kData.SetupRaceFromMenu()) {
        VeskErrorLog("Main menu: the choices give no race to start; the window is shown again");
        // The finished window is set again as the child, so it opens anew and the menu stays in
        // its state.
        if (CAppState* pkChild = GetChildState()) SetChildState(pkChild);
        return;
    }
    // The race result is set only after the run has been set up, just before the state finishes.
    SetResult(kResultRace);
    GoToState(STATE_END);
}

void CAppStateMenuInitialize::ShowAgain(int32_t iResult) {
    CAppState* pkChild = GetChildState();
    // The log names the state, the result and the finished child, or says there is no window.
    VeskErrorLog(VeskString::Format("Main menu: state %d has no way on for result %d of %s; shown again", static_cast<int>(m_iMenuState),
                                    static_cast<int>(iResult), pkChild ? pkChild->GetName().GetText() : "no window")
                     .GetText());
    // Started again, the finished window opens anew.
    if (pkChild) SetChildState(pkChild);
}

CAppStateWindow* CAppStateMenuInitialize::GetWindow(int iSlot) const {
    return iSlot >= 0 && iSlot < SLOT_COUNT ? m_aspWindows[iSlot].Get() : nullptr;
}

void CAppStateMenuInitialize::SetWindow(int iSlot, CAppStateWindow* pkWindow) {
    // A slot outside the list is ignored, and the window is not stored.
    if (iSlot >= 0 && iSlot < SLOT_COUNT) m_aspWindows[iSlot] = pkWindow;
}

void CAppStateMenuInitialize::ReleaseWindows() {
    for (CVeskRCPtr<CAppStateWindow>& spWindow : m_aspWindows) spWindow.Release();
}
