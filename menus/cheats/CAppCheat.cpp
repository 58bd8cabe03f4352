/*
 * Holds each cheat's button sequence and effect, and the matcher that walks a sequence one offered
 * button at a time. Each cheat keeps its own position in its sequence. Offer advances that
 * position, restarts it on a wrong button, and on the last button resets it, calls the cheat's
 * Execute and plays the cheat sound. The unlock effects write the game data held by the data
 * manager. The finish effects store a result code in its league data for the next race to pick up.
 */
#include "menus/cheats/CAppCheat.h"

#include "game/gamedata/CAppDataManager.h"
#include "sound/CSndEnginePC.h"

namespace {

// The sequences. Each ends with Circle, which appears nowhere else, and none is the end of
// another: so no sequence holds another and none ends with the start of another, and entering
// one never completes a second one, even right after a third.
constexpr int32_t kUnlockAllCarsAndTracks[] = {CHEAT_L1, CHEAT_L1, CHEAT_R1, CHEAT_R1,
                                              CHEAT_L2, CHEAT_R2, CHEAT_SQUARE, CHEAT_CIRCLE};
constexpr int32_t kUnlockAllCars[] = {CHEAT_R1, CHEAT_L1, CHEAT_R1, CHEAT_L1,
                                     CHEAT_SQUARE, CHEAT_SQUARE, CHEAT_L2, CHEAT_CIRCLE};
constexpr int32_t kUnlockAllTracks[] = {CHEAT_L2, CHEAT_R2, CHEAT_L2, CHEAT_R2,
                                       CHEAT_L1, CHEAT_R1, CHEAT_SQUARE, CHEAT_CIRCLE};
constexpr int32_t kUnlockAllChampionships[] = {CHEAT_SQUARE, CHEAT_L1, CHEAT_SQUARE, CHEAT_R1,
                                              CHEAT_SQUARE, CHEAT_L2, CHEAT_SQUARE, CHEAT_CIRCLE};
constexpr int32_t kUnlockAllChampionshipsPlus[] = {CHEAT_SQUARE, CHEAT_L1, CHEAT_SQUARE, CHEAT_R1, CHEAT_SQUARE,
                                                  CHEAT_L2, CHEAT_SQUARE, CHEAT_R2, CHEAT_SQUARE, CHEAT_CIRCLE};
constexpr int32_t kFinishFirstNoHighscore[] = {CHEAT_R1, CHEAT_R1, CHEAT_R1, CHEAT_L1, CHEAT_L1,
                                              CHEAT_L1, CHEAT_R2, CHEAT_R2, CHEAT_SQUARE, CHEAT_CIRCLE};
constexpr int32_t kFinishFirstWithHighscore[] = {CHEAT_R1, CHEAT_R1, CHEAT_R1, CHEAT_L1, CHEAT_L1,
                                                CHEAT_L1, CHEAT_L2, CHEAT_L2, CHEAT_SQUARE, CHEAT_CIRCLE};
constexpr int32_t kFinishLastNoHighscore[] = {CHEAT_L1, CHEAT_L1, CHEAT_L1, CHEAT_R1, CHEAT_R1,
                                             CHEAT_R1, CHEAT_R2, CHEAT_R2, CHEAT_SQUARE, CHEAT_CIRCLE};
constexpr int32_t kFinishLastWithHighscore[] = {CHEAT_L1, CHEAT_L1, CHEAT_L1, CHEAT_R1, CHEAT_R1,
                                               CHEAT_R1, CHEAT_L2, CHEAT_L2, CHEAT_SQUARE, CHEAT_CIRCLE};
constexpr int32_t kTotalLoss[] = {CHEAT_R2, CHEAT_L2, CHEAT_R2, CHEAT_L2, CHEAT_SQUARE,
                                 CHEAT_R2, CHEAT_L2, CHEAT_SQUARE, CHEAT_L1, CHEAT_CIRCLE};

// Every effect reaches the progress through the data manager's game data, fetched again on each
// call.
CAppGameData& GameData() { return CAppDataManager::Get().GetGameData(); }

// Every championship open with its leagues completed; with bLeaveLast the last league of the
// last championship stays to be won. A championship is marked completed with its fourth league, as
// a loaded save expects.
void CompleteChampionships(bool bLeaveLast) {
    constexpr int kChampionships = CAppGameDataChampionship::kChampionshipCount;
    constexpr int kLeagues = CAppGameDataChampionship::kLeagueCount;
    CAppGameData& kData = GameData();
    for (int c = 0; c < kChampionships; ++c) {
        kData.SetChampionshipLocked(c, false);
        for (int l = 0; l < kLeagues; ++l) {
            // Only one league can stay open. With bLeaveLast, the pair c = kChampionships - 1, l =
            // kLeagues - 1 gives false; every other pair, and every pair without bLeaveLast, gives
            // true.
            kData.SetLeagueCompleted(c, l, !(bLeaveLast && c == kChampionships - 1 && l == kLeagues - 1));
        }
        // The count is taken after the leagues are set, so the flag follows them. With bLeaveLast
        // the last championship counts kLeagues - 1 and stays not completed, while every other
        // championship is completed.
        kData.SetChampionshipCompleted(c, kData.GetChampionship().CountCompleted(c) == kLeagues);
    }
}

// Every track, and the reverse direction of all of them.
void UnlockTracksAndReverse() {
    GameData().UnlockAllTracks();
    GameData().SetReverseLocked(false);
}

}  // namespace

