#pragma once
// What the effect particle systems of a level have drawn and simulated so far; owned by the particle
// system effect type. Every count only ever grows: the drawing adds what it built each time it
// builds, the simulation what it made and stepped each frame.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskRC.h"

class CEffectParticleSystemStats : public CVeskRC {
public:
    // Triangles the particle and trail geometry had room for, summed over every build.
    int32_t m_iAllocatedTriangles = 0;
    // Triangles actually filled, summed over every build.
    int32_t m_iDrawnTriangles = 0;
    // Particles emitted and particles stepped, summed over every frame of every system: the work
    // the simulation did, which the particle limit bounds.
    int64_t m_lParticlesMade = 0;
    int64_t m_lParticlesStepped = 0;
};
