/*
 * Creates a water object for a node, reads the wave settings from the node's [Water] section and
 * lets the node also serve as the object's extra node.
 */
#include "game/props/CVeskGameObjectWaterType.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/props/CVeskGameObjectWater.h"

CVeskGameObjectWaterType::~CVeskGameObjectWaterType() = default;

CVeskGameObject* CVeskGameObjectWaterType::CreateObject(CVeskGameObjectDescription kDescription) {
    SgNode* pkNode = kDescription.m_spNode;
    if (!pkNode || !kDescription.m_pkIni) return nullptr;
    CVeskIniSection* pkSection = kDescription.m_pkIni->GetOrAddSection("Water");
    CVeskWaterSettings kSettings;
    kSettings.m_fWavePeriodY = pkSection->GetFloatOrAdd("waveperiodY", 3.0f);
    kSettings.m_fWavePeriodX = pkSection->GetFloatOrAdd("waveperiodX", 3.0f);
    kSettings.m_fWaveTime = pkSection->GetFloatOrAdd("wavetime", 5.0f);
    kSettings.m_fWaveAmplitude = pkSection->GetFloatOrAdd("waveamp", 5.0f);
    // The name joins the node name and the type's created count: node "Lake" at a count of 2 gives
    // "Lake_2", and a node with no name gives "_2".
    auto* pkWater = new CVeskGameObjectWater(
        VeskString::Format("%s_%d", pkNode->GetName() ? pkNode->GetName() : "", GetCreatedCount()), this, kSettings);
    pkWater->SetNode(pkNode, pkWater->GetVizMode());
    pkWater->SetExtraNode(pkNode, true);
    return pkWater;
}
