#include "game/vehicles/CAppPlayerVehicle.h"

CAppPlayerVehicle::~CAppPlayerVehicle() = default;
