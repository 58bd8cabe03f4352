#pragma once
// "OverlayElementAnimable": elements whose first animation gives the range their position poses.
#include "game/hud/CVGOOverlayElementType.h"

class CVGOOverlayElementAnimable;

class CVGOOverlayElementAnimableType : public CVGOOverlayElementType {
public:
    static constexpr const char* TYPE_NAME = "OverlayElementAnimable";

    CVGOOverlayElementAnimableType() : CVGOOverlayElementType(TYPE_NAME) {}
    explicit CVGOOverlayElementAnimableType(const VeskString& kName) : CVGOOverlayElementType(kName) {}
    ~CVGOOverlayElementAnimableType() override;

    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    CVGOOverlayElement* NewElement(const VeskString& kName) override;

protected:
    // The element with its animation range from the first animation (none: start 0, length 0).
    CVGOOverlayElementAnimable* CreateAnimable(const CVeskGameObjectDescription& kDescription);
};
