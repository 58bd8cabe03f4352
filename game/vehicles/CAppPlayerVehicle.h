#pragma once
// A car that races: a vehicle with the record of its race.
//
// For now the record holds only who drives the car and with which controller preset, and the car
// keeps its driver itself; laps, checkpoints, positions and the rest of the record come with the
// player vehicle's own class, and the driver moves to the vehicle.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "game/vehicles/CVehicle.h"

class CVehicleDriver;

struct CAppPlayerVehicleInfo {
    // 1 and 2 are the human players.
    int32_t m_iPlayerId = -1;
    // The controller preset Id of a human player, from the run settings.
    int32_t m_iControllerIndex = 0;
};

class CAppPlayerVehicle : public CVehicle {
public:
    CAppPlayerVehicle(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CAppPlayerVehicle() override;

    CAppPlayerVehicleInfo& GetInfo() { return m_kInfo; }
    const CAppPlayerVehicleInfo& GetInfo() const { return m_kInfo; }

    // Not owned; null once the driver has gone.
    CVehicleDriver* GetDriver() const;
    void SetDriver(CVehicleDriver* pkDriver);

private:
    CAppPlayerVehicleInfo m_kInfo;
    CVeskObjectRef m_kDriver;
};
