#include "game/gamedata/CAppGameDataChampionship.h"

#include <cstring>

void CAppGameDataChampionship::Reset() {
    m_iLastChosen = 0;
    for (int c = 0; c < kChampionshipCount; ++c) {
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
    memcpy(m_abyChampionshipLocked, kOther.m_abyChampionshipLocked, sizeof m_abyChampionshipLocked);
    memcpy(m_abyChampionshipCompleted, kOther.m_abyChampionshipCompleted, sizeof m_abyChampionshipCompleted);
    memcpy(m_aabyLeagueCompleted, kOther.m_aabyLeagueCompleted, sizeof m_aabyLeagueCompleted);
}
