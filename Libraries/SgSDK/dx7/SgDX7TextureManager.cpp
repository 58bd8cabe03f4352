/*
 * Keeps device copies of source textures in one pool, or in two when the device reports separate
 * texture memories and the caller allows them. Each pool files residency records in 256 doubly
 * linked buckets chosen from a packed size and format key, plus a list of locked records.
 * GetTextureSurface and PrecacheTexture find or create the texture's data and choose a pool. A
 * record without a device surface is described from the system surface, allocated (reusing or
 * evicting other records when creation fails) and filled by Upload. Touch stamps records with the
 * pool's frame, which NewFrame advances. m_pkPool must name the pool before PlaceData,
 * AllocateSurface or FindVictim run.
 */
#include "Libraries/SgSDK/dx7/SgDX7TextureManager.h"

#include <algorithm>
#include <cstdio>

#include "Libraries/SgSDK/dx7/SgDX7RenderedTextureData.h"
#include "Libraries/SgSDK/dx7/SgDX7Renderer.h"
#include "Libraries/SgSDK/dx7/SgDX7SourceTextureData.h"
#include "Libraries/SgSDK/dx7/SgDX7State.h"
#include "Libraries/SgSDK/dx7/SgDX7TextureHooks.h"
#include "Libraries/SgSDK/dx7/SgDX7PixelFormat.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "platform/d3d7/IDirectDraw7.h"
#include "platform/d3d7/IDirectDrawPalette.h"
#include "platform/d3d7/IDirectDrawSurface7.h"
#include "platform/win32/Win32Debug.h"

namespace {

// The key's format code of each slot of the format table.
constexpr unsigned int s_auiKeyCodes[SgDX7TextureFormat::SLOT_COUNT] = {1, 2, 6, 5, 8, 9, 4, 3, 7, 10};

// Floor of the base-2 logarithm: 300 gives 8, and 0 and 1 both give 0.
unsigned int Log2(unsigned int uiValue) {
    unsigned int uiLog = 0;
    while (uiValue > 1) {
        uiValue >>= 1;
        ++uiLog;
    }
    return uiLog;
}

// Takes key bits 11-18: the size class in the upper four and the aspect code plus the top two
// format-code bits below. Each size class thus owns 16 consecutive buckets, which FindVictim walks
// as class × 16 + bucket.
unsigned int BucketOf(unsigned int uiKey) { return (uiKey >> 11) & 0xFF; }
unsigned int SizeClassOf(unsigned int uiKey) { return (uiKey >> 15) & 0xF; }

// The renderer's notes are formatted and dropped; only the last-error text is kept.
void Fail(const char* pcText) {
    char acNote[254];
    std::snprintf(acNote, sizeof(acNote), "SG D3D Renderer ERROR: %s\n", pcText);
    SgDX7SetLastError(pcText);
}

void Note(const char* pcText) {
    char acNote[254];
    std::snprintf(acNote, sizeof(acNote), "SG D3D Renderer: %s\n", pcText);
}

// The next level of a mipmap chain (a reference added), or null; releases the current one.
IDirectDrawSurface7* NextLevel(IDirectDrawSurface7* pkLevel) {
    DDSCAPS2 kCaps;
    kCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_MIPMAP;
    IDirectDrawSurface7* pkNext = nullptr;
    if (FAILED(pkLevel->GetAttachedSurface(&kCaps, &pkNext))) pkNext = nullptr;
    pkLevel->Release();
    return pkNext;
}

}  // namespace

// ---- Pools.

void SgDX7TexturePool::Append(SgDX7TextureResidency& rkRecord) {
    // The list is chosen from the lock flag and the key, so neither may change while the record is
    // linked; Unlink computes the same list. Locked records add bytes but no item or size-class
    // counts.
    List& rkList = rkRecord.m_bLocked ? m_kLocked : m_akBuckets[BucketOf(rkRecord.m_uiKey)];
    rkRecord.m_pkPrevious = rkList.m_pkTail;
    rkRecord.m_pkNext = nullptr;
    if (rkList.m_pkTail) {
        rkList.m_pkTail->m_pkNext = &rkRecord;
    } else {
        rkList.m_pkHead = &rkRecord;
    }
    rkList.m_pkTail = &rkRecord;
    if (!rkRecord.m_bLocked) {
        ++m_uiItems;
        ++m_auiSizeClassItems[SizeClassOf(rkRecord.m_uiKey)];
    }
    m_uiByteTotal += rkRecord.m_uiByteSize;
    rkRecord.m_pkPool = this;
}

