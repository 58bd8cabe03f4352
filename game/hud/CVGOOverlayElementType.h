#pragma once
// The base of the overlay element types: it makes an element for a node, reads the node's
// animations and properties, and leaves creating objects to the registered types.
#include "menu/CVeskMenuNodeType.h"

class CVGOOverlayElement;

class CVGOOverlayElementType : public CVeskMenuNodeType {
public:
    explicit CVGOOverlayElementType(const VeskString& kName) : CVeskMenuNodeType(kName) {}
    ~CVGOOverlayElementType() override;

    // The element named "<node name>_<created count>" on the node, not culled, with the node's
    // animations and properties read; null without a node.
    virtual CVGOOverlayElement* CreateElement(CVeskGameObjectDescription kDescription);
    // An element of the type's own class.
    virtual CVGOOverlayElement* NewElement(const VeskString& kName);
};
