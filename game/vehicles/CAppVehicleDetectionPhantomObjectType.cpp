#include "game/vehicles/CAppVehicleDetectionPhantomObjectType.h"

CAppVehicleDetectionPhantomObjectType::CAppVehicleDetectionPhantomObjectType() : CVeskGameObjectType(TYPE_NAME) {}

CAppVehicleDetectionPhantomObjectType::~CAppVehicleDetectionPhantomObjectType() { m_kPhantoms.Clear(true); }

void CAppVehicleDetectionPhantomObjectType::AddPhantom(const char* pcFunctionName, const SgPoint3& kPosition) {
    CPhantom kPhantom;
    kPhantom.m_kFunctionName = VeskString(pcFunctionName ? pcFunctionName : "");
    kPhantom.m_kPosition = kPosition;
    m_kPhantoms.Add(kPhantom);
}
