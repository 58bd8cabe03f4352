/*
 * Builds the horn's one 3D source from [HornSound] "Horn", keeps it at the car's position and
 * velocity, and plays it once on each Restart.
 */
#include "game/vehicles/sound/CAudibleVehicleHorn.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/vehicles/sound/CAudibleVehicle.h"

CAudibleVehicleHorn::CAudibleVehicleHorn() = default;

CAudibleVehicleHorn::~CAudibleVehicleHorn() = default;

bool CAudibleVehicleHorn::Load(CVeskIniFile* pkIni, CSndListenerId kListener) {
    // A null sound (empty name, or none handed out) still counts as loaded; every method then does
    // nothing.
    m_spSound = CAudibleVehicle::CreateSound(pkIni->GetOrAddSection("HornSound")->GetStringOrAdd("Horn", ""), kListener);
    m_bLoaded = true;
    return true;
}

void CAudibleVehicleHorn::SetPosition(const SgPoint3& kPosition) {
    if (m_spSound.Get()) m_spSound->SetPosition(kPosition);
}

void CAudibleVehicleHorn::SetVelocity(const SgPoint3& kVelocity) {
    if (m_spSound.Get()) m_spSound->SetVelocity(kVelocity);
}

void CAudibleVehicleHorn::Restart() {
    CSndSource* pkSound = m_spSound.Get();
    if (!pkSound) return;
    // Stopping first makes a press during a sounding horn start it over instead of leaving it
    // running.
    if (pkSound->IsPlaying()) pkSound->Stop();
    pkSound->Play(false);
}
