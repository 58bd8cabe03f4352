/*
 * Builds a lamp from a scene node, taking its kind from the node's name and its geometry from the
 * first child that casts to SgGeometry; a null node gives a null name and no geometry.
 */
#include "game/vehicles/CGlowableObject.h"

#include "game/vehicles/VehicleEffectKind.h"

CGlowableObject::CGlowableObject(SgNode* pkNode) : m_iKind(GetVehicleEffectKind(pkNode ? pkNode->GetName() : nullptr)) {
    for (unsigned int i = 0; pkNode && i < pkNode->GetArrayCount(); ++i) {
        if (auto* pkGeometry = SgDynamicCast<SgGeometry>(pkNode->GetAt(i))) {
            m_spGeometry = pkGeometry;
            break;
        }
    }
}

CGlowableObject::~CGlowableObject() = default;
