/*
 * Runs the post-race menu as a state machine over ten window slots. CreateWindows makes and loads
 * every slot once, and it can run before Enter; Enter then only sets the post-race context and
 * goes to the finish-race window. Each frame Update polls the child window, and when it is
 * finished OnWindowResult reads its result and calls GoToState. GoToState either shows a slot or
 * passes straight on, as the highscore checks and a chase's skipped results do. STATE_END finishes
 * the state, leaving the post-race choice in the menu data.
 */
#include "menus/CAppStateMenuFinalize.h"

#include "Libraries/SgSDK/render/SgRenderer.h"
#include "game/gamedata/CAppDataManager.h"
#include "menus/windows/CWinMemoryCard.h"
#include "menus/windows/league/CWinChampionshipCompleted.h"
#include "menus/windows/league/CWinChampionshipUnlock.h"
#include "menus/windows/league/CWinLeagueCompleted.h"
#include "menus/windows/league/CWinLeagueResults.h"
#include "menus/windows/league/CWinLeagueUnlock.h"
#include "menus/windows/race/CWinFinishRace.h"
#include "menus/windows/race/CWinInputName.h"
#include "menus/windows/race/CWinRaceResults.h"
#include "menus/windows/race/CWinRetry.h"
#include "shell/CVeskSgApplication.h"

namespace {

// The run's play mode of a chase, which has no results and no highscores.
constexpr int32_t kPlayModeChase = 3;
// The run's player mode of two players.
constexpr int32_t kTwoPlayers = 1;

}  // namespace

CAppStateMenuFinalize::CAppStateMenuFinalize(int iNumber) : CAppStateMenu("AppStateMenuFinalize", iNumber) {}

CAppStateMenuFinalize::~CAppStateMenuFinalize() {
    // The state is stopped before the windows are released, so it no longer runs a window as its
    // child while that window goes.
    Stop();
    for (CVeskRCPtr<CAppStateWindow>& spWindow : m_aspWindows) spWindow.Release();
}

// A slot outside the list gives null. CreateWindows then leaves that slot empty, and showing it
// sets no child.
CAppStateWindow* CAppStateMenuFinalize::MakeWindow(int iSlot) {
    switch (iSlot) {
        case SLOT_CHAMPIONSHIP_COMPLETED: return new CWinChampionshipCompleted(this);
        case SLOT_CHAMPIONSHIP_UNLOCK: return new CWinChampionshipUnlock(this);
        case SLOT_FINISH_RACE: return new CWinFinishRace(this);
        case SLOT_LEAGUE_COMPLETED: return new CWinLeagueCompleted(this);
        case SLOT_LEAGUE_RESULTS: return new CWinLeagueResults(this);
        case SLOT_LEAGUE_UNLOCK: return new CWinLeagueUnlock(this);
        case SLOT_MEMORY_CARD: return new CWinMemoryCard(this);
        case SLOT_RACE_RESULTS: return new CWinRaceResults(this);
        case SLOT_RETRY: return new CWinRetry(this);
        case SLOT_INPUT_NAME: return new CWinInputName(this);
        default: return nullptr;
    }
}

CAppStateWindow* CAppStateMenuFinalize::GetWindow(int iSlot) const {
    return iSlot >= 0 && iSlot < SLOT_COUNT ? m_aspWindows[iSlot].Get() : nullptr;
}

void CAppStateMenuFinalize::CreateWindows() {
    // The shared windows and popups are set up here rather than in Enter, so an Enter that follows
    // an earlier CreateWindows does not make them twice.
    if (m_bWindowsCreated) return;
    CAppStateMenu::Enter();
    CreatePopups();
    for (int iSlot = 0; iSlot < SLOT_COUNT; ++iSlot) {
        m_aspWindows[iSlot] = MakeWindow(iSlot);
        if (m_aspWindows[iSlot].IsValid()) m_aspWindows[iSlot]->Load();
    }
    m_bWindowsCreated = true;
}

void CAppStateMenuFinalize::Enter() {
    CAppDataManager::Get().GetMenuData().SetMenuContext(CAppMenuData::MENU_CONTEXT_POST_RACE);
    CreateWindows();
    GoToState(STATE_FINISH_RACE);
}

