/*
 * Reads a track's fog switch, colour and intensity, adding defaults for missing keys, and builds a
 * linear depth fog property from them for a scene node. Without Load the defaults apply: fog off,
 * white, intensity 1.
 */
#include "game/world/CLevelFogSettings.h"

#include "Libraries/SgSDK/render/SgFogProperty.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskIniValueList.h"
#include "game/objects/CVeskGameObjectsState.h"

void CLevelFogSettings::Load(CVeskIniSection* pkSection) {
    if (!pkSection) return;
    const VeskString kEnabled = pkSection->GetStringOrAdd("FogEnabled", "0");
    const VeskString kColor = pkSection->GetStringOrAdd("FogColorRGB", "255, 255, 255");
    const VeskString kIntensity = pkSection->GetStringOrAdd("FogIntensity", "1");
    m_bEnabled = kEnabled.ToBool() && IsGlobalFogEnabled();
    // BYTE_TO_UNIT is 1/255: "255, 255, 255" gives 1.0 for each channel, and 128 gives about
    // 0.502.
    m_fRed = VeskListItemFloat(kColor.GetText(), ',', 0) * BYTE_TO_UNIT;
    m_fGreen = VeskListItemFloat(kColor.GetText(), ',', 1) * BYTE_TO_UNIT;
    m_fBlue = VeskListItemFloat(kColor.GetText(), ',', 2) * BYTE_TO_UNIT;
    m_fIntensity = kIntensity.ToFloat();
    // Not a number counts as below the range.
    if (!(m_fIntensity >= 0.0f)) m_fIntensity = 0.0f;
    // An intensity of 1.5 is cut to 1.
    if (m_fIntensity > 1.0f) m_fIntensity = 1.0f;
}

void CLevelFogSettings::ApplyToScene(SgPointer<SgAVObject> spNode) const {
    if (!spNode) return;
    SgPointer<SgFogProperty> spFog = new SgFogProperty;
    spFog->SetFog(m_bEnabled);
    spFog->SetFogColor(SgColor(m_fRed, m_fGreen, m_fBlue));
    spFog->SetFogFunction(SgFogProperty::FOG_Z_LINEAR);
    // Load already keeps the intensity at or above 0; the guard covers values set directly on the
    // public field.
    spFog->SetDepth(m_fIntensity < 0.0f ? 0.0f : m_fIntensity);
    spNode->AttachProperty(spFog);
    spNode->UpdateProperties();
}

bool CLevelFogSettings::IsGlobalFogEnabled() {
    CVeskIniFile* pkIni = CVeskGameObjectsState::GetApplicationIni();
    // Without an application INI the global switch counts as on.
    if (!pkIni) return true;
    return pkIni->GetOrAddSection("General")->GetStringOrAdd("GlobalFogEnabledFlag", "1").ToBool();
}
