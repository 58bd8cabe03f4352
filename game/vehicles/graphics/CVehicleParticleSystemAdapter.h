#pragma once
// A car's particle system: smoke, sparks and spray at the wheels, engine fire and smoke. Once the
// car is known a director of its own steers the system from the car's state.
#include "game/vehicles/graphics/CVehicleAbstractSFXAdapter.h"
#include "game/vehicles/graphics/CVehicleParticleSystemDirector.h"

class CParticleSystem;

class CVehicleParticleSystemAdapter : public CVehicleAbstractSFXAdapter {
public:
    CVehicleParticleSystemAdapter(const VeskString& kName, int iWheelIndex, int iWheelPosition);
    // The director loses its link back here before it is let go.
    ~CVehicleParticleSystemAdapter() override;

    // Restarts and enables the system unless it already runs.
    void Start() override;
    // Disables the system while it runs.
    void Stop() override;
    // The system follows the car, and a new director for the car replaces the old one.
    void AttachToVehicle(CVeskGameObject* pkVehicle) override;
    // The system starts switched off and stopped, with this adapter's director; the placeholder
    // and what hung under it leave the model.
    bool Create(SgNode* pkNode, CVeskIniFile* pkIni, CVeskGameLevel* pkLevel) override;

    CParticleSystem* GetParticleSystem() const;
    // The system emits: enabled and not stopped.
    bool IsRunning() const;
    CVehicleParticleSystemDirector* GetDirector() const { return m_spDirector.Get(); }

private:
    CVeskRCPtr<CVehicleParticleSystemDirector> m_spDirector;
};
