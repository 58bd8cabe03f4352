#pragma once
// "GOTimeControllerAnimation": a node whose time controllers the object drives (settings in the
// node's [Animation] section).
#include "game/objects/CVeskGameObjectType.h"

class CGOTimeControllerAnimationType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "GOTimeControllerAnimation";

    CGOTimeControllerAnimationType() : CVeskGameObjectType(TYPE_NAME) {}
    ~CGOTimeControllerAnimationType() override;

    // Named "GOTimeControllerAnimation_<created count>"; the node becomes its extra node as well.
    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
};
