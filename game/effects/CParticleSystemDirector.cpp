/*
 * The base director's Direct does nothing, so a directed system only updates its children.
 */
#include "game/effects/CParticleSystemDirector.h"

CParticleSystemDirector::~CParticleSystemDirector() = default;

void CParticleSystemDirector::Direct(CParticleSystem*, const CVeskGameFrameInfo&) {}
