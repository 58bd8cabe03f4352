/*
 * Looks up the animation named by the control's current state name in the manager; null when there
 * is no control or no manager.
 */
#include "menu/CVeskMenuAnimationControlRef.h"

#include "menu/CVeskMenuAnimationManager.h"
#include "menu/CVeskMenuControl.h"

CVeskMenuAnimationControlRef::~CVeskMenuAnimationControlRef() = default;

CVeskMenuAnimation* CVeskMenuAnimationControlRef::GetAnimation() {
    if (!m_pkControl || !GetManager()) return nullptr;
    return GetManager()->FindAnimation(m_pkControl->GetCurrentStateName().GetText());
}
