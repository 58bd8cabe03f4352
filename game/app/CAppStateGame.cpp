#include "game/app/CAppStateGame.h"

CAppStateGame::~CAppStateGame() = default;
