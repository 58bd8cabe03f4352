/*
 * Declares the device that every Direct3D device call of the recording driver reaches. It ties an
 * adapter index and a device index into the table to a render target it references. It keeps a
 * stored copy of each state it is given.
 */
#pragma once
// The recording device: keeps every state it is given, logs every call with its arguments and
// answers caps, texture formats and validation from its entry of the adapter table. It draws
// nothing; Clear fills its render target's memory so that tests can see where it cleared.
#include <map>
#include <string>

#include "platform/d3d7/D3D7RecordingContext.h"
#include "platform/d3d7/IDirect3DDevice7.h"

class D3D7RecordingSurface;

class D3D7RecordingDevice : public D3D7RecordedObject<IDirect3DDevice7> {
public:
    // uiAdapter indexes the table's adapter list, uiDevice that adapter's device list;
    // pkRenderTarget must be non-null.
    D3D7RecordingDevice(const D3D7RecordingContextPtr& spContext, size_t uiAdapter, size_t uiDevice,
                        D3D7RecordingSurface* pkRenderTarget);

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
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE eType, uint32_t dwFVF, const void* pVertices,
                                 uint32_t dwVertexCount, const uint16_t* pIndices, uint32_t dwIndexCount,
                                 uint32_t dwFlags) override;
    HRESULT DrawPrimitiveVB(D3DPRIMITIVETYPE eType, IDirect3DVertexBuffer7* pBuffer, uint32_t dwStartVertex,
                            uint32_t dwVertexCount, uint32_t dwFlags) override;
    HRESULT DrawIndexedPrimitiveVB(D3DPRIMITIVETYPE eType, IDirect3DVertexBuffer7* pBuffer, uint32_t dwStartVertex,
                                   uint32_t dwVertexCount, const uint16_t* pIndices, uint32_t dwIndexCount,
                                   uint32_t dwFlags) override;

    // Reads the scene flag without logging a call.
    bool IsInScene() const { return m_bInScene; }
    // Returns the target without adding a reference and without logging, unlike GetRenderTarget.
    D3D7RecordingSurface* GetRecordingTarget() const { return m_pkRenderTarget; }

protected:
    // Protected, so outside code cannot delete a device directly.
    ~D3D7RecordingDevice() override;

private:
    const D3D7DeviceEntry& Entry() const;

    size_t m_uiAdapter;
    size_t m_uiDevice;
    // Holds one reference and is never null after construction.
    D3D7RecordingSurface* m_pkRenderTarget;
    // True from a successful BeginScene until EndScene.
    bool m_bInScene = false;
    // Zero-initialized, so a state read before any set reads 0.
    uint32_t m_auiRenderStates[D3D7_RENDERSTATE_COUNT] = {};
    uint32_t m_auiStageStates[D3D7_MAX_TEXTURE_STAGES][D3D7_STAGESTATE_COUNT] = {};
    // Each non-null slot holds one reference of its own.
    D3D7RecordingSurface* m_apkTextures[D3D7_MAX_TEXTURE_STAGES] = {};
    // Holds only states that were set; missing ones read as identity.
    std::map<uint32_t, D3DMATRIX> m_kTransforms;
    // Resized on SetRenderTarget, replaced by SetViewport, and used by Clear to confine fills.
    D3DVIEWPORT7 m_kViewport;
    D3DMATERIAL7 m_kMaterial;
    // Lights are stored apart from their enable flags, so a light may be set but disabled;
    // LightEnable on an unset index adds a default light.
    std::map<uint32_t, D3DLIGHT7> m_kLights;
    std::map<uint32_t, bool> m_kLightEnabled;
};
