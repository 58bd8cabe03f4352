#pragma once
// A car's engine heard as looping layers that follow the engine speed. Until the sound output
// exists no model loads, and a model that is not loaded does nothing.
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "sound/CSndListenerId.h"

class CSndEngineSoundModel {
public:
    // False: the car stays silent.
    bool Load(const VeskString& kIniPath, bool b2D, CSndListenerId kListener);
    void Start() {}
    // (gear, engine speed, accelerating)
    void Update(int, int, bool) {}
    void SetEnabled(bool) {}
    void SetPosition(const SgPoint3&) {}
    void SetVelocity(const SgPoint3&) {}

    bool IsLoaded() const { return m_bLoaded; }

private:
    bool m_bLoaded = false;
};
