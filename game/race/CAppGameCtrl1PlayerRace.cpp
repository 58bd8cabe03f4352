#include "game/race/CAppGameCtrl1PlayerRace.h"

CAppGameCtrl1PlayerRace::~CAppGameCtrl1PlayerRace() = default;
