#pragma once
// The texture pipeline: turns the texturing of one draw (the texturing property's maps and the
// effect state's projected lights and shadows, environment map and fog map) into passes of one
// or two texture stages, and sets the device's stage states for each pass, sending only what
// changed. Whether two textures share a pass comes from the multitexture mode table, measured
// once at device set-up by drawing and validating test textures in every format pair.
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "platform/d3d7/D3D7Types.h"

class IDirect3DDevice7;
class IDirectDrawSurface7;
class SgDX7RenderState;
class SgDynamicEffectState;
class SgMatrix3;
class SgPoint3;
class SgPropertyState;
class SgDX7TextureManager;
class SgDynamicEffect;
class SgDynamicEffectState;
class SgPropertyState;
class SgTextureEffect;
struct SgDX7TextureFormat;

class SgDX7TexturePipeline : public CVeskHeapObject {
public:
    enum : unsigned int {
        FLAG_INDEPENDENT_UV = 0x1,
        FLAG_MULTI_TRILINEAR = 0x2,
        FLAG_SEPARATE_MEMORIES = 0x4,
        FLAG_VERTEX_LAST = 0x8,
        FLAG_MULTI_OWN_FILTER = 0x10,
        FLAG_MULTI_INDEPENDENT_ADDRESS = 0x20,
        FLAG_HARDWARE = 0x40,
        FLAG_CLAMP = 0x80,
        FLAG_PROJECTED = 0x100,
    };
    enum BlendMode : unsigned int {
        BLEND_ADD = 0,
        BLEND_DECAL = 1,
        BLEND_MODULATE = 2,
        BLEND_MODULATE_2X = 3,
        BLEND_MODULATE_ALPHA_ADD = 4,
        BLEND_MODES = 5,
    };
    enum : unsigned int { FORMATS = 11, MAX_STAGES = 8, SINGLE_PASS = 0x80 };

    // One texture stage to be drawn.
    struct Stage {
        SgPointer<SgTexture> m_spTexture;
        unsigned int m_uiFormat = 10;
        unsigned int m_uiFilter = 0;
        uint32_t m_uiAddressU = D3DTADDRESS_WRAP;
        uint32_t m_uiAddressV = D3DTADDRESS_WRAP;
        // A texture set 0-7, or a generated camera-space source (D3DTSS_TCI_...).
        uint32_t m_uiCoordSource = 0;
        D3DMATRIX m_kTransform;
        bool m_bProjected = false;
        unsigned int m_uiBlendMode = BLEND_MODULATE;
        bool m_bVertexColor = true;
        const void* m_pvOwner = nullptr;
        bool m_bEffectMode = false;
        bool m_bPerspective = false;

        void Reset();
    };

    // Null when the mode table cannot be built.
    static SgDX7TexturePipeline* Create(IDirect3DDevice7* pkDevice, const D3DDEVICEDESC7& kCaps,
                                        SgDX7RenderState* pkRenderState, SgDX7TextureManager* pkTextureManager,
                                        const SgDX7TextureFormat* pkDefaultFormat, bool bHardware);
    ~SgDX7TexturePipeline();
    SgDX7TexturePipeline(const SgDX7TexturePipeline&) = delete;
    SgDX7TexturePipeline& operator=(const SgDX7TexturePipeline&) = delete;

    // Fills the multitexture mode table; with bMeasure by drawing test scenes. False only when
    // the device cannot select the second argument.
    bool BuildModeTable(bool bMeasure);
    // At frame start: effects are collected again on the first draw.
    void ForgetEffects();
    void SetSphereMapGenerator(bool bWorldSpace) { m_bWorldSphereMap = bWorldSpace; }
    bool GetSphereMapGenerator() const { return m_bWorldSphereMap; }

    // ---- Passes of one draw.
    // Plans the passes; true when more than one is needed and no clipped effect is drawn.
    bool PlanPasses(const SgPropertyState* pkProperties, const SgDynamicEffectState* pkEffects, bool bNormals,
                    unsigned int uiTextureSets);
    // Sets the device for the next pass; true while more passes follow.
    bool ApplyNextPass();
    // What the plan of these states would leave out.
    unsigned int QueryUnsupported(const SgPropertyState* pkProperties, const SgDynamicEffectState* pkEffects);
    // The camera's axes (columns right, up, direction) and position, for generated coordinates.
    void SetCamera(const SgMatrix3& kRotation, const SgPoint3& kPosition);
    // Stages 0 to 3 back to their defaults, wrap states off, textures unbound.
    void ResetStageStates();

    // ---- For tests and the renderer.
    unsigned int GetFlags() const { return m_uiFlags; }
    unsigned char GetMode(unsigned int uiBlend, unsigned int uiFirst, unsigned int uiSecond) const {
        return m_aucModes[uiBlend % BLEND_MODES][uiFirst % FORMATS][uiSecond % FORMATS];
    }
    void SetMode(unsigned int uiBlend, unsigned int uiFirst, unsigned int uiSecond, unsigned char ucMode) {
        m_aucModes[uiBlend % BLEND_MODES][uiFirst % FORMATS][uiSecond % FORMATS] = ucMode;
    }
    void SetFlags(unsigned int uiFlags) { m_uiFlags = uiFlags; }
    // The multipass class of a blend mode: 2 when a later pass can lay it over, else 0.
    unsigned int GetMultipassClass(unsigned int uiBlend) const;
    unsigned int GetPassCount() const { return m_uiPasses; }
    unsigned int GetPlannedStageCount() const { return m_uiPlanned; }
    unsigned int GetStagesOfPass(unsigned int uiPass) const { return m_auiPassStages[uiPass % MAX_STAGES]; }
    const Stage* GetPlannedStage(unsigned int uiIndex) const { return m_apkPlan[uiIndex % MAX_STAGES]; }
    SgTexture* GetClipTexture() const { return m_spClipTexture; }
    // Counters of the last measured set: single-pass, multipass and invalid entries.
    unsigned int GetSinglePassCount() const { return m_auiCounts[0]; }

private:
    SgDX7TexturePipeline() = default;

