/*
 * Defines the director type's destructor out of line, with default teardown.
 */
#include "game/cameras/CVeskGameObjectCinematicDirectorType.h"

CVeskGameObjectCinematicDirectorType::~CVeskGameObjectCinematicDirectorType() = default;
