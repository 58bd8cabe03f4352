/*
 * Shared helpers for action handlers: unique action numbers taken from the application state,
 * access to the application's input manager, creating, removing and binding actions, and edge
 * detection on flags through one-byte latches. The helpers that need the input manager return null
 * or do nothing without one.
 */
#include "game/app/CAppActionHandler.h"

#include "game/app/CAppBinding.h"
#include "game/app/CApplication.h"
#include "game/app/CApplicationState.h"
#include "input/CVeskInputManager.h"

CAppActionHandler::~CAppActionHandler() {
    if (CVeskInputManager* pkManager = GetInputManager()) pkManager->ClearDeviceEvents();
}

int32_t CAppActionHandler::NextActionNumber() { return CApplicationState::Get().m_iNextActionNumber++; }

CVeskInputManager* CAppActionHandler::GetInputManager() {
    CApplication* pkApplication = GetApplication();
    return pkApplication ? pkApplication->GetInputManager() : nullptr;
}

CVeskRCPtr<CVeskBindedAction> CAppActionHandler::CreateAction(const char* pcName) {
    // The number is taken before the manager is checked, so a create without a manager still uses
    // one up.
    const int32_t iNumber = NextActionNumber();
    CVeskInputManager* pkManager = GetInputManager();
    return pkManager ? pkManager->AddAction(pcName, iNumber) : CVeskRCPtr<CVeskBindedAction>();
}

void CAppActionHandler::RemoveAction(CVeskRCPtr<CVeskBindedAction>& spAction) {
    CVeskInputManager* pkManager = GetInputManager();
    if (spAction.IsValid() && pkManager) {
        pkManager->RemoveAction(spAction);
        return;
    }
    // Only a null action, or the lack of a manager, reaches this release; otherwise the manager's
    // RemoveAction handles the action.
    spAction.Release();
}

void CAppActionHandler::BindAction(CVeskBindedAction* pkAction, CAppBinding& kBinding) {
    if (!pkAction) return;
    int iCombination = -1;
    for (int i = 0; i < kBinding.GetKeyCount(); ++i) {
        const CVeskRCPtr<CVeskIOProperty> spKey = kBinding.GetProperty(i);
        if (i == 0) {
            iCombination = pkAction->AddCombination(spKey.Get());
            // When the first key cannot start a combination, the remaining keys are skipped; a
            // binding with no keys adds nothing.
            if (iCombination < 0) return;
        } else {
            pkAction->AddToCombination(iCombination, spKey.Get());
        }
    }
}

// For the flag sequence true, true, false, true this returns true, false, false, true.
bool CAppActionHandler::WasPressed(bool bActive, uint8_t& ucLatch) {
    if (!bActive) {
        ucLatch = 0;
        return false;
    }
    if (ucLatch) return false;
    ucLatch = 1;
    return true;
}

bool CAppActionHandler::WasReleased(bool bActive, uint8_t& ucLatch) {
    if (bActive) {
        ucLatch = 1;
        return false;
    }
    if (!ucLatch) return false;
    ucLatch = 0;
    return true;
}
