#pragma once
// What the collision handler and the vehicle effect handed the graphical part: the strongest recent
// collision (its sparks), the damage spread over the body, and which wheels skid. The handler keeps
// this record of its own, so what it reported can be read also for a part without a damage model.
#include "Libraries/SgSDK/core/SgPoint3.h"

struct CVehicleGraphicsFeedback {
    static constexpr int kWheels = 4;

    float m_fCollisionStrength = 0.0f;
    // Vehicle frame.
    SgPoint3 m_kCollisionPoint{0, 0, 0};
    bool m_bSurfaceStateChanged = false;
    // Whether the part has a damage model to spread damage over.
    bool m_bHasDamageModel = false;
    // The damage spread so far: how often, the last amount and point (vehicle frame), and whether
    // the morph regions wait for their update.
    int m_iDamageCount = 0;
    float m_fLastDamageAmount = 0.0f;
    SgPoint3 m_kLastDamagePoint{0, 0, 0};
    bool m_bMorphRegionsChanged = false;
    bool m_abSkidding[kWheels] = {};

    void SetCollision(float fStrength, const SgPoint3& kPoint) {
        m_fCollisionStrength = fStrength;
        m_kCollisionPoint = kPoint;
        m_bSurfaceStateChanged = true;
    }
    void AddDamageAt(float fAmount, const SgPoint3& kPoint) {
        ++m_iDamageCount;
        m_fLastDamageAmount = fAmount;
        m_kLastDamagePoint = kPoint;
        m_bMorphRegionsChanged = true;
    }
    void SetSkidding(int iWheel, bool bSkidding) {
        if (iWheel < 0 || iWheel >= kWheels || m_abSkidding[iWheel] == bSkidding) return;
        m_abSkidding[iWheel] = bSkidding;
        m_bSurfaceStateChanged = true;
    }
};