void SgDX7TexturePool::Unlink(SgDX7TextureResidency& rkRecord) {
    List& rkList = rkRecord.m_bLocked ? m_kLocked : m_akBuckets[BucketOf(rkRecord.m_uiKey)];
    if (rkRecord.m_pkPrevious) {
        rkRecord.m_pkPrevious->m_pkNext = rkRecord.m_pkNext;
    } else {
        rkList.m_pkHead = rkRecord.m_pkNext;
    }
    if (rkRecord.m_pkNext) {
        rkRecord.m_pkNext->m_pkPrevious = rkRecord.m_pkPrevious;
    } else {
        rkList.m_pkTail = rkRecord.m_pkPrevious;
    }
    rkRecord.m_pkNext = rkRecord.m_pkPrevious = nullptr;
    if (!rkRecord.m_bLocked) {
        --m_uiItems;
        --m_auiSizeClassItems[SizeClassOf(rkRecord.m_uiKey)];
    }
    m_uiByteTotal -= rkRecord.m_uiByteSize;
    rkRecord.m_pkPool = nullptr;
}

// A record that is in no pool only has its references dropped. The lock flag is cleared so that a
// later Append files the record in a bucket.
void SgDX7TexturePool::ReleaseRecord(SgDX7TextureResidency& rkRecord) {
    if (SgDX7TexturePool* pkPool = rkRecord.m_pkPool) {
        pkPool->Unlink(rkRecord);
        ++pkPool->m_uiReleased;
    }
    D3D7SafeRelease(rkRecord.m_pkSurface);
    D3D7SafeRelease(rkRecord.m_pkPalette);
    rkRecord.m_bLocked = false;
}

// ---- The manager.

SgDX7TextureManager* SgDX7TextureManager::Create(bool bAllowSeparateMemories, IDirectDraw7* pkDirectDraw,
                                                 IDirect3DDevice7*, const D3DDEVICEDESC7& kCaps,
                                                 SgDX7Renderer* pkRenderer) {
    Note("(Creation): Attempting to create texture manager");
    if (!pkDirectDraw) return nullptr;
    auto* pkManager = new SgDX7TextureManager;
    if (!pkManager) return nullptr;
    pkManager->m_pkRenderer = pkRenderer;
    pkManager->m_pkDirectDraw = pkDirectDraw;
    // The manager keeps its own DirectDraw reference and drops it in the destructor.
    pkDirectDraw->AddRef();
    pkManager->m_uiMaxWidth = kCaps.dwMaxTextureWidth;
    pkManager->m_uiMaxHeight = kCaps.dwMaxTextureHeight;
    pkManager->m_bVideoMemoryTextures = (kCaps.dwDevCaps & D3DDEVCAPS_TEXTUREVIDEOMEMORY) != 0;
    pkManager->m_bSquareOnly = (kCaps.dpcTriCaps.dwTextureCaps & D3DPTEXTURECAPS_SQUAREONLY) != 0;
    pkManager->m_bSeparateMemories =
        bAllowSeparateMemories && (kCaps.dwDevCaps & D3DDEVCAPS_SEPARATETEXTUREMEMORIES) != 0;
    pkManager->m_akPools[1].m_uiStage = 1;
    Note("(Creation): Texture manager creation succeeded");
    return pkManager;
}

SgDX7TextureManager::~SgDX7TextureManager() {
    D3D7SafeRelease(m_pkDirectDraw);
    for (SgDX7TexturePool& rkPool : m_akPools) ReleasePool(rkPool, true);
}

// A zero count is left alone; the manager deletes itself only when a count of one drops to zero.
void SgDX7TextureManager::Release() {
    if (m_uiRefCount && --m_uiRefCount == 0) delete this;
}

