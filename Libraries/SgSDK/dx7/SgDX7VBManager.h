#pragma once
// The vertex-buffer manager: two dynamic vertex buffers per vertex format, handed out in turn and
// grown to the largest vertex count asked for; the vertex buffers of geometry (with software
// skinning), of screen polygons and of screen textures; and one index array that holds either
// the cached quad indices or the indices of the last line draw.
#include <vector>

#include "Libraries/SgSDK/core/SgTMap.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "platform/d3d7/D3D7Types.h"

class IDirect3D7;
class IDirect3DDevice7;
class IDirect3DVertexBuffer7;
class SgColorA;
class SgGeometryData;
class SgPoint2;
class SgPoint3;
class SgScreenTexture;
class SgSkinInstance;

class SgDX7VBManager : public CVeskHeapObject {
public:
    // Texture sets a vertex holds at most.
    static constexpr unsigned int MAX_TEXTURE_SETS = 8;
    static constexpr uint32_t SCREEN_TEXTURE_FVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

    SgDX7VBManager(IDirect3D7* pkDirect3D, IDirect3DDevice7* pkDevice, uint32_t uiBufferCaps);
    ~SgDX7VBManager();
    SgDX7VBManager(const SgDX7VBManager&) = delete;
    SgDX7VBManager& operator=(const SgDX7VBManager&) = delete;

    uint32_t GetBufferCaps() const { return m_uiBufferCaps; }

    // A dynamic buffer of the format with room for the vertices, the other one of the format's
    // pair than last time; the manager keeps it (no reference for the caller). Null on failure.
    IDirect3DVertexBuffer7* GetVertexBuffer(uint32_t uiFVF, unsigned int uiVertices);
    // The geometry's vertices in the existing buffer when it still fits, else in a new one (the
    // caller owns a new buffer's reference). Null when there is nothing to draw or the buffer
    // cannot be made or filled.
    IDirect3DVertexBuffer7* SetupGeometryBuffer(SgGeometryData* pkData, IDirect3DVertexBuffer7* pkExisting,
                                                SgSkinInstance* pkSkin, bool bChanged);
    // A dynamic buffer holding the screen polygon, depths mapped by scale x z + bias.
    IDirect3DVertexBuffer7* FillScreenPolygonBuffer(unsigned int uiCount, const SgPoint3* pkPoints,
                                                    const SgPoint2* pkTexture, const SgColorA* pkColors, float fBias,
                                                    float fScale);
    // A dynamic buffer with four pre-transformed vertices per rectangle.
    IDirect3DVertexBuffer7* BuildScreenTextureBuffer(const SgScreenTexture* pkTexture, unsigned int uiScreenWidth,
                                                     unsigned int uiScreenHeight);
    // Six indices per quad (a, a+1, a+2, a, a+2, a+3 with a = 4q); null when it cannot be had.
    const uint16_t* GetQuadIndices(unsigned int uiQuads);
    // The shared index array with room for the count, for line indices; what it held before (the
    // quad indices too) is gone.
    uint16_t* GetLineIndices(unsigned int uiCount);
    const uint16_t* GetIndexArray() const { return m_kIndices.data(); }

    // The vertex format and bytes per vertex of a geometry data's buffer.
    static uint32_t GeometryFormat(const SgGeometryData* pkData);
    // Float RGBA to ARGB, each channel x 255 rounded.
    static uint32_t ToARGB(const SgColorA& kColor);

private:
    struct ManagerItem : public CVeskHeapObject {
        IDirect3DVertexBuffer7* m_apkBuffers[2] = {nullptr, nullptr};
        D3DVERTEXBUFFERDESC m_akDescs[2];
        unsigned int m_uiNext = 0;
    };

    IDirect3D7* m_pkDirect3D;
    IDirect3DDevice7* m_pkDevice;
    uint32_t m_uiBufferCaps;
    SgTMap<uint32_t, ManagerItem*> m_kItems{37};
    std::vector<uint16_t> m_kIndices;
    // Quads whose indices the array holds; 0 after a line draw wrote it.
    unsigned int m_uiIndexedQuads = 0;
};
