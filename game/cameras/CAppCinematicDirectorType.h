#pragma once
// The race's type of camera directors, registered in the race level as "AppCinematicDirector".
#include "game/cameras/CVeskGameObjectCinematicDirectorType.h"

class CAppCinematicDirectorType : public CVeskGameObjectCinematicDirectorType {
public:
    static constexpr const char* TYPE_NAME = "AppCinematicDirector";

    CAppCinematicDirectorType() : CVeskGameObjectCinematicDirectorType(TYPE_NAME) {}
    ~CAppCinematicDirectorType() override;
};
