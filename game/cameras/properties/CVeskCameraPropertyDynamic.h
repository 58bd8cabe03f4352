#pragma once
// The camera properties that move the camera. A controller indexes them by type name, so that
// one moving property of a type name can be found and swapped for another.
#include "game/cameras/properties/CVeskCameraProperty.h"

class CVeskCameraPropertyDynamic : public CVeskCameraProperty {
public:
    explicit CVeskCameraPropertyDynamic(const VeskString& kName = VeskString()) : CVeskCameraProperty(kName) {}
    ~CVeskCameraPropertyDynamic() override;
};
