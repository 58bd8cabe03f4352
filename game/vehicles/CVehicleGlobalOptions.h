#pragma once
// Section "GlobalVehicleOptions" of the application INI: switches and values every vehicle part
// consults. Read once per run on first use (missing keys written with their defaults and the file
// saved), then kept until the vehicles' state is released.
#include <cstdint>

#include "Libraries/vesksupport2/VeskString.h"

class CVeskIniFile;

class CVehicleGlobalOptions {
public:
    // Reads the section (added when missing), every key with write-back, and saves the file. No
    // range checks: the values stand as written.
    void Read(CVeskIniFile* pkIni);

    bool m_bRecalcNormalsAfterDamage = true;
    bool m_bVehicleLights = true;
    bool m_bParticleSystems = true;
    bool m_bMorphing = true;
    bool m_bShadows = true;
    bool m_bUsePhysicsSkin = false;
    bool m_bDumpSG = false;
    bool m_bSkipCulling = false;
    bool m_bUseCheapNodeUpdate = false;
    bool m_bUseDamageModel = true;
    bool m_bUseTrackSpecificEnvMaps = true;
    bool m_bSurfaceDetection = true;
    int32_t m_iScratchParticleSystemCount = 3;
    VeskString m_kScratchParticleSystemIniFileName{"scratch_particles.ini"};
    float m_fGlobalMorphDelay = 0.0f;
    int32_t m_iReserved = 0;
    bool m_bUseUnmovableMassForDamageCalculations = false;
    float m_fUnmovableMassForDamageCalculations = 2000.0f;
    float m_fAIUnmovableDamageMultiplier = 0.25f;
    bool m_bUseRaycastWithRespawnVehicle = false;
    float m_fRaycastRespawnMargin = 3.0f;
    float m_fRaycastRespawnLength = 100.0f;
    float m_fHumanRespawnDelayInSeconds = 1.0f;
};

// The run's options, read from the application INI on first use.
CVehicleGlobalOptions& GetVehicleGlobalOptions();
