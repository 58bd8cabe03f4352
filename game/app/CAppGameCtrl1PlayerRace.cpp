/*
 * Holds only the defaulted destructor of the one-player race controller.
 */
#include "game/app/CAppGameCtrl1PlayerRace.h"

CAppGameCtrl1PlayerRace::~CAppGameCtrl1PlayerRace() = default;
