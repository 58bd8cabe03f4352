#pragma once
// A car that takes part in the race's ranking: a vehicle with the record of its race.
//
// For now the record holds only the player number and the role that the cameras read; the laps,
// checkpoints, times and the rest of the race come with the race progress.
#include <cstdint>

#include "game/vehicles/CVehicle.h"

struct CAppPlayerVehicleInfo {
    // 1 and 2 are the human players.
    int32_t m_iPlayerId = -1;
    // 3 police car, 4 fugitive; every other role races normally.
    int32_t m_iRole = 0;
};

class CAppPlayerVehicle : public CVehicle {
public:
    CAppPlayerVehicle(const VeskString& kName, CVeskGameObjectType* pkType) : CVehicle(kName, pkType) {}
    ~CAppPlayerVehicle() override;

    CAppPlayerVehicleInfo& GetInfo() { return m_kInfo; }
    const CAppPlayerVehicleInfo& GetInfo() const { return m_kInfo; }

private:
    CAppPlayerVehicleInfo m_kInfo;
};
