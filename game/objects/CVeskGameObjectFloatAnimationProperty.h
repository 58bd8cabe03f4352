#pragma once
// The animation property of one float: effects animate brightness, size or volume with it.
#include "game/objects/CVeskGameObjectAnimationPropertyBase.h"

class CVeskGameObjectFloatAnimationProperty : public CVeskGameObjectAnimationPropertyBase {
public:
    // New data with the defaults and the current table random value as its seed, then Reset.
    CVeskGameObjectFloatAnimationProperty();
    ~CVeskGameObjectFloatAnimationProperty() override;

    CVeskGameObjectAnimationPropertyBase* Clone() override;
    // The current key's value, blended toward the next key when there is one; 0 without keys.
    float GetValue() const;

    CVeskGameObjectAnimationPropertyFloatData* GetFloatData() const {
        return static_cast<CVeskGameObjectAnimationPropertyFloatData*>(GetData());
    }

private:
    explicit CVeskGameObjectFloatAnimationProperty(CVeskGameObjectAnimationPropertyFloatData* pkData);
};
