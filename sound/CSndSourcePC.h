#pragma once
// A source of the program's engine, played through the sound library: a sample of the sound
// memory on its voice's 2D or 3D handle, or a stream of the type's file on the digital driver.
// Volumes go to the library x 127, pan (pan + 1) x 63, pitch as a playback rate of the file's own
// rate; positions and velocities with Y and Z exchanged, velocities per millisecond. A source of a
// listener other than 0 is placed where it stands relative to its listener, around listener 0.
#include "platform/miles/Miles.h"
#include "sound/CSndSource.h"

class CSndSourcePC : public CSndSource {
public:
    CSndSourcePC(CSndEngine* pkEngine, CSndType* pkType, bool b3D, CSndListenerId kListener)
        : CSndSource(pkEngine, pkType, b3D, kListener) {}
    // Closes a stream still open: nobody could stop it any more.
    ~CSndSourcePC() override;

    bool PlayPlatform(bool bLoop) override;
    void StopPlatform() override;
    void SetVolume2D(float fVolume) override;
    void SetPitch2D(float fPitch) override;
    void SetVolume3D(float fVolume) override;
    void SetPitch3D(float fPitch) override;
    void SetPan(float fPan) override;
    void SetPosition3D(const SgPoint3& kPosition) override;
    void SetVelocity3D(const SgPoint3& kVelocity) override;
    bool IsPlaying() const override;

    MilesStream* GetStream() const { return m_pkStream; }

    // Where a point given relative to listener k lands relative to listener 0 (rotations by rows,
    // their columns the listeners' axes).
    static SgPoint3 Reproject(const float afRotationK[9], const SgPoint3& kOriginK, const float afRotation0[9],
                              const SgPoint3& kOrigin0, const SgPoint3& kPoint);

private:
    bool IsStreamed() const;
    MilesSample* Get2D() const;
    Miles3DSample* Get3D() const;
    // The playback rate of the file at this pitch; 0 when it cannot be read.
    int32_t Rate(float fPitch) const;

    MilesStream* m_pkStream = nullptr;
};
