#include "Libraries/SgSDK/dx7/SgDX7TexturePipeline.h"

#include "Libraries/SgSDK/dx7/SgDX7RenderState.h"
#include "Libraries/SgSDK/dx7/SgDX7TextureManager.h"
#include "platform/d3d7/IDirect3DDevice7.h"

SgDX7TexturePipeline* SgDX7TexturePipeline::Create(IDirect3DDevice7* pkDevice, const D3DDEVICEDESC7& kCaps,
                                                   SgDX7RenderState* pkRenderState,
                                                   SgDX7TextureManager* pkTextureManager,
                                                   const SgDX7TextureFormat*, bool) {
    if (!pkDevice || !pkRenderState || !pkTextureManager) return nullptr;
    auto* pkPipeline = new SgDX7TexturePipeline;
    if (!pkPipeline) return nullptr;
    pkPipeline->m_pkDevice = pkDevice;
    pkDevice->AddRef();
    pkPipeline->m_kCaps = kCaps;
    pkPipeline->m_pkRenderState = pkRenderState;
    pkRenderState->AddRef();
    pkPipeline->m_pkTextureManager = pkTextureManager;
    pkTextureManager->AddRef();
    if (!pkPipeline->BuildModeTable(false)) {
        delete pkPipeline;
        return nullptr;
    }
    return pkPipeline;
}

SgDX7TexturePipeline::~SgDX7TexturePipeline() {
    if (m_pkDevice) m_pkDevice->Release();
    if (m_pkTextureManager) m_pkTextureManager->Release();
    if (m_pkRenderState) m_pkRenderState->Release();
}

bool SgDX7TexturePipeline::BuildModeTable(bool) {
    return true;
}

bool SgDX7TexturePipeline::PlanPasses(const SgPropertyState*, const SgDynamicEffectState*, bool, unsigned int) {
    return false;
}

bool SgDX7TexturePipeline::ApplyNextPass() {
    m_pkDevice->SetTexture(0, nullptr);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    m_pkDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    m_pkDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    m_pkDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    return false;
}

unsigned int SgDX7TexturePipeline::QueryUnsupported(const SgPropertyState*, const SgDynamicEffectState*) {
    return 0;
}

void SgDX7TexturePipeline::SetCamera(const SgMatrix3&, const SgPoint3&) {}
