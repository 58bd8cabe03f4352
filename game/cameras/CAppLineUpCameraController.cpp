#include "game/cameras/CAppLineUpCameraController.h"

CAppLineUpCameraController::~CAppLineUpCameraController() = default;

bool CAppLineUpCameraController::IsFinished() const { return false; }
