/*
 * Only the static Create can make a device, since the constructor is private, and outside code
 * cannot delete one because the destructor is protected. FillCaps is static so that caps can be
 * reported before any device exists, as GLDirect3D::EnumDevices does. The Set and Get methods read
 * and write the state arrays, matrices, viewport, material and light map kept below. The public
 * Draw* entry points share the private helpers declared after them.
 */
#pragma once
// The Direct3D 7 device over OpenGL 3.3: keeps the fixed-function states as Direct3D has them and,
// at each draw, turns them into a generated program (cached by shader key), its uniforms and the
// OpenGL blend, depth, stencil, cull and fill state, with sampler objects for the stages.
#include <map>
#include <memory>

#include "platform/d3d7/GLFunctions.h"
#include "platform/d3d7/GLShaderKey.h"
#include "platform/d3d7/IDirect3DDevice7.h"

class GLDirectDraw;
class GLProgramCache;
class GLSamplerCache;
class GLSurface;
struct GLProgram;

class GLDevice : public IDirect3DDevice7 {
public:
    // Null when the target cannot be drawn into.
    static GLDevice* Create(GLDirectDraw* pkDirectDraw, GLSurface* pkTarget);
    // Takes the DirectDraw object rather than a device, so callers without a device can fill a
    // D3DDEVICEDESC7.
    static void FillCaps(GLDirectDraw& rkDirectDraw, D3DDEVICEDESC7* pDesc);

    HRESULT GetCaps(D3DDEVICEDESC7* pDesc) override;
    HRESULT EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK pCallback, void* pContext) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT SetRenderTarget(IDirectDrawSurface7* pSurface, uint32_t dwFlags) override;
    HRESULT GetRenderTarget(IDirectDrawSurface7** ppSurface) override;
    HRESULT Clear(uint32_t dwCount, const D3DRECT* pRects, uint32_t dwFlags, uint32_t dwColor, float dvZ,
                  uint32_t dwStencil) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE eState, const D3DMATRIX* pMatrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE eState, D3DMATRIX* pMatrix) override;
    HRESULT SetViewport(const D3DVIEWPORT7* pViewport) override;
    HRESULT GetViewport(D3DVIEWPORT7* pViewport) override;
    HRESULT SetMaterial(const D3DMATERIAL7* pMaterial) override;
    HRESULT GetMaterial(D3DMATERIAL7* pMaterial) override;
    HRESULT SetLight(uint32_t dwIndex, const D3DLIGHT7* pLight) override;
    HRESULT GetLight(uint32_t dwIndex, D3DLIGHT7* pLight) override;
    HRESULT LightEnable(uint32_t dwIndex, bool bEnable) override;
    HRESULT GetLightEnable(uint32_t dwIndex, bool* pbEnable) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE eState, uint32_t dwValue) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE eState, uint32_t* pdwValue) override;
    HRESULT SetTexture(uint32_t dwStage, IDirectDrawSurface7* pTexture) override;
    HRESULT GetTexture(uint32_t dwStage, IDirectDrawSurface7** ppTexture) override;
    HRESULT SetTextureStageState(uint32_t dwStage, D3DTEXTURESTAGESTATETYPE eState, uint32_t dwValue) override;
    HRESULT GetTextureStageState(uint32_t dwStage, D3DTEXTURESTAGESTATETYPE eState, uint32_t* pdwValue) override;
    HRESULT ValidateDevice(uint32_t* pdwPasses) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE eType, uint32_t dwFVF, const void* pVertices, uint32_t dwVertexCount,
                          uint32_t dwFlags) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE eType, uint32_t dwFVF, const void* pVertices, uint32_t dwVertexCount,
                                 const uint16_t* pIndices, uint32_t dwIndexCount, uint32_t dwFlags) override;
    HRESULT DrawPrimitiveVB(D3DPRIMITIVETYPE eType, IDirect3DVertexBuffer7* pBuffer, uint32_t dwStartVertex,
                            uint32_t dwVertexCount, uint32_t dwFlags) override;
    HRESULT DrawIndexedPrimitiveVB(D3DPRIMITIVETYPE eType, IDirect3DVertexBuffer7* pBuffer, uint32_t dwStartVertex,
                                   uint32_t dwVertexCount, const uint16_t* pIndices, uint32_t dwIndexCount,
                                   uint32_t dwFlags) override;

    // The shader key the current states give for a vertex format (also read by tests).
    GLShaderKey BuildKey(uint32_t dwFVF) const;
    size_t GetProgramCount() const;
    // Vertex bytes streamed to OpenGL since the device was made (read by tests).
    size_t GetUploadedVertexBytes() const;

