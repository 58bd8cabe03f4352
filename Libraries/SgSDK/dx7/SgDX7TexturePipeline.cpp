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
