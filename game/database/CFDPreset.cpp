/*
 * Builds a controller preset record: a virtual device Id, then two strings for the preset's name
 * and its file name.
 */
#include "game/database/CFDPreset.h"

CFDPreset::CFDPreset() {
    m_pkVirtualDeviceId = Add<CFixedPropIntType>("VirtualDeviceId");
    m_pkPresetName = Add<CFixedPropStringType>("PresetName");
    m_pkPresetIniFileName = Add<CFixedPropStringType>("PresetIniFileName");
}

CFDPreset::~CFDPreset() = default;