// Bits 0-3 hold log2 height, 4-7 log2 width, bit 8 the mipmapped flag, and 9-12 the slot's code
// from the table (0 for no slot). Bits 13-14 hold the aspect and 15-18 the size class.
// AllocateSurface lets a record with an equal key hand over its surface.
unsigned int SgDX7TextureManager::MakeKey(unsigned int uiWidth, unsigned int uiHeight, bool bMipmapped,
                                          unsigned int uiSlot, unsigned int uiBitsPerPixel) {
    const int iLogWidth = static_cast<int>(Log2(uiWidth));
    const int iLogHeight = static_cast<int>(Log2(uiHeight));
    const int iAspect = iLogWidth - iLogHeight;
    // Aspect code 3 means the width is at least twice the height, 2 means square, 1 means the
    // width is half the height, and 0 means narrower still.
    const unsigned int uiAspect = iAspect >= 1 ? 3 : iAspect == 0 ? 2 : iAspect == -1 ? 1 : 0;
    // The size class grows with area and depth: 256x256 at 32 bits gives 8 + 8 + 2 - 9 = 9.
    // Results below 0 or above 15 are clamped.
    const int iSizeClass = std::clamp(iLogWidth + iLogHeight + static_cast<int>(uiBitsPerPixel / 16) - 9, 0, 15);
    const unsigned int uiCode = uiSlot < SgDX7TextureFormat::SLOT_COUNT ? s_auiKeyCodes[uiSlot] : 0;
    return (static_cast<unsigned int>(iLogHeight) & 0xF) | ((static_cast<unsigned int>(iLogWidth) & 0xF) << 4) |
           (bMipmapped ? 0x100u : 0u) | (uiCode << 9) | (uiAspect << 13) |
           (static_cast<unsigned int>(iSizeClass) << 15);
}

// Existing data is reused. Only source textures get new data, whose constructor links it into the
// texture's chain so the next Find returns it.
SgDX7TextureData* SgDX7TextureManager::FindOrCreateData(SgTexture* pkTexture, bool& rbCreated) {
    rbCreated = false;
    if (SgDX7TextureData* pkData = SgDX7TextureData::Find(pkTexture, m_pkRenderer)) return pkData;
    SgSourceTexture* pkSource = SgDynamicCast<SgSourceTexture>(pkTexture);
    if (!pkSource) return nullptr;
    rbCreated = true;
    return new SgDX7SourceTextureData(pkSource, m_pkRenderer);
}

// Stage 0 or 1 forces that pool. Any other stage keeps the texture where it already has a surface,
// or else picks the pool with fewer bytes, pool 1 on a tie.
int SgDX7TextureManager::ChoosePool(int iStage, const SgDX7SourceTextureData& kData) const {
    if (!m_bSeparateMemories) return 0;
    if (iStage == 0 || iStage == 1) return iStage;
    if (kData.GetResidency(0).m_pkSurface) return 0;
    if (kData.GetResidency(1).m_pkSurface) return 1;
    return m_akPools[0].m_uiByteTotal >= m_akPools[1].m_uiByteTotal ? 1 : 0;
}

IDirectDrawSurface7* SgDX7TextureManager::GetTextureSurface(int iStage, SgTexture* pkTexture, SgTexture*& rpkSlot,
                                                            bool& rbChanged, bool& rbMipmapped) {
    rbChanged = rbMipmapped = false;
    // The slot holds a counted reference: whenever the textures differ, the new one is referenced
    // and the old one released, and that alone counts as a change.
    if (pkTexture != rpkSlot) {
        rbChanged = true;
        if (pkTexture) pkTexture->AddRef();
        if (rpkSlot) rpkSlot->Release();
        rpkSlot = pkTexture;
    }
    if (!pkTexture) return nullptr;
    bool bCreated = false;
    SgDX7TextureData* pkFound = FindOrCreateData(pkTexture, bCreated);
    if (!pkFound) return nullptr;
    if (bCreated) rbChanged = true;
    if (SgDX7RenderedTextureData* pkRendered = pkFound->AsRenderedData()) return pkRendered->GetRenderSurface();
    SgDX7SourceTextureData* pkData = pkFound->AsSourceData();
    if (!pkData) return nullptr;

    const int iPool = ChoosePool(iStage, *pkData);
    m_pkPool = &m_akPools[iPool];
    SgDX7TextureResidency& rkRecord = pkData->GetResidency(iPool);
    if (!rkRecord.m_pkSurface) {
        pkData->Refresh();
        if (!PlaceData(*pkData, rkRecord)) return nullptr;
        rbChanged = true;
    } else {
        auto* pkSource = static_cast<SgSourceTexture*>(pkTexture);
        // The flag byte marks static pixels: once uploaded they are not looked at again.
        const bool bStatic = pkSource->GetFlag() != 0;
        // A static texture is still refreshed while its record's upload count is zero, which
        // Restore sets.
        if (!(bStatic && rkRecord.m_uiUploadCount != 0)) pkData->Refresh();
        // Data upload counts start at 1 and only grow, so a record zeroed by Restore or left
        // behind by a Refresh differs here and is blitted again.
        if (pkData->GetUploadCount() != rkRecord.m_uiUploadCount) {
            rbChanged = true;
            rkRecord.m_uiUploadCount = pkData->GetUploadCount();
            Upload(*pkData, rkRecord);
        } else if (rkRecord.m_pkPalette && pkData->GetSurface()) {
            IDirectDrawPalette* pkSystemPalette = nullptr;
            if (FAILED(pkData->GetSurface()->GetPalette(&pkSystemPalette))) pkSystemPalette = nullptr;
            if (pkSystemPalette && pkSystemPalette != rkRecord.m_pkPalette) {
                rkRecord.m_pkSurface->SetPalette(pkSystemPalette);
                D3D7SafeRelease(rkRecord.m_pkPalette);
                rkRecord.m_pkPalette = pkSystemPalette;
                pkSystemPalette = nullptr;
            }
            D3D7SafeRelease(pkSystemPalette);
        }
    }
    // Moves the record to its bucket's tail, so bucket heads are the least recently used, and
    // stamps it with the frame.
    Touch(rkRecord);
    rbMipmapped = pkData->IsMipmapped();
    return rkRecord.m_pkSurface;
}

