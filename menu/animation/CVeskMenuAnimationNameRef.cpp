/*
 * Resolves its animation by name through the manager it was queued in, on every call.
 */
#include "menu/animation/CVeskMenuAnimationNameRef.h"

#include "menu/animation/CVeskMenuAnimationManager.h"

CVeskMenuAnimationNameRef::~CVeskMenuAnimationNameRef() = default;

CVeskMenuAnimation* CVeskMenuAnimationNameRef::GetAnimation() {
    return GetManager() ? GetManager()->FindAnimation(m_kName.GetText()) : nullptr;
}
