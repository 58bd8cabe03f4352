#pragma once
// What the race hands to the registration of the effect types: the defaults physics effects take
// where their node's [Physics] section does not say otherwise. Without a record the same values
// hold as in a record made by its constructor.
#include <cstdint>

struct CEffectTypeDefaults {
    // Whether a physics effect that moves out of view may be removed at once.
    bool m_bAllowAggressiveRemoval = false;
    // Collisions with vehicles after which it stops colliding; -1 for no limit.
    int32_t m_iMaxCollisionsWithVehicles = -1;
    // Collision group bits of its body when movable and when fixed.
    uint32_t m_uiMovableGroupMask = 0;
    uint32_t m_uiFixedGroupMask = 0;
};
