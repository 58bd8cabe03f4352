/*
 * Shows the end of a race in up to two pages of text taken from the league data.
 * GoToPage(PAGE_OUTCOME) writes the outcome texts and starts a countdown. When m_kCountdown.Update
 * reports false, Update moves to PAGE_SECOND, or straight to PAGE_DONE when m_bSkip is set, and a
 * released action on PAGE_SECOND goes to PAGE_DONE, which closes the window. Each text depends on
 * the play mode, the player mode, and each racer's result state and role; one player writes the
 * single label, and two players write one label each.
 */
#include "menus/windows/race/CWinFinishRace.h"

#include "game/gamedata/CAppDataManager.h"
#include "game/gamedata/CAppLeagueData.h"
#include "menus/MenuText.h"
#include "menus/windows/CWinBackground.h"

namespace {
// Values of the league data's m_iPlayMode.
enum PlayMode : int32_t { PLAY_RACE = 0, PLAY_TIME_TRIAL = 1, PLAY_DUEL = 2, PLAY_VERSUS_COP = 3 };
// Values returned by a racer's GetRole.
enum Role : int32_t { ROLE_COP = 3, ROLE_FUGITIVE = 4 };
enum Text : int32_t {
    TEXT_WRECKED = 3045,
    TEXT_RACE_OVER = 3014,
    TEXT_TARGET_MET = 3019,
    TEXT_TARGET_MISSED = 3020,
    TEXT_COP_TOO_LATE = 3069,
    TEXT_COP_CHASE_WON = 1009,
    TEXT_CHASE_LOST = 1040,
    TEXT_NO_WINNER = 3037,
    TEXT_PLAYER1_WINS = 3035,
    // A duel's second racer is second.
    TEXT_SECOND = CWinFinishRace::PlaceTextID(2),
    // Must stay TEXT_PLAYER1_WINS + 1: VersusCopSecond adds the player index, so player 1 gets
    // 3035 + 1 = 3036.
    TEXT_PLAYER2_WINS = 3036,
    TEXT_IN_TIME = 30017,
};
// Means that no text is written and the label keeps what it showed.
constexpr int32_t kNoText = -1;

// The racer must not be null.
int32_t Result(const CAppLeagueRacerData* pkRacer) { return pkRacer->m_iResultState; }

// The page-1 text of one player racing alone, and whether no second message follows.
int32_t SingleOutcome(const CAppLeagueData& kRun, const CAppLeagueRacerData& kP1, bool& bSkip) {
    // bSkip is only written on some paths; WriteOutcome clears it first, so a cop, or a fugitive
    // who is not wrecked, keeps false.
    const int32_t iResult = kP1.m_iResultState;
    switch (kRun.m_iPlayMode) {
        case PLAY_RACE:
            // A wrecked racer (result 1) sees only the wreck text; any other result also gets the
            // place page.
            bSkip = iResult == 1;
            return iResult == 1 ? TEXT_WRECKED : TEXT_RACE_OVER;
        case PLAY_TIME_TRIAL:
            // A time trial never gets the second page.
            bSkip = true;
            if (iResult == 1) return TEXT_WRECKED;
            if (kRun.m_iRunMode == 0) return TEXT_RACE_OVER;
            // A best lap equal to the target counts as met.
            return kP1.m_fResultBestLap <= kRun.m_fTargetTime ? TEXT_TARGET_MET : TEXT_TARGET_MISSED;
        case PLAY_VERSUS_COP:
            if (kP1.GetRole() == ROLE_COP) return iResult == 2 ? TEXT_COP_TOO_LATE : TEXT_COP_CHASE_WON;
            if (kP1.GetRole() == ROLE_FUGITIVE) {
                if (iResult == 0) return TEXT_RACE_OVER;
                if (iResult == 1) {
                    bSkip = true;
                    return TEXT_WRECKED;
                }
                if (iResult == 2) return TEXT_CHASE_LOST;
            }
            // A role other than cop or fugitive, or a fugitive with a result outside 0..2, gets no
            // text.
            return kNoText;
        // A duel or any other mode gets no text here.
        default: return kNoText;
    }
}

// The page-1 text of one of two players in a run against the police.
int32_t VersusCopOutcome(const CAppLeagueRacerData& kRacer) {
    if (kRacer.GetRole() == ROLE_COP) return kRacer.m_iResultState == 2 ? TEXT_COP_TOO_LATE : TEXT_COP_CHASE_WON;
    if (kRacer.GetRole() == ROLE_FUGITIVE) {
        if (kRacer.m_iResultState == 0) return TEXT_RACE_OVER;
        // Unlike a player racing alone, a wrecked fugitive (result 1) gets the lost-chase text.
        if (kRacer.m_iResultState == 1 || kRacer.m_iResultState == 2) return TEXT_CHASE_LOST;
    }
    return kNoText;
}

// The page-2 text of player 0 or 1 of two in a run against the police.
int32_t VersusCopSecond(const CAppLeagueRacerData& kRacer, int iPlayer) {
    const int32_t iResult = kRacer.m_iResultState;
    // A cop not at result 2 gets the win text of its own player index.
    if (kRacer.GetRole() == ROLE_COP) return iResult == 2 ? TEXT_CHASE_LOST : TEXT_PLAYER1_WINS + iPlayer;
    if (kRacer.GetRole() == ROLE_FUGITIVE) {
        if (iResult == 0) return TEXT_PLAYER1_WINS + iPlayer;
        if (iResult == 1) return TEXT_WRECKED;
        if (iResult == 2) return TEXT_CHASE_LOST;
    }
    return kNoText;
}

void WriteText(CVeskMenuControlLabel* pkLabel, int32_t iTextId) {
    if (iTextId != kNoText) SetLabelTextID(pkLabel, iTextId);
}
}  // namespace

