#pragma once
// The computer racer of a race, or the fugitive of a chase. Before the start it revs its engine
// at random moments; while racing it drives by its goals, puts itself back on the road after an
// overturn and then holds still for a moment.
#include "game/ai/CAppAIVehicleDriver.h"

class CAIVehicleDriverOpponent : public CAppAIVehicleDriver {
public:
    enum Kind { KIND_RACER = 0, KIND_OPPONENT = 1, KIND_FUGITIVE = 2 };

    // The pause after an overturn respawn, in which the driver sets no controls.
    static constexpr float RESPAWN_PAUSE = 0.4f;

    // A racer with its character file (KIND_RACER), an opponent by difficulty (KIND_OPPONENT) or a
    // fugitive by difficulty (KIND_FUGITIVE).
    CAIVehicleDriverOpponent(const VeskString& kName, CVeskGameObjectType* pkType, int iIndex, int iDifficulty,
                             int iKind);
    ~CAIVehicleDriverOpponent() override;

    // Revs the engine without driving the wheels: throttle bursts after random waits.
    void UpdateBeforeStart(const CVeskGameFrameInfo& kInfo) override;
    // The respawn pause, else a respawn after a long overturn, else the goal selection.
    void UpdateRacing(const CVeskGameFrameInfo& kInfo) override;
    void UpdateFinished(const CVeskGameFrameInfo& kInfo) override;
    void UpdateRaceOver(const CVeskGameFrameInfo& kInfo) override;
    void UpdateWrecked(const CVeskGameFrameInfo& kInfo) override;

    // The base goals and catch-up settings, then the character's name and the phantom settings.
    void CreateGoals() override;
    // Adds "BreakFree", "Hinder", "Cutoff" and "BashByOpponent".
    CAIGoal* CreateGoal(const VeskString& kName, float fWeight) override;
    // A fugitive never fires the turbo.
    bool MayBoost() const override;
    // By kind: "AICharacter%d.ini" with the index, "AIOpponent_<difficulty>.ini" or
    // "AIFugitive_<difficulty>.ini", in the data folder of INI files.
    CVeskIniFile* GetSettingsIni() override;
    // "Goals" of the settings file.
    CVeskIniSection* GetGoalsSection() override;
    // The run's track INI when it holds the catch-up sections of all three difficulties, else
    // the settings file.
    void GetCatchupIni(CVeskRCPtr<CVeskIniFile>& out) override;

    // The settings file's name for this driver.
    virtual VeskString GetSettingsIniName() const;

    int GetKind() const { return m_iKind; }
    // "Unknown" until the character's file names it.
    const VeskString& GetCharacterName() const { return m_kCharacterName; }
    float GetPhantomMaxSpeed() const { return m_fPhantomMaxSpeed; }
    float GetPhantomMaxOffset() const { return m_fPhantomMaxOffset; }
    int GetRespawnCount() const { return m_iRespawnCount; }

    bool IsRespawnPauseActive() const { return m_bRespawnPauseActive; }
    float GetRespawnPauseFraction() const { return m_fRespawnPauseFraction; }
    float GetRevWaitTime() const { return m_fRevWaitTime; }
    float GetRevThrottleTime() const { return m_fRevThrottleTime; }

private:
    VeskString m_kCharacterName = "Unknown";
    int m_iKind;
    float m_fPhantomMaxSpeed = 0.0f;
    float m_fPhantomMaxOffset = 0.0f;
    float m_fRespawnPauseDuration = 0.0f;
    float m_fRespawnPauseEnd = -1.0f;
    float m_fRespawnPauseFraction = 1.0f;
    bool m_bRespawnPauseActive = true;
    float m_fRevTimer = 0.0f;
    bool m_bRevRestart = true;
    float m_fRevWaitTime = 0.0f;
    float m_fRevThrottleTime = 0.0f;
    int m_iRespawnCount = 0;
};
