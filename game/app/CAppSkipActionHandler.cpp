/*
 * Owns the single action "Skip", gives it one keyboard binding per entry of kSkipKeys, and turns
 * its state each frame into a skip flag that is set only in the frame a key is released.
 */
#include "game/app/CAppSkipActionHandler.h"

#include "game/app/CAppBinding.h"
#include "input/CVeskInputManager.h"

CAppSkipActionHandler::CAppSkipActionHandler() : m_spSkip(CreateAction("Skip")) {
    CVeskInputManager* pkManager = GetInputManager();
    // With no input manager or no keyboard 0, the action exists without bindings, so IsSkipped
    // stays false.
    if (!pkManager || !pkManager->HasDevice(VeskInputKeyboard, 0)) return;
    CVeskInputDevice* pkKeyboard = pkManager->GetDevice(VeskInputKeyboard, 0);
    // One binding per key: any of them alone skips.
    for (int iKey : kSkipKeys) {
        CVeskArray<int> kCodes;
        kCodes.Add(iKey);
        CAppBinding kBinding(pkKeyboard, kCodes);
        BindAction(m_spSkip.Get(), kBinding);
    }
}

CAppSkipActionHandler::~CAppSkipActionHandler() { RemoveAction(m_spSkip); }

void CAppSkipActionHandler::ProcessInput() {
    const bool bActive = m_spSkip.IsValid() && m_spSkip->IsActive(VeskInputThreshold);
    // Recomputed every frame, so the flag lasts one frame; m_ucLatch carries the action's state
    // into the next frame's WasReleased.
    m_ucSkip = WasReleased(bActive, m_ucLatch) ? 1 : 0;
}
