/*
 * Holds which championships are open and which of their leagues are won. It sets these for a new
 * game and copies them wholesale. After a load it rewrites the completion flags and the next
 * championship's lock to follow the league flags, logging each change.
 */
#include "game/gamedata/CAppGameDataChampionship.h"

#include <cstring>

#include "Libraries/vesksupport2/VeskLog.h"
#include "Libraries/vesksupport2/VeskString.h"

void CAppGameDataChampionship::Reset() {
    m_iLastChosen = 0;
    for (int c = 0; c < kChampionshipCount; ++c) {
        // Only championship 0 starts open.
        m_abyChampionshipLocked[c] = c == 0 ? 0 : 1;
        m_abyChampionshipCompleted[c] = 0;
        for (int l = 0; l < kLeagueCount; ++l) m_aabyLeagueCompleted[c][l] = 0;
    }
}

int CAppGameDataChampionship::CountCompleted(int iChampionship) const {
    if (iChampionship < 0 || iChampionship >= kChampionshipCount) return 0;
    int iCount = 0;
    for (int l = 0; l < kLeagueCount; ++l) {
        if (m_aabyLeagueCompleted[iChampionship][l] != 0) ++iCount;
    }
    return iCount;
}

void CAppGameDataChampionship::CopyFrom(const CAppGameDataChampionship& kOther) {
    m_iLastChosen = kOther.m_iLastChosen;
    // The flags are plain byte arrays, so memcpy over their full size copies every championship
    // and league in one step.
    memcpy(m_abyChampionshipLocked, kOther.m_abyChampionshipLocked, sizeof m_abyChampionshipLocked);
    memcpy(m_abyChampionshipCompleted, kOther.m_abyChampionshipCompleted, sizeof m_abyChampionshipCompleted);
    memcpy(m_aabyLeagueCompleted, kOther.m_aabyLeagueCompleted, sizeof m_aabyLeagueCompleted);
}

void CAppGameDataChampionship::MatchCompletionToLeagues(const char* pcFile) {
    for (int c = 0; c < kChampionshipCount; ++c) {
        const int iLeagues = CountCompleted(c);
        const bool bCompleted = iLeagues == kLeagueCount;
        const bool bMarked = m_abyChampionshipCompleted[c] != 0;
        // Example: index 0 with all 4 leagues won and index 1 still locked gives bNextLocked, so
        // index 1 is opened even when index 0 was already marked completed.
        const bool bNextLocked = bCompleted && c + 1 < kChampionshipCount && m_abyChampionshipLocked[c + 1] != 0;
        // Championships whose flag already agrees and that leave no next one locked are skipped;
        // only the rest are changed and logged.
        if (bCompleted == bMarked && !bNextLocked) continue;
        m_abyChampionshipCompleted[c] = bCompleted ? 1 : 0;
        if (bNextLocked) m_abyChampionshipLocked[c + 1] = 0;
        // The last championship has no next one to open.
        const char* pcTaken = !bCompleted ? "not completed"
                              : c + 1 < kChampionshipCount ? "completed and the next one opened"
                                                           : "completed";
        // Logs c + 1 so championships are numbered from 1; a null file name prints as empty.
        VeskErrorLog(VeskString::Format("%s: championship %d has %d of %d leagues won but is marked %s%s; it is taken as %s",
                                        pcFile ? pcFile : "", c + 1, iLeagues, kLeagueCount,
                                        bMarked ? "completed" : "not completed",
                                        bNextLocked ? " with the next one locked" : "", pcTaken)
                         .GetText());
    }
}
