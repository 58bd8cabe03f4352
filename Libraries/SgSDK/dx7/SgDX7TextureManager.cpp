#include "Libraries/SgSDK/dx7/SgDX7TextureManager.h"

#include "platform/d3d7/IDirectDraw7.h"

SgDX7TextureManager* SgDX7TextureManager::Create(bool bAllowSeparateMemories, IDirectDraw7* pkDirectDraw,
                                                 IDirect3DDevice7*, const D3DDEVICEDESC7& kCaps,
                                                 SgDX7Renderer* pkRenderer) {
    if (!pkDirectDraw) return nullptr;
    auto* pkManager = new SgDX7TextureManager;
    if (!pkManager) return nullptr;
    pkManager->m_pkRenderer = pkRenderer;
    pkManager->m_pkDirectDraw = pkDirectDraw;
    pkDirectDraw->AddRef();
    pkManager->m_uiMaxWidth = kCaps.dwMaxTextureWidth;
    pkManager->m_uiMaxHeight = kCaps.dwMaxTextureHeight;
    pkManager->m_bVideoMemoryTextures = (kCaps.dwDevCaps & D3DDEVCAPS_TEXTUREVIDEOMEMORY) != 0;
    pkManager->m_bSquareOnly = (kCaps.dpcTriCaps.dwTextureCaps & D3DPTEXTURECAPS_SQUAREONLY) != 0;
    pkManager->m_bSeparateMemories =
        bAllowSeparateMemories && (kCaps.dwDevCaps & D3DDEVCAPS_SEPARATETEXTUREMEMORIES) != 0;
    return pkManager;
}

SgDX7TextureManager::~SgDX7TextureManager() {
    D3D7SafeRelease(m_pkDirectDraw);
}

void SgDX7TextureManager::Release() {
    if (m_uiRefCount && --m_uiRefCount == 0) delete this;
}

void SgDX7TextureManager::NewFrame() {
    for (int i = 0; i < (m_bSeparateMemories ? 2 : 1); ++i) {
        ++m_akPools[i].m_uiFrame;
        m_akPools[i].m_uiUsed = 0;
    }
    m_uiStatisticsFlags = 1;
}

void SgDX7TextureManager::Restore() {}

bool SgDX7TextureManager::PrecacheTexture(SgTexture*, int, bool) {
    return false;
}

bool SgDX7TextureManager::PurgeTextures(SgTexture*, bool, int) {
    return true;
}

void SgDX7TextureManager::GetPoolCounts(int iPool, unsigned int& ruiItems, unsigned int& ruiUsed,
                                        unsigned int& ruiCreated, unsigned int& ruiReleased) const {
    const PoolCounts& rkPool = m_akPools[iPool == 1 ? 1 : 0];
    ruiItems = rkPool.m_uiItems;
    ruiUsed = rkPool.m_uiUsed;
    ruiCreated = rkPool.m_uiCreated;
    ruiReleased = rkPool.m_uiReleased;
}
