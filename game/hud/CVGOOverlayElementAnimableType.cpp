/*
 * Creates animable elements through the base CreateElement. The virtual NewElement picks the
 * element's class, and the element's first animation then gives its pose range.
 */
#include "game/hud/CVGOOverlayElementAnimableType.h"

#include "game/hud/CVGOOverlayElementAnimable.h"

CVGOOverlayElementAnimableType::~CVGOOverlayElementAnimableType() = default;

CVGOOverlayElementAnimable* CVGOOverlayElementAnimableType::CreateAnimable(
    const CVeskGameObjectDescription& kDescription) {
    // The cast relies on NewElement of this type and its subclasses returning animable elements.
    auto* pkElement = static_cast<CVGOOverlayElementAnimable*>(CreateElement(kDescription));
    if (pkElement && pkElement->GetAnimationCount() > 0) {
        const CVeskMenuAnimation* pkFirst = pkElement->GetAnimationManager()->GetAnimation(0);
        pkElement->m_fAnimationStart = pkFirst->GetStartTime();
        // Worked example: an animation from 2 to 5 gives a start of 2 and a length of 3, so
        // position 0.5 poses at 3.5.
        pkElement->m_fAnimationLength = pkFirst->GetEndTime() - pkFirst->GetStartTime();
    }
    return pkElement;
}

CVeskGameObject* CVGOOverlayElementAnimableType::CreateObject(CVeskGameObjectDescription kDescription) {
    return CreateAnimable(kDescription);
}

CVGOOverlayElement* CVGOOverlayElementAnimableType::NewElement(const VeskString& kName) {
    return new CVGOOverlayElementAnimable(kName, this);
}
