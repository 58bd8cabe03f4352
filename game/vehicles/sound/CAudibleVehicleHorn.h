#pragma once
// A car's horn, played once each time the horn input is pressed.
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "sound/CSndListenerId.h"
#include "sound/CSndSource.h"

class CVeskIniFile;

class CAudibleVehicleHorn : public CVeskObjectVirtualNoCopy {
public:
    CAudibleVehicleHorn();
    ~CAudibleVehicleHorn() override;

    // [HornSound] "Horn".
    virtual bool Load(CVeskIniFile* pkIni, CSndListenerId kListener);
    // The horn has nothing to do each frame.
    virtual void Update() {}
    virtual void SetPosition(const SgPoint3& kPosition);
    virtual void SetVelocity(const SgPoint3& kVelocity);
    virtual bool IsLoaded() const { return m_bLoaded; }

    // A horn still sounding is cut off first, so every press is heard from its start.
    void Restart();
    CSndSource* GetSound() const { return m_spSound.Get(); }

private:
    CVeskRCPtr<CSndSource> m_spSound;
    bool m_bLoaded = false;
};