protected:
    // Declared out of line so that the unique_ptr members can be destroyed where GLProgramCache
    // and GLSamplerCache are complete types, which the forward declarations here do not give.
    ~GLDevice() override;

private:
    // One light slot: its D3DLIGHT7 and whether it is switched on, which starts as false.
    struct LightRecord {
        D3DLIGHT7 light;
        bool enabled = false;
    };

    // Private, so a device half set up is never handed out; Initialise reports whether setup
    // succeeded.
    GLDevice(GLDirectDraw* pkDirectDraw, GLSurface* pkTarget);
    bool Initialise();
    void SetDefaultStates();
    HRESULT Draw(D3DPRIMITIVETYPE eType, uint32_t dwFVF, const uint8_t* pVertices, uint32_t dwVertexCount,
                 const uint16_t* pIndices, uint32_t dwIndexCount);
    void ApplyFixedState();
    void ApplyUniforms(const GLProgram& rkProgram);
    void BindTextures(int iStageCount);
    void BindVertices(uint32_t dwFVF, const uint8_t* pVertices, uint32_t dwVertexCount);
    float StateFloat(D3DRENDERSTATETYPE eState) const;

    GLDirectDraw* m_pkDirectDraw;
    GLSurface* m_pkTarget;
    std::unique_ptr<GLProgramCache> m_spPrograms;
    std::unique_ptr<GLSamplerCache> m_spSamplers;
    // OpenGL object names; 0 is never a name OpenGL generates, so it stands for an object not made
    // yet.
    unsigned m_uiVertexArray = 0;
    unsigned m_uiVertexBuffer = 0;
    unsigned m_uiIndexBuffer = 0;
    unsigned m_uiBlackTexture = 0;
    // The vertex format the vertex array is laid out for (0: none yet).
    uint32_t m_uiLayoutFVF = 0;
    bool m_bInScene = false;
    // size_t, so a long run of uploads can add up past 32 bits.
    size_t m_uiUploadedVertexBytes = 0;
    // Indexed by D3DRENDERSTATETYPE and zero-filled, so a state never set reads as 0 until
    // SetDefaultStates writes it.
    uint32_t m_auiRenderStates[D3D7_RENDERSTATE_COUNT] = {};
    // One row of stage states for each texture stage, indexed by stage and then by
    // D3DTEXTURESTAGESTATETYPE.
    uint32_t m_aauiStageStates[D3D7_MAX_TEXTURE_STAGES][D3D7_STAGESTATE_COUNT] = {};
    // The surface bound at each stage; null means no texture at that stage.
    GLSurface* m_apkTextures[D3D7_MAX_TEXTURE_STAGES] = {};
    D3DMATRIX m_kWorld;
    D3DMATRIX m_kView;
    D3DMATRIX m_kProjection;
    D3DMATRIX m_akTextureMatrices[D3D7_MAX_TEXTURE_STAGES];
    D3DVIEWPORT7 m_kViewport;
    D3DMATERIAL7 m_kMaterial;
    // Keyed by light index, so an application can use sparse indices such as 0 and 1000 without a
    // table that large; a missing key means the light was never set.
    std::map<uint32_t, LightRecord> m_kLights;
};
