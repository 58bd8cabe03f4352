/*
 * Builds and fills Direct3D 7 vertex buffers for the renderer: geometry data with optional skin
 * deformation, screen-space polygons and screen-texture rectangles, plus index tables for quads
 * and lines. Buffers for transient draws come from a per-format pool of two buffers that
 * GetVertexBuffer hands out in turn; geometry buffers are created per caller and returned for the
 * caller to keep. Every write goes through Fill, which locks, runs a writer lambda that packs
 * fields in vertex-format order with Put, and unlocks. Quad and line indices share one index
 * array, so a pointer from one call is only good until the next.
 */
#include "Libraries/SgSDK/dx7/SgDX7VBManager.h"

#include <cmath>
#include <cstring>

#include "Libraries/SgSDK/core/SgColorA.h"
#include "Libraries/SgSDK/core/SgPoint2.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/dx7/SgDX7Convert.h"
#include "Libraries/SgSDK/geometry/SgGeometryData.h"
#include "Libraries/SgSDK/geometry/SgSkinInstance.h"
#include "Libraries/SgSDK/render/SgScreenTexture.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "platform/d3d7/IDirect3D7.h"
#include "platform/d3d7/IDirect3DDevice7.h"
#include "platform/d3d7/IDirect3DVertexBuffer7.h"

namespace {

// Used for transient buffers that are rewritten whole on every fill, so the old contents need not
// be kept.
constexpr uint32_t kLockDiscard = DDLOCK_WAIT | DDLOCK_WRITEONLY | DDLOCK_DISCARDCONTENTS;

// Writes a value of any plain type at a byte position and moves past it.
template <class T>
void Put(uint8_t*& rpucVertex, const T& kValue) {
    std::memcpy(rpucVertex, &kValue, sizeof(T));
    rpucVertex += sizeof(T);
}

// Locks, lets the writer fill the memory, unlocks; null when locking or unlocking fails.
template <class Writer>
IDirect3DVertexBuffer7* Fill(IDirect3DVertexBuffer7* pkBuffer, uint32_t uiFlags, Writer&& fnWrite) {
    void* pvData = nullptr;
    // A null buffer, for example a failed GetVertexBuffer, falls through here, so callers can
    // chain without checking.
    if (!pkBuffer || FAILED(pkBuffer->Lock(uiFlags, &pvData, nullptr)) || !pvData) return nullptr;
    fnWrite(static_cast<uint8_t*>(pvData));
    return SUCCEEDED(pkBuffer->Unlock()) ? pkBuffer : nullptr;
}

}  // namespace

SgDX7VBManager::SgDX7VBManager(IDirect3D7* pkDirect3D, IDirect3DDevice7* pkDevice, uint32_t uiBufferCaps)
    : m_pkDirect3D(pkDirect3D), m_pkDevice(pkDevice), m_uiBufferCaps(uiBufferCaps) {
    // The manager holds its own reference to both interfaces for its lifetime; the destructor
    // releases them.
    m_pkDirect3D->AddRef();
    m_pkDevice->AddRef();
}

SgDX7VBManager::~SgDX7VBManager() {
    m_pkDirect3D->Release();
    m_pkDevice->Release();
    auto kPos = m_kItems.GetFirstPos();
    while (kPos) {
        uint32_t uiFVF;
        ManagerItem* pkItem;
        m_kItems.GetNext(kPos, uiFVF, pkItem);
        if (!pkItem) continue;
        // Each format's item owns both of its alternating buffers and is deleted here.
        for (IDirect3DVertexBuffer7*& rpkBuffer : pkItem->m_apkBuffers) D3D7SafeRelease(rpkBuffer);
        delete pkItem;
    }
    m_kItems.RemoveAll();
}

uint32_t SgDX7VBManager::ToARGB(const SgColorA& kColor) {
    // Packs the rounded channels alpha, red, green, blue from the high byte down, the order of a
    // Direct3D diffuse colour.
    return (SgDX7RoundedChannel(kColor.a) << 24) | (SgDX7RoundedChannel(kColor.r) << 16) | (SgDX7RoundedChannel(kColor.g) << 8) |
           SgDX7RoundedChannel(kColor.b);
}

