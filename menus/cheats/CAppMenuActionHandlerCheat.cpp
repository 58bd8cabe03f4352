/*
 * Makes the six cheat-button actions, binds each to its keyboard key, and turns every press into
 * one offer to each of the ten cheats it owns. The cheats are created in the constructor and
 * deleted in the destructor, after the actions are taken out of the input manager. ProcessInput
 * has to run each frame for the sequences to advance.
 */
#include "menus/cheats/CAppMenuActionHandlerCheat.h"

#include "game/app/CAppBinding.h"
#include "input/CVeskInputManager.h"
#include "menus/cheats/CAppCheat.h"

// This is also the order presses are offered in when several come in one frame: L1, L2, R1, R2,
// Square, Circle.
const CAppMenuActionHandlerCheat::Button CAppMenuActionHandlerCheat::kButtons[kActionCount] = {
    {"CheatL1", CHEAT_L1, 58},         {"CheatL2", CHEAT_L2, 59},         {"CheatR1", CHEAT_R1, 60},
    {"CheatR2", CHEAT_R2, 61},         {"CheatSquare", CHEAT_SQUARE, 62}, {"CheatCircle", CHEAT_CIRCLE, 63},
};

CAppMenuActionHandlerCheat::CAppMenuActionHandlerCheat()
    : m_apkCheats{new CAppCheatUnlockAllCarsAndTracks,   new CAppCheatUnlockAllCars,
                  new CAppCheatUnlockAllTracks,          new CAppCheatUnlockAllChampionships,
                  new CAppCheatUnlockAllChampionshipsPlus, new CAppCheatFinishFirstNoHighscore,
                  new CAppCheatFinishFirstWithHighscore, new CAppCheatFinishLastNoHighscore,
                  new CAppCheatFinishLastWithHighscore,  new CAppCheatTotalLoss} {
    CVeskInputManager* pkManager = GetInputManager();
    CVeskInputDevice* pkKeyboard =
        pkManager && pkManager->HasDevice(VeskInputKeyboard, 0) ? pkManager->GetDevice(VeskInputKeyboard, 0) : nullptr;
    for (int i = 0; i < kActionCount; ++i) {
        m_aspActions[i] = CreateAction(kButtons[i].pcName);
        if (!m_aspActions[i].IsValid()) continue;
        // Combinations the action already had are cleared, so only the key bound below triggers
        // it; without a keyboard it keeps none.
        m_aspActions[i]->RemoveAllCombinations();
        if (!pkKeyboard) continue;
        CVeskArray<int> kCodes;
        kCodes.Add(kButtons[i].iKey);
        CAppBinding kBinding(pkKeyboard, kCodes);
        BindAction(m_aspActions[i].Get(), kBinding);
    }
}

CAppMenuActionHandlerCheat::~CAppMenuActionHandlerCheat() {
    for (CVeskRCPtr<CVeskBindedAction>& spAction : m_aspActions) RemoveAction(spAction);
    // The handler owns the cheats, so a pointer from GetCheat is dangling after this.
    for (CAppCheat* pkCheat : m_apkCheats) delete pkCheat;
}

void CAppMenuActionHandlerCheat::ProcessInput() {
    for (int i = 0; i < kActionCount; ++i) {
        if (!m_aspActions[i].IsValid() || !m_aspActions[i]->WasPressed(VeskInputThreshold)) continue;
        // Every cheat sees the button, so one press can advance several sequences; completing one
        // leaves the others' positions alone.
        for (CAppCheat* pkCheat : m_apkCheats) pkCheat->Offer(kButtons[i].iButton);
    }
}
