/*
 * Looks up the animation by its stored name in the manager; null without a manager.
 */
#include "menu/CVeskMenuAnimationNameRef.h"

#include "menu/CVeskMenuAnimationManager.h"

CVeskMenuAnimationNameRef::~CVeskMenuAnimationNameRef() = default;

CVeskMenuAnimation* CVeskMenuAnimationNameRef::GetAnimation() {
    return GetManager() ? GetManager()->FindAnimation(m_kName.GetText()) : nullptr;
}