bool SgDX7TextureManager::PlaceData(SgDX7SourceTextureData& kData, SgDX7TextureResidency& rkRecord) {
    DDSURFACEDESC2 kDesc;
    unsigned int uiKey = 0;
    if (!DescribeSurface(&kData, kDesc, uiKey)) return false;
    // The flags follow the mip count left after skipping, so a chain reduced to one level is
    // created without mipmaps.
    CompleteDescription(kDesc, kDesc.dwMipMapCount > 1);
    return AllocateSurface(kData, rkRecord, kDesc, uiKey);
}

void SgDX7TextureManager::Touch(SgDX7TextureResidency& rkRecord) {
    SgDX7TexturePool* pkPool = rkRecord.m_pkPool;
    if (!pkPool) return;
    if (!rkRecord.m_bLocked) {
        pkPool->Unlink(rkRecord);
        pkPool->Append(rkRecord);
    }
    // m_uiUsed counts each record once per frame, at its first touch.
    if (rkRecord.m_uiLastUsed < pkPool->m_uiFrame) {
        rkRecord.m_uiLastUsed = pkPool->m_uiFrame;
        ++pkPool->m_uiUsed;
    }
}

bool SgDX7TextureManager::DescribeSurface(SgDX7SourceTextureData* pkData, DDSURFACEDESC2& rkDesc,
                                          unsigned int& ruiKey) {
    IDirectDrawSurface7* pkSurface = pkData ? pkData->GetSurface() : nullptr;
    if (!pkSurface) return false;
    const unsigned int uiWidth = pkData->GetWidth();
    const unsigned int uiHeight = pkData->GetHeight();
    // Skips at least the manager's global levels, then more until each side fits the device
    // maximum (zero means no limit). For example, 2048x1024 with a maximum width of 1024 and no
    // global skip gives a skip of 1.
    unsigned int uiSkip = m_uiSkipLevels;
    while (m_uiMaxWidth && uiSkip < 32 && (uiWidth >> uiSkip) > m_uiMaxWidth) ++uiSkip;
    while (m_uiMaxHeight && uiSkip < 32 && (uiHeight >> uiSkip) > m_uiMaxHeight) ++uiSkip;
    uiSkip += SgDX7TextureHooks::GetTextureExtraSkipLevels(uiWidth, uiHeight);

    rkDesc = DDSURFACEDESC2();
    rkDesc.dwSize = sizeof(rkDesc);
    if (FAILED(pkSurface->GetSurfaceDesc(&rkDesc))) {
        Fail("(TexDebug): Texture surface get description failed");
        return false;
    }
    const unsigned int uiLevels = rkDesc.dwMipMapCount ? rkDesc.dwMipMapCount : 1;
    // At least one level remains: the skip is capped at levels - 1, so a surface without a mip
    // count is never shrunk.
    uiSkip = std::min(uiSkip, uiLevels - 1);
    rkDesc.dwWidth >>= uiSkip;
    rkDesc.dwHeight >>= uiSkip;
    rkDesc.dwMipMapCount = uiLevels - uiSkip;
    // On square-only devices, unequal sides after skipping fail the placement.
    if (m_bSquareOnly && Log2(rkDesc.dwWidth) != Log2(rkDesc.dwHeight)) {
        Fail("(TexDebug): Non-square texture cannot be loaded to this hardware");
        return false;
    }
    ruiKey = MakeKey(rkDesc.dwWidth, rkDesc.dwHeight, rkDesc.dwMipMapCount > 1, pkData->GetFormatSlot(),
                     pkData->GetPixelFormat()->GetBitsPerPixel());
    return true;
}

