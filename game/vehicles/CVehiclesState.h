#pragma once
// Process-wide state of the vehicles: the global vehicle options, read once per run.
#include <cstdint>
#include <memory>

#include "Libraries/vesksupport2/CVeskRCPtr.h"

class CVehicleGlobalOptions;
class CVehicleUpdateStateSettings;

struct CVehiclesState {
    CVehiclesState();
    ~CVehiclesState();

    std::unique_ptr<CVehicleGlobalOptions> m_pkGlobalOptions;
    // [General] "EffectHullType" of the application INI, -1 until read.
    int m_iEffectHullType = -1;
    // Game time of the last damage morph of any car, which spaces the morphs out.
    float m_fLastMorphTime = -1.0f;
    // Race records made so far: their creation order settles ties in the race order.
    uint64_t m_uiPlayerRecordsCreated = 0;
    // Impact sounds playing for all cars together; a car that is not exempt plays a new one only
    // while fewer than CAudibleVehicle::kMaxImpactSounds play.
    int m_iImpactSoundsPlaying = 0;
    // The detail-level settings, read by the first update state.
    CVeskRCPtr<CVehicleUpdateStateSettings> m_spUpdateStateSettings;

    static CVehiclesState& Get();
    // Drops the options, the hull mode, the last morph time, the record count, the impact count
    // and the detail settings, so the next use reads them again.
    static void Release();
    static void ResetForTests() { Release(); }
};