uint32_t SgDX7VBManager::GeometryFormat(const SgGeometryData* pkData) {
    uint32_t uiFVF = D3DFVF_XYZ;
    if (pkData->GetNormals()) uiFVF |= D3DFVF_NORMAL;
    if (pkData->GetColors()) uiFVF |= D3DFVF_DIFFUSE;
    unsigned int uiSets = pkData->GetTextureSets();
    // Example: normals, no colours and 3 sets give XYZ | NORMAL | 3 << TEXCOUNT_SHIFT.
    if (uiSets > MAX_TEXTURE_SETS) uiSets = MAX_TEXTURE_SETS;
    // A vertex always carries a set, written or not.
    if (uiSets == 0) uiSets = 1;
    return uiFVF | (uiSets << D3DFVF_TEXCOUNT_SHIFT);
}

IDirect3DVertexBuffer7* SgDX7VBManager::GetVertexBuffer(uint32_t uiFVF, unsigned int uiVertices) {
    ManagerItem* pkItem = nullptr;
    // One item per vertex format, created on first request; its first description starts sized to
    // this request.
    if (!m_kItems.GetAt(uiFVF, pkItem) || !pkItem) {
        pkItem = new ManagerItem;
        if (!pkItem) return nullptr;
        pkItem->m_akDescs[0].dwNumVertices = uiVertices;
        m_kItems.SetAt(uiFVF, pkItem);
    }
    const unsigned int uiNext = pkItem->m_uiNext;
    D3DVERTEXBUFFERDESC& rkDesc = pkItem->m_akDescs[uiNext];
    // Buffers only grow: a slot created for 100 vertices and later asked for 150 is released and
    // recreated at 150, while a later request for 50 reuses it.
    if (rkDesc.dwNumVertices < uiVertices) {
        D3D7SafeRelease(pkItem->m_apkBuffers[uiNext]);
        rkDesc.dwNumVertices = uiVertices;
    }
    rkDesc.dwSize = sizeof(D3DVERTEXBUFFERDESC);
    rkDesc.dwCaps = m_uiBufferCaps;
    rkDesc.dwFVF = uiFVF;
    if (!pkItem->m_apkBuffers[uiNext]) {
        if (FAILED(m_pkDirect3D->CreateVertexBuffer(&rkDesc, &pkItem->m_apkBuffers[uiNext], 0)) ||
            !pkItem->m_apkBuffers[uiNext]) {
            pkItem->m_apkBuffers[uiNext] = nullptr;
            // A failed creation leaves the slot empty and its size 0, and m_uiNext is not
            // advanced, so the next call retries the same slot.
            rkDesc.dwNumVertices = 0;
            return nullptr;
        }
    }
    // The two slots alternate, so the buffer just returned is not locked again by the next request
    // of this format.
    pkItem->m_uiNext = 1 - uiNext;
    return pkItem->m_apkBuffers[uiNext];
}

