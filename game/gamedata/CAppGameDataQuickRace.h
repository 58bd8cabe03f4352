#pragma once
// The quick-race choices of the saved progress, as the game menus read and write them.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskObject.h"

class CAppGameDataQuickRace : public CVeskObjectNoCopy {
public:
    // The new-game values.
    void Reset() {
        m_iQuickRace1 = 0;
        m_iQuickRace2 = 0;
        m_iQuickRace3 = 10;
        m_iQuickRace4 = 0;
        m_iQuickRace5 = 6;
        m_iQuickRace6 = 6;
        m_iQuickRace7 = 0;
        m_iQuickRace8 = 0;
        m_iQuickRace9 = 1;
        m_iQuickRace10 = 1;
        m_iQuickRace11 = 0;
        m_byQuickRaceFlag1 = m_byQuickRaceFlag2 = m_byQuickRaceFlag3 = m_byQuickRaceFlag4 = m_byQuickRaceFlag5 = 1;
        m_iQuickRace12 = 1;
    }

    int32_t m_iQuickRace1 = 0;
    int32_t m_iQuickRace2 = 0;
    int32_t m_iQuickRace3 = 10;
    int32_t m_iQuickRace4 = 0;
    int32_t m_iQuickRace5 = 6;
    int32_t m_iQuickRace6 = 6;
    int32_t m_iQuickRace7 = 0;
    int32_t m_iQuickRace8 = 0;
    int32_t m_iQuickRace9 = 1;
    int32_t m_iQuickRace10 = 1;
    int32_t m_iQuickRace11 = 0;
    uint8_t m_byQuickRaceFlag1 = 1;
    uint8_t m_byQuickRaceFlag2 = 1;
    uint8_t m_byQuickRaceFlag3 = 1;
    uint8_t m_byQuickRaceFlag4 = 1;
    uint8_t m_byQuickRaceFlag5 = 1;
    int32_t m_iQuickRace12 = 1;
};
