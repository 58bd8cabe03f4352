#pragma once
// The handler of the cheat buttons, installed by the main menu and during a race: six actions on
// F1 to F6, and every button pressed in a frame is offered to each of the ten cheats.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/app/CAppActionHandler.h"

class CAppCheat;

class CAppMenuActionHandlerCheat : public CAppActionHandler {
public:
    static constexpr int kActionCount = 6;
    static constexpr int kCheatCount = 10;
    // Per action, in offering order: its name, its cheat button and its key index on the
    // keyboard (F1 to F6).
    struct Button {
        const char* pcName;
        int32_t iButton;
        int iKey;
    };
    static const Button kButtons[kActionCount];

    CAppMenuActionHandlerCheat();
    // Takes the six actions out of the input manager: every main menu and race makes a new handler.
    ~CAppMenuActionHandlerCheat() override;

    void ProcessInput() override;

    CVeskBindedAction* GetAction(int iIndex) const { return m_aspActions[iIndex].Get(); }
    CAppCheat* GetCheat(int iIndex) const { return m_apkCheats[iIndex]; }

private:
    CVeskRCPtr<CVeskBindedAction> m_aspActions[kActionCount];
    CAppCheat* m_apkCheats[kCheatCount] = {};
};
