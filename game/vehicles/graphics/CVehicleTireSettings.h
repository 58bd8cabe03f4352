#pragma once
// The tire size the skid marks take (game units), kept by the graphical vehicle.
class CVeskIniFile;

struct CVehicleTireSettings {
    float m_fWidth = 3.0f;
    float m_fRadius = 4.0f;
};

// Section "TireSettings" (added when missing) of the file: "Width" and "Radius", written with their
// defaults when missing; a value outside its range takes the default.
void ReadTireSettings(CVeskIniFile* pkIni, CVehicleTireSettings& kOut);
