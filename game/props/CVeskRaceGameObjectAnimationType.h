#pragma once
// "Animation": nodes whose keyframe animation loops on the game clock.
#include "game/objects/CVeskGameObjectType.h"

class CVeskRaceGameObjectAnimationType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "Animation";

    CVeskRaceGameObjectAnimationType() : CVeskGameObjectType(TYPE_NAME) {}
    // Under another name, for kinds that animate the same way.
    explicit CVeskRaceGameObjectAnimationType(const VeskString& kName) : CVeskGameObjectType(kName) {}
    ~CVeskRaceGameObjectAnimationType() override;

    // Named "Animation<created count>".
    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
};
