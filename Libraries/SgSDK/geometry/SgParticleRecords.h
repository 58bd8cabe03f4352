#pragma once
// The particle geometry kinds exist only as class records: type tests and class names know them,
// but nothing can be made of them, and scene files that name one fail for want of a create
// function.
#include "Libraries/SgSDK/core/SgRuntimeType.h"

struct SgParticles {
    SgParticles() = delete;
    static const SgRuntimeType ms_RTTI;
};
struct SgParticlesData {
    SgParticlesData() = delete;
    static const SgRuntimeType ms_RTTI;
};
struct SgRotatingParticles {
    SgRotatingParticles() = delete;
    static const SgRuntimeType ms_RTTI;
};
struct SgRotatingParticlesData {
    SgRotatingParticlesData() = delete;
    static const SgRuntimeType ms_RTTI;
};
struct SgParticleMeshes {
    SgParticleMeshes() = delete;
    static const SgRuntimeType ms_RTTI;
};
struct SgParticleMeshesData {
    SgParticleMeshesData() = delete;
    static const SgRuntimeType ms_RTTI;
};
struct SgAutoNormalParticles {
    SgAutoNormalParticles() = delete;
    static const SgRuntimeType ms_RTTI;
};
struct SgAutoNormalParticlesData {
    SgAutoNormalParticlesData() = delete;
    static const SgRuntimeType ms_RTTI;
};
