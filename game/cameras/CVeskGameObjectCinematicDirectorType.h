#pragma once
// The type of camera directors. Directors are built by code, never from scene nodes, so the type
// creates nothing.
#include "game/objects/CVeskGameObjectType.h"

class CVeskGameObjectCinematicDirectorType : public CVeskGameObjectType {
public:
    explicit CVeskGameObjectCinematicDirectorType(const VeskString& kName) : CVeskGameObjectType(kName) {}
    ~CVeskGameObjectCinematicDirectorType() override;
};
