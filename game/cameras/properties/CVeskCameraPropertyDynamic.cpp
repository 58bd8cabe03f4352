/*
 * Defines the moving-property base's destructor out of line, with default teardown.
 */
#include "game/cameras/properties/CVeskCameraPropertyDynamic.h"

CVeskCameraPropertyDynamic::~CVeskCameraPropertyDynamic() = default;
