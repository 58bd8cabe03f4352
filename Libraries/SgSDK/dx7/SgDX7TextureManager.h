#pragma once
// The texture manager: hands out device texture surfaces for source textures, creating them on
// demand and copying the pixels from the data's system-memory surface. Surfaces are pooled by a
// description key (size, format, levels) so that a surface of an evicted texture can serve
// another texture of the same description without a new allocation; when the device runs out of
// texture memory, least recently used surfaces are taken over or evicted. Devices with separate
// texture memories for the first two stages get two pools. Reference-counted by hand.
#include "Libraries/vesksupport2/VeskMem.h"
#include "platform/d3d7/D3D7Types.h"

class IDirect3DDevice7;
class IDirectDraw7;
class IDirectDrawPalette;
class IDirectDrawSurface7;
class SgDX7Renderer;
class SgDX7SourceTextureData;
class SgDX7TextureData;
class SgTexture;
struct SgDX7TexturePool;

// Where one texture data stands in one pool; two live inside every source texture data.
struct SgDX7TextureResidency {
    // Owned references; null when not resident.
    IDirectDrawSurface7* m_pkSurface = nullptr;
    IDirectDrawPalette* m_pkPalette = nullptr;
    unsigned int m_uiKey = 0;
    // The data's upload count at the last copy.
    unsigned int m_uiUploadCount = 0;
    // The pool's frame number of the last use.
    unsigned int m_uiLastUsed = 0;
    unsigned int m_uiByteSize = 0;
    bool m_bLocked = false;
    SgDX7TexturePool* m_pkPool = nullptr;
    SgDX7TextureResidency* m_pkNext = nullptr;
    SgDX7TextureResidency* m_pkPrevious = nullptr;
    SgDX7SourceTextureData* m_pkData = nullptr;
};

// One texture memory: buckets of residency records from least to most recently used.
struct SgDX7TexturePool {
    enum : unsigned int { BUCKETS = 256, SIZE_CLASSES = 16 };
    struct List {
        SgDX7TextureResidency* m_pkHead = nullptr;
        SgDX7TextureResidency* m_pkTail = nullptr;
    };

    unsigned int m_uiFrame = 0;
    unsigned int m_uiItems = 0;
    unsigned int m_uiUsed = 0;
    unsigned int m_uiCreated = 0;
    unsigned int m_uiReleased = 0;
    unsigned int m_uiByteTotal = 0;
    unsigned int m_uiStage = 0;
    List m_akBuckets[BUCKETS];
    List m_kLocked;
    unsigned int m_auiSizeClassItems[SIZE_CLASSES] = {};

    // Appends to the tail of the record's bucket (or the locked list) and counts it.
    void Append(SgDX7TextureResidency& rkRecord);
    // Takes the record out of its list; the surface stays.
    void Unlink(SgDX7TextureResidency& rkRecord);
    // Releases the record's surface and palette, subtracts its bytes and takes it out.
    static void ReleaseRecord(SgDX7TextureResidency& rkRecord);
};

class SgDX7TextureManager : public CVeskHeapObject {
public:
    // Statistics flags of a frame.
    enum : unsigned int {
        STAT_FRAME = 0x1,
        STAT_TOOK_UNUSED_SAME_KEY = 0x2,
        STAT_EVICTED_UNUSED = 0x4,
        STAT_TOOK_USED_SAME_KEY = 0x8,
        STAT_EVICTED_USED = 0x10,
        STAT_ALLOCATION_FAILED = 0x20,
    };

    // Count 1, holding a reference to DirectDraw; separate memories only when allowed and the
    // device has them.
    static SgDX7TextureManager* Create(bool bAllowSeparateMemories, IDirectDraw7* pkDirectDraw,
                                       IDirect3DDevice7* pkDevice, const D3DDEVICEDESC7& kCaps,
                                       SgDX7Renderer* pkRenderer);

    void AddRef() { ++m_uiRefCount; }
    void Release();

