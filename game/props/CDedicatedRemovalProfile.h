#pragma once
// When a physical prop that was hit disappears: after how long it fades, how often it may collide
// with vehicles before it passes through them, and whether it may vanish at once when unseen.
#include <cstdint>

struct CDedicatedRemovalProfile {
    bool m_bRemovePhysicsObject = false;
    bool m_bIgnoreNoFade = false;
    bool m_bAllowAggressiveRemoval = false;
    // -1: no limit.
    int32_t m_iMaxCollisionsWithVehicles = -1;
    // Seconds; -1 switches the rule off.
    float m_fMaxSimulationTime = -1.0f;
    float m_fMaxTimeSinceFirstCollision = -1.0f;
    float m_fDelayBeforeFade = 3.0f;
    float m_fFadeTime = 8.0f;
    // -1: not given.
    float m_fMass = -1.0f;
    float m_fMinInVisibleTime = 0.2f;
};

// Which fields of a profile a modifier gave.
using CDedicatedProfileFlags = uint32_t;
namespace DedicatedProfileField {
constexpr CDedicatedProfileFlags REMOVE_PHYSICS_OBJECT = 0x1;
constexpr CDedicatedProfileFlags IGNORE_NO_FADE = 0x2;
constexpr CDedicatedProfileFlags MAX_SIMULATION_TIME = 0x4;
constexpr CDedicatedProfileFlags MAX_TIME_SINCE_FIRST_COLLISION = 0x8;
constexpr CDedicatedProfileFlags DELAY_BEFORE_FADE = 0x10;
constexpr CDedicatedProfileFlags FADE_TIME = 0x20;
constexpr CDedicatedProfileFlags MASS = 0x40;
constexpr CDedicatedProfileFlags MIN_INVISIBLE_TIME = 0x80;
constexpr CDedicatedProfileFlags ALLOW_AGGRESSIVE_REMOVAL = 0x100;
constexpr CDedicatedProfileFlags MAX_COLLISIONS_WITH_VEHICLES = 0x200;
constexpr CDedicatedProfileFlags ALL = 0x3ff;
}  // namespace DedicatedProfileField
