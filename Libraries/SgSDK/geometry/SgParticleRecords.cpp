/*
 * Defines the runtime type records of the particle classes, each linked to its parent class, so
 * type tests and class names know this hierarchy.
 */
#include "Libraries/SgSDK/geometry/SgParticleRecords.h"

#include "Libraries/SgSDK/geometry/SgGeometry.h"
#include "Libraries/SgSDK/geometry/SgGeometryData.h"

SG_IMPLEMENT_RTTI(SgParticles, SgGeometry);
SG_IMPLEMENT_RTTI(SgParticlesData, SgGeometryData);
SG_IMPLEMENT_RTTI(SgRotatingParticles, SgParticles);
SG_IMPLEMENT_RTTI(SgRotatingParticlesData, SgParticlesData);
SG_IMPLEMENT_RTTI(SgParticleMeshes, SgRotatingParticles);
SG_IMPLEMENT_RTTI(SgParticleMeshesData, SgRotatingParticlesData);
SG_IMPLEMENT_RTTI(SgAutoNormalParticles, SgParticles);
SG_IMPLEMENT_RTTI(SgAutoNormalParticlesData, SgParticlesData);
