/*
 * Fills the overlay's readings from a game object in two stages chosen by its dynamic type. Any
 * vehicle gives damage, velocity, top speed and gear. A player vehicle adds its race record, read
 * through a frame moved onto the car's own race level.
 */
#include "game/hud/CAppOverlayVehicleReader.h"

#include "game/objects/CVeskGameFrameInfo.h"
#include "game/vehicles/CAppPlayerVehicle.h"
#include "game/vehicles/CVehicle.h"

CAppOverlayVehicleReader::~CAppOverlayVehicleReader() = default;

void CAppOverlayVehicleReader::Read(CVeskGameObject* pkVehicle, const CVeskGameFrameInfo& kInfo,
                                    CAppOverlayVehicleReadings& kOut) {
    // The readings are reset first, so a partial read never keeps values from an earlier call.
    kOut = CAppOverlayVehicleReadings();
    const auto* pkCar = dynamic_cast<const CVehicle*>(pkVehicle);
    // Null objects and objects that are not vehicles fail the cast and keep the defaults.
    if (!pkCar) return;
    kOut.m_fDamage = pkCar->GetDamage();
    kOut.m_kLinearVelocity = pkCar->m_kVelocity;
    kOut.m_fTopSpeed = pkCar->GetMaxSpeedKmh();
    kOut.m_iGear = pkCar->GetCurrentGear();
    auto* pkRacer = dynamic_cast<CAppPlayerVehicle*>(pkVehicle);
    if (!pkRacer) return;
    CAppPlayerVehicleInfo& kRecord = pkRacer->GetPlayerInfo();
    kOut.m_bWrongWay = kRecord.m_bWrongWay;
    kOut.m_iLapsCompleted = kRecord.m_iLapsCompleted;
    kOut.m_iPosition = kRecord.m_iPosition;
    kOut.m_fTurboCharge = kRecord.m_fTurboCharge;
    // The chase countdown advances through this query, on the race level's clock: the overlay
    // hands in the frame of its own level, in which no race ever runs.
    CVeskGameFrameInfo kRaceInfo = kInfo;
    // If the car has no level, the overlay's own frame is used as it is.
    if (CVeskGameLevel* pkRaceLevel = pkRacer->GetLevel()) kRaceInfo.m_pkLevel = pkRaceLevel;
    kOut.m_fDisplayTime = kRecord.GetDisplayTime(kRaceInfo);
    kOut.m_iMoney = kRecord.m_iMoney;
    // An index outside the lap times counts as no best lap: with 3 lap times, an index of -1 or 3
    // gives false.
    kOut.m_bHasBestLap = kRecord.m_iBestLap >= 0 && kRecord.m_iBestLap < kRecord.GetLapTimeCount();
    kOut.m_fBestLapTime = kRecord.GetBestLapTime();
}
