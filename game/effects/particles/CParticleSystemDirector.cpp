/*
 * Base director: the destructor, and a Direct that leaves every system unchanged.
 */
#include "game/effects/particles/CParticleSystemDirector.h"

CParticleSystemDirector::~CParticleSystemDirector() = default;

void CParticleSystemDirector::Direct(CParticleSystem*, const CVeskGameFrameInfo&) {}
