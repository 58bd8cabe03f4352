#include "game/ai/CAppAIVehicleDriver.h"

CAppAIVehicleDriver::CAppAIVehicleDriver(const VeskString& kName, CVeskGameObjectType* pkType, int iIndex,
                                         int iDifficulty)
    : CAIVehicleDriver(kName, pkType, iIndex), m_iDifficulty(iDifficulty) {}

CAppAIVehicleDriver::~CAppAIVehicleDriver() = default;

void CAppAIVehicleDriver::ReadSettings(const VeskString& kCarSettingsName) {
    m_kCarSettingsName = kCarSettingsName;
    SetSettingsRead();
}
