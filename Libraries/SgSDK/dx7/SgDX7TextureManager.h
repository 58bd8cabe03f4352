#pragma once
// The texture manager: hands out device texture surfaces from pools, creating, reusing and
// evicting them. Reference-counted by hand. This first form keeps the device's texture limits
// and the frame's counters; placing textures comes with the texture manager proper.
#include "Libraries/vesksupport2/VeskMem.h"
#include "platform/d3d7/D3D7Types.h"

class IDirect3DDevice7;
class IDirectDraw7;
class SgDX7Renderer;
class SgTexture;

class SgDX7TextureManager : public CVeskHeapObject {
public:
    // Count 1, holding a reference to DirectDraw; separate memories only when allowed and the
    // device has them.
    static SgDX7TextureManager* Create(bool bAllowSeparateMemories, IDirectDraw7* pkDirectDraw,
                                       IDirect3DDevice7* pkDevice, const D3DDEVICEDESC7& kCaps,
                                       SgDX7Renderer* pkRenderer);

    void AddRef() { ++m_uiRefCount; }
    void Release();

    bool IsSquareOnly() const { return m_bSquareOnly; }
    bool HasSeparateMemories() const { return m_bSeparateMemories; }
    unsigned int GetMaxTextureWidth() const { return m_uiMaxWidth; }
    unsigned int GetMaxTextureHeight() const { return m_uiMaxHeight; }

    void NewFrame();
    // Marks every resident texture for a new upload after lost surfaces came back.
    void Restore();
    bool PrecacheTexture(SgTexture* pkTexture, int iStage, bool bLock);
    bool PurgeTextures(SgTexture* pkTexture, bool bIncludeLocked, int iPool);
    unsigned int GetStatisticsFlags() const { return m_uiStatisticsFlags; }
    // Items, used this frame, created and released, of one pool (0 or 1).
    void GetPoolCounts(int iPool, unsigned int& ruiItems, unsigned int& ruiUsed, unsigned int& ruiCreated,
                       unsigned int& ruiReleased) const;
    void SetSkipLevels(unsigned int uiLevels) { m_uiSkipLevels = uiLevels; }
    unsigned int GetSkipLevels() const { return m_uiSkipLevels; }

private:
    SgDX7TextureManager() = default;
    ~SgDX7TextureManager();

    struct PoolCounts {
        unsigned int m_uiItems = 0;
        unsigned int m_uiUsed = 0;
        unsigned int m_uiCreated = 0;
        unsigned int m_uiReleased = 0;
        unsigned int m_uiFrame = 0;
    };

    SgDX7Renderer* m_pkRenderer = nullptr;
    unsigned int m_uiMaxWidth = 0x4000;
    unsigned int m_uiMaxHeight = 0x4000;
    unsigned int m_uiSkipLevels = 0;
    unsigned int m_uiStatisticsFlags = 0;
    bool m_bVideoMemoryTextures = false;
    bool m_bSquareOnly = false;
    bool m_bSeparateMemories = false;
    IDirectDraw7* m_pkDirectDraw = nullptr;
    unsigned int m_uiRefCount = 1;
    PoolCounts m_akPools[2];
};
