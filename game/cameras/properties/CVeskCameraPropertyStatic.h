#pragma once
// The camera properties that leave the camera where it is and draw or prepare things for it.
#include "game/cameras/properties/CVeskCameraProperty.h"

class CVeskCameraPropertyStatic : public CVeskCameraProperty {
public:
    static constexpr const char* TYPE_NAME = "static";

    explicit CVeskCameraPropertyStatic(const VeskString& kName = VeskString()) : CVeskCameraProperty(kName) {}
    ~CVeskCameraPropertyStatic() override;

    VeskString GetTypeName() const override { return VeskString(TYPE_NAME); }
};