// Keeps the pixel format from the system surface's description and rebuilds the flags and caps for
// a device texture. The memory type follows the device caps, and the texture is tagged with
// m_pkPool's stage when memories are separate.
void SgDX7TextureManager::CompleteDescription(DDSURFACEDESC2& rkDesc, bool bMipmapped) const {
    rkDesc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT | (bMipmapped ? DDSD_MIPMAPCOUNT : 0);
    rkDesc.ddsCaps = DDSCAPS2();
    rkDesc.ddsCaps.dwCaps = DDSCAPS_TEXTURE | (bMipmapped ? DDSCAPS_MIPMAP | DDSCAPS_COMPLEX : 0) |
                            (m_bVideoMemoryTextures ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY);
    if (m_bSeparateMemories) {
        rkDesc.dwFlags |= DDSD_TEXTURESTAGE;
        rkDesc.dwTextureStage = m_pkPool->m_uiStage;
    }
    rkDesc.lPitch = 0;
    rkDesc.lpSurface = nullptr;
}

// Creates a device surface and files the record in m_pkPool with a last use of 0, so it counts as
// idle until touched, then uploads the pixels.
bool SgDX7TextureManager::TryCreate(SgDX7SourceTextureData& kData, SgDX7TextureResidency& rkRecord,
                                    DDSURFACEDESC2& rkDesc, unsigned int uiKey) {
    IDirectDrawSurface7* pkSurface = nullptr;
    if (FAILED(m_pkDirectDraw->CreateSurface(&rkDesc, &pkSurface, nullptr)) || !pkSurface) return false;
    rkRecord.m_pkSurface = pkSurface;
    D3D7SafeRelease(rkRecord.m_pkPalette);
    rkRecord.m_uiKey = uiKey;
    rkRecord.m_uiUploadCount = kData.GetUploadCount();
    rkRecord.m_uiLastUsed = 0;
    rkRecord.m_bLocked = false;
    rkRecord.m_uiByteSize = kData.GetByteSize();
    m_pkPool->Append(rkRecord);
    ++m_pkPool->m_uiCreated;
    Upload(kData, rkRecord);
    return true;
}

// Moves the surface and palette of a record with the same key to this one. The old record leaves
// the pool empty, the new one is filled and appended, and the pool counts this as both created and
// released.
void SgDX7TextureManager::TakeOver(SgDX7SourceTextureData& kData, SgDX7TextureResidency& rkRecord,
                                   SgDX7TextureResidency& rkOld, unsigned int uiKey) {
    m_pkPool->Unlink(rkOld);
    rkRecord.m_pkSurface = rkOld.m_pkSurface;
    rkRecord.m_pkPalette = rkOld.m_pkPalette;
    rkOld.m_pkSurface = nullptr;
    rkOld.m_pkPalette = nullptr;
    rkRecord.m_uiUploadCount = kData.GetUploadCount();
    rkRecord.m_uiKey = uiKey;
    rkRecord.m_bLocked = false;
    rkRecord.m_uiByteSize = kData.GetByteSize();
    rkRecord.m_uiLastUsed = 0;
    Upload(kData, rkRecord);
    m_pkPool->Append(rkRecord);
    ++m_pkPool->m_uiCreated;
    ++m_pkPool->m_uiReleased;
}

