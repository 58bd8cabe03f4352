#pragma once
// The distances at which cars drop detail and the detail level from which each piece of
// detail-dependent work runs, read once from "UpdateStateSettings.ini" by the first update state
// and shared by every car until the program ends.
#include "Libraries/vesksupport2/CVeskRC.h"

class CVehicleUpdateStateSettings : public CVeskRC {
public:
    // Reads (and saves back) the file.
    CVehicleUpdateStateSettings();
    ~CVehicleUpdateStateSettings() override;

    // The one instance, read on first use.
    static CVehicleUpdateStateSettings& Get();
    // "min" 1 to "max" 5 in any case; any other text 0, which every level reaches.
    static int LevelFromName(const char* pcName);

    float m_fLow = 125.0f;
    float m_fLowSquared = 125.0f * 125.0f;
    float m_fMedium = 300.0f;
    float m_fMediumSquared = 300.0f * 300.0f;
    float m_fHigh = 450.0f;
    float m_fHighSquared = 450.0f * 450.0f;
    float m_fMax = 600.0f;
    float m_fMaxSquared = 600.0f * 600.0f;
    // The lowest detail level at which each switch is on.
    int m_iLighting = 3;
    int m_iSkidMarkNew = 3;
    int m_iSkidMarkExisting = 3;
    int m_iShadow = 2;
    int m_iEffects = 2;
    int m_iDriver = 2;
    int m_iUpdateLights = 3;
    int m_iUpdateWheels = 2;
    int m_iUpdateDriver = 2;
};
