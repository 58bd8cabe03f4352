#pragma once
// A type for nodes that only mark places: it takes the node out of the scene and creates no object.
#include "game/objects/CVeskGameObjectType.h"

class CVeskGameObjectDummyType : public CVeskGameObjectType {
public:
    explicit CVeskGameObjectDummyType(const VeskString& kName) : CVeskGameObjectType(kName) {}
    ~CVeskGameObjectDummyType() override;

    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
};
