#include "game/ai/CAppCopVehicleDriver.h"

CAppCopVehicleDriver::CAppCopVehicleDriver(const VeskString& kName, CVeskGameObjectType* pkType, int iIndex,
                                           int iDifficulty, int iPoliceType)
    : CAppAIVehicleDriver(kName, pkType, iIndex, iDifficulty), m_iPoliceType(iPoliceType) {}

CAppCopVehicleDriver::~CAppCopVehicleDriver() = default;

void CAppCopVehicleDriver::UpdateBeforeStart(const CVeskGameFrameInfo&) {}
void CAppCopVehicleDriver::UpdateFinished(const CVeskGameFrameInfo&) {}
void CAppCopVehicleDriver::UpdateRaceOver(const CVeskGameFrameInfo&) {}
void CAppCopVehicleDriver::UpdateWrecked(const CVeskGameFrameInfo&) {}
