#pragma once
// One looping sound of a car's engine: its sound type, its curves per gear and its source.
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "sound/CSndEngineGearSettings.h"
#include "sound/CSndSource.h"

class CSndEngineSoundLayer : public CVeskObjectNoCopy {
public:
    CSndEngineSoundLayer() = default;
    ~CSndEngineSoundLayer();

    // Empty settings for the next gear; null when no room could be had.
    CSndEngineGearSettings* AddGearSettings();
    void ClearGearSettings();
    int GetGearCount() const { return m_kGearSettings.GetCount(); }
    // Null for a gear the layer has no settings of.
    const CSndEngineGearSettings* GetGearSettings(int iGear) const {
        return iGear >= 0 && iGear < m_kGearSettings.GetCount() ? m_kGearSettings[iGear] : nullptr;
    }

    CSndSource* GetSource() const { return m_spSource.Get(); }

    // Owned.
    CVeskArray<CSndEngineGearSettings*> m_kGearSettings;
    // Selects "SoundNamePCM" as the sound; never set.
    bool m_bFilterMode = false;
    VeskString m_kSoundNamePCM;
    VeskString m_kSoundNameVAG;
    // Made at the layer's first successful reading; null while sound output failed.
    CVeskRCPtr<CSndSource> m_spSource;
    bool m_bEnabled = true;
    bool m_bStarted = false;
};
