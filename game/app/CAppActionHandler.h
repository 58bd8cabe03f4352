#pragma once
// The input side of an application state: the state installs it, which activates it, and runs its
// input and post-update steps every frame before the state's children. The operations do nothing
// here; the handlers of the menus and the race bind and read their own actions.
#include "Libraries/vesksupport2/CVeskRC.h"

class CAppActionHandler : public CVeskRC {
public:
    // Key auto-repeat that a handler gives its keyboard, seconds.
    static constexpr float kRepeatDelay = 0.6f;
    static constexpr float kRepeatInterval = 0.2f;

    CAppActionHandler() = default;
    ~CAppActionHandler() override;

    virtual void Activate() {}
    virtual void Deactivate() {}
    virtual void ProcessInput() {}
    virtual void PostUpdate() {}
    virtual float GetRepeatDelay() const { return kRepeatDelay; }
    virtual float GetRepeatInterval() const { return kRepeatInterval; }
};