CWinFinishRace::CWinFinishRace(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    NameFields(m_akFields, kFieldNames);
}

CWinFinishRace::~CWinFinishRace() = default;

void CWinFinishRace::BindFields() { AddFields(m_akFields); }

void CWinFinishRace::SetupNavigation() {
    // Both text pages show the player labels; PAGE_DONE hides them.
    const bool bShowing = m_iPage == PAGE_OUTCOME || m_iPage == PAGE_SECOND;
    if (m_iPage == PAGE_SECOND) {
        // Only the second page waits for the player, so only it has the dialog frames and the
        // accept hint.
        ShowDialogFrames();
        SetNavigationTextID(NAVIGATION_ACCEPT, true, kAcceptTextId);
    } else {
        ShowOnlyBackgroundFrames({});
        SetNavigationText(NAVIGATION_ACCEPT, false, VeskString(""));
    }
    SetNavigationText(NAVIGATION_BACK, false, VeskString(""));
    const bool bTwoPlayers = CAppDataManager::Get().GetLeagueData().m_iPlayerMode != 0;
    // These two labels are hidden on every page.
    for (Field eField : {LBL_RESULT, LBL_INFO})
        if (CVeskMenuControlLabel* pkLabel = GetLabel(eField)) pkLabel->SetVisible(false);
    for (Field eField : {LBL_MULTI_PLAYER1, LBL_MULTI_PLAYER2})
        if (CVeskMenuControlLabel* pkLabel = GetLabel(eField)) pkLabel->SetVisible(bShowing && bTwoPlayers);
    if (CVeskMenuControlLabel* pkLabel = GetLabel(LBL_SINGLE_PLAYER)) pkLabel->SetVisible(bShowing && !bTwoPlayers);
}

void CWinFinishRace::OnOpening() { GoToPage(PAGE_OUTCOME); }

void CWinFinishRace::Update() {
    CAppStateWindow::Update();
    // Only the outcome page counts down.
    if (m_iPage == PAGE_OUTCOME && !m_kCountdown.Update(GetFrameInfo().m_fTime)) GoToPage(m_bSkip ? PAGE_DONE : PAGE_SECOND);
}

bool CWinFinishRace::OnActionReleased(int) {
    // On the outcome page a release does nothing here.
    if (m_iPage == PAGE_SECOND) {
        PlayConfirmSound();
        GoToPage(PAGE_DONE);
    }
    // The action goes on to the focus all the same.
    return false;
}

void CWinFinishRace::GoToPage(int32_t iPage) {
    // Set first because SetupNavigation reads m_iPage.
    m_iPage = iPage;
    const CAppLeagueData& kRun = CAppDataManager::Get().GetLeagueData();
    switch (iPage) {
        case PAGE_OUTCOME:
            m_kCountdown.Reset(kOutcomeSeconds);
            m_kCountdown.Update(GetFrameInfo().m_fTime);
            SetupNavigation();
            WriteOutcome(kRun);
            break;
        case PAGE_SECOND:
            SetupNavigation();
            WriteSecondTexts(kRun);
            break;
        case PAGE_DONE:
            SetupNavigation();
            Close();
            break;
        default: break;
    }
}

