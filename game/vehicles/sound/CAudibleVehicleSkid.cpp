#include "game/vehicles/sound/CAudibleVehicleSkid.h"

#include <algorithm>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/vehicles/sound/CAudibleVehicle.h"

CAudibleVehicleSkid::CAudibleVehicleSkid() = default;

CAudibleVehicleSkid::~CAudibleVehicleSkid() = default;

void CAudibleVehicleSkid::Load(CVeskIniFile* pkIni, CSndListenerId kListener) {
    m_fTreshold = pkIni->GetOrAddSection("General")->GetFloatOrAdd("SkidTreshold", 0.2f);
    CVeskIniSection* pkSettings = pkIni->GetOrAddSection("SkidSettings");
    m_fMinVolume = pkSettings->GetFloatOrAdd("SkidMinVolume", 0.0f) * 0.01f;
    m_fMaxVolume = pkSettings->GetFloatOrAdd("SkidMaxVolume", 100.0f) * 0.01f;
    m_fMinPitch = pkSettings->GetFloatOrAdd("SkidMinPitch", 0.0f) * 0.01f;
    m_fMaxPitch = pkSettings->GetFloatOrAdd("SkidMaxPitch", 100.0f) * 0.01f;
    m_spSound = CAudibleVehicle::CreateSound(pkIni->GetOrAddSection("SkidSounds")->GetStringOrAdd("Skidding", ""), kListener);
    m_bLoaded = true;
}

void CAudibleVehicleSkid::Update(const float afSlips[4]) {
    m_fAmount = std::clamp((afSlips[0] + afSlips[1] + afSlips[2] + afSlips[3]) * 0.25f, 0.0f, 1.0f);
    if (m_fAmount > m_fTreshold) {
        if (CSndSource* pkSound = m_spSound.Get()) {
            pkSound->SetVolume(m_fMinVolume + m_fAmount * (m_fMaxVolume - m_fMinVolume));
            pkSound->SetPitch(m_fMinPitch + m_fAmount * (m_fMaxPitch - m_fMinPitch));
            if (!m_bPlaying) pkSound->Play(true);
        }
        m_bPlaying = true;
    } else {
        Stop();
    }
}

void CAudibleVehicleSkid::Stop() {
    if (m_bPlaying && m_spSound.Get()) m_spSound->Stop();
    m_bPlaying = false;
}
