#include "game/cameras/CAppIntroCameraController.h"

CAppIntroCameraController::~CAppIntroCameraController() = default;

bool CAppIntroCameraController::IsFinished() const { return true; }
