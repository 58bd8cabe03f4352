/*
 * Feeds a wrapped game state its input each frame. ProcessInput reads the input manager's
 * keyboard, mouse and first two joysticks, then the bound actions, and turns each crossing of the
 * input threshold into the game state's matching dispatch call. All calls of one frame share a
 * single game time record. The handler holds its own reference to the game state and drops it when
 * destroyed.
 */
#include "game/app/CAppWrappingStateActionHandler.h"

#include "game/app/CApplication.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "input/CVeskInputManager.h"

CAppWrappingStateActionHandler::~CAppWrappingStateActionHandler() { m_spGameState.Release(); }

CVeskGameFrameInfo CAppWrappingStateActionHandler::GetGameTimeInfo() {
    CVeskGameFrameInfo kInfo;
    // Without an application the record keeps its default-constructed values.
    if (CApplication* pkApplication = GetApplication()) {
        const CAppGameTime* pkTime = pkApplication->GetGameTime(false);
        kInfo.m_fTime = pkTime->m_fCurrentTime;
        kInfo.m_fFrameStep = pkTime->m_fFrameTime;
        kInfo.m_pkApplication = pkApplication;
    }
    return kInfo;
}

void CAppWrappingStateActionHandler::ProcessInput() {
    CVeskInputManager* pkManager = GetInputManager();
    // Without an input manager or a game state, nothing is read this frame.
    if (!pkManager || !m_spGameState.IsValid()) return;
    // Taken once, so every event of the frame carries the same time.
    const CVeskGameFrameInfo kTime = GetGameTimeInfo();
    if (CVeskInputDevice* pkKeyboard = pkManager->GetDevice(VeskInputKeyboard, 0)) DispatchKeyboard(pkKeyboard, kTime);
    if (CVeskInputDevice* pkMouse = pkManager->GetDevice(VeskInputMouse, 0)) DispatchMouse(pkMouse, kTime);
    // Only joysticks 0 and 1 are read; a missing device is skipped.
    for (int iJoystick = 0; iJoystick < 2; ++iJoystick) {
        if (CVeskInputDevice* pkJoystick = pkManager->GetDevice(VeskInputJoystick, iJoystick))
            DispatchJoystick(pkJoystick, iJoystick, kTime);
    }
    // A handler may add or remove actions; the list is walked as it stood.
    CVeskArray<CVeskRCPtr<CVeskBindedAction>> kActions;
    kActions.CopyFrom(pkManager->GetActions());
    for (int i = 0; i < kActions.GetCount(); ++i) {
        CVeskBindedAction* pkAction = kActions[i].Get();
        if (!pkAction) continue;
        // A press is checked first, so an action that reads as both pressed and released in one
        // frame only starts.
        if (pkAction->WasPressed(VeskInputThreshold))
            CVeskGameState::DispatchActionStart(m_spGameState.Get(), pkAction, kTime);
        else if (pkAction->WasReleased(VeskInputThreshold))
            CVeskGameState::DispatchActionStop(m_spGameState.Get(), pkAction, kTime);
    }
}

void CAppWrappingStateActionHandler::DispatchKeyboard(CVeskInputDevice* pkDevice, const CVeskGameFrameInfo& kTime) {
    const CVeskInputDevice::PropertyArray& rkKeys = pkDevice->GetValues();
    for (int i = 0; i < rkKeys.GetCount(); ++i) {
        CVeskIOProperty* pkKey = rkKeys[i].Get();
        if (!pkKey) continue;
        // As with actions, a press wins over a release in the same frame.
        if (pkKey->JustPressed(VeskInputThreshold))
            CVeskGameState::DispatchKeyDown(m_spGameState.Get(), pkDevice, pkKey, kTime);
        else if (pkKey->JustReleased(VeskInputThreshold))
            CVeskGameState::DispatchKeyUp(m_spGameState.Get(), pkDevice, pkKey, kTime);
    }
}

void CAppWrappingStateActionHandler::DispatchMouse(CVeskInputDevice* pkDevice, const CVeskGameFrameInfo& kTime) {
    const CVeskInputDevice::PropertyArray& rkValues = pkDevice->GetValues();
    for (int i = 0; i < rkValues.GetCount(); ++i) {
        CVeskIOProperty* pkValue = rkValues[i].Get();
        if (!pkValue) continue;
        const int iCode = pkValue->GetCode();
        // Codes 2 and 3 are the motion of the frame.
        if (iCode == 2 || iCode == 3) {
            if (pkValue->JustPressed(VeskInputThreshold))
                CVeskGameState::DispatchMouseMove(m_spGameState.Get(), pkDevice, pkValue, kTime);
        } else if (pkValue->JustPressed(VeskInputThreshold)) {
            CVeskGameState::DispatchMouseButtonDown(m_spGameState.Get(), pkDevice, pkValue, kTime);
        } else if (pkValue->JustReleased(VeskInputThreshold)) {
            CVeskGameState::DispatchMouseButtonUp(m_spGameState.Get(), pkDevice, pkValue, kTime);
        }
    }
}

void CAppWrappingStateActionHandler::DispatchJoystick(CVeskInputDevice* pkDevice, int iJoystick,
                                                      const CVeskGameFrameInfo& kTime) {
    const CVeskInputDevice::PropertyArray& rkValues = pkDevice->GetValues();
    for (int i = 0; i < rkValues.GetCount(); ++i) {
        CVeskIOProperty* pkValue = rkValues[i].Get();
        if (!pkValue) continue;
        // The joystick's index travels with each button event.
        if (pkValue->JustPressed(VeskInputThreshold))
            CVeskGameState::DispatchJoystickButtonDown(m_spGameState.Get(), pkDevice, iJoystick, pkValue, kTime);
        else if (pkValue->JustReleased(VeskInputThreshold))
            CVeskGameState::DispatchJoystickButtonUp(m_spGameState.Get(), pkDevice, iJoystick, pkValue, kTime);
    }
}
