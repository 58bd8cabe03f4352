/*
 * Defines the static camera property's destructor out of line, with default teardown.
 */
#include "game/cameras/CVeskCameraPropertyStatic.h"

CVeskCameraPropertyStatic::~CVeskCameraPropertyStatic() = default;
