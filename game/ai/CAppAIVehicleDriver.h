#pragma once
// The application's computer driver, the base of the racers, fugitives, autopilots and police.
// The race set-up reads its settings once, right after making it: its goals, its car's driving
// model and its handbrake settings.
#include "game/ai/CAIVehicleDriver.h"

class CAppAIVehicleDriver : public CAIVehicleDriver {
public:
    enum Difficulty { DIFFICULTY_EASY = 0, DIFFICULTY_NORMAL = 1, DIFFICULTY_HARD = 2 };

    CAppAIVehicleDriver(const VeskString& kName, CVeskGameObjectType* pkType, int iIndex, int iDifficulty);
    ~CAppAIVehicleDriver() override;

    // With the physics template name of the car (its own name when its file has none): the goals,
    // the driving model, the handbrake settings, then the settings file saved.
    void ReadSettings(const VeskString& kCarSettingsName);
    // The name ReadSettings takes for a car: "physicstemplatename" of section "physics" of its
    // file "<model>_<variant>.ini", or the model's name when the file has no such section.
    static VeskString GetCarSettingsName(const char* pcModelName, int iVariant);

    const VeskString& GetCarSettingsName() const { return m_kCarSettingsName; }
    int GetDifficulty() const { return m_iDifficulty; }

private:
    int m_iDifficulty;
    VeskString m_kCarSettingsName;
};
