#include "game/vehicles/CVehicleCollisionHandler.h"

CVehicleCollisionHandler::CVehicleCollisionHandler(CVehicle* pkVehicle) : m_pkVehicle(pkVehicle) {}

CVehicleCollisionHandler::~CVehicleCollisionHandler() = default;

void CVehicleCollisionHandler::ReadSettings(CVeskIniFile*, int) {}

void CVehicleCollisionHandler::OnCollision(CPhysicalCollisionInfo*) {}
