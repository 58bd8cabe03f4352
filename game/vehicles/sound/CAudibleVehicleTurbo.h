#pragma once
// A car's turbo: an igniting sound played once, then a streaming sound looping until the turbo
// is let go.
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "sound/CSndListenerId.h"
#include "sound/CSndSource.h"

class CVeskIniFile;

class CAudibleVehicleTurbo : public CVeskObjectVirtualNoCopy {
public:
    enum State { STATE_SILENT = 0, STATE_IGNITING = 1, STATE_STREAMING = 2 };

    CAudibleVehicleTurbo();
    ~CAudibleVehicleTurbo() override;

    // [Sounds] "Igniting" and "Streaming".
    virtual bool Load(CVeskIniFile* pkIni, CSndListenerId kListener);
    // Once the igniting sound has ended the streaming sound takes over.
    virtual void Update();
    virtual void SetPosition(const SgPoint3& kPosition);
    virtual void SetVelocity(const SgPoint3& kVelocity);
    virtual bool IsLoaded() const { return m_bLoaded; }

    // The igniting sound, once.
    void Start();
    // The sound of the current state stops; back to silent.
    void Stop();
    // Both sounds stop, whatever the state.
    void StopBoth();
    int GetState() const { return m_iState; }

private:
    CVeskRCPtr<CSndSource> m_spIgniting;
    CVeskRCPtr<CSndSource> m_spStreaming;
    bool m_bLoaded = false;
    int m_iState = STATE_SILENT;
};
