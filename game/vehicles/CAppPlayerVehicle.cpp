#include "game/vehicles/CAppPlayerVehicle.h"

#include "game/vehicles/CVehicleDriver.h"

CAppPlayerVehicle::CAppPlayerVehicle(const VeskString& kName, CVeskGameObjectType* pkType) : CVehicle(kName, pkType) {}

CAppPlayerVehicle::~CAppPlayerVehicle() = default;

CVehicleDriver* CAppPlayerVehicle::GetDriver() const { return static_cast<CVehicleDriver*>(m_kDriver.Get()); }

void CAppPlayerVehicle::SetDriver(CVehicleDriver* pkDriver) { m_kDriver = pkDriver; }
