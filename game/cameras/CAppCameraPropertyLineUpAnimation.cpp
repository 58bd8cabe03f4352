#include "game/cameras/CAppCameraPropertyLineUpAnimation.h"

CAppCameraPropertyLineUpAnimation::~CAppCameraPropertyLineUpAnimation() = default;
