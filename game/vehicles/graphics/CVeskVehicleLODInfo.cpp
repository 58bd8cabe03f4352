/*
 * Starts the four file and node names empty; destruction clears the glowables and drops the morph
 * and texture changer.
 */
#include "game/vehicles/graphics/CVeskVehicleLODInfo.h"

CVeskVehicleLODInfo::CVeskVehicleLODInfo() : m_kModelFile(""), m_kModelNodeName(""), m_kDamageFile(""), m_kDamageNodeName("") {}

CVeskVehicleLODInfo::~CVeskVehicleLODInfo() {
    m_kGlowables.Clear(true);
    m_spTextureChanger = nullptr;
    m_spMorph = nullptr;
}
