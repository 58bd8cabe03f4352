#pragma once
// "OverlayElementAnimableText": animable elements with a text generator bound to their node.
#include "game/hud/CVGOOverlayElementAnimableType.h"

class CVGOOverlayElementAnimableTextType : public CVGOOverlayElementAnimableType {
public:
    static constexpr const char* TYPE_NAME = "OverlayElementAnimableText";

    CVGOOverlayElementAnimableTextType() : CVGOOverlayElementAnimableType(TYPE_NAME) {}
    ~CVGOOverlayElementAnimableTextType() override;

    // The animable element; then the generator is bound, the properties are read again for it
    // and the text is generated.
    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    CVGOOverlayElement* NewElement(const VeskString& kName) override;
};
