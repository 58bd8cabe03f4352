#pragma once
// A track's fog, read from its fog section and put on the scene root as a fog property. The track
// switches it on; the application INI's [General] "GlobalFogEnabledFlag" can keep it off for
// every track.
#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/core/SgPointer.h"

class CVeskIniSection;

struct CLevelFogSettings {
    static constexpr float BYTE_TO_UNIT = 0.003921569f;

    bool m_bEnabled = false;
    float m_fRed = 1.0f;
    float m_fGreen = 1.0f;
    float m_fBlue = 1.0f;
    // Kept in 0..1.
    float m_fIntensity = 1.0f;

    // "FogEnabled", "FogColorRGB" (0..255 each) and "FogIntensity", each added with its default
    // when missing; the global switch is read only when the track enables its fog.
    void Load(CVeskIniSection* pkSection);
    // A new fog property at the head of the node's properties, and the node's render state
    // recomputed. The node is held for the call only.
    void ApplyToScene(SgPointer<SgAVObject> spNode) const;

    // [General] "GlobalFogEnabledFlag" of the application INI, added as "1" when missing.
    static bool IsGlobalFogEnabled();
};
