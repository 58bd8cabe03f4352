#pragma once
// The source handed out while the engine is not running or for a sound type it does not know:
// every operation is accepted and nothing changes; it never plays.
#include "sound/CSndSource.h"

class CSndSourceDummy : public CSndSource {
public:
    explicit CSndSourceDummy(CSndEngine* pkEngine) : CSndSource(pkEngine, nullptr, false, CSndListenerId(0)) {}
    ~CSndSourceDummy() override;

    bool Play(bool) override { return true; }
    void Stop() override {}
    void SetVolume(float) override {}
    void SetPitch(float) override {}
    void SetPosition(const SgPoint3&) override {}
    void SetVelocity(const SgPoint3&) override {}
    bool IsPlaying() const override { return false; }
};
