#include "game/cameras/CAppCameraPropertyFollowRotate.h"

CAppCameraPropertyFollowRotate::~CAppCameraPropertyFollowRotate() = default;
