#pragma once
// The quick-race choices of the saved progress, as the game menus read and write them. The save
// stream writes the first car's colour before the second car (CAppGameData::Save).
#include <cstdint>

#include "Libraries/vesksupport2/CVeskObject.h"

class CAppGameDataQuickRace : public CVeskObjectNoCopy {
public:
    // Player modes.
    static constexpr int32_t kOnePlayer = 0;
    static constexpr int32_t kTwoPlayers = 1;
    // The first player's roles.
    static constexpr int32_t kRoleNone = 0;
    static constexpr int32_t kRoleCop = 3;
    static constexpr int32_t kRoleFugitive = 4;
    // A track index at or above this names the track of index - offset driven the other way.
    static constexpr int32_t kReverseTrackOffset = 20;

    // The new-game values.
    void Reset() {
        m_iPlayerMode = kOnePlayer;
        m_iPlayMode = 0;
        m_iTrack = 10;
        m_iTimeOfDay = 0;
        m_iCar1 = 6;
        m_iCar2 = 6;
        m_iColor1 = 0;
        m_iColor2 = 0;
        m_iLaps = 1;
        m_iRunValue = 1;
        m_iRole = kRoleNone;
        m_byDamage = m_byTraffic = m_byPolice = m_byGhostCar = m_byCatchUp = 1;
        m_iDifficulty = 1;
    }

    int32_t m_iPlayerMode = kOnePlayer;
    // AppDataType::PlayMode: 0 Race, 1 TimeTrial, 2 Duel, 3 VersusCop.
    int32_t m_iPlayMode = 0;
    // Track Id - 1, plus kReverseTrackOffset for the reverse direction.
    int32_t m_iTrack = 10;
    int32_t m_iTimeOfDay = 0;
    // Car Id - 1 of the first and the second player.
    int32_t m_iCar1 = 6;
    int32_t m_iCar2 = 6;
    int32_t m_iColor1 = 0;
    int32_t m_iColor2 = 0;
    // The item of the laps choice, not a lap count.
    int32_t m_iLaps = 1;
    // Handed to the run by the race set-up.
    int32_t m_iRunValue = 1;
    // The first player's role: kRoleNone, kRoleCop or kRoleFugitive.
    int32_t m_iRole = kRoleNone;
    uint8_t m_byDamage = 1;
    uint8_t m_byTraffic = 1;
    uint8_t m_byPolice = 1;
    uint8_t m_byGhostCar = 1;
    uint8_t m_byCatchUp = 1;
    // 0..2.
    int32_t m_iDifficulty = 1;
};
