#pragma once
// The computer racer of a race, or the fugitive of a chase.
#include "game/ai/CAppAIVehicleDriver.h"

class CAIVehicleDriverOpponent : public CAppAIVehicleDriver {
public:
    enum Kind { KIND_RACER = 0, KIND_OPPONENT = 1, KIND_FUGITIVE = 2 };

    // A racer with its character file (KIND_RACER), an opponent by difficulty (KIND_OPPONENT) or a
    // fugitive by difficulty (KIND_FUGITIVE).
    CAIVehicleDriverOpponent(const VeskString& kName, CVeskGameObjectType* pkType, int iIndex, int iDifficulty,
                             int iKind);
    ~CAIVehicleDriverOpponent() override;

    // Until this driver's own race phases come: nothing before the start and after the race.
    void UpdateBeforeStart(const CVeskGameFrameInfo& kInfo) override;
    void UpdateFinished(const CVeskGameFrameInfo& kInfo) override;
    void UpdateRaceOver(const CVeskGameFrameInfo& kInfo) override;
    void UpdateWrecked(const CVeskGameFrameInfo& kInfo) override;

    // The run's track INI when it holds the catch-up sections of all three difficulties, else
    // the settings file.
    void GetCatchupIni(CVeskRCPtr<CVeskIniFile>& out) override;

    int GetKind() const { return m_iKind; }
    // "Unknown" until the character's file names it.
    const VeskString& GetCharacterName() const { return m_kCharacterName; }

private:
    VeskString m_kCharacterName = "Unknown";
    int m_iKind;
};
