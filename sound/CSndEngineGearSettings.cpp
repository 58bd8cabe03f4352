/*
 * Gives each gear curve the name the engine-sound file uses for it; an index outside the enum
 * gives an empty name.
 */
#include "sound/CSndEngineGearSettings.h"

const char* CSndEngineGearSettings::GetCurveName(int iCurve) {
    static const char* const s_apcNames[CURVE_COUNT] = {"VolumeUp", "VolumeDown", "PitchUp", "PitchDown"};
    return iCurve >= 0 && iCurve < CURVE_COUNT ? s_apcNames[iCurve] : "";
}
