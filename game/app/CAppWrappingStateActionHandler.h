#pragma once
// The handler through which a framework game state living in the state tree gets its input: every
// frame it passes the devices' changes and the bound actions' presses and releases to the game
// state, with the application's game time.
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/app/CAppActionHandler.h"
#include "game/objects/CVeskGameState.h"

struct CVeskGameFrameInfo;
class CVeskInputDevice;

class CAppWrappingStateActionHandler : public CAppActionHandler {
public:
    explicit CAppWrappingStateActionHandler(CVeskGameState* pkGameState) : m_spGameState(pkGameState) {}
    ~CAppWrappingStateActionHandler() override;

    // Keyboard, mouse, joysticks 0 and 1, then the bound actions.
    void ProcessInput() override;

    CVeskGameState* GetGameState() const { return m_spGameState.Get(); }

    // The application's game time as the framework's frame record; zero without an application.
    static CVeskGameFrameInfo GetGameTimeInfo();

private:
    void DispatchKeyboard(CVeskInputDevice* pkDevice, const CVeskGameFrameInfo& kTime);
    void DispatchMouse(CVeskInputDevice* pkDevice, const CVeskGameFrameInfo& kTime);
    void DispatchJoystick(CVeskInputDevice* pkDevice, int iJoystick, const CVeskGameFrameInfo& kTime);

    CVeskRCPtr<CVeskGameState> m_spGameState;
};
