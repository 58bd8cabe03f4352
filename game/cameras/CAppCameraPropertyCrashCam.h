#pragma once
// Dramatises driving: slows the game clock in hard moments (sliding, crashes, high speed), widens
// or narrows the view with the turbo, rolls the camera after impacts, ducks sound groups and plays
// the wind and turbo kick sounds, and lowers the effect sounds' pitch and the master volume after
// impacts. The clock, the pitch and the master volume change only in races with one human player;
// everything it changes is given back when its phase ends.
//
// It runs after the moving property has placed the camera, so its roll adds to a fresh rotation
// each frame.
#include <cstdint>

#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/cameras/properties/CVeskCameraPropertyStatic.h"
#include "game/vehicles/CVehicleDamageRegistration.h"

class CAppSoundManager;
class CSndSource;
class CVeskGameClock;
class CVeskGameObject;

class CAppCameraPropertyCrashCam : public CVeskCameraPropertyStatic {
public:
    static constexpr const char* PROPERTY_NAME = "CrashCam";
    static constexpr const char* SECTION = "CrashCamera";
    static constexpr int HISTORY_SIZE = 10;

    // What the effect reads of its car each frame.
    struct VehicleReading {
        // Wheels touching the ground over the wheel count; 0 without a physics vehicle.
        float m_fContact = 0.0f;
        // Physics units per second, world axes.
        SgPoint3 m_kVelocity{0.0f, 0.0f, 0.0f};
        // Columns: the car's right, forward and up axes.
        SgMatrix3 m_kRotation{1, 0, 0, 0, 1, 0, 0, 0, 1};
        // Physics units per second; 0 when unknown.
        float m_fMaxSpeed = 0.0f;
        float m_fTurboBoostFactor = 0.0f;
        float m_fSteering = 0.0f;
        float m_fBrake = 0.0f;
        float m_fHandBrake = 0.0f;
        float m_fTurbo = 0.0f;
        bool m_bFinished = false;
        // The most recent contacts, the newest first.
        int m_iCollisionCount = 0;
        CVehicleCollisionRecord m_akCollisions[CVehicleDamageRegistration::kRingSize];
    };

    struct SpeedSample {
        float m_fSpeedFactor = -1.0f;
        float m_fTime = -1.0f;
    };

    CAppCameraPropertyCrashCam(CVeskGameObject* pkVehicle, CVeskGameClock* pkClock, bool bTimeEffects);
    ~CAppCameraPropertyCrashCam() override;

    void OnActivate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) override;
    void OnDeactivate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) override;
    void OnUpdate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) override;
    void OnRender(const CVeskGameFrameInfo&, int, CVeskSgCamera*) override {}
    // Section "CrashCamera": each key takes the held value as its default; the file is saved.
    void Initialize(CVeskIniFile* pkSettings) override;

    CVeskGameObject* GetVehicle() const;
    CVeskGameClock* GetClock() const { return m_pkClock; }
    bool HasTimeEffects() const { return m_bTimeEffects; }

    bool IsEffectEnabled() const { return m_bEnableEffect; }
    float GetUseTiltFactor() const { return m_fUseTiltFactor; }
    bool GetAlwaysMotionBlur() const { return m_bAlwaysMotionBlur; }
    float GetAmountMotionBlur() const { return m_fAmountMotionBlur; }
    float GetSlowdownAtMaxSpeed() const { return m_fSlowdownAtMaxSpeed; }
    float GetSlowdownByControlAndSlide() const { return m_fSlowdownByControlAndSlide; }
    float GetSlowdownByCollision() const { return m_fSlowdownByCollision; }
    float GetSlowdownByControls() const { return m_fSlowdownByControls; }
    float GetSlowdownByTurbo() const { return m_fSlowdownByTurbo; }
    float GetFovByCollision() const { return m_fFovByCollision; }
    float GetFovByControlAndSlide() const { return m_fFovByControlAndSlide; }
    float GetFovByFlying() const { return m_fFovByFlying; }

    float GetRoll() const { return m_fRoll; }
    float GetRollSign() const { return m_fRollSign; }
    float GetControlLevel() const { return m_fControl; }
    float GetTurboPressLevel() const { return m_fTurboPress; }
    float GetAirborneLevel() const { return m_fAirborne; }
    float GetShortImpact() const { return m_fShortImpact; }
    float GetLongImpact() const { return m_fLongImpact; }
    float GetSavedClockScale() const { return m_fSavedClockScale; }
    float GetSavedMasterVolume() const { return m_fSavedMasterVolume; }
    float GetSavedGroup3Volume() const { return m_fSavedGroup3Volume; }
    uint32_t GetSampleCount() const { return m_uiSampleCount; }
    const SpeedSample& GetSample(int i) const { return m_akSamples[i]; }
    float GetLastTurboFactor() const { return m_fLastTurbo; }
    int GetTurboState() const { return m_iTurboState; }
    float GetFovFactor() const { return m_fFovFactor; }
    float GetBaseHorizontalFov() const { return m_fBaseHorizontalFov; }
    float GetBaseVerticalFov() const { return m_fBaseVerticalFov; }
    float GetLastKickInTime() const { return m_fLastKickInTime; }
    // The last frame's values, kept for the tests and the debug display.
    float GetSmoothedSpeed() const { return m_fSmoothedSpeed; }
    float GetSlide() const { return m_fSlide; }
    float GetTargetScale() const { return m_fTargetScale; }
    CSndSource* GetWindSource() const { return m_spWind.Get(); }
    CSndSource* GetKickInSource() const { return m_spKickIn.Get(); }
    CSndSource* GetKickOutSource() const { return m_spKickOut.Get(); }

    // The impact sum of the contacts within the window (seconds) before now, weighted by the
    // smoothed speed factor.
    static float ImpactSum(const VehicleReading& kVehicle, float fWindow, float fSmoothedSpeed, float fNow);

