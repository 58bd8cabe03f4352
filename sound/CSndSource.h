#pragma once
// One sound of the sound engine, placed in the world or played flat. The base class is the silent
// source the engine hands out while sound is off or for a sound type it does not know: every
// operation is accepted and nothing is heard.
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskRC.h"

class CSndSource : public CVeskRC {
public:
    CSndSource() = default;
    ~CSndSource() override;

    virtual void Play(bool bLoop);
    virtual void Stop();
    // Sound units (game units x 0.1).
    virtual void SetPosition(const SgPoint3& kPosition);
    virtual void SetVelocity(const SgPoint3& kVelocity);
};
