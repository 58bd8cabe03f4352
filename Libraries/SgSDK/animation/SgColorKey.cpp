/*
 * Defines the two colour key kinds. The none kind uses do-nothing array functions and its
 * interpolation gives opaque black. The linear kind reads and writes five floats per record and
 * blends all four channels. Both function tables are constinit, so they are built during static
 * initialization, before any registration can read them.
 */
#include "Libraries/SgSDK/animation/SgColorKey.h"

#include "Libraries/SgSDK/animation/SgKeyKindFunctions.h"
#include "Libraries/SgSDK/core/SgStream.h"

namespace K = SgKeyKindFunctions;

namespace {

// Ignores both keys and the parameter, and always gives r, g, b of 0 with alpha 1.
void NoneInterpolateColor(float, const SgAnimKey*, const SgAnimKey*, void* pvResult) {
    *static_cast<SgColorA*>(pvResult) = SgColorA(0.0f, 0.0f, 0.0f, 1.0f);
}

// fT runs from 0 at key 0 to 1 at key 1, and each channel is blended separately. For example, fT
// 0.25 with reds of 0 and 1 gives a red of 0.25, and alpha blends the same way.
void LinInterpolateColor(float fT, const SgAnimKey* pkKey0, const SgAnimKey* pkKey1, void* pvResult) {
    const SgColorA& kC0 = static_cast<const SgColorKey*>(pkKey0)->m_kColor;
    const SgColorA& kC1 = static_cast<const SgColorKey*>(pkKey1)->m_kColor;
    const float fS = 1.0f - fT;
    *static_cast<SgColorA*>(pvResult) =
        SgColorA(fS * kC0.r + fT * kC1.r, fS * kC0.g + fT * kC1.g, fS * kC0.b + fT * kC1.b, fS * kC0.a + fT * kC1.a);
}

}  // namespace

// pfRecord must hold at least five floats in file order, which is what FILE_SIZE of 20 bytes
// covers.
void SgLinColorKey::Load(const float* pfRecord) {
    m_fTime = pfRecord[0];
    m_kColor = SgColorA(pfRecord[1], pfRecord[2], pfRecord[3], pfRecord[4]);
}

// Writes in the order that Load reads, so a saved record loads back unchanged.
void SgLinColorKey::Save(SgStream& kStream) const {
    kStream.WriteF32(m_fTime);
    kStream.WriteF32(m_kColor.r);
    kStream.WriteF32(m_kColor.g);
    kStream.WriteF32(m_kColor.b);
    kStream.WriteF32(m_kColor.a);
}

constinit const SgKeyFunctions SgColorKey::ms_kFunctions = {
    .m_pfnLoadKeys = &K::NoneLoadKeys,
    .m_pfnSaveKeys = &K::NoneSaveKeys,
    .m_pfnCopyKey = &K::NoneCopyKey,
    .m_pfnCreateKeyArray = &K::NoneCreateKeyArray,
    .m_pfnDeleteKeyArray = &K::NoneDeleteKeyArray,
    .m_pfnInterpolate = &NoneInterpolateColor,
    .m_pfnIsKeyEqual = &K::IsKeyEqual<SgColorKey>,
};

constinit const SgKeyFunctions SgLinColorKey::ms_kFunctions = {
    .m_pfnLoadKeys = &K::LoadKeys<SgLinColorKey>,
    .m_pfnSaveKeys = &K::SaveKeys<SgLinColorKey>,
    .m_pfnCopyKey = &K::CopyKey<SgLinColorKey>,
    .m_pfnCreateKeyArray = &K::CreateKeyArray<SgLinColorKey>,
    .m_pfnDeleteKeyArray = &K::DeleteKeyArray,
    .m_pfnInterpolate = &LinInterpolateColor,
    .m_pfnIsKeyEqual = &K::IsKeyEqual<SgLinColorKey>,
};
