/*
 * Builds a controller record with two integer columns, the device Id and then the device index.
 */
#include "game/database/CFDController.h"

CFDController::CFDController() {
    m_pkDeviceId = Add<CFixedPropIntType>("DeviceId");
    m_pkDeviceIndex = Add<CFixedPropIntType>("DeviceIndex");
}

CFDController::~CFDController() = default;

CController::~CController() = default;
