#pragma once
// The render state manager: turns the engine's property state into Direct3D render states and
// material records, sending only what differs from the last value sent (the stencil states go on
// every draw while stencil is on). Reference-counted by hand; the renderer holds one reference,
// the texture pipeline another.
#include "Libraries/SgSDK/core/SgTMap.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "platform/d3d7/D3D7Types.h"

class IDirect3DDevice7;
class SgAlphaProperty;
class SgFogProperty;
class SgMaterialProperty;
class SgPropertyState;
class SgStencilProperty;
class SgZBufferProperty;

// One material as last filled from a material property.
class SgDX7MaterialState {
public:
    struct MaterialObj : public CVeskHeapObject {
        D3DMATERIAL7 m_kMaterial;
        unsigned int m_uiRevision = 0;

        // Fills the record when the property's revision differs from the stored one.
        bool Update(const SgMaterialProperty& kMaterial);
    };
};

class SgDX7RenderState : public CVeskHeapObject {
public:
    enum : unsigned int {
        FLAG_PIXEL_FOG = 0x1,
        FLAG_HARDWARE = 0x2,
        FLAG_STENCIL = 0x4,
        FLAG_ZBUFFER = 0x8,
        FLAG_WBUFFER = 0x10,
    };
    // What ValidateProperties reports.
    enum : unsigned int {
        UNSUPPORTED_BLEND = 0x2,
        UNSUPPORTED_APPLY_MODE = 0x4,
        UNSUPPORTED_STENCIL = 0x200000,
    };

    // Count 1, with a reference to the device, a copy of the caps and the default material as the
    // current record.
    static SgDX7RenderState* Create(IDirect3DDevice7* pkDevice, const D3DDEVICEDESC7& kCaps);

    void AddRef() { ++m_uiRefCount; }
    void Release();

    void SetFlag(unsigned int uiFlag, bool bOn) { m_uiFlags = bOn ? (m_uiFlags | uiFlag) : (m_uiFlags & ~uiFlag); }
    unsigned int GetFlags() const { return m_uiFlags; }
    // Reads the fog, blend and w-buffer caps, then sends the initial render states.
    void ReadCaps();
    void SendInitialStates();
    // At frame start: the next draw sends its alpha and fog properties again.
    void ForgetFrameProperties();
    // The last camera's depth range, for fog.
    void SetCameraRange(float fNear, float fFar);
    // The fog amount at the far plane; values not above 0 become 0.00001.
    void SetMaxFogValue(float fValue);
    float GetMaxFogValue() const { return m_fMaxFogValue; }
    void SetMirrored(bool bMirrored) { m_bMirrored = bMirrored; }
    bool GetMirrored() const { return m_bMirrored; }
    // D3DRENDERSTATE_NORMALIZENORMALS, sent when it changes.
    void SetNormalizeNormals(bool bOn);

    // Sends what changed for one draw.
    void ApplyProperties(const SgPropertyState* pkState);
    // One alpha property alone, as ApplyProperties sends it: the texture pipeline's later passes
    // blend this way.
    void ApplyAlpha(const SgAlphaProperty* pkAlpha);
    // The features of the state the device cannot show (UNSUPPORTED_... bits); 0: all of them.
    unsigned int ValidateProperties(const SgPropertyState* pkState) const;

    unsigned int GetSupportedSrcBlends() const { return m_uiSrcBlends; }
    unsigned int GetSupportedDestBlends() const { return m_uiDestBlends; }
    IDirect3DDevice7* GetDevice() const { return m_pkDevice; }

private:
    SgDX7RenderState(IDirect3DDevice7* pkDevice, const D3DDEVICEDESC7& kCaps);
    ~SgDX7RenderState();

    // Sends the state when the value differs from the last one sent, and remembers it.
    template <class T>
    void SendChanged(D3DRENDERSTATETYPE eState, T& rLast, T value);
    void SendFloatChanged(D3DRENDERSTATETYPE eState, float& rfLast, float fValue);
    void ApplyZBuffer(const SgZBufferProperty* pkZBuffer);
    void ApplyFog(const SgFogProperty* pkFog);
    void ApplyStencil(const SgStencilProperty* pkStencil);
    void ApplyMaterial(const SgMaterialProperty* pkMaterial);
    SgDX7MaterialState::MaterialObj* FindOrMakeMaterial(int iIndex);

    unsigned int m_uiRefCount = 1;
    IDirect3DDevice7* m_pkDevice;
    D3DDEVICEDESC7 m_kCaps;
    unsigned int m_uiFlags = 0;
    unsigned int m_uiSrcBlends = 0;
    unsigned int m_uiDestBlends = 0;
    uint32_t m_uiSrcBlend = D3DBLEND_SRCALPHA;
    uint32_t m_uiDestBlend = D3DBLEND_INVSRCALPHA;
    uint32_t m_uiAlphaFunc = D3DCMP_ALWAYS;
    uint32_t m_uiAlphaRef = 0;
    const SgAlphaProperty* m_pkLastAlpha = nullptr;
    float m_afFogColor[3] = {0.0f, 0.0f, 0.0f};
    float m_fFogStart = -1.0f;
    float m_fFogEnd = -1.0f;
    float m_fNear = 0.0f;
    float m_fFar = 0.0f;
    float m_fDepthRange = 0.0f;
    float m_fFogFactor = 0.0f;
    float m_fMaxFogValue = 1.0f;
    const SgFogProperty* m_pkLastFog = nullptr;
    bool m_bDither = false;
    bool m_bSmooth = true;
    bool m_bSpecular = false;
    bool m_bStencil = false;
    bool m_bWireframe = false;
    bool m_bZWrite = false;
    bool m_bZTest = false;
    bool m_bAlphaBlend = false;
    bool m_bAlphaTest = false;
    bool m_bFog = false;
    bool m_bRangeFog = false;
    uint32_t m_uiCullMode = D3DCULL_CW;
    bool m_bMirrored = false;
    SgTMap<int, SgDX7MaterialState::MaterialObj*> m_kMaterials{37};
    SgDX7MaterialState::MaterialObj* m_pkCurrentMaterial = nullptr;
    bool m_bMaterialChanged = false;
    uint32_t m_uiDepthFunc = D3DCMP_LESSEQUAL;
    bool m_bNormalizeNormals = false;
};
