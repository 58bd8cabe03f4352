#pragma once
// Makes physics objects from scene nodes; registered as "Physics", derived types under their own
// names.
#include <cstdint>

#include "game/objects/CVeskGameObjectType.h"

class CVeskGameObjectWithPhysicsType : public CVeskGameObjectType {
public:
    CVeskGameObjectWithPhysicsType();
    explicit CVeskGameObjectWithPhysicsType(const VeskString& kName);
    ~CVeskGameObjectWithPhysicsType() override;

    // The object with its physical object; a movable one is placed dynamically, a fixed one (or
    // one whose body could not be made) leaves the update list and is placed statically.
    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;
    // Creation flags handed to the physics part.
    virtual uint32_t GetPhysicsFlags() { return 0; }
};
