#pragma once
// The stand-in's share of loading a track's settings, in the race controller's order: the
// sections of the chosen time of day, the day or night flags, the colour morph, the fog, the
// time-of-day macros in the node texts (before the level's objects are created) and the shadow
// skin. The sun comes with the vehicles' lighting.
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/track/CShadowSkin.h"

class CRaceGameLevel;
class CVeskIniFile;
struct CVeskGameFrameInfo;

struct PelvorTrackSections {
    const char* pcMorph;
    const char* pcFog;
    const char* pcSun;
    const char* pcTimeOfDay;
};

// Time of day 1, 2 and 3 pick the sections ending in 2, 3 and 4; any other value the plain ones.
PelvorTrackSections PelvorChooseTrackSections(int iTimeOfDay);
// Works on the level's loaded scene; the track's INI is not saved. Returns the track's shadow
// skin, for the visibility manager once it is finished (null without an INI).
CVeskRCPtr<CShadowSkin> PelvorLoadTrackSettings(CRaceGameLevel& kLevel, CVeskIniFile* pkTrackIni, int iTimeOfDay,
                                                const CVeskGameFrameInfo& kInfo);
