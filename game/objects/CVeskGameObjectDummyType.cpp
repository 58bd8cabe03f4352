/*
 * Takes the described node out of its parent and refreshes the parent's world data, returning no
 * object; a null or parentless node is left untouched.
 */
#include "game/objects/CVeskGameObjectDummyType.h"

#include "shell/CVeskSgScene.h"

CVeskGameObjectDummyType::~CVeskGameObjectDummyType() = default;

CVeskGameObject* CVeskGameObjectDummyType::CreateObject(CVeskGameObjectDescription kDescription) {
    if (SgNode* pkParent = kDescription.m_spNode ? kDescription.m_spNode->GetParent() : nullptr) {
        DetachFromParent(kDescription.m_spNode);
        pkParent->Update(SgAVObject::NO_CONTROLLER_TIME);
    }
    return nullptr;
}
