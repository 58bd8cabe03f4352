/*
 * Looks the animation up on every call by the control's current state name, through the manager
 * the reference was queued in.
 */
#include "menu/animation/CVeskMenuAnimationControlRef.h"

#include "menu/animation/CVeskMenuAnimationManager.h"
#include "menu/controls/CVeskMenuControl.h"

CVeskMenuAnimationControlRef::~CVeskMenuAnimationControlRef() = default;

CVeskMenuAnimation* CVeskMenuAnimationControlRef::GetAnimation() {
    if (!m_pkControl || !GetManager()) return nullptr;
    return GetManager()->FindAnimation(m_pkControl->GetCurrentStateName().GetText());
}
