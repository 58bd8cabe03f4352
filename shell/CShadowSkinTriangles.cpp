#include "shell/CShadowSkinTriangles.h"

#include "Libraries/SgSDK/core/SgStream.h"
#include "shell/SgVeskStreamCount.h"

CShadowSkinTriangles::~CShadowSkinTriangles() = default;

bool CShadowSkinTriangles::LoadIndices(SgStream& kStream) {
    m_kIndices.Clear(true);
    const uint32_t uiCount = kStream.ReadU32();
    if (!SgVeskCheckCount(kStream, uiCount, sizeof(uint32_t))) return false;
    if (uiCount == 0) return true;
    if (!m_kIndices.Reserve(static_cast<int>(uiCount))) {
        kStream.MarkDamaged();
        return false;
    }
    for (uint32_t i = 0; i < uiCount; ++i) m_kIndices.Add(kStream.ReadU32());
    return !kStream.HasReadFault();
}

void CShadowSkinTriangles::SaveIndices(SgStream& kStream) const {
    kStream.WriteU32(static_cast<uint32_t>(m_kIndices.GetCount()));
    for (int i = 0; i < m_kIndices.GetCount(); ++i) kStream.WriteU32(m_kIndices[i]);
}
