#pragma once
// A car's skid sound: loud and high as the wheels slip, silent at or below the threshold.
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "sound/CSndListenerId.h"
#include "sound/CSndSource.h"

class CVeskIniFile;

class CAudibleVehicleSkid : public CVeskObjectVirtualNoCopy {
public:
    CAudibleVehicleSkid();
    ~CAudibleVehicleSkid() override;

    // [General] "SkidTreshold", [SkidSettings] volume and pitch ranges in percent, [SkidSounds]
    // "Skidding"; always counts as loaded.
    void Load(CVeskIniFile* pkIni, CSndListenerId kListener);
    // The mean of the four wheels' slips, clamped to 0..1, sets volume and pitch above the
    // threshold and keeps the sound looping; at or below it the sound stops.
    void Update(const float afSlips[4]);
    void Stop();

    CVeskRCPtr<CSndSource> m_spSound;
    bool m_bLoaded = false;
    float m_fAmount = 0.0f;
    // Fractions.
    float m_fMinVolume = 0.0f;
    float m_fMaxVolume = 1.0f;
    float m_fMinPitch = 0.0f;
    float m_fMaxPitch = 1.0f;
    bool m_bPlaying = false;
    float m_fTreshold = 0.2f;
};
