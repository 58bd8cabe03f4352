/*
 * Defines the static property base's destructor out of line, with default teardown.
 */
#include "game/cameras/properties/CVeskCameraPropertyStatic.h"

CVeskCameraPropertyStatic::~CVeskCameraPropertyStatic() = default;
