#include "game/ai/CAIVehicleDriver.h"

CAIVehicleDriver::CAIVehicleDriver(const VeskString& kName, CVeskGameObjectType* pkType, int iIndex)
    : CVehicleDriver(kName, pkType), m_iIndex(iIndex) {}

CAIVehicleDriver::~CAIVehicleDriver() = default;
