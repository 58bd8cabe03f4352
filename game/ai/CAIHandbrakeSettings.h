#pragma once
// When a computer driver may pull the handbrake: section "Handbrake" of its settings file.
#include <cstdint>

struct CAIHandbrakeSettings {
    uint8_t m_ucUse = 1;
    // Length of the window a handbrake waypoint opens.
    float m_fDurationSecs = 0.25f;
    // Metres per second; slower cars never pull it.
    float m_fMinSpeed = 33.333336f;
};
