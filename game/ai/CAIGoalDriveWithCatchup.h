#pragma once
// "Drive" of the application's drivers: the drive goal with catch-up. Behind the player the racer
// grows bolder and faster and may boost, ahead of the wanted gap it holds back; far from the
// player the goal is worth more. A racer the player has just hit lets go of wheel and throttle.
#include "game/ai/CAIGoalDrive.h"
#include "game/ai/CAIGoalDriverSpecific.h"

class CAppAIVehicleDriver;

class CAIGoalDriveWithCatchup : public CAIGoalDriverSpecific<CAppAIVehicleDriver> {
public:
    // Reads "GoalDrive" from the driver's settings file.
    CAIGoalDriveWithCatchup(CAppAIVehicleDriver* pkDriver, float fWeight, int iDifficulty);
    ~CAIGoalDriveWithCatchup() override;

    float Evaluate(const CVeskGameFrameInfo& kInfo) override;
    void ProcessForDriver(const CVeskGameFrameInfo& kInfo) override;
    const char* GetName() const override { return CAIGoalDriveSettings::SECTION; }

    // 0..1: full when the racer is "MaxChunksBehind" behind player 1 or more than "MaxChunksAhead"
    // ahead; 0 without catch-up, without a player car or with unusable catch-up settings.
    float GetUrgency(const CVeskGameFrameInfo& kInfo) const;
    const CAIGoalDriveSettings& GetSettings() const { return m_kSettings; }
    int GetDifficulty() const { return m_iDifficulty; }

private:
    CAIGoalDriveSettings m_kSettings;
    int m_iDifficulty;
};
