#pragma once
// The base of every computer driver. For now it keeps its number, whether its settings were read
// and the drive system it asks of its car's controller strategy; goals, the driving model and the
// race phases come with the AI's own classes, and until then the car holds still.
#include "game/vehicles/CVehicleDriver.h"

class CAIVehicleDriver : public CVehicleDriver {
public:
    // Drive systems of the car's controller strategy.
    static constexpr int DRIVE_SYSTEM_DEFAULT = 0;
    static constexpr int DRIVE_SYSTEM_TRACTION_CONTROL = 1;

    CAIVehicleDriver(const VeskString& kName, CVeskGameObjectType* pkType, int iIndex);
    ~CAIVehicleDriver() override;

    // The driver's number (the player id of a racer, the police car's number).
    int GetIndex() const { return m_iIndex; }
    bool HasReadSettings() const { return m_bSettingsRead; }
    // What the race set-up hands to the car's controller strategy.
    int GetDriveSystemType() const { return m_iDriveSystemType; }
    // The chunk of the car's current waypoint; -1 without one.
    int GetCurrentChunkNumber() const;

protected:
    void SetSettingsRead() { m_bSettingsRead = true; }

private:
    int m_iIndex;
    bool m_bSettingsRead = false;
    int m_iDriveSystemType = DRIVE_SYSTEM_DEFAULT;
};