IDirect3DVertexBuffer7* SgDX7VBManager::SetupGeometryBuffer(SgGeometryData* pkData, IDirect3DVertexBuffer7* pkExisting,
                                                            SgSkinInstance* pkSkin, bool bChanged) {
    if (!pkData || !pkData->GetVertices()) return nullptr;
    const unsigned int uiVertices = pkData->GetActiveVertexCount();
    if (uiVertices == 0) return nullptr;
    const uint32_t uiFVF = GeometryFormat(pkData);
    const uint32_t uiStride = D3D7VertexStride(uiFVF);

    IDirect3DVertexBuffer7* pkBuffer = nullptr;
    if (pkExisting) {
        D3DVERTEXBUFFERDESC kDesc;
        kDesc.dwSize = sizeof(kDesc);
        // The caller's buffer is reused only when its format and vertex count still match;
        // otherwise a new one is made and everything must be written.
        if (SUCCEEDED(pkExisting->GetVertexBufferDesc(&kDesc)) && kDesc.dwFVF == uiFVF &&
            kDesc.dwNumVertices == uiVertices)
            pkBuffer = pkExisting;
    }
    const bool bNew = pkBuffer == nullptr;
    if (bNew) {
        D3DVERTEXBUFFERDESC kDesc;
        kDesc.dwSize = sizeof(kDesc);
        kDesc.dwCaps = m_uiBufferCaps;
        kDesc.dwFVF = uiFVF;
        kDesc.dwNumVertices = uiVertices;
        if (FAILED(m_pkDirect3D->CreateVertexBuffer(&kDesc, &pkBuffer, 0)) || !pkBuffer) return nullptr;
        bChanged = true;
    }

    const SgPoint3* pkVertices = pkData->GetVertices();
    const SgPoint3* pkNormals = pkData->GetNormals();
    uint32_t uiLock = DDLOCK_WAIT | DDLOCK_WRITEONLY;
    // Discarding loses the previous contents, so whenever it is used the colours and texture sets
    // must be written again below.
    if (!pkSkin || bChanged) uiLock |= DDLOCK_DISCARDCONTENTS;
    // With a skin and no change, only positions and normals are rewritten and the colours and sets
    // from an earlier fill are kept in the buffer.
    if (!pkSkin) bChanged = true;
    IDirect3DVertexBuffer7* pkFilled = Fill(pkBuffer, uiLock, [&](uint8_t* pucBase) {
        uint8_t* pucNormals = pucBase + sizeof(SgPoint3);
        if (pkSkin) {
            // The skin writes deformed positions, and normals when present, straight into the
            // buffer at the vertex stride.
            pkSkin->Deform(pkVertices, pkNormals, uiVertices, reinterpret_cast<SgPoint3*>(pucBase),
                           pkNormals ? reinterpret_cast<SgPoint3*>(pucNormals) : nullptr, uiStride);
        } else {
            for (unsigned int i = 0; i < uiVertices; ++i) {
                uint8_t* pucVertex = pucBase + static_cast<size_t>(i) * uiStride;
                Put(pucVertex, pkVertices[i]);
                if (pkNormals) Put(pucVertex, pkNormals[i]);
            }
        }
        if (!bChanged) return;
        // Colours follow the position and, when present, the normal; sets follow the colour, one
        // SgPoint2 each.
        const size_t uiColorOffset = sizeof(SgPoint3) * (pkNormals ? 2 : 1);
        const SgColorA* pkColors = pkData->GetColors();
        const size_t uiSetOffset = uiColorOffset + (pkColors ? sizeof(uint32_t) : 0);
        unsigned int uiSets = pkData->GetTextureSets();
        if (uiSets > MAX_TEXTURE_SETS) uiSets = MAX_TEXTURE_SETS;
        for (unsigned int i = 0; i < uiVertices; ++i) {
            uint8_t* pucVertex = pucBase + static_cast<size_t>(i) * uiStride + uiColorOffset;
            if (pkColors) Put(pucVertex, ToARGB(pkColors[i]));
            for (unsigned int uiSet = 0; uiSet < uiSets; ++uiSet) {
                const SgPoint2* pkSet = pkData->GetTextureSet(static_cast<unsigned short>(uiSet));
                // The write position is recomputed for each set so that a missing set leaves its
                // slot unwritten without shifting later sets.
                pucVertex = pucBase + static_cast<size_t>(i) * uiStride + uiSetOffset + uiSet * sizeof(SgPoint2);
                if (pkSet) Put(pucVertex, pkSet[i]);
            }
        }
    });
    // Only a buffer made here is released on failure; the caller's existing buffer is left to its
    // owner.
    if (!pkFilled && bNew) pkBuffer->Release();
    return pkFilled;
}

IDirect3DVertexBuffer7* SgDX7VBManager::FillScreenPolygonBuffer(unsigned int uiCount, const SgPoint3* pkPoints,
                                                                const SgPoint2* pkTexture, const SgColorA* pkColors,
                                                                float fBias, float fScale) {
    if (!uiCount || !pkPoints) return nullptr;
    uint32_t uiFVF = D3DFVF_XYZ;
    if (pkColors) uiFVF |= D3DFVF_DIFFUSE;
    if (pkTexture) uiFVF |= D3DFVF_TEX1;
    return Fill(GetVertexBuffer(uiFVF, uiCount), kLockDiscard, [&](uint8_t* pucVertex) {
        for (unsigned int i = 0; i < uiCount; ++i) {
            // Positions are scaled by the depth so that the screen projection's divide by w
            // gives them back, now at the depth the polygon asks for.
            const float fDepth = fScale * pkPoints[i].z + fBias;
            // Example: z 0.5, scale 2, bias 1 give depth 2, so x 3 is stored as 6.
            Put(pucVertex, SgPoint3(pkPoints[i].x * fDepth, pkPoints[i].y * fDepth, fDepth));
            if (pkColors) Put(pucVertex, ToARGB(pkColors[i]));
            if (pkTexture) Put(pucVertex, pkTexture[i]);
        }
    });
}