void CAppStateMenuFinalize::Leave() {
    CAppStateMenu::Leave();
    // Clearing the flag makes the next Enter build the shared windows, the popups and all ten
    // slots again.
    m_bWindowsCreated = false;
    for (CVeskRCPtr<CAppStateWindow>& spWindow : m_aspWindows) spWindow.Release();
    // Entered again, the menu starts over at its first window.
    m_iMenuState = STATE_NONE;
    CAppDataManager& kData = CAppDataManager::Get();
    kData.GetMenuData().UnloadTrackImages();
    kData.GetMenuData().UnloadCarImages(kData.GetDatabase());
}

void CAppStateMenuFinalize::Update() {
    CAppStateMenu::Update();
    const CAppState* pkChild = GetChildState();
    if (pkChild && pkChild->IsFinished()) OnWindowResult();
}

void CAppStateMenuFinalize::Render(int iPass) {
    CVeskSgApplication* pkApplication = GetVeskApplication();
    if (SgRenderer* pkRenderer = pkApplication ? pkApplication->GetRenderer() : nullptr)
        pkRenderer->ClearBuffer(nullptr, SgRenderer::CLEAR_ZBUFFER);
    CAppStateMenu::Render(iPass);
}

CAppLeagueRacerData* CAppStateMenuFinalize::FindPlayer(int32_t iPlayerId) {
    return CAppDataManager::Get().GetLeagueData().FindRacer(iPlayerId);
}

CAppGameDataTrackHighscores* CAppStateMenuFinalize::LastRaceHighscores() {
    CAppDataManager& kData = CAppDataManager::Get();
    const CAppLeagueData& kRun = kData.GetLeagueData();
    // A quick race has one race; a league run notes the one it finished last.
    const int iRace = kRun.m_iRunMode == 0 ? 0 : kRun.m_iLastFinishedRace;
    if (iRace < 0 || iRace >= kRun.GetRaceCount()) return nullptr;
    return kData.GetGameData().GetHighscores().GetTrackHighscores(kRun.GetRace(iRace)->m_iTrackId);
}

bool CAppStateMenuFinalize::Qualifies(int32_t iPlayerId) {
    // A chase is not timed against the track's laps: it enters no highscore.
    if (CAppDataManager::Get().GetLeagueData().m_iPlayMode == kPlayModeChase) return false;
    const CAppLeagueRacerData* pkRacer = FindPlayer(iPlayerId);
    const CAppGameDataTrackHighscores* pkTable = pkRacer ? LastRaceHighscores() : nullptr;
    return pkTable && pkTable->IsNewHighscore(pkRacer->m_fResultTime);
}

void CAppStateMenuFinalize::ShowSlot(int iSlot) { SetChildState(GetWindow(iSlot)); }

void CAppStateMenuFinalize::ShowNameEntry(int32_t iPlayerIndex) {
    auto* pkWindow = dynamic_cast<CWinInputName*>(GetWindow(SLOT_INPUT_NAME));
    if (pkWindow) {
        CAppGameData& kGame = CAppDataManager::Get().GetGameData();
        const bool bTwoPlayers = CAppDataManager::Get().GetLeagueData().m_iPlayerMode == kTwoPlayers;
        if (iPlayerIndex == 0) {
            // One player gets the one-player title and no player index. With two players, the
            // first gets index 0 and the first-of-two title.
            pkWindow->SetTitleTextID(bTwoPlayers ? kTitlePlayer1Of2 : kTitleOnePlayer);
            // The name stored by the last TakeName for this player is shown ready for editing.
            pkWindow->SetName(kGame.m_kText1);
            pkWindow->SetPlayerIndex(bTwoPlayers ? 0 : CWinInputName::kNoPlayer);
        } else {
            pkWindow->SetTitleTextID(kTitlePlayer2Of2);
            pkWindow->SetName(kGame.m_kText2);
            pkWindow->SetPlayerIndex(1);
        }
    }
    ShowSlot(SLOT_INPUT_NAME);
}

