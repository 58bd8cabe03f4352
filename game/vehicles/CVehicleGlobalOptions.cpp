/*
 * Reads the global vehicle options from the application INI and hands the whole run one shared
 * instance. GetVehicleGlobalOptions makes the options inside the vehicles' state on its first call
 * and reads them then. Later calls return that same object without reading again, so file edits
 * made during the run are not seen. Read passes each member's current value as the key's default,
 * adds the key when missing, then saves the file.
 */
#include "game/vehicles/CVehicleGlobalOptions.h"

#include <memory>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/objects/CVeskGameObjectsState.h"
#include "game/vehicles/CVehiclesState.h"

void CVehicleGlobalOptions::Read(CVeskIniFile* pkIni) {
    CVeskIniSection* pkSection = pkIni ? pkIni->GetOrAddSection("GlobalVehicleOptions") : nullptr;
    // Without a file or a section the defaults stay as they are, and nothing is saved.
    if (!pkSection) return;
    // The order in which the keys appear in a file that had none.
    m_bVehicleLights = pkSection->GetBoolOrAdd("VehicleLights", m_bVehicleLights);
    m_bRecalcNormalsAfterDamage = pkSection->GetBoolOrAdd("RecalcNormalsAfterDamage", m_bRecalcNormalsAfterDamage);
    m_bParticleSystems = pkSection->GetBoolOrAdd("ParticleSystems", m_bParticleSystems);
    m_bMorphing = pkSection->GetBoolOrAdd("Morphing", m_bMorphing);
    m_fGlobalMorphDelay = pkSection->GetFloatOrAdd("GlobalMorphDelay", m_fGlobalMorphDelay);
    // The key keeps its "m_" prefix, and a file must use exactly this spelling for the value to be
    // read.
    m_bUseDamageModel = pkSection->GetBoolOrAdd("m_UseDamageModel", m_bUseDamageModel);
    m_bShadows = pkSection->GetBoolOrAdd("Shadows", m_bShadows);
    m_bUsePhysicsSkin = pkSection->GetBoolOrAdd("UsePhysicsSkin", m_bUsePhysicsSkin);
    m_bDumpSG = pkSection->GetBoolOrAdd("DumpSG", m_bDumpSG);
    m_bSkipCulling = pkSection->GetBoolOrAdd("SkipCulling", m_bSkipCulling);
    // This key also has the "m_" prefix.
    m_bUseCheapNodeUpdate = pkSection->GetBoolOrAdd("m_UseCheapNodeUpdate", m_bUseCheapNodeUpdate);
    m_bUseTrackSpecificEnvMaps = pkSection->GetBoolOrAdd("UseTrackSpecificEnvMaps", m_bUseTrackSpecificEnvMaps);
    m_iScratchParticleSystemCount = pkSection->GetIntOrAdd("ScratchParticleSystemCount", m_iScratchParticleSystemCount);
    m_kScratchParticleSystemIniFileName =
        pkSection->GetStringOrAdd("ScratchParticleSystemIniFileName", m_kScratchParticleSystemIniFileName);
    m_bSurfaceDetection = pkSection->GetBoolOrAdd("SurfaceDetection", m_bSurfaceDetection);
    m_bUseUnmovableMassForDamageCalculations =
        pkSection->GetBoolOrAdd("UseUnmovableMassForDamageCalculations", m_bUseUnmovableMassForDamageCalculations);
    m_fUnmovableMassForDamageCalculations =
        pkSection->GetFloatOrAdd("UnmovableMassForDamageCalculations", m_fUnmovableMassForDamageCalculations);
    m_fAIUnmovableDamageMultiplier = pkSection->GetFloatOrAdd("AIUnmovableDamageMultiplier", m_fAIUnmovableDamageMultiplier);
    m_bUseRaycastWithRespawnVehicle = pkSection->GetBoolOrAdd("UseRaycastWithRespawnVehicle", m_bUseRaycastWithRespawnVehicle);
    m_fRaycastRespawnMargin = pkSection->GetFloatOrAdd("RaycastRespawnMargin", m_fRaycastRespawnMargin);
    m_fRaycastRespawnLength = pkSection->GetFloatOrAdd("RaycastRespawnLength", m_fRaycastRespawnLength);
    m_fHumanRespawnDelayInSeconds = pkSection->GetFloatOrAdd("HumanRespawnDelayInSeconds", m_fHumanRespawnDelayInSeconds);
    // Called on every read that reached the section, whether or not any key was added.
    pkIni->Save();
}

CVehicleGlobalOptions& GetVehicleGlobalOptions() {
    std::unique_ptr<CVehicleGlobalOptions>& rpkOptions = CVehiclesState::Get().m_pkGlobalOptions;
    // Only this first call reads the file; the pointer stays set for the rest of the state's life.
    if (!rpkOptions) {
        rpkOptions = std::make_unique<CVehicleGlobalOptions>();
        rpkOptions->Read(CVeskGameObjectsState::GetApplicationIni());
    }
    return *rpkOptions;
}
