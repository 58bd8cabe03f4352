#pragma once
// "Water": makes the first triangle mesh below the node ripple, from the node's [Water] settings.
#include "game/objects/CVeskGameObjectType.h"

class CVeskGameObjectWaterType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "Water";

    CVeskGameObjectWaterType() : CVeskGameObjectType(TYPE_NAME) {}
    ~CVeskGameObjectWaterType() override;

    // [Water] "waveperiodY", "waveperiodX", "wavetime", "waveamp" (added with their defaults when
    // missing); the node becomes the object's extra node, so that culling asks it.
    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
};
