#pragma once
// The application's computer driver, the base of the racers, fugitives, autopilots and police.
// The race set-up reads its settings once, right after making it: its goals with the catch-up
// settings of its difficulty, its car's driving model and its handbrake settings.
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/ai/CAICatchupSettings.h"
#include "game/ai/CAIVehicleDriver.h"

class CVehicle;
class CVeskIniFile;

class CAppAIVehicleDriver : public CAIVehicleDriver {
public:
    enum Difficulty { DIFFICULTY_EASY = 0, DIFFICULTY_NORMAL = 1, DIFFICULTY_HARD = 2 };

    CAppAIVehicleDriver(const VeskString& kName, CVeskGameObjectType* pkType, int iIndex, int iDifficulty);
    ~CAppAIVehicleDriver() override;

    // The goals, then the catch-up settings.
    void CreateGoals() override;
    // "Drive" drives with catch-up.
    CAIGoal* CreateGoal(const VeskString& kName, float fWeight) override;
    // The file holding the "CatchupDifficulty%d" sections: the settings file.
    virtual void GetCatchupIni(CVeskRCPtr<CVeskIniFile>& out);

    // With the physics template name of the car (its own name when its file has none): the goals,
    // the driving model, the handbrake settings, then the settings file saved.
    void ReadSettings(const VeskString& kCarSettingsName);
    // Section "CatchupDifficulty<difficulty + 1>" of GetCatchupIni; a file without it leaves the
    // defaults and is not written.
    void ReadCatchupSettings();
    // The name ReadSettings takes for a car: "physicstemplatename" of section "physics" of its
    // file "<model>_<variant>.ini", or the model's name when the file has no such section.
    static VeskString GetCarSettingsName(const char* pcModelName, int iVariant);

    // Whether a human player's car hit this driver's car within the last half second; no hits
    // are counted yet, so never.
    bool WasHitByPlayerRecently(const CVeskGameFrameInfo& kInfo) const;
    // Player 1's car: the first human driver's of the race level; null without one.
    CVehicle* GetPlayerVehicle(const CVeskGameFrameInfo& kInfo) const;

    const VeskString& GetCarSettingsName() const { return m_kCarSettingsName; }
    int GetDifficulty() const { return m_iDifficulty; }
    const CAICatchupSettings& GetCatchupSettings() const { return m_kCatchup; }
    CAICatchupSettings& GetCatchupSettings() { return m_kCatchup; }

private:
    int m_iDifficulty;
    VeskString m_kCarSettingsName;
    CAICatchupSettings m_kCatchup;
};
