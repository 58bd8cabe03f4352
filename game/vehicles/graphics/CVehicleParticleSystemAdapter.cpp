/*
 * Wraps a particle-system game object made from a model placeholder so that a car can start, stop
 * and steer it. Create builds the system switched off and stopped, then takes the placeholder out
 * of the model. Later, AttachToVehicle makes the system follow the car and gives it a fresh
 * director, which holds a plain back pointer to this adapter. Because of that pointer, both the
 * destructor and a repeated attach clear the old director's link before letting it go.
 */
#include "game/vehicles/graphics/CVehicleParticleSystemAdapter.h"

#include "game/effects/VehicleEffectKind.h"
#include "game/effects/particles/CParticleSystem.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameObject.h"
#include "shell/CVeskSgScene.h"

CVehicleParticleSystemAdapter::CVehicleParticleSystemAdapter(const VeskString& kName, int iWheelIndex, int iWheelPosition)
    : CVehicleAbstractSFXAdapter(kName, iWheelIndex, iWheelPosition) {}

CVehicleParticleSystemAdapter::~CVehicleParticleSystemAdapter() {
    // The system may outlive this adapter and keep calling the director.
    if (m_spDirector.IsValid()) m_spDirector->ClearAdapter();
    m_spDirector = nullptr;
}

CParticleSystem* CVehicleParticleSystemAdapter::GetParticleSystem() const {
    // Null when no effect object is set or when the object is not a particle system, so every
    // caller checks the result.
    return dynamic_cast<CParticleSystem*>(GetEffectObject());
}

bool CVehicleParticleSystemAdapter::IsRunning() const {
    const CParticleSystem* pkSystem = GetParticleSystem();
    return pkSystem && pkSystem->IsEmitterEnabled() && !pkSystem->IsStopped();
}

void CVehicleParticleSystemAdapter::Start() {
    CParticleSystem* pkSystem = GetParticleSystem();
    // A system that is already running is left alone, so a repeated Start does not cut its
    // particles short with a restart.
    if (!pkSystem || IsRunning()) return;
    pkSystem->Restart();
    pkSystem->SetEnabled(true);
}

void CVehicleParticleSystemAdapter::Stop() {
    CParticleSystem* pkSystem = GetParticleSystem();
    if (pkSystem && pkSystem->IsEmitterEnabled()) pkSystem->SetEnabled(false);
}

void CVehicleParticleSystemAdapter::AttachToVehicle(CVeskGameObject* pkVehicle) {
    CParticleSystem* pkSystem = GetParticleSystem();
    if (pkSystem) pkSystem->AttachTo(pkVehicle);
    // The old director loses its link here, so if the system still holds it, it no longer steers
    // through this adapter.
    if (m_spDirector.IsValid()) m_spDirector->ClearAdapter();
    m_spDirector = new CVehicleParticleSystemDirector(pkVehicle, this);
    if (pkSystem) pkSystem->SetDirector(m_spDirector.Get());
}

bool CVehicleParticleSystemAdapter::Create(SgNode* pkNode, CVeskIniFile* pkIni, CVeskGameLevel* pkLevel) {
    CVeskGameObject* pkObject = MakeEffectObject("ParticleSystem", pkNode, pkIni, pkLevel);
    auto* pkSystem = dynamic_cast<CParticleSystem*>(pkObject);
    // An object of another type is deleted here, because this adapter keeps only particle systems.
    if (!pkSystem) {
        delete pkObject;
        return false;
    }
    SetEffectObject(pkSystem);
    pkSystem->SetEnabled(false);
    // Stopped until the car starts it: a start then restarts the system from a fresh life.
    pkSystem->SetStopped(true);
    // Passes on the director set by an earlier AttachToVehicle, or an empty one if no attach has
    // happened yet.
    pkSystem->SetDirector(m_spDirector.Get());
    SetKind(GetVehicleEffectKind(GetName().GetText()));
    pkLevel->AddObject(pkSystem);
    pkNode->SetFlagBit(false, 1);
    // The system keeps the placeholder as its emitter; the model loses it and what hung under it.
    const SgPointer<SgNode> spKeep = pkNode;
    // Children are detached from the last index down, so each detach leaves the lower indices in
    // place.
    for (unsigned int i = pkNode->GetArrayCount(); i-- > 0;) pkNode->DetachChildAt(i);
    DetachFromParent(pkNode);
    return true;
}
