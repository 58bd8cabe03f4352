#include "game/objects/CVeskGameObjectFloatAnimationProperty.h"

CVeskGameObjectFloatAnimationProperty::CVeskGameObjectFloatAnimationProperty()
    : CVeskGameObjectFloatAnimationProperty(new CVeskGameObjectAnimationPropertyFloatData) {}

CVeskGameObjectFloatAnimationProperty::CVeskGameObjectFloatAnimationProperty(
    CVeskGameObjectAnimationPropertyFloatData* pkData)
    : CVeskGameObjectAnimationPropertyBase(pkData) {
    Reset();
}

CVeskGameObjectFloatAnimationProperty::~CVeskGameObjectFloatAnimationProperty() = default;

CVeskGameObjectAnimationPropertyBase* CVeskGameObjectFloatAnimationProperty::Clone() {
    auto* pkClone = new CVeskGameObjectFloatAnimationProperty(GetFloatData());
    pkClone->Reset();
    return pkClone;
}