// Tries plain creation first, then an idle record with the same key, then evicting idle records of
// this size class or larger and retrying after each. After that it takes a used record with the
// same key, and finally evicts used records. Each path sets a statistics flag.
bool SgDX7TextureManager::AllocateSurface(SgDX7SourceTextureData& kData, SgDX7TextureResidency& rkRecord,
                                          DDSURFACEDESC2& rkDesc, unsigned int uiKey) {
    if (TryCreate(kData, rkRecord, rkDesc, uiKey)) return true;
    SgDX7TexturePool& rkPool = *m_pkPool;
    SgDX7TextureResidency* pkUsedSameKey = nullptr;
    for (SgDX7TextureResidency* pkItem = rkPool.m_akBuckets[BucketOf(uiKey)].m_pkHead; pkItem;
         pkItem = pkItem->m_pkNext) {
        if (pkItem->m_uiKey != uiKey) continue;
        if (pkItem->m_uiLastUsed < rkPool.m_uiFrame) {
            TakeOver(kData, rkRecord, *pkItem, uiKey);
            m_uiStatisticsFlags |= STAT_TOOK_UNUSED_SAME_KEY;
            return true;
        }
        // Only the first record with the same key is looked at; if it was used this frame, it is
        // kept as a later fallback.
        pkUsedSameKey = pkItem;
        break;
    }
    const unsigned int uiClass = SizeClassOf(uiKey);
    while (SgDX7TextureResidency* pkVictim = FindVictim(uiClass, false)) {
        SgDX7TexturePool::ReleaseRecord(*pkVictim);
        if (TryCreate(kData, rkRecord, rkDesc, uiKey)) {
            m_uiStatisticsFlags |= STAT_EVICTED_UNUSED;
            return true;
        }
    }
    if (pkUsedSameKey) {
        TakeOver(kData, rkRecord, *pkUsedSameKey, uiKey);
        m_uiStatisticsFlags |= STAT_TOOK_USED_SAME_KEY;
        return true;
    }
    m_uiStatisticsFlags |= STAT_EVICTED_USED;
    // Forced eviction may take records used this frame; those are placed again at their next
    // GetTextureSurface.
    while (SgDX7TextureResidency* pkVictim = FindVictim(uiClass, true)) {
        SgDX7TexturePool::ReleaseRecord(*pkVictim);
        if (TryCreate(kData, rkRecord, rkDesc, uiKey)) return true;
    }
    m_uiStatisticsFlags |= STAT_ALLOCATION_FAILED;
    return false;
}

// Returns the bucket head with the oldest last use among size classes from the highest filled one
// down to uiMinimumClass. Unless forced, records used this frame are skipped. If none is found,
// only the next lower filled class is searched, and null is returned below class 0.
SgDX7TextureResidency* SgDX7TextureManager::FindVictim(unsigned int uiMinimumClass, bool bForced) const {
    const SgDX7TexturePool& rkPool = *m_pkPool;
    int iMinimum = static_cast<int>(uiMinimumClass);
    int iStart = SgDX7TexturePool::SIZE_CLASSES - 1;
    while (iStart > iMinimum && !rkPool.m_auiSizeClassItems[iStart]) --iStart;
    for (;;) {
        SgDX7TextureResidency* pkBest = nullptr;
        for (int iGroup = iStart; iGroup >= iMinimum; --iGroup) {
            if (!rkPool.m_auiSizeClassItems[iGroup]) continue;
            for (int iBucket = 0; iBucket < 16; ++iBucket) {
                SgDX7TextureResidency* pkHead = rkPool.m_akBuckets[iGroup * 16 + iBucket].m_pkHead;
                if (!pkHead || (!bForced && pkHead->m_uiLastUsed >= rkPool.m_uiFrame)) continue;
                if (!pkBest || pkHead->m_uiLastUsed < pkBest->m_uiLastUsed) pkBest = pkHead;
            }
        }
        if (pkBest) return pkBest;
        do {
            if (--iMinimum < 0) return nullptr;
        } while (!rkPool.m_auiSizeClassItems[iMinimum]);
        iStart = iMinimum;
    }
}

