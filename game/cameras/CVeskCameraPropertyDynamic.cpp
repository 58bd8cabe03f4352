/*
 * Defines the dynamic camera property's destructor out of line, with default teardown.
 */
#include "game/cameras/CVeskCameraPropertyDynamic.h"

CVeskCameraPropertyDynamic::~CVeskCameraPropertyDynamic() = default;
