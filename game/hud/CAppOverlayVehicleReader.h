#pragma once
// What the head-up display reads of its car each frame: the vehicle's damage, velocity, top speed
// and gear, and its race record's wrong-way flag, laps, position, turbo charge, shown time, money
// and best lap.
//
// A car without a race record reads only its damage, velocity, top speed and gear. A display can
// be given another reader.
#include <cstdint>

#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskRC.h"

class CVeskGameObject;
struct CVeskGameFrameInfo;

struct CAppOverlayVehicleReadings {
    // 0..1, 1 a total loss.
    float m_fDamage = 0.0f;
    // Physics units per second.
    SgPoint3 m_kLinearVelocity{0.0f, 0.0f, 0.0f};
    // Km/h.
    float m_fTopSpeed = 0.0f;
    // 0 reverse, 1 neutral, 2 the first gear, ...
    int32_t m_iGear = 1;
    bool m_bWrongWay = false;
    // -1 until the first finish-line crossing.
    int32_t m_iLapsCompleted = -1;
    // 0 leading; -1 not ranked yet.
    int32_t m_iPosition = -1;
    // 0..1.
    float m_fTurboCharge = 0.0f;
    // Seconds: the running lap, or the time left of a chase.
    float m_fDisplayTime = 0.0f;
    int32_t m_iMoney = 0;
    bool m_bHasBestLap = false;
    float m_fBestLapTime = 0.0f;
};

class CAppOverlayVehicleReader : public CVeskRC {
public:
    ~CAppOverlayVehicleReader() override;

    // The readings of the car at the frame; a null or foreign object reads as a car at rest.
    virtual void Read(CVeskGameObject* pkVehicle, const CVeskGameFrameInfo& kInfo, CAppOverlayVehicleReadings& kOut);
};