    struct StageCache {
        uint32_t m_auiStates[D3D7_STAGESTATE_COUNT];
        SgTexture* m_pkTexture = nullptr;
        IDirectDrawSurface7* m_pkSurface = nullptr;
        bool m_bSurfaceKnown = false;
    };

    void ReadCaps(const SgDX7TextureFormat* pkDefaultFormat);
    void MakeClipTexture(const SgDX7TextureFormat* pkDefaultFormat);
    bool MeasureSet(bool bVertexLast, IDirectDrawSurface7* const (&apkTextures)[2][10], unsigned char (&aucTable)[5][11][11],
                    unsigned int (&auiCounts)[3]);
    bool DrawAndValidate(uint32_t& ruiPasses);
    void SetStageOp(unsigned int uiStage, uint32_t uiColorOp, uint32_t uiColorArg1, uint32_t uiColorArg2,
                    uint32_t uiAlphaOp, uint32_t uiAlphaArg1, uint32_t uiAlphaArg2);
    void SetApplyModeOps(unsigned int uiStage, unsigned int uiApplyMode, uint32_t uiArg1, uint32_t uiArg2);
    void SetBlendOp(unsigned int uiStage, unsigned int uiBlend);
    void SetState(unsigned int uiStage, D3DTEXTURESTAGESTATETYPE eState, uint32_t uiValue);
    void BindSurface(unsigned int uiStage, IDirectDrawSurface7* pkSurface);
    void SetFilter(unsigned int uiStage, unsigned int uiFilter, bool bMipmapped, bool bTrilinear);
    void SetAddress(unsigned int uiStage, uint32_t uiU, uint32_t uiV);
    void SetCoordinates(unsigned int uiStage, const Stage& kStage);
    void SetPassBlend(unsigned int uiBlend);

    Stage* MakeMapStage(const void* pvMap, unsigned int uiBlend, unsigned int uiTextureSets, const void* pvOwner);
    void FillStage(Stage& rkStage, SgTexture* pkTexture, unsigned int uiFormat, unsigned int uiFilter,
                   unsigned int uiClamp, unsigned int uiBlend, const void* pvOwner);
    Stage* MakeEffectStage(SgDynamicEffect* pkEffect, Stage& rkRecord, Stage* pkClip, bool bLight);
    unsigned int FormatOf(SgTexture* pkTexture) const;
    void CollectEffects(const SgDynamicEffectState* pkEffects);
    void ClearEffects();
    unsigned int Place(Stage* pkFirst, Stage* pkSecond, bool bFirstOnly);
    void AddPass(Stage* pkFirst, Stage* pkSecond = nullptr);
    bool IsPlanned(const void* pvOwner) const;
    bool IsPlannedStage(const Stage* pkStage) const;

    IDirect3DDevice7* m_pkDevice = nullptr;
    D3DDEVICEDESC7 m_kCaps;
    SgDX7RenderState* m_pkRenderState = nullptr;
    SgDX7TextureManager* m_pkTextureManager = nullptr;
    unsigned int m_uiFlags = 0;
    unsigned int m_uiApplyMode = 2;
    bool m_bFadeAlpha = false;
    // Minification, magnification and mip filter per filter mode.
    uint32_t m_aauiFilters[6][3] = {};
    unsigned char m_aucModes[BLEND_MODES][FORMATS][FORMATS] = {};
    unsigned int m_auiCounts[3] = {};
    StageCache m_akCache[MAX_STAGES];

    Stage m_akMaps[MAX_STAGES];
    unsigned int m_uiMapCount = 0;
    Stage m_kDefault;
    Stage m_akLights[MAX_STAGES];
    Stage m_akClippedLights[MAX_STAGES];
    Stage m_akLightClips[MAX_STAGES];
    Stage m_akClippedShadows[MAX_STAGES];
    Stage m_akShadowClips[MAX_STAGES];
    Stage m_akShadows[MAX_STAGES];
    Stage m_kEnvironment;
    Stage m_kFog;
    unsigned int m_uiLights = 0;
    unsigned int m_uiClippedLights = 0;
    unsigned int m_uiShadows = 0;
    unsigned int m_uiClippedShadows = 0;
    bool m_bEnvironment = false;
    bool m_bFog = false;
    unsigned int m_uiEffectStages = 0;
    const SgDynamicEffectState* m_pkLastEffects = nullptr;
    bool m_bEffectsCollected = false;

    Stage* m_apkPlan[MAX_STAGES] = {};
    unsigned int m_uiPlanned = 0;
    unsigned int m_auiPassStages[MAX_STAGES] = {};
    unsigned int m_uiPasses = 0;
    unsigned int m_uiNextStage = 0;
    unsigned int m_uiNextPass = 0;
    unsigned int m_uiLimit = MAX_STAGES;

    SgMatrix3 m_kCameraRotation;
    SgPoint3 m_kCameraPosition;
    bool m_bWorldSphereMap = false;
    SgPointer<SgSourceTexture> m_spClipTexture;
    // The framebuffer blends of later passes, by blend mode.
    SgPointer<SgAlphaProperty> m_aspPassBlends[BLEND_MODES];
};
