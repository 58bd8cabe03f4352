/*
 * Stores and reads the follow target through an object handle, casting between the game object and
 * its object-reference base in each direction.
 */
#include "game/cameras/properties/CVeskCameraPropertyDynamicFollow.h"

#include "game/objects/CVeskGameObject.h"

CVeskCameraPropertyDynamicFollow::~CVeskCameraPropertyDynamicFollow() = default;

void CVeskCameraPropertyDynamicFollow::SetTarget(CVeskGameObject* pkTarget) {
    m_kTarget = static_cast<CVeskObjectWithRefProp*>(pkTarget);
}

CVeskGameObject* CVeskCameraPropertyDynamicFollow::GetTarget() const {
    return static_cast<CVeskGameObject*>(m_kTarget.Get());
}
