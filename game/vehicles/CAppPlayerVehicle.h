#pragma once
// A car that races: a vehicle with the record of its race.
//
// For now the record holds who drives the car, with which controller preset and in which role
// (read by the cameras), what the race set-up gives it and the few progress values the set-up's
// rules read; the car keeps its driver itself. Counting laps and checkpoints, the positions and
// the rest of the record come with the player vehicle's own class, and the driver moves to the
// vehicle.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "game/cameras/CVeskCountdown.h"
#include "game/vehicles/CVehicle.h"

class CVehicleDriver;

struct CAppPlayerVehicleInfo {
    // 1 and 2 are the human players.
    int32_t m_iPlayerId = -1;
    // The controller preset Id of a human player, from the run settings.
    int32_t m_iControllerIndex = 0;
    // 3 police car, 4 fugitive; every other role races normally.
    int32_t m_iRole = 0;
    // Cleared for police cars.
    uint8_t m_byAfterRole = 0;

    // Set by the race set-up.
    int32_t m_iTurboAmount = 0;
    int32_t m_iPlayerValue = 0;
    int32_t m_iPlayerFlag = 0;
    int32_t m_iLapCount = 0;
    // The time limit of police and fugitive cars; a racer's runs with duration 0.
    CVeskCountdown m_kTimeLimit;
    // The turbo does not drain.
    bool m_bUnlimitedTurbo = false;

    // Progress, kept by the lap counting.
    int32_t m_iRacePosition = -1;
    // Grows with every waypoint passed the right way.
    int32_t m_iProgressCount = 0;
    int32_t m_iCurrentLap = 0;
    int32_t m_iBestLap = -1;
    bool m_bFinished = false;
    // Seconds; the lap counting fills them. A best lap time of 0 means no lap yet.
    float m_fFinishTime = 0.0f;
    float m_fBestLapTime = 0.0f;
    // The finishing time the car's pace so far points to.
    float m_fEstimatedFinishTime = 0.0f;
};

class CAppPlayerVehicle : public CVehicle {
public:
    CAppPlayerVehicle(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CAppPlayerVehicle() override;

    CAppPlayerVehicleInfo& GetInfo() { return m_kInfo; }
    // A car still on its way when the race ends gets the finishing time its pace points to.
    void FinishByEstimate() { m_kInfo.m_fFinishTime = m_kInfo.m_fEstimatedFinishTime; }
    const CAppPlayerVehicleInfo& GetInfo() const { return m_kInfo; }

    // Not owned; null once the driver has gone.
    CVehicleDriver* GetDriver() const;
    void SetDriver(CVehicleDriver* pkDriver);

private:
    CAppPlayerVehicleInfo m_kInfo;
    CVeskObjectRef m_kDriver;
};
