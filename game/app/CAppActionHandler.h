#pragma once
// The input side of an application state: the state installs it, which activates it, and runs its
// input and post-update steps every frame before the state's children. Handlers register named
// actions in the application's input manager, bind them to device keys and read them; the base
// does nothing each frame and offers the helpers they share.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "input/CVeskBindedAction.h"

class CAppBinding;
class CVeskInputManager;

class CAppActionHandler : public CVeskRC {
public:
    // Key auto-repeat that a handler gives its keyboard, seconds.
    static constexpr float kRepeatDelay = 0.6f;
    static constexpr float kRepeatInterval = 0.2f;
    // The first number NextActionNumber hands out: above the numbers the controller presets use.
    static constexpr int32_t kFirstActionNumber = 2000;

    CAppActionHandler() = default;
    // Empties every device's list of changed values: events of this frame were meant for this
    // handler and must not reach the next one.
    ~CAppActionHandler() override;

    virtual void Activate() {}
    virtual void Deactivate() {}
    virtual void ProcessInput() {}
    virtual void PostUpdate() {}
    virtual float GetRepeatDelay() const { return kRepeatDelay; }
    virtual float GetRepeatInterval() const { return kRepeatInterval; }

    // A number no other action of the handlers has: 2000, 2001, ... over the whole run.
    static int32_t NextActionNumber();
    // The application's input manager; null without an application.
    static CVeskInputManager* GetInputManager();

    // A new action of that name under a new number, registered in the input manager; null
    // without an input manager.
    static CVeskRCPtr<CVeskBindedAction> CreateAction(const char* pcName);
    // Takes the action out of the input manager when it is there; the reference is let go.
    static void RemoveAction(CVeskRCPtr<CVeskBindedAction>& spAction);
    // The binding's keys become one new combination of the action, so they must be held together;
    // binding the action again adds another combination, which triggers it on its own.
    static void BindAction(CVeskBindedAction* pkAction, CAppBinding& kBinding);

    // True once when the flag turns true; the latch remembers that until the flag is false again.
    static bool WasPressed(bool bActive, uint8_t& ucLatch);
    // The latch is set while the flag is true; true once when the flag turns false after that.
    static bool WasReleased(bool bActive, uint8_t& ucLatch);
};
