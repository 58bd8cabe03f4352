#pragma once
// One particle of a particle system: a pooled record the type lends to its systems.
#include <cstdint>

#include "Libraries/SgSDK/core/SgPoint3.h"

struct CParticle {
    SgPoint3 m_kPosition{0, 0, 0};
    SgPoint3 m_kVelocity{0, 0, 0};
    SgPoint3 m_kTailPosition{0, 0, 0};
    SgPoint3 m_kTailVelocity{0, 0, 0};
    float m_afColor[4] = {1, 1, 1, 1};
    float m_fLifetime = 0.0f;
    // -1: not started.
    float m_fDeathTime = -1.0f;
    // 1 at birth down to 0 at death.
    float m_fLifeFraction = 1.0f;
    bool m_bAlive = false;
    // Half the quad's size.
    float m_fSize = 0.0f;
    float m_fSizeFactor = 1.0f;
    float m_fAspectRatio = 1.0f;
    float m_fJitterTimeLeft = 0.0f;
    float m_fJitterPeriod = 0.0f;
    float m_fAngle = 0.0f;
    float m_fSpinSpeed = 0.0f;
    uint8_t m_ucColorSet = 0;
    bool m_bJitterUp = false;
};
