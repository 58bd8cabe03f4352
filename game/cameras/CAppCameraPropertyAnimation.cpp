#include "game/cameras/CAppCameraPropertyAnimation.h"

CAppCameraPropertyAnimation::~CAppCameraPropertyAnimation() = default;