void CWinFinishRace::WriteOutcome(const CAppLeagueData& kRun) {
    // Cleared each time, since SingleOutcome sets it only on some paths and two players never set
    // it.
    m_bSkip = false;
    // A player whose racer the run lacks gets no text.
    const CAppLeagueRacerData* pkP1 = kRun.FindRacer(1);
    const CAppLeagueRacerData* pkP2 = kRun.FindRacer(2);
    if (kRun.m_iPlayerMode == 0) {
        if (pkP1) WriteText(GetLabel(LBL_SINGLE_PLAYER), SingleOutcome(kRun, *pkP1, m_bSkip));
        return;
    }
    int32_t aiTexts[2] = {kNoText, kNoText};
    if (kRun.m_iPlayMode == PLAY_DUEL) {
        // There is no winner only when both racers exist and both are wrecked; a single wreck
        // still shows the race-over text for both.
        const bool bBoth = pkP1 && pkP2 && Result(pkP1) == 1 && Result(pkP2) == 1;
        aiTexts[0] = aiTexts[1] = bBoth ? TEXT_NO_WINNER : TEXT_RACE_OVER;
    } else if (kRun.m_iPlayMode == PLAY_VERSUS_COP) {
        // Both at result 2 means no winner for either.
        if (pkP1 && pkP2 && Result(pkP1) == 2 && Result(pkP2) == 2) {
            aiTexts[0] = aiTexts[1] = TEXT_NO_WINNER;
        } else {
            if (pkP1) aiTexts[0] = VersusCopOutcome(*pkP1);
            if (pkP2) aiTexts[1] = VersusCopOutcome(*pkP2);
        }
    }
    if (pkP1) WriteText(GetLabel(LBL_MULTI_PLAYER1), aiTexts[0]);
    if (pkP2) WriteText(GetLabel(LBL_MULTI_PLAYER2), aiTexts[1]);
}

void CWinFinishRace::WriteSecondTexts(const CAppLeagueData& kRun) {
    const CAppLeagueRacerData* pkP1 = kRun.FindRacer(1);
    const CAppLeagueRacerData* pkP2 = kRun.FindRacer(2);
    if (kRun.m_iPlayerMode == 0) {
        if (!pkP1) return;
        CVeskMenuControlLabel* pkLabel = GetLabel(LBL_SINGLE_PLAYER);
        const int32_t iResult = Result(pkP1);
        switch (kRun.m_iPlayMode) {
            // A race shows the text of the racer's place.
            case PLAY_RACE: SetLabelTextID(pkLabel, PlaceTextID(pkP1->m_iResultPlace)); break;
            case PLAY_TIME_TRIAL: SetLabelText(pkLabel, VeskString("")); break;
            case PLAY_VERSUS_COP:
                // A cop shows the in-time text unless its result is 2; a fugitive shows in time,
                // wrecked or lost chase for results 0, 1 and 2.
                if (pkP1->GetRole() == ROLE_COP) WriteText(pkLabel, iResult == 2 ? TEXT_CHASE_LOST : TEXT_IN_TIME);
                if (pkP1->GetRole() == ROLE_FUGITIVE)
                    WriteText(pkLabel, iResult == 0 ? TEXT_IN_TIME : iResult == 1 ? TEXT_WRECKED : iResult == 2 ? TEXT_CHASE_LOST : kNoText);
                break;
            default: break;
        }
        return;
    }
    int32_t aiTexts[2] = {kNoText, kNoText};
    if (kRun.m_iPlayMode == PLAY_DUEL) {
        // Without the other racer there is no position to compare.
        const bool bCompare = pkP1 && pkP2;
        // The lower place is ahead: places 1 and 2 give player 1 the win and player 2 the
        // second-place text, and equal places count as player 2 ahead.
        const bool bP1Ahead = bCompare && pkP1->m_iResultPlace < pkP2->m_iResultPlace;
        // A wreck (result 1) outranks the places; without both racers, a racer who is not wrecked
        // gets no text.
        if (pkP1) aiTexts[0] = Result(pkP1) == 1 ? TEXT_WRECKED : !bCompare ? kNoText : bP1Ahead ? TEXT_PLAYER1_WINS : TEXT_SECOND;
        if (pkP2) aiTexts[1] = Result(pkP2) == 1 ? TEXT_WRECKED : !bCompare ? kNoText : bP1Ahead ? TEXT_SECOND : TEXT_PLAYER2_WINS;
    } else if (kRun.m_iPlayMode == PLAY_VERSUS_COP) {
        if (pkP1) aiTexts[0] = VersusCopSecond(*pkP1, 0);
        if (pkP2) aiTexts[1] = VersusCopSecond(*pkP2, 1);
    }
    WriteText(GetLabel(LBL_MULTI_PLAYER1), aiTexts[0]);
    WriteText(GetLabel(LBL_MULTI_PLAYER2), aiTexts[1]);
}
