#pragma once
// A burning engine heard in steps: the more damage, the later step sounds. A step reached stays
// looping when a later one takes over, so the fire builds up in layers.
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "sound/CSndListenerId.h"
#include "sound/CSndSource.h"

class CVeskIniFile;

class CAudibleVehicleEngineOnFire : public CVeskObjectVirtualNoCopy {
public:
    struct Step {
        CVeskRCPtr<CSndSource> m_spSound;
        float m_fMinimalDamage = 1.0f;
        // Percent.
        float m_fVolume = 100.0f;
    };

    CAudibleVehicleEngineOnFire();
    ~CAudibleVehicleEngineOnFire() override;

    // [EngineOnFireSteps] "COUNT" and "0", "1", ... naming the step sections ("Sound", "Volume",
    // "MinimalDamage").
    virtual bool Load(CVeskIniFile* pkIni, CSndListenerId kListener);
    // Keeps the current step's sound looping.
    virtual void Update();
    virtual void SetPosition(const SgPoint3& kPosition);
    virtual void SetVelocity(const SgPoint3& kVelocity);
    virtual bool IsLoaded() const { return m_bLoaded; }

    // The car's damage (0..1): a changed value picks the last step whose MinimalDamage it reaches
    // (-1 when none does); a newly picked step's sound takes the step's volume.
    void SetDamage(float fDamage);
    // The current step's sound, if any, stops.
    void StopCurrent();
    int GetCurrentStep() const { return m_iCurrentStep; }
    int GetStepCount() const { return m_kSteps.GetCount(); }
    CSndSource* GetCurrentSound() const;

private:
    CVeskArray<Step*> m_kSteps;
    int m_iCurrentStep = -1;
    float m_fLastDamage = 0.0f;
    bool m_bLoaded = false;
};