void CAppCheat::Offer(int32_t iButton) {
    const int32_t iCount = m_kSequence.GetCount();
    // A position outside the sequence, as SetPosition allows, only resets to 0 and drops the
    // button unmatched. An empty sequence lands here on every offer, since 0 >= 0.
    if (m_iPosition < 0 || m_iPosition >= iCount) {
        m_iPosition = 0;
        return;
    }
    if (iButton == m_kSequence[m_iPosition]) {
        // The position returns to 0 before Execute, so the same cheat can be entered again
        // straight away.
        if (++m_iPosition == iCount) {
            m_iPosition = 0;
            Execute();
            // The sound plays only when a sound engine exists; the effect has run either way.
            if (CSndEnginePC* pkSound = GetSndEngine()) pkSound->PlayOneShot(VeskString(kSound));
        }
        return;
    }
    // A wrong button can itself open the sequence. For kUnlockAllCars at position 1 (waiting for
    // L1), R1 sets the position to 1 and L2 sets it to 0.
    m_iPosition = iButton == m_kSequence[0] ? 1 : 0;
}

CAppCheatUnlockAllCarsAndTracks::CAppCheatUnlockAllCarsAndTracks()
    : CAppCheat(kUnlockAllCarsAndTracks) {}
// Besides tracks, cars and movies, this also opens every championship with all leagues completed,
// the same as the championships cheat.
void CAppCheatUnlockAllCarsAndTracks::Execute() {
    UnlockTracksAndReverse();
    GameData().UnlockAllCars();
    GameData().UnlockAllMovies();
    CompleteChampionships(false);
}

CAppCheatUnlockAllCars::CAppCheatUnlockAllCars() : CAppCheat(kUnlockAllCars) {}
void CAppCheatUnlockAllCars::Execute() { GameData().UnlockAllCars(); }

CAppCheatUnlockAllTracks::CAppCheatUnlockAllTracks() : CAppCheat(kUnlockAllTracks) {}
void CAppCheatUnlockAllTracks::Execute() { UnlockTracksAndReverse(); }

CAppCheatUnlockAllChampionships::CAppCheatUnlockAllChampionships()
    : CAppCheat(kUnlockAllChampionships) {}
void CAppCheatUnlockAllChampionships::Execute() { CompleteChampionships(false); }

CAppCheatUnlockAllChampionshipsPlus::CAppCheatUnlockAllChampionshipsPlus()
    : CAppCheat(kUnlockAllChampionshipsPlus) {}
void CAppCheatUnlockAllChampionshipsPlus::Execute() { CompleteChampionships(true); }

// This only stores the code, so a later finish cheat overwrites an earlier one until the next race
// of the league run reads m_iPendingResult.
void CAppCheatFinish::Execute() { CAppDataManager::Get().GetLeagueData().m_iPendingResult = m_iResult; }

// Each finish cheat passes its own code, 1 to 5 in the order of these constructors, for Execute to
// store.
CAppCheatFinishFirstNoHighscore::CAppCheatFinishFirstNoHighscore()
    : CAppCheatFinish(kFinishFirstNoHighscore, 1) {}
CAppCheatFinishFirstWithHighscore::CAppCheatFinishFirstWithHighscore()
    : CAppCheatFinish(kFinishFirstWithHighscore, 2) {}
CAppCheatFinishLastNoHighscore::CAppCheatFinishLastNoHighscore()
    : CAppCheatFinish(kFinishLastNoHighscore, 3) {}
CAppCheatFinishLastWithHighscore::CAppCheatFinishLastWithHighscore()
    : CAppCheatFinish(kFinishLastWithHighscore, 4) {}
CAppCheatTotalLoss::CAppCheatTotalLoss() : CAppCheatFinish(kTotalLoss, 5) {}