void CAppStateMenuFinalize::TakeName(int32_t iPlayerId, VeskString& kStoredName) {
    auto* pkWindow = dynamic_cast<CWinInputName*>(GetWindow(SLOT_INPUT_NAME));
    if (!pkWindow) return;
    const VeskString kName = pkWindow->GetName();
    const CAppLeagueRacerData* pkRacer = FindPlayer(iPlayerId);
    CAppGameDataTrackHighscores* pkTable = pkRacer ? LastRaceHighscores() : nullptr;
    // Only a time that enters the table goes in: nothing else is pushed out by it.
    if (pkTable && pkTable->IsNewHighscore(pkRacer->m_fResultTime)) pkTable->Insert(pkRacer->m_fResultTime, kName.GetText());
    // Stored even when the time did not qualify, so the next name entry for this player starts
    // with it.
    kStoredName = kName;
}

void CAppStateMenuFinalize::Choose(int32_t iChoice) { CAppDataManager::Get().GetMenuData().m_iPostRaceChoice = iChoice; }

void CAppStateMenuFinalize::ChooseChampionshipEnd() {
    const bool bLast = CAppDataManager::Get().GetMenuData().m_iChampionship == kLastChampionship;
    // For example, championship 4 gives CHOICE_CHAMPIONSHIP_ENDED; any other gives
    // CHOICE_CHAMPIONSHIP.
    Choose(bLast ? CHOICE_CHAMPIONSHIP_ENDED : CHOICE_CHAMPIONSHIP);
}

void CAppStateMenuFinalize::GoToState(int32_t iState) {
    if (iState == m_iMenuState) return;
    // The state is set before the switch, so a nested GoToState from a pass-through case leaves
    // the final state here. For example, HIGHSCORE_PLAYER1 with neither player qualifying ends at
    // MEMORY_CARD.
    m_iMenuState = iState;
    const CAppLeagueData& kRun = CAppDataManager::Get().GetLeagueData();
    switch (iState) {
        case STATE_NONE: SetChildState(nullptr); break;
        case STATE_FINISH_RACE: ShowSlot(SLOT_FINISH_RACE); break;
        case STATE_RACE_RESULTS:
            // A chase shows no results window: a league run goes to the league completion, and a
            // quick race goes to the retry question.
            if (kRun.m_iPlayMode == kPlayModeChase) {
                GoToState(kRun.m_iRunMode != 0 ? STATE_LEAGUE_COMPLETED : STATE_RETRY);
            } else {
                ShowSlot(SLOT_RACE_RESULTS);
            }
            break;
        case STATE_RETRY: ShowSlot(SLOT_RETRY); break;
        case STATE_LEAGUE_RESULTS: ShowSlot(SLOT_LEAGUE_RESULTS); break;
        case STATE_LEAGUE_COMPLETED: ShowSlot(SLOT_LEAGUE_COMPLETED); break;
        case STATE_LEAGUE_UNLOCK: ShowSlot(SLOT_LEAGUE_UNLOCK); break;
        case STATE_CHAMPIONSHIP_COMPLETED: ShowSlot(SLOT_CHAMPIONSHIP_COMPLETED); break;
        case STATE_CHAMPIONSHIP_UNLOCK: ShowSlot(SLOT_CHAMPIONSHIP_UNLOCK); break;
        case STATE_HIGHSCORE_PLAYER1: GoToState(Qualifies(1) ? STATE_NAME_PLAYER1 : STATE_HIGHSCORE_PLAYER2); break;
        case STATE_HIGHSCORE_PLAYER2: GoToState(Qualifies(2) ? STATE_NAME_PLAYER2 : STATE_MEMORY_CARD); break;
        case STATE_NAME_PLAYER1: ShowNameEntry(0); break;
        case STATE_NAME_PLAYER2: ShowNameEntry(1); break;
        case STATE_MEMORY_CARD:
            // The card window is put in save mode before it is shown.
            if (auto* pkCard = dynamic_cast<CWinMemoryCard*>(GetWindow(SLOT_MEMORY_CARD))) pkCard->SetMode(CWinMemoryCard::kModeSave);
            ShowSlot(SLOT_MEMORY_CARD);
            break;
        case STATE_END:
            SetChildState(nullptr);
            // The post-race choice must already be set by now, since the game reads it once this
            // state is finished.
            SetFinished(true);
            break;
        default: break;
    }
}

