#pragma once
// The driver of a police car: the track's own police, or the federal police that chase the
// player in the cop-versus-racer mode.
#include "game/ai/CAppAIVehicleDriver.h"

class CAppCopVehicleDriver : public CAppAIVehicleDriver {
public:
    enum PoliceType { POLICE_TRACK = 0, POLICE_FEDERAL = 1 };

    CAppCopVehicleDriver(const VeskString& kName, CVeskGameObjectType* pkType, int iIndex, int iDifficulty,
                         int iPoliceType);
    ~CAppCopVehicleDriver() override;

    int GetPoliceType() const { return m_iPoliceType; }

private:
    int m_iPoliceType;
};