IDirect3DVertexBuffer7* SgDX7VBManager::BuildScreenTextureBuffer(const SgScreenTexture* pkTexture,
                                                                 unsigned int uiScreenWidth,
                                                                 unsigned int uiScreenHeight) {
    const unsigned int uiRects = pkTexture ? pkTexture->GetNumScreenRects() : 0;
    if (!uiRects) return nullptr;
    const SgTexturingProperty* pkProperty = pkTexture->GetTexturingProperty();
    const SgTexture* pkImage = pkProperty ? pkProperty->GetBaseTexture() : nullptr;
    // Four vertices per rectangle, each packed as x, y, z, a fourth float, colour and one
    // coordinate pair.
    return Fill(GetVertexBuffer(SCREEN_TEXTURE_FVF, 4 * uiRects), kLockDiscard, [&](uint8_t* pucVertex) {
        for (unsigned int uiRect = 0; uiRect < uiRects; ++uiRect) {
            const SgScreenTexture::ScreenRect& kRect = *pkTexture->GetScreenRect(uiRect);
            // Without a texture of any size there is no texel to start at: coordinates stay 0.
            const float fTexWidth = pkImage ? static_cast<float>(pkImage->GetWidth()) : 0.0f;
            const float fTexHeight = pkImage ? static_cast<float>(pkImage->GetHeight()) : 0.0f;
            int iLeft;
            int iTop;
            SgScreenTexture::GetWrappedPosition(kRect, uiScreenWidth, uiScreenHeight, iLeft, iTop);
            // Half a pixel up and left puts texel centres on pixel centres.
            const float fX0 = static_cast<float>(iLeft) - 0.5f;
            // Example: iLeft 10 and a 128-pixel width give x from 9.5 to 137.5.
            const float fX1 = fX0 + kRect.m_usPixWidth;
            const float fY0 = static_cast<float>(iTop) - 0.5f;
            const float fY1 = fY0 + kRect.m_usPixHeight;
            float fS0 = 0.0f, fS1 = 0.0f, fT0 = 0.0f, fT1 = 0.0f;
            if (fTexWidth > 0.0f) {
                fS0 = kRect.m_usTexLeft / fTexWidth;
                // Coordinates are texel offsets over the texture size: left 64 and width 128 on a
                // 256-wide texture give s from 0.25 to 0.75.
                fS1 = fS0 + kRect.m_usPixWidth / fTexWidth;
            }
            if (fTexHeight > 0.0f) {
                fT0 = kRect.m_usTexTop / fTexHeight;
                fT1 = fT0 + kRect.m_usPixHeight / fTexHeight;
            }
            const uint32_t uiColor = ToARGB(kRect.m_kColor);
            const float afCorners[4][4] = {
                {fX0, fY0, fS0, fT0}, {fX0, fY1, fS0, fT1}, {fX1, fY0, fS1, fT0}, {fX1, fY1, fS1, fT1}};
            for (const auto& afCorner : afCorners) {
                Put(pucVertex, afCorner[0]);
                Put(pucVertex, afCorner[1]);
                // Depth 0 and 1 for the fourth float; the rectangle's colour goes on every corner.
                Put(pucVertex, 0.0f);
                Put(pucVertex, 1.0f);
                Put(pucVertex, uiColor);
                Put(pucVertex, afCorner[2]);
                Put(pucVertex, afCorner[3]);
            }
        }
    });
}

const uint16_t* SgDX7VBManager::GetQuadIndices(unsigned int uiQuads) {
    const size_t uiCount = static_cast<size_t>(uiQuads) * 6;
    // The cached table is reused only when it was built for at least this many quads and is larger
    // than the request.
    if (uiQuads <= m_uiIndexedQuads && uiCount < m_kIndices.size()) return m_kIndices.data();
    m_kIndices.assign(uiCount, 0);
    for (unsigned int uiQuad = 0; uiQuad < uiQuads; ++uiQuad) {
        // Example: quad 2 gives 8, 9, 10 and 8, 10, 11, two triangles sharing the diagonal from
        // its first to third vertex.
        const uint16_t usFirst = static_cast<uint16_t>(4 * uiQuad);
        uint16_t* pusQuad = &m_kIndices[6 * static_cast<size_t>(uiQuad)];
        pusQuad[0] = usFirst;
        pusQuad[1] = static_cast<uint16_t>(usFirst + 1);
        pusQuad[2] = static_cast<uint16_t>(usFirst + 2);
        pusQuad[3] = usFirst;
        pusQuad[4] = static_cast<uint16_t>(usFirst + 2);
        pusQuad[5] = static_cast<uint16_t>(usFirst + 3);
    }
    m_uiIndexedQuads = uiQuads;
    return m_kIndices.data();
}

uint16_t* SgDX7VBManager::GetLineIndices(unsigned int uiCount) {
    // Returns a writable array of at least uiCount entries for the caller to fill; existing
    // contents are kept when it is already large enough.
    if (uiCount >= m_kIndices.size()) m_kIndices.assign(uiCount ? uiCount : 1, 0);
    // The caller may overwrite the shared array, so the next quad request must rebuild its table.
    m_uiIndexedQuads = 0;
    return m_kIndices.data();
}
