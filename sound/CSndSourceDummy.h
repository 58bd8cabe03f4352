#pragma once
// The source handed out while sound is switched off, and for a sound type the engine does not
// know: every operation is accepted and nothing changes; it never plays. Play answers true while
// sound is off, as every source does, and false for an unknown type, which cannot play.
#include "sound/CSndSource.h"

class CSndSourceDummy : public CSndSource {
public:
    explicit CSndSourceDummy(CSndEngine* pkEngine) : CSndSource(pkEngine, nullptr, false, CSndListenerId(0)) {}
    ~CSndSourceDummy() override;

    bool Play(bool) override { return !IsLive(); }
    void Stop() override {}
    void SetVolume(float) override {}
    void SetPitch(float) override {}
    void SetPosition(const SgPoint3&) override {}
    void SetVelocity(const SgPoint3&) override {}
    bool IsPlaying() const override { return false; }
};
