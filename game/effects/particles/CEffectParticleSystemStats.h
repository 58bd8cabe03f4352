#pragma once
// What the effect particle systems of a level have drawn so far; owned by the particle system
// effect type. Both counts only ever grow: the drawing adds what it built each time it builds.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskRC.h"

class CEffectParticleSystemStats : public CVeskRC {
public:
    // Triangles the particle and trail geometry had room for, summed over every build.
    int32_t m_iAllocatedTriangles = 0;
    // Triangles actually filled, summed over every build.
    int32_t m_iDrawnTriangles = 0;
};
