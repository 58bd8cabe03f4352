#pragma once
// Process-wide state of the physics layer that outlives a level: the wheel flags gathered from the
// vehicles of a race, the counter that names wheel templates and materials, and the vehicle tuning
// data set.
#include <cstdint>

class CPhysicsDataSet;

struct CPhysicsState {
    // Bits 11 to 31 of the creation flags of every vehicle made since the last reset; the race
    // controller hands them to the world's wheels.
    uint32_t m_uiWheelFlags = 0;
    // Counts wheel templates over the whole run, so that every wheel material gets a name of its
    // own; a new race does not restart it.
    uint32_t m_uiWheelCounter = 0;
    // Loaded on first use, freed by CPhysicsDataSet::Release.
    CPhysicsDataSet* m_pkDataSet = nullptr;

    static CPhysicsState& Get();
    // Frees the data set and restores every value above.
    static void ResetForTests();
};