// Moves the system palette, if any, onto the device surface, where the record holds that
// reference. Then blits the system chain into the device chain level by level.
void SgDX7TextureManager::Upload(SgDX7SourceTextureData& kData, SgDX7TextureResidency& rkRecord) {
    IDirectDrawSurface7* pkSystem = kData.GetSurface();
    if (!pkSystem || !rkRecord.m_pkSurface) return;
    IDirectDrawPalette* pkPalette = nullptr;
    if (FAILED(pkSystem->GetPalette(&pkPalette))) pkPalette = nullptr;
    if (pkPalette) rkRecord.m_pkSurface->SetPalette(pkPalette);
    D3D7SafeRelease(rkRecord.m_pkPalette);
    rkRecord.m_pkPalette = pkPalette;

    DDSURFACEDESC2 kSystemDesc;
    kSystemDesc.dwSize = sizeof(kSystemDesc);
    DDSURFACEDESC2 kDeviceDesc;
    kDeviceDesc.dwSize = sizeof(kDeviceDesc);
    pkSystem->GetSurfaceDesc(&kSystemDesc);
    rkRecord.m_pkSurface->GetSurfaceDesc(&kDeviceDesc);
    // Both walks release each level they leave, so each top level gets an extra reference first.
    pkSystem->AddRef();
    rkRecord.m_pkSurface->AddRef();
    IDirectDrawSurface7* pkSource = pkSystem;
    IDirectDrawSurface7* pkDest = rkRecord.m_pkSurface;
    // Skipped top levels: start where the sizes meet.
    for (unsigned int uiWidth = kSystemDesc.dwWidth; pkSource && uiWidth > kDeviceDesc.dwWidth; uiWidth >>= 1)
        pkSource = NextLevel(pkSource);
    // Levels pair up from where the sizes meet: a 1024-wide system chain against a 256-wide device
    // chain starts at the system's third level.
    while (pkSource && pkDest) {
        HRESULT hr;
        do {
            hr = pkDest->Blt(nullptr, pkSource, nullptr, DDBLT_WAIT, nullptr);
        } while (hr == DDERR_WASSTILLDRAWING);
        if (FAILED(hr)) OutputDebugStringA("Texture Upload Failed\n");
        pkSource = NextLevel(pkSource);
        pkDest = NextLevel(pkDest);
    }
    // One chain may outlast the other, and its remaining reference is dropped here.
    if (pkSource) pkSource->Release();
    if (pkDest) pkDest->Release();
}

// Only pool 0 advances when memories are shared, since ChoosePool then never picks pool 1.
void SgDX7TextureManager::NewFrame() {
    for (int i = 0; i < (m_bSeparateMemories ? 2 : 1); ++i) {
        SgDX7TexturePool& rkPool = m_akPools[i];
        ++rkPool.m_uiFrame;
        rkPool.m_uiUsed = rkPool.m_uiCreated = rkPool.m_uiReleased = 0;
    }
    m_uiStatisticsFlags = STAT_FRAME;
}

// Restores every device surface, locked ones included, and zeroes the upload counts so each is
// blitted again at its next use.
void SgDX7TextureManager::Restore() {
    for (SgDX7TexturePool& rkPool : m_akPools) {
        auto RestoreList = [](SgDX7TexturePool::List& rkList) {
            for (SgDX7TextureResidency* pkItem = rkList.m_pkHead; pkItem; pkItem = pkItem->m_pkNext) {
                pkItem->m_uiUploadCount = 0;
                if (pkItem->m_pkSurface) pkItem->m_pkSurface->Restore();
            }
        };
        for (SgDX7TexturePool::List& rkBucket : rkPool.m_akBuckets) RestoreList(rkBucket);
        RestoreList(rkPool.m_kLocked);
    }
}

bool SgDX7TextureManager::PrecacheTexture(SgTexture* pkTexture, int iStage, bool bLock) {
    // Stages outside -1..1 become -1, which leaves the pool to ChoosePool's free choice.
    if (iStage < -1 || iStage > 1) iStage = -1;
    if (!pkTexture) return false;
    bool bCreated = false;
    SgDX7TextureData* pkFound = FindOrCreateData(pkTexture, bCreated);
    if (!pkFound) return false;
    // Render-target textures need no placing; success means they have a render surface.
    if (SgDX7RenderedTextureData* pkRendered = pkFound->AsRenderedData()) return pkRendered->GetRenderSurface();
    SgDX7SourceTextureData* pkData = pkFound->AsSourceData();
    if (!pkData) return false;
    const int iPool = ChoosePool(iStage, *pkData);
    m_pkPool = &m_akPools[iPool];
    SgDX7TextureResidency& rkRecord = pkData->GetResidency(iPool);
    if (!rkRecord.m_pkSurface && !PlaceData(*pkData, rkRecord)) return false;
    // The record is unlinked before the flag is set, because the flag selects the list. Once
    // locked, it is neither counted for eviction nor moved by Touch.
    if (bLock && !rkRecord.m_bLocked) {
        m_pkPool->Unlink(rkRecord);
        rkRecord.m_bLocked = true;
        m_pkPool->Append(rkRecord);
    }
    return true;
}