protected:
    // False when the car is gone.
    virtual bool ReadVehicle(VehicleReading& kReading) const;
    // The application's; null without one.
    virtual CAppSoundManager* GetSoundManager() const;

private:
    void UpdateSpeedHistory(float fSpeedFactor, float fNow);
    // The rate and the field-of-view target of the turbo state the factor leads to, with its
    // sounds and group volumes.
    void UpdateTurbo(float fTurbo, bool bFinished, float fDt, float fNow, float* pfFovTarget, float* pfFovRate);
    void RollCamera(CVeskSgCamera* pkCamera, float fTarget, float fRotationZOfRight, float fBlend);

    float m_fUseTiltFactor = 0.2f;
    bool m_bAlwaysMotionBlur = false;
    float m_fAmountMotionBlur = 0.01f;
    float m_fRoll = 0.0f;
    float m_fRollSign = 1.0f;
    float m_fControl = 0.0f;
    float m_fTurboPress = 0.0f;
    float m_fAirborne = 0.0f;
    float m_fShortImpact = 0.0f;
    float m_fLongImpact = 0.0f;
    float m_fSavedClockScale = -1.0f;
    float m_fSavedMasterVolume = -1.0f;
    uint32_t m_uiSampleCount = 0;
    SpeedSample m_akSamples[HISTORY_SIZE];
    bool m_bEnableEffect = true;
    // Read and kept; the blends use fixed weights.
    float m_fSlowdownAtMaxSpeed = 0.1f;
    float m_fSlowdownByControlAndSlide = 0.4f;
    float m_fSlowdownByCollision = 1.0f;
    float m_fSlowdownByControls = 0.1f;
    float m_fSlowdownByTurbo = -0.25f;
    float m_fFovByCollision = 0.5f;
    float m_fFovByControlAndSlide = 0.25f;
    float m_fFovByFlying = 1.5f;
    float m_fLastTurbo = 0.0f;
    float m_fFovTarget = 0.0f;
    // -1: not set; the next frame starts at its target.
    float m_fFovFactor = -1.0f;
    // -1: not captured yet; the first activation takes them.
    float m_fBaseHorizontalFov = -1.0f;
    float m_fBaseVerticalFov = -1.0f;
    float m_fLastKickInTime = 0.0f;
    int m_iTurboState = 0;
    bool m_bTimeEffects;
    CVeskRCPtr<CSndSource> m_spWind;
    CVeskRCPtr<CSndSource> m_spKickIn;
    CVeskRCPtr<CSndSource> m_spKickOut;
    float m_fSavedGroup3Volume = 1.0f;
    CVeskObjectRef m_kVehicle;
    // The race controller's, which outlives the race's cameras.
    CVeskGameClock* m_pkClock;
    float m_fSmoothedSpeed = 0.0f;
    float m_fSlide = 0.0f;
    float m_fTargetScale = 1.0f;
};
