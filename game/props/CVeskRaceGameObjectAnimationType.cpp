/*
 * Makes one looping animation object per node, named Animation<n> from the type's created count.
 * No object is made when the description has no node.
 */
#include "game/props/CVeskRaceGameObjectAnimationType.h"

#include "game/props/CVeskRaceGameObjectAnimation.h"

CVeskRaceGameObjectAnimationType::~CVeskRaceGameObjectAnimationType() = default;

CVeskGameObject* CVeskRaceGameObjectAnimationType::CreateObject(CVeskGameObjectDescription kDescription) {
    if (!kDescription.m_spNode) return nullptr;
    auto* pkObject = new CVeskRaceGameObjectAnimation(VeskString::Format("Animation%d", GetCreatedCount()), this);
    pkObject->Setup(kDescription.m_spNode);
    return pkObject;
}
