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

    // Until this driver's own race phases come: nothing before the start and after the race.
    void UpdateBeforeStart(const CVeskGameFrameInfo& kInfo) override;
    void UpdateFinished(const CVeskGameFrameInfo& kInfo) override;
    void UpdateRaceOver(const CVeskGameFrameInfo& kInfo) override;
    void UpdateWrecked(const CVeskGameFrameInfo& kInfo) override;

    int GetPoliceType() const { return m_iPoliceType; }

private:
    int m_iPoliceType;
};
