#pragma once
// A Direct3D 7 device: the fixed-function pipeline's states, texture stages, lights, material,
// transforms and viewport, drawing into its render target between BeginScene and EndScene.
#include "platform/d3d7/D3D7Types.h"
#include "platform/d3d7/D3D7Unknown.h"

class IDirectDrawSurface7;
class IDirect3DVertexBuffer7;

class IDirect3DDevice7 : public D3D7Unknown {
public:
    virtual HRESULT GetCaps(D3DDEVICEDESC7* pDesc) = 0;
    virtual HRESULT EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK pCallback, void* pContext) = 0;

    // Several scenes may be drawn between two presents.
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;

    virtual HRESULT SetRenderTarget(IDirectDrawSurface7* pSurface, uint32_t dwFlags) = 0;
    // The current render target (a reference is added).
    virtual HRESULT GetRenderTarget(IDirectDrawSurface7** ppSurface) = 0;
    virtual HRESULT Clear(uint32_t dwCount, const D3DRECT* pRects, uint32_t dwFlags, uint32_t dwColor, float dvZ,
                          uint32_t dwStencil) = 0;

    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE eState, const D3DMATRIX* pMatrix) = 0;
    virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE eState, D3DMATRIX* pMatrix) = 0;
    virtual HRESULT SetViewport(const D3DVIEWPORT7* pViewport) = 0;
    virtual HRESULT GetViewport(D3DVIEWPORT7* pViewport) = 0;
    virtual HRESULT SetMaterial(const D3DMATERIAL7* pMaterial) = 0;
    virtual HRESULT GetMaterial(D3DMATERIAL7* pMaterial) = 0;
    virtual HRESULT SetLight(uint32_t dwIndex, const D3DLIGHT7* pLight) = 0;
    virtual HRESULT GetLight(uint32_t dwIndex, D3DLIGHT7* pLight) = 0;
    virtual HRESULT LightEnable(uint32_t dwIndex, bool bEnable) = 0;
    virtual HRESULT GetLightEnable(uint32_t dwIndex, bool* pbEnable) = 0;

    // Float states (fog start and end) travel as their bits.
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE eState, uint32_t dwValue) = 0;
    virtual HRESULT GetRenderState(D3DRENDERSTATETYPE eState, uint32_t* pdwValue) = 0;
    // Binds a texture surface (null unbinds); the device holds a reference while it is bound.
    virtual HRESULT SetTexture(uint32_t dwStage, IDirectDrawSurface7* pTexture) = 0;
    virtual HRESULT GetTexture(uint32_t dwStage, IDirectDrawSurface7** ppTexture) = 0;
    virtual HRESULT SetTextureStageState(uint32_t dwStage, D3DTEXTURESTAGESTATETYPE eState, uint32_t dwValue) = 0;
    virtual HRESULT GetTextureStageState(uint32_t dwStage, D3DTEXTURESTAGESTATETYPE eState,
                                         uint32_t* pdwValue) = 0;
    // Whether the current stage set-up can be drawn, and in how many passes.
    virtual HRESULT ValidateDevice(uint32_t* pdwPasses) = 0;

    // Draws from vertices in memory of the given format (the stride follows from the format).
    virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE eType, uint32_t dwFVF, const void* pVertices,
                                  uint32_t dwVertexCount, uint32_t dwFlags) = 0;
    virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE eType, uint32_t dwFVF, const void* pVertices,
                                         uint32_t dwVertexCount, const uint16_t* pIndices, uint32_t dwIndexCount,
                                         uint32_t dwFlags) = 0;
    virtual HRESULT DrawPrimitiveVB(D3DPRIMITIVETYPE eType, IDirect3DVertexBuffer7* pBuffer, uint32_t dwStartVertex,
                                    uint32_t dwVertexCount, uint32_t dwFlags) = 0;
    virtual HRESULT DrawIndexedPrimitiveVB(D3DPRIMITIVETYPE eType, IDirect3DVertexBuffer7* pBuffer,
                                           uint32_t dwStartVertex, uint32_t dwVertexCount, const uint16_t* pIndices,
                                           uint32_t dwIndexCount, uint32_t dwFlags) = 0;
};
