#pragma once
// The driver that takes over a human player's car once it has crossed the finish line: a racer of
// normal difficulty with settings of its own.
#include "game/ai/CAIVehicleDriverOpponent.h"

class CAppAIAutoPilot : public CAIVehicleDriverOpponent {
public:
    CAppAIAutoPilot(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CAppAIAutoPilot() override;

    // "AIAutoPilot.ini".
    VeskString GetSettingsIniName() const override;
    // The player's car keeps its turbo.
    bool MayBoost() const override { return true; }
};
