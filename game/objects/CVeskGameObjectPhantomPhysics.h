#pragma once
// The physics part of a phantom: its physical object is fixed and becomes the kit's phantom.
#include "game/objects/CVeskGameObjectPhysics.h"

class CVeskGameObjectPhantomPhysics : public CVeskGameObjectPhysics {
public:
    ~CVeskGameObjectPhantomPhysics() override = default;
};
