#pragma once
// The numbers of the cameras' settings file "CinematicDirector.ini", read as the sections' own
// getters read them (a missing key is added with the value held), except that text which is no
// number keeps the value held, with an "Error.log" line naming the file, the section and the key.
#include "Libraries/vesksupport2/VeskNumberText.h"
#include "game/cameras/CVeskGameObjectCinematicDirector.h"

inline float CameraSettingFloat(CVeskIniSection* pkSection, const char* pcKey, float fHeld) {
    return VeskSectionFloatOrAdd(pkSection, pcKey, fHeld, CVeskGameObjectCinematicDirector::INI_FILE_NAME);
}

inline int CameraSettingInt(CVeskIniSection* pkSection, const char* pcKey, int iHeld) {
    return VeskSectionIntOrAdd(pkSection, pcKey, iHeld, CVeskGameObjectCinematicDirector::INI_FILE_NAME);
}
