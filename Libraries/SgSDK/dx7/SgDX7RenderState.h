#pragma once
// The render state manager: turns the engine's property state into Direct3D render states and
// material records, sending only what changed. Reference-counted by hand; the renderer holds one
// reference, the texture pipeline another. This first form keeps the device, the caps and the
// values the renderer gives it; the state translation comes with the draw path.
#include "Libraries/vesksupport2/VeskMem.h"
#include "platform/d3d7/D3D7Types.h"

class IDirect3DDevice7;

class SgDX7RenderState : public CVeskHeapObject {
public:
    enum : unsigned int {
        FLAG_PIXEL_FOG = 0x1,
        FLAG_HARDWARE = 0x2,
        FLAG_STENCIL = 0x4,
        FLAG_ZBUFFER = 0x8,
        FLAG_WBUFFER = 0x10,
    };

    // Count 1, with a reference to the device and a copy of the caps.
    static SgDX7RenderState* Create(IDirect3DDevice7* pkDevice, const D3DDEVICEDESC7& kCaps);

    void AddRef() { ++m_uiRefCount; }
    void Release();

    void SetFlag(unsigned int uiFlag, bool bOn) { m_uiFlags = bOn ? (m_uiFlags | uiFlag) : (m_uiFlags & ~uiFlag); }
    unsigned int GetFlags() const { return m_uiFlags; }
    // Reads the fog and w-buffer caps.
    void ReadCaps();
    // At frame start: the next draw sends its alpha and fog properties again.
    void ForgetFrameProperties();
    // The last camera's depth range, for fog.
    void SetCameraRange(float fNear, float fFar);
    IDirect3DDevice7* GetDevice() const { return m_pkDevice; }

private:
    SgDX7RenderState(IDirect3DDevice7* pkDevice, const D3DDEVICEDESC7& kCaps);
    ~SgDX7RenderState();

    unsigned int m_uiRefCount = 1;
    IDirect3DDevice7* m_pkDevice;
    D3DDEVICEDESC7 m_kCaps;
    unsigned int m_uiFlags = 0;
    const void* m_pvLastAlpha = nullptr;
    const void* m_pvLastFog = nullptr;
    float m_fNear = 0.0f;
    float m_fFar = 0.0f;
    float m_fDepthRange = 0.0f;
};
