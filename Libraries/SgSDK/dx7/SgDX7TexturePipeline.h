#pragma once
// The texture pipeline: plans the texture passes of each draw and sets the device's texture
// stages. This first form holds what it is built from and answers the set-up's calls; planning
// and the mode table come with the pipeline proper.
#include "Libraries/vesksupport2/VeskMem.h"
#include "platform/d3d7/D3D7Types.h"

class IDirect3DDevice7;
class SgDX7RenderState;
class SgDynamicEffectState;
class SgMatrix3;
class SgPoint3;
class SgPropertyState;
class SgDX7TextureManager;
struct SgDX7TextureFormat;

class SgDX7TexturePipeline : public CVeskHeapObject {
public:
    // Null when the mode table cannot be built.
    static SgDX7TexturePipeline* Create(IDirect3DDevice7* pkDevice, const D3DDEVICEDESC7& kCaps,
                                        SgDX7RenderState* pkRenderState, SgDX7TextureManager* pkTextureManager,
                                        const SgDX7TextureFormat* pkDefaultFormat, bool bHardware);
    ~SgDX7TexturePipeline();
    SgDX7TexturePipeline(const SgDX7TexturePipeline&) = delete;
    SgDX7TexturePipeline& operator=(const SgDX7TexturePipeline&) = delete;

    // Fills the multitexture mode table; with bMeasure by drawing test scenes.
    bool BuildModeTable(bool bMeasure);
    // At frame start: effects are collected again on the first draw.
    void ForgetEffects() {}
    void SetSphereMapGenerator(bool bWorldSpace) { m_bWorldSphereMap = bWorldSpace; }
    bool GetSphereMapGenerator() const { return m_bWorldSphereMap; }

    // ---- Passes of one draw. Until texturing reaches the device every draw is one untextured
    // pass whose stage 0 selects the diffuse colour.
    // Plans the passes; true when more than one is needed.
    bool PlanPasses(const SgPropertyState* pkProperties, const SgDynamicEffectState* pkEffects, bool bNormals,
                    unsigned int uiTextureSets);
    // Sets the device for the next pass; true while more passes follow.
    bool ApplyNextPass();
    // What the plan of these states would leave out.
    unsigned int QueryUnsupported(const SgPropertyState* pkProperties, const SgDynamicEffectState* pkEffects);
    // The camera's axes (columns right, up, direction) and position, for generated coordinates.
    void SetCamera(const SgMatrix3& kRotation, const SgPoint3& kPosition);

private:
    SgDX7TexturePipeline() = default;

    IDirect3DDevice7* m_pkDevice = nullptr;
    D3DDEVICEDESC7 m_kCaps;
    SgDX7RenderState* m_pkRenderState = nullptr;
    SgDX7TextureManager* m_pkTextureManager = nullptr;
    bool m_bWorldSphereMap = false;
};
