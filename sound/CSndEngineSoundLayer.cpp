/*
 * Owns a layer's per-gear settings as raw pointers. Adding makes one, and clearing or destroying
 * the layer deletes every one.
 */
#include "sound/CSndEngineSoundLayer.h"

CSndEngineSoundLayer::~CSndEngineSoundLayer() { ClearGearSettings(); }

CSndEngineGearSettings* CSndEngineSoundLayer::AddGearSettings() {
    CSndEngineGearSettings* pkSettings = new CSndEngineGearSettings;
    // When the array cannot grow, the new settings are deleted here and the caller gets null.
    if (!m_kGearSettings.Add(pkSettings)) {
        delete pkSettings;
        return nullptr;
    }
    return pkSettings;
}

void CSndEngineSoundLayer::ClearGearSettings() {
    for (int i = 0; i < m_kGearSettings.GetCount(); ++i) delete m_kGearSettings[i];
    m_kGearSettings.Clear(true);
}
