#include "game/ai/CAppCopVehicleDriver.h"

CAppCopVehicleDriver::CAppCopVehicleDriver(const VeskString& kName, CVeskGameObjectType* pkType, int iIndex,
                                           int iDifficulty, int iPoliceType)
    : CAppAIVehicleDriver(kName, pkType, iIndex, iDifficulty), m_iPoliceType(iPoliceType) {}

CAppCopVehicleDriver::~CAppCopVehicleDriver() = default;
