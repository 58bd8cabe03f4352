#pragma once
// What the race controller hands to the registration of the effect types: whether effects take
// part in physics, how many, and the collision group bit of the props they may hit.
#include <cstdint>

struct EffectPhysicsOptions {
    uint8_t m_ucEnabled = 0;
    int32_t m_iCount = -1;
    uint32_t m_uiCollisionGroupMask = 0;
    uint32_t m_uiReserved = 0;

    void Reset() { *this = EffectPhysicsOptions(); }
};
