/*
 * Raises a fugitive's damage scale for the one collision in which a police car hits it. The scale
 * is raised before the base handler runs and set back afterwards, so the increase never carries
 * into later collisions.
 */
#include "game/vehicles/CAppVehicleCollisionHandler.h"

#include <algorithm>

#include "game/objects/CVeskGameObject.h"
#include "game/physics/CPhysicalCollision.h"
#include "game/physics/CPhysicalObject.h"
#include "game/vehicles/CAppPlayerVehicle.h"

namespace {

constexpr int kCollisionRolePolice = 3;
constexpr int kCollisionRoleFugitive = 4;

CVeskGameObject* OwnerOf(const CPhysicalObject* pkObject) {
    return pkObject ? static_cast<CVeskGameObject*>(pkObject->GetOwner()) : nullptr;
}

}  // namespace

CAppVehicleCollisionHandler::~CAppVehicleCollisionHandler() = default;

void CAppVehicleCollisionHandler::OnCollision(CPhysicalCollisionInfo* pkInfo) {
    auto* pkVehicle = dynamic_cast<CAppPlayerVehicle*>(GetVehicle());
    if (!pkVehicle) return;
    const float fScale = GetDamageScale();
    // Only when this fugitive is the collision's first object.
    if (pkInfo && pkVehicle->GetInfo().m_iRole == kCollisionRoleFugitive && OwnerOf(pkInfo->GetFirstObject()) == pkVehicle) {
        auto* pkPolice = dynamic_cast<CAppPlayerVehicle*>(OwnerOf(pkInfo->GetSecondObject()));
        if (pkPolice && pkPolice->GetInfo().m_iRole == kCollisionRolePolice && pkPolice->GetCollisionHandler())
            SetDamageScale(std::min(1.0f, fScale + pkPolice->GetCollisionHandler()->GetAttackDamage()));
    }
    CVehicleCollisionHandler::OnCollision(pkInfo);
    SetDamageScale(fScale);
}
