#pragma once
// The championships of the saved progress: which are open and which of their leagues are won.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskObject.h"

class CAppGameDataChampionship : public CVeskObjectNoCopy {
public:
    static constexpr int kChampionshipCount = 4;
    static constexpr int kLeagueCount = 4;

    // New game: the first championship open, the others locked, nothing completed.
    void Reset();
    // The completed leagues of the championship (0..3); 0 outside.
    int CountCompleted(int iChampionship) const;
    void CopyFrom(const CAppGameDataChampionship& kOther);
    // A championship is completed exactly when its four leagues are, and a completed one has opened
    // the next: flags of a damaged or edited save that say otherwise are set to agree, with one
    // "Error.log" line naming the file for each championship that disagreed. Otherwise the next
    // league win would complete a championship again or never.
    void MatchCompletionToLeagues(const char* pcFile);

    // The championship chosen last in the menus.
    int32_t m_iLastChosen = 0;
    uint8_t m_abyChampionshipLocked[kChampionshipCount] = {};
    uint8_t m_abyChampionshipCompleted[kChampionshipCount] = {};
    uint8_t m_aabyLeagueCompleted[kChampionshipCount][kLeagueCount] = {};
};
