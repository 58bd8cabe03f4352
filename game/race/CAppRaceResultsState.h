#pragma once
// What the race's loading screen and results read from the game data through the menus' side: a
// track's name and reference time by Id, and the league run's championship. The game's start-up
// installs the track name (the menus' own); until a hook is installed it answers nothing (an empty
// name, a reference time 0).
#include <cstdint>

#include "Libraries/vesksupport2/VeskString.h"

struct CAppRaceResultsState {
    VeskString (*m_pfnTrackName)(int32_t iTrackId) = nullptr;
    float (*m_pfnReferenceTime)(int32_t iTrackId) = nullptr;
    VeskString (*m_pfnChampionshipName)() = nullptr;
    int32_t (*m_pfnChampionshipNumber)() = nullptr;

    static CAppRaceResultsState& Get();
    static void ResetForTests();

    VeskString TrackName(int32_t iTrackId) const { return m_pfnTrackName ? m_pfnTrackName(iTrackId) : VeskString(); }
    float ReferenceTime(int32_t iTrackId) const { return m_pfnReferenceTime ? m_pfnReferenceTime(iTrackId) : 0.0f; }
    VeskString ChampionshipName() const { return m_pfnChampionshipName ? m_pfnChampionshipName() : VeskString(); }
    int32_t ChampionshipNumber() const { return m_pfnChampionshipNumber ? m_pfnChampionshipNumber() : 0; }
};
