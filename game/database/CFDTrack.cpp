/*
 * Builds a track record: the Id of its name text, three file name strings for folder, VRF name and
 * INI, then a lock value.
 */
#include "game/database/CFDTrack.h"

CFDTrack::CFDTrack() {
    m_pkTextIdName = Add<CFixedPropIntType>("TextIdName");
    m_pkVRFFolder = Add<CFixedPropStringType>("VRFFolder");
    m_pkVRFName = Add<CFixedPropStringType>("VRFName");
    m_pkIniFilename = Add<CFixedPropStringType>("IniFilename");
    m_pkLocked = Add<CFixedPropIntType>("Locked");
}

CFDTrack::~CFDTrack() = default;
