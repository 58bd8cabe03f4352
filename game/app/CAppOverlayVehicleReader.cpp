/*
 * Fills an overlay's readings from a vehicle's damage, velocity, money and nitro, or leaves
 * default readings for any object that is not a CVehicle.
 */
#include "game/app/CAppOverlayVehicleReader.h"

#include "game/vehicles/CVehicle.h"

CAppOverlayVehicleReader::~CAppOverlayVehicleReader() = default;

void CAppOverlayVehicleReader::Read(CVeskGameObject* pkVehicle, const CVeskGameFrameInfo&,
                                    CAppOverlayVehicleReadings& kOut) {
    // Resetting first keeps a null or non-vehicle object from leaving values of an earlier read in
    // the output.
    kOut = CAppOverlayVehicleReadings();
    const auto* pkCar = dynamic_cast<const CVehicle*>(pkVehicle);
    if (!pkCar) return;
    kOut.m_fDamage = pkCar->GetDamage();
    kOut.m_kLinearVelocity = pkCar->m_kVelocity;
    kOut.m_iMoney = pkCar->m_iMoney;
    kOut.m_fTurboCharge = pkCar->m_fNitro;
}
