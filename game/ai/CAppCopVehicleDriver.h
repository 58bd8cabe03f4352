#pragma once
// The driver of a police car: the track's own police, or the federal police that chase the
// player in the cop-versus-racer mode. Its goals patrol at reduced speed, wait at the roadside
// until a racer comes near, push and ram the racers and break free when stuck; the siren sounds
// only while it rams or pushes. An overturned police car is put back on the road only while no
// camera sees it.
#include "Libraries/vesksupport2/VeskString.h"
#include "game/ai/CAppAIVehicleDriver.h"

class CAppCopVehicleDriver : public CAppAIVehicleDriver {
public:
    enum PoliceType { POLICE_TRACK = 0, POLICE_FEDERAL = 1 };
    enum State { STATE_NONE = 0, STATE_STARTING = 1, STATE_CHASING = 2, STATE_IDLE = 3 };
    // An overturned car must have been out of every camera's view this long before it respawns.
    static constexpr float RESPAWN_UNSEEN_TIME = 0.4f;

    CAppCopVehicleDriver(const VeskString& kName, CVeskGameObjectType* pkType, int iIndex, int iDifficulty,
                         int iPoliceType);
    ~CAppCopVehicleDriver() override;

    // The headlights by the level's time of day, then the application driver's update.
    void Update(const CVeskGameFrameInfo& kInfo) override;
    // Holds the car.
    void UpdateBeforeStart(const CVeskGameFrameInfo& kInfo) override;
    // An unseen overturned car respawns; then the state's work.
    void UpdateRacing(const CVeskGameFrameInfo& kInfo) override;
    void UpdateFinished(const CVeskGameFrameInfo& kInfo) override;
    void UpdateRaceOver(const CVeskGameFrameInfo& kInfo) override;
    // Holds the car, silences the siren and gives up the chase.
    void UpdateWrecked(const CVeskGameFrameInfo& kInfo) override;

    // The goals and catch-up settings, sections "Cops" and "Phantom"; a driver set up again
    // respawns its car. The driver is then starting.
    void CreateGoals() override;
    // "Patrol", "StandStill" (only where allowed), "Push", "Bash", "BreakFree"; the others as the
    // application driver makes them.
    CAIGoal* CreateGoal(const VeskString& kName, float fWeight) override;
    // By police type and difficulty: "AICopChase_<difficulty>.ini" or "AICopsFBI_<difficulty>.ini"
    // in the data folder of INI files.
    CVeskIniFile* GetSettingsIni() override;
    // "Goals" of the settings file.
    CVeskIniSection* GetGoalsSection() override;

    virtual void OnUpdateRacing(const CVeskGameFrameInfo& kInfo);
    // Starting: siren off, stuck timers cleared, then chasing. Chasing: the goal selection.
    // Idle: siren off.
    virtual void UpdateState(const CVeskGameFrameInfo& kInfo);
    virtual void OnStateStarting(const CVeskGameFrameInfo& kInfo);
    virtual void OnStateChasing(const CVeskGameFrameInfo& kInfo);
    virtual void OnStateIdle(const CVeskGameFrameInfo& kInfo);
    virtual bool IsTalking() const;
    virtual bool IsReporting() const;
    virtual bool IsSpotted() const;
    // Whether the file lets the driver wait at the roadside.
    virtual bool CanStandStill() const;
    virtual bool IsChaseEnabled() const;
    virtual VeskString GetText() const;

    // The settings file's name for this driver.
    VeskString GetSettingsIniName() const;

    int GetPoliceType() const { return m_iPoliceType; }
    int GetState() const { return m_iState; }
    void SetState(int iState) { m_iState = iState; }
    // Set after the first goal-driven frame.
    bool HasChased() const { return m_bHasChased; }

    float m_fChanceSayClose = 1.0f;
    float m_fChanceSayLost = 1.0f;
    float m_fChanceSayTargeted = 1.0f;
    bool m_bDebugDistance = false;
    int m_iMaxActiveCount = 10;
    float m_fPhantomMaxOffset = 0.0f;
    float m_fPhantomMaxSpeed = 0.0f;
    float m_fMinVoiceTimeToPass = 0.0f;
    bool m_bStandStill = false;
    // The file gets a definite default where none was given.
    float m_fViewingDistance = 0.0f;

private:
    int m_iState = STATE_NONE;
    int m_iPoliceType;
    bool m_bHasChased = false;
    VeskString m_kText;
};