    SgDX7Renderer* GetRenderer() const { return m_pkRenderer; }
    bool IsSquareOnly() const { return m_bSquareOnly; }
    bool HasSeparateMemories() const { return m_bSeparateMemories; }
    unsigned int GetMaxTextureWidth() const { return m_uiMaxWidth; }
    unsigned int GetMaxTextureHeight() const { return m_uiMaxHeight; }

    // The surface to bind for the texture on a stage (0, 1, or -1 to choose), or null. The slot
    // keeps a reference to the texture; bChanged tells that the binding or the pixels changed.
    IDirectDrawSurface7* GetTextureSurface(int iStage, SgTexture* pkTexture, SgTexture*& rpkSlot, bool& rbChanged,
                                           bool& rbMipmapped);
    void NewFrame();
    // Marks every resident texture for a new upload after lost surfaces came back.
    void Restore();
    bool PrecacheTexture(SgTexture* pkTexture, int iStage, bool bLock);
    bool PurgeTextures(SgTexture* pkTexture, bool bIncludeLocked, int iPool);
    // The first used level's description of the data's surface and its key; false when it has no
    // readable surface or the device cannot take it.
    bool DescribeSurface(SgDX7SourceTextureData* pkData, DDSURFACEDESC2& rkDesc, unsigned int& ruiKey);
    // A 16 x 16 surface of the slot's format for the multitexture measurement; null when the slot
    // is empty or no surface can be made.
    IDirectDrawSurface7* CreateTestTexture(unsigned int uiSlot, int iStage);

    unsigned int GetStatisticsFlags() const { return m_uiStatisticsFlags; }
    // Items, used this frame, created and released, of one pool (0 or 1).
    void GetPoolCounts(int iPool, unsigned int& ruiItems, unsigned int& ruiUsed, unsigned int& ruiCreated,
                       unsigned int& ruiReleased) const;
    const SgDX7TexturePool& GetPool(int iPool) const { return m_akPools[iPool == 1 ? 1 : 0]; }
    void SetSkipLevels(unsigned int uiLevels) { m_uiSkipLevels = uiLevels; }
    unsigned int GetSkipLevels() const { return m_uiSkipLevels; }

    // The description key of a first used level.
    static unsigned int MakeKey(unsigned int uiWidth, unsigned int uiHeight, bool bMipmapped, unsigned int uiSlot,
                                unsigned int uiBitsPerPixel);

private:
    SgDX7TextureManager() = default;
    ~SgDX7TextureManager();

    // The data of this renderer for the texture, made for a source texture that has none.
    SgDX7TextureData* FindOrCreateData(SgTexture* pkTexture, bool& rbCreated);
    int ChoosePool(int iStage, const SgDX7SourceTextureData& kData) const;
    // Describes, completes and allocates a surface for the record on the current pool.
    bool PlaceData(SgDX7SourceTextureData& kData, SgDX7TextureResidency& rkRecord);
    void CompleteDescription(DDSURFACEDESC2& rkDesc, bool bMipmapped) const;
    bool AllocateSurface(SgDX7SourceTextureData& kData, SgDX7TextureResidency& rkRecord, DDSURFACEDESC2& rkDesc,
                         unsigned int uiKey);
    bool TryCreate(SgDX7SourceTextureData& kData, SgDX7TextureResidency& rkRecord, DDSURFACEDESC2& rkDesc,
                   unsigned int uiKey);
    void TakeOver(SgDX7SourceTextureData& kData, SgDX7TextureResidency& rkRecord, SgDX7TextureResidency& rkOld,
                  unsigned int uiKey);
    SgDX7TextureResidency* FindVictim(unsigned int uiMinimumClass, bool bForced) const;
    void Upload(SgDX7SourceTextureData& kData, SgDX7TextureResidency& rkRecord);
    void Touch(SgDX7TextureResidency& rkRecord);
    void ReleasePool(SgDX7TexturePool& rkPool, bool bIncludeLocked);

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
    SgDX7TexturePool m_akPools[2];
    SgDX7TexturePool* m_pkPool = &m_akPools[0];
};
