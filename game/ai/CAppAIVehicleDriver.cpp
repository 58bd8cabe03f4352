#include "game/ai/CAppAIVehicleDriver.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "game/vehicles/CVehicleType.h"

CAppAIVehicleDriver::CAppAIVehicleDriver(const VeskString& kName, CVeskGameObjectType* pkType, int iIndex,
                                         int iDifficulty)
    : CAIVehicleDriver(kName, pkType, iIndex), m_iDifficulty(iDifficulty) {}

CAppAIVehicleDriver::~CAppAIVehicleDriver() = default;

void CAppAIVehicleDriver::ReadSettings(const VeskString& kCarSettingsName) {
    m_kCarSettingsName = kCarSettingsName;
    CreateGoals();
    ReadDrivingModel(kCarSettingsName);
    CVeskIniFile* pkIni = GetSettingsIni();
    ReadHandbrakeSettings(pkIni);
    if (pkIni) pkIni->Save();
    SetSettingsRead();
}

VeskString CAppAIVehicleDriver::GetCarSettingsName(const char* pcModelName, int iVariant) {
    VeskString kName(pcModelName ? pcModelName : "");
    CVehicleType::GetPhysicsTemplateName(pcModelName, iVariant, kName);
    return kName;
}
