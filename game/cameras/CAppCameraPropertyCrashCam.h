#pragma once
// Dramatises driving: slows the game clock in hard moments, widens the view with the turbo, rolls
// the camera and ducks the sound after impacts (the clock, pitch and volume only in races with one
// human player).
//
// For now it only holds what the race set-up gives it; the effects come with the crash camera.
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "game/cameras/CVeskCameraPropertyStatic.h"

class CVeskGameClock;
class CVeskGameObject;

class CAppCameraPropertyCrashCam : public CVeskCameraPropertyStatic {
public:
    static constexpr const char* PROPERTY_NAME = "CrashCam";

    CAppCameraPropertyCrashCam(CVeskGameObject* pkVehicle, CVeskGameClock* pkClock, bool bTimeEffects);
    ~CAppCameraPropertyCrashCam() override;

    CVeskGameObject* GetVehicle() const;
    CVeskGameClock* GetClock() const { return m_pkClock; }
    bool HasTimeEffects() const { return m_bTimeEffects; }

private:
    CVeskObjectRef m_kVehicle;
    // The race controller's, which outlives the race's cameras.
    CVeskGameClock* m_pkClock;
    bool m_bTimeEffects;
};
