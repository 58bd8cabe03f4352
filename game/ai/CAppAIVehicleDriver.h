#pragma once
// The application's computer driver, the base of the racers, fugitives, autopilots and police.
// The race set-up reads its settings once, right after making it: its goals with the catch-up
// settings of its difficulty, its car's driving model and its handbrake settings.
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/ai/CAICatchupSettings.h"
#include "game/ai/CAIVehicleDriver.h"

class CAppAIVehicleCollisionHandler;
class CVehicle;
class CVeskIniFile;

class CAppAIVehicleDriver : public CAIVehicleDriver {
public:
    enum Difficulty { DIFFICULTY_EASY = 0, DIFFICULTY_NORMAL = 1, DIFFICULTY_HARD = 2 };

    // A hit by a human player's car holds back the catch-up drive this long (game seconds).
    static constexpr float HIT_BY_PLAYER_TIME = 0.5f;

    CAppAIVehicleDriver(const VeskString& kName, CVeskGameObjectType* pkType, int iIndex, int iDifficulty);
    ~CAppAIVehicleDriver() override;

    // The base update, then the time of a hit by a human player's car and the hit counts' decay.
    void Update(const CVeskGameFrameInfo& kInfo) override;
    // Counts the hit of the other car.
    void OnVehicleCollision(CPhysicalCollisionInfo* pkInfo) override;
    // What a collision with that car counts: a human player's car marks the hit for the next
    // Update, and the collision handler counts every car.
    void OnHitByVehicle(CVehicle* pkOther);
    // "AI.INI" of the "ini" data folder through the INI cache.
    CVeskIniFile* GetSettingsIni() override;
    // "GoalsOfDefaultDriver" of the settings file, made when missing.
    CVeskIniSection* GetGoalsSection() override;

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

    // Whether a human player's car hit this driver's car less than half a second of game time ago.
    bool WasHitByPlayerRecently(const CVeskGameFrameInfo& kInfo) const;
    // Player 1's car: the first human driver's of the race level; null without one.
    CVehicle* GetPlayerVehicle(const CVeskGameFrameInfo& kInfo) const;

    const VeskString& GetCarSettingsName() const { return m_kCarSettingsName; }
    int GetDifficulty() const { return m_iDifficulty; }
    const CAICatchupSettings& GetCatchupSettings() const { return m_kCatchup; }
    CAICatchupSettings& GetCatchupSettings() { return m_kCatchup; }
    CAppAIVehicleCollisionHandler* GetCollisionHandler() const { return m_pkCollisionHandler; }
    // The driver this one chases (not owned); null once it has gone.
    CVehicleDriver* GetTarget() const;
    // Chases the driver (none for null): leaves the pursuers of the old target, joins the new one's.
    void ChaseTarget(CVehicleDriver* pkTarget);
    // What the push goal tells its driver: closing in, pushing, and a push given up.
    virtual void OnPushApproach(const CVeskGameFrameInfo& kInfo);
    virtual void OnPush(const CVeskGameFrameInfo& kInfo);
    virtual void OnPushEnd(const CVeskGameFrameInfo& kInfo);
    bool IsHitByPlayerPending() const { return m_bHitByPlayer; }
    float GetLastHitByPlayerTime() const { return m_fLastHitByPlayerTime; }

private:
    int m_iDifficulty;
    VeskString m_kCarSettingsName;
    CAICatchupSettings m_kCatchup;
    // A handle: the target may leave the level first.
    CVeskObjectRef m_kTarget;
    CAppAIVehicleCollisionHandler* m_pkCollisionHandler;
    bool m_bHitByPlayer = false;
    // Far enough back that a new driver counts as not hit.
    float m_fLastHitByPlayerTime = -1000.0f;
};
