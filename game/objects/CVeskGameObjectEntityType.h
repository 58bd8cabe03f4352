#pragma once
// Makes entities from scene nodes: an entity bound to the node, with a physics part when the
// node's INI text has a [Physics] section and a sound when it has a [Sound] section. Registered
// under the name its registrar gives.
#include <cstdint>

#include "game/objects/CVeskGameObjectType.h"

class CVeskGameObjectEntityType : public CVeskGameObjectType {
public:
    explicit CVeskGameObjectEntityType(const VeskString& kName);
    ~CVeskGameObjectEntityType() override;

    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;
    // Creation flags handed to the physics part.
    virtual uint32_t GetPhysicsFlags() { return 0; }
};