void CAppStateMenuFinalize::OnWindowResult() {
    const auto* pkWindow = dynamic_cast<const CAppStateWindow*>(GetChildState());
    // A child that is not a window counts as result 0, which moves on only from the finish-race
    // and name states and the memory card.
    const int32_t iResult = pkWindow ? pkWindow->GetWindowResult() : 0;
    CAppDataManager& kData = CAppDataManager::Get();
    switch (m_iMenuState) {
        case STATE_FINISH_RACE: GoToState(STATE_RACE_RESULTS); break;
        case STATE_RACE_RESULTS:
            // Any other results answer moves nothing on.
            if (iResult == CWinRaceResults::RESULT_QUICK_RACE) GoToState(STATE_HIGHSCORE_PLAYER1);
            else if (iResult == CWinRaceResults::RESULT_LEAGUE_RACE) GoToState(STATE_LEAGUE_RESULTS);
            else if (iResult == CWinRaceResults::RESULT_LEAGUE_TIME_TRIAL) GoToState(STATE_LEAGUE_COMPLETED);
            break;
        case STATE_RETRY:
            if (iResult == CWinRetry::kResultRetry || iResult == CWinRetry::kResultNoRetry) {
                Choose(iResult == CWinRetry::kResultRetry ? CHOICE_RETRY : CHOICE_MENUS);
                GoToState(STATE_END);
            }
            break;
        case STATE_LEAGUE_RESULTS:
            if (iResult == CWinLeagueResults::kResultNextRace) {
                // The next race is set up here, before the highscore check and the save, and the
                // choice says to go straight on to it.
                kData.SetupRaceFromMenu();
                Choose(CHOICE_NEXT_RACE);
                GoToState(STATE_HIGHSCORE_PLAYER1);
            } else if (iResult == CWinLeagueResults::kResultLastRace) {
                GoToState(STATE_LEAGUE_COMPLETED);
            }
            break;
        case STATE_LEAGUE_COMPLETED:
        case STATE_LEAGUE_UNLOCK:
            // Only the completion window answers 1 (unlocks to show).
            if (iResult == CWinLeagueCompleted::kResultUnlocks && m_iMenuState == STATE_LEAGUE_COMPLETED) {
                GoToState(STATE_LEAGUE_UNLOCK);
            } else if (iResult == CWinLeagueCompleted::kResultNothing) {
                Choose(CHOICE_LEAGUE);
                GoToState(STATE_HIGHSCORE_PLAYER1);
            } else if (iResult == CWinLeagueCompleted::kResultChampionship) {
                GoToState(STATE_CHAMPIONSHIP_COMPLETED);
            }
            break;
        case STATE_CHAMPIONSHIP_COMPLETED:
        case STATE_CHAMPIONSHIP_UNLOCK:
            // Only the completion window answers 1 (unlocks to show).
            if (iResult == CWinChampionshipCompleted::kResultUnlocks && m_iMenuState == STATE_CHAMPIONSHIP_COMPLETED) {
                GoToState(STATE_CHAMPIONSHIP_UNLOCK);
            } else if (iResult == CWinChampionshipCompleted::kResultNothing) {
                // Either window's kResultNothing ends the championship; there is no championship
                // branch onward from here.
                ChooseChampionshipEnd();
                GoToState(STATE_HIGHSCORE_PLAYER1);
            }
            break;
        case STATE_NAME_PLAYER1:
            // Player id 1 is the racer; the name goes to the stored text that ShowNameEntry(0)
            // shows next time.
            TakeName(1, kData.GetGameData().m_kText1);
            GoToState(STATE_HIGHSCORE_PLAYER2);
            break;
        case STATE_NAME_PLAYER2:
            TakeName(2, kData.GetGameData().m_kText2);
            GoToState(STATE_MEMORY_CARD);
            break;
        // A league run ends after the save, while a quick race asks about a retry. A quick race
        // thus runs FINISH_RACE, RACE_RESULTS, the highscores, MEMORY_CARD, RETRY and then END.
        case STATE_MEMORY_CARD: GoToState(kData.GetLeagueData().m_iRunMode != 0 ? STATE_END : STATE_RETRY); break;
        default: break;
    }
}
