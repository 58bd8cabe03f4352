#pragma once
// The application's computer driver, the base of the racers, fugitives, autopilots and police.
// For now setting it up only keeps the name of the car settings it was given; the goals, the
// driving model and the difficulty's files come with the AI's own classes.
#include "game/ai/CAIVehicleDriver.h"

class CAppAIVehicleDriver : public CAIVehicleDriver {
public:
    enum Difficulty { DIFFICULTY_EASY = 0, DIFFICULTY_NORMAL = 1, DIFFICULTY_HARD = 2 };

    CAppAIVehicleDriver(const VeskString& kName, CVeskGameObjectType* pkType, int iIndex, int iDifficulty);
    ~CAppAIVehicleDriver() override;

    // Called once by the race set-up right after construction, with the physics template name of
    // the car (its own name when its file has none).
    void ReadSettings(const VeskString& kCarSettingsName);

    const VeskString& GetCarSettingsName() const { return m_kCarSettingsName; }
    int GetDifficulty() const { return m_iDifficulty; }

private:
    int m_iDifficulty;
    VeskString m_kCarSettingsName;
};
