#pragma once
// "Drive": the goal of following the road as fast as the curves allow. It is worth more in tight
// curves and off the line, between the section's lowest and highest evaluation. The catch-up
// drive goal of the application's drivers shares its settings and evaluation.
#include "game/ai/CAIGoalDriverSpecific.h"

class CAIVehicleDriver;
class CVeskIniFile;

// Section "GoalDrive" of the driver's settings file.
struct CAIGoalDriveSettings {
    static constexpr const char* SECTION = "GoalDrive";

    float m_fMinWeight = 0.35f;
    float m_fMaxWeight = 0.7f;
    // Game units off the waypoint that count as fully off the line.
    float m_fMaxDistanceToWaypoint = 50.0f;
    // Curve speeds (m/s) that count as the tightest curve and as a straight.
    float m_fMinCornerSpeed = 20.0f;
    float m_fMaxCornerSpeed = 100.0f;
    bool m_bUseOldCode = false;
    bool m_bDebugFlag = false;
    bool m_bUseCatchup = true;
    bool m_bCheckAllowRacerFlag = true;

    // Every key with its current value as default, then the file saved.
    void Read(CVeskIniFile* pkIni);
    // The path flags of the drive goals.
    int GetPathFlags() const;
    // Between the lowest and highest evaluation by the largest of the urgency (0..1), the
    // distance off the line (x only) and the tightness of the curves ahead of the car's waypoint.
    float Evaluate(const CAIVehicleDriver* pkDriver, float fUrgency) const;
};

class CAIGoalDrive : public CAIGoalDriverSpecific<CAIVehicleDriver> {
public:
    // Reads its section from the driver's settings file.
    CAIGoalDrive(CAIVehicleDriver* pkDriver, float fWeight);
    ~CAIGoalDrive() override;

    float Evaluate(const CVeskGameFrameInfo& kInfo) override;
    // Along the waypoints on the driving side at full boldness and speed.
    void ProcessForDriver(const CVeskGameFrameInfo& kInfo) override;
    const char* GetName() const override { return CAIGoalDriveSettings::SECTION; }

    const CAIGoalDriveSettings& GetSettings() const { return m_kSettings; }

private:
    CAIGoalDriveSettings m_kSettings;
};