// Releasing the head unlinks it, so each loop ends when its list is empty.
void SgDX7TextureManager::ReleasePool(SgDX7TexturePool& rkPool, bool bIncludeLocked) {
    for (SgDX7TexturePool::List& rkBucket : rkPool.m_akBuckets) {
        while (rkBucket.m_pkHead) SgDX7TexturePool::ReleaseRecord(*rkBucket.m_pkHead);
    }
    if (bIncludeLocked) {
        while (rkPool.m_kLocked.m_pkHead) SgDX7TexturePool::ReleaseRecord(*rkPool.m_kLocked.m_pkHead);
    }
}

// With a texture, its device copies are released (pool 1 only when memories are separate), and the
// call succeeds even if there are none. Without one, iPool -1 means both pools, and shared
// memories force pool 0.
bool SgDX7TextureManager::PurgeTextures(SgTexture* pkTexture, bool bIncludeLocked, int iPool) {
    if (pkTexture) {
        SgDX7TextureData* pkFound = SgDX7TextureData::Find(pkTexture, m_pkRenderer);
        SgDX7SourceTextureData* pkData = pkFound ? pkFound->AsSourceData() : nullptr;
        if (!pkData) return true;
        if (pkData->GetResidency(0).m_pkSurface) SgDX7TexturePool::ReleaseRecord(pkData->GetResidency(0));
        if (m_bSeparateMemories && pkData->GetResidency(1).m_pkSurface)
            SgDX7TexturePool::ReleaseRecord(pkData->GetResidency(1));
        return true;
    }
    if (!m_bSeparateMemories) iPool = 0;
    for (int i = 0; i < 2; ++i) {
        if (iPool == -1 || iPool == i) ReleasePool(m_akPools[i], bIncludeLocked);
    }
    return true;
}

// Builds a 16x16 probe surface of a table format, for the given stage unless -1. Non-palettized
// formats get five levels (16 down to 1), palettized ones an 8-bit palette. The caller owns the
// returned reference.
IDirectDrawSurface7* SgDX7TextureManager::CreateTestTexture(unsigned int uiSlot, int iStage) {
    const SgDX7TextureFormat* pkFormat = m_pkRenderer->GetTextureFormat(uiSlot);
    if (!pkFormat) return nullptr;
    const bool bPalettized = pkFormat->m_kFormat.IsPalettized();
    DDSURFACEDESC2 kDesc;
    kDesc.dwSize = sizeof(kDesc);
    kDesc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    kDesc.dwWidth = kDesc.dwHeight = 16;
    kDesc.ddpfPixelFormat = SgDX7PixelFormatToDD(pkFormat->m_kFormat);
    kDesc.ddsCaps.dwCaps = DDSCAPS_TEXTURE | (m_bVideoMemoryTextures ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY);
    if (!bPalettized) {
        kDesc.dwFlags |= DDSD_MIPMAPCOUNT;
        kDesc.dwMipMapCount = 5;
        kDesc.ddsCaps.dwCaps |= DDSCAPS_MIPMAP | DDSCAPS_COMPLEX;
    }
    if (iStage != -1) {
        kDesc.dwFlags |= DDSD_TEXTURESTAGE;
        kDesc.dwTextureStage = static_cast<uint32_t>(iStage);
    }
    IDirectDrawSurface7* pkSurface = nullptr;
    if (FAILED(m_pkDirectDraw->CreateSurface(&kDesc, &pkSurface, nullptr))) return nullptr;
    if (bPalettized) {
        PALETTEENTRY akEntries[256];
        IDirectDrawPalette* pkPalette = nullptr;
        if (FAILED(m_pkDirectDraw->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, akEntries, &pkPalette, nullptr)) ||
            FAILED(pkSurface->SetPalette(pkPalette))) {
            D3D7SafeRelease(pkPalette);
            pkSurface->Release();
            return nullptr;
        }
        pkPalette->Release();
    }
    return pkSurface;
}

// Any pool index other than 1 reads pool 0.
void SgDX7TextureManager::GetPoolCounts(int iPool, unsigned int& ruiItems, unsigned int& ruiUsed,
                                        unsigned int& ruiCreated, unsigned int& ruiReleased) const {
    const SgDX7TexturePool& rkPool = m_akPools[iPool == 1 ? 1 : 0];
    ruiItems = rkPool.m_uiItems;
    ruiUsed = rkPool.m_uiUsed;
    ruiCreated = rkPool.m_uiCreated;
    ruiReleased = rkPool.m_uiReleased;
}
