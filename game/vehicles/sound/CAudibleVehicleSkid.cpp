/*
 * Reads the skid threshold, the volume and pitch ranges and the sound, then turns each update's
 * four wheel slips into one amount that drives a looping sound. m_bPlaying remembers whether the
 * loop was started, so Play and Stop are each sent once per skid.
 */
#include "game/vehicles/sound/CAudibleVehicleSkid.h"

#include <algorithm>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskNumberText.h"
#include "game/vehicles/sound/CAudibleVehicle.h"

CAudibleVehicleSkid::CAudibleVehicleSkid() = default;

CAudibleVehicleSkid::~CAudibleVehicleSkid() = default;

void CAudibleVehicleSkid::Load(CVeskIniFile* pkIni, CSndListenerId kListener) {
    const char* pcFile = pkIni->GetPath().GetText();
    // The threshold is read from [General] and compared with the averaged amount, so 0.2 means a
    // mean slip above one fifth.
    m_fTreshold = VeskSectionFloatOrAdd(pkIni->GetOrAddSection("General"), "SkidTreshold", 0.2f, pcFile);
    CVeskIniSection* pkSettings = pkIni->GetOrAddSection("SkidSettings");
    // Percent becomes a fraction: SkidMaxVolume=80 gives 0.8.
    m_fMinVolume = VeskSectionFloatOrAdd(pkSettings, "SkidMinVolume", 0.0f, pcFile) * 0.01f;
    m_fMaxVolume = VeskSectionFloatOrAdd(pkSettings, "SkidMaxVolume", 100.0f, pcFile) * 0.01f;
    m_fMinPitch = VeskSectionFloatOrAdd(pkSettings, "SkidMinPitch", 0.0f, pcFile) * 0.01f;
    m_fMaxPitch = VeskSectionFloatOrAdd(pkSettings, "SkidMaxPitch", 100.0f, pcFile) * 0.01f;
    m_spSound = CAudibleVehicle::CreateSound(pkIni->GetOrAddSection("SkidSounds")->GetStringOrAdd("Skidding", ""), kListener);
    m_bLoaded = true;
}

void CAudibleVehicleSkid::Update(const float afSlips[4]) {
    // Example: slips 0.4, 0.6, 0.2 and 0.0 give 0.3; with the default ranges and threshold the
    // sound plays at volume 0.3 and pitch 0.3.
    m_fAmount = std::clamp((afSlips[0] + afSlips[1] + afSlips[2] + afSlips[3]) * 0.25f, 0.0f, 1.0f);
    if (m_fAmount > m_fTreshold) {
        if (CSndSource* pkSound = m_spSound.Get()) {
            pkSound->SetVolume(m_fMinVolume + m_fAmount * (m_fMaxVolume - m_fMinVolume));
            pkSound->SetPitch(m_fMinPitch + m_fAmount * (m_fMaxPitch - m_fMinPitch));
            // Only the first frame above the threshold starts the loop; later frames just retune
            // it.
            if (!m_bPlaying) pkSound->Play(true);
        }
        m_bPlaying = true;
    } else {
        Stop();
    }
}

void CAudibleVehicleSkid::Stop() {
    // A skid never started sends no Stop.
    if (m_bPlaying && m_spSound.Get()) m_spSound->Stop();
    m_bPlaying = false;
}
