#pragma once
// A DirectDraw 7 object of one driver: cooperative level, display modes, surfaces, palettes,
// clippers, memory figures and the driver's Direct3D.
#include "platform/d3d7/D3D7Types.h"
#include "platform/d3d7/D3D7Unknown.h"

class IDirect3D7;
class IDirectDrawClipper;
class IDirectDrawPalette;
class IDirectDrawSurface7;

class IDirectDraw7 : public D3D7Unknown {
public:
    // The driver's Direct3D (a new reference); E_NOINTERFACE when it has none. Stands for
    // QueryInterface(IID_IDirect3D7).
    virtual HRESULT QueryInterface(IDirect3D7** ppDirect3D) = 0;

    virtual HRESULT GetCaps(DDCAPS* pHardwareCaps, DDCAPS* pEmulationCaps) = 0;
    virtual HRESULT GetDeviceIdentifier(DDDEVICEIDENTIFIER2* pIdentifier, uint32_t dwFlags) = 0;
    virtual HRESULT SetCooperativeLevel(HWND hWnd, uint32_t dwFlags) = 0;

    // Display modes: enumeration (the filter may be null), switching and the current mode.
    virtual HRESULT EnumDisplayModes(uint32_t dwFlags, DDSURFACEDESC2* pFilter, void* pContext,
                                     LPDDENUMMODESCALLBACK2 pCallback) = 0;
    virtual HRESULT SetDisplayMode(uint32_t dwWidth, uint32_t dwHeight, uint32_t dwBitsPerPixel,
                                   uint32_t dwRefreshRate, uint32_t dwFlags) = 0;
    virtual HRESULT RestoreDisplayMode() = 0;
    virtual HRESULT GetDisplayMode(DDSURFACEDESC2* pDesc) = 0;

    virtual HRESULT CreateSurface(DDSURFACEDESC2* pDesc, IDirectDrawSurface7** ppSurface, void* pUnknownOuter) = 0;
    virtual HRESULT CreatePalette(uint32_t dwFlags, const PALETTEENTRY* pEntries, IDirectDrawPalette** ppPalette,
                                  void* pUnknownOuter) = 0;
    virtual HRESULT CreateClipper(uint32_t dwFlags, IDirectDrawClipper** ppClipper, void* pUnknownOuter) = 0;
    // Total and free memory for surfaces with the given caps (textures: DDSCAPS_TEXTURE).
    virtual HRESULT GetAvailableVidMem(const DDSCAPS2* pCaps, uint32_t* pdwTotal, uint32_t* pdwFree) = 0;
};
