#pragma once
// The recording device's DirectDraw object: answers from its adapter's entry of the table, keeps
// the cooperative level and the display mode, and makes memory surfaces.
#include <string>

#include "platform/d3d7/D3D7RecordingContext.h"
#include "platform/d3d7/IDirectDraw7.h"

class D3D7RecordingSurface;

class D3D7RecordingDirectDraw : public D3D7RecordedObject<IDirectDraw7> {
public:
    D3D7RecordingDirectDraw(const D3D7RecordingContextPtr& spContext, size_t uiAdapter);

    HRESULT QueryInterface(IDirect3D7** ppDirect3D) override;
    HRESULT GetCaps(DDCAPS* pHardwareCaps, DDCAPS* pEmulationCaps) override;
    HRESULT GetDeviceIdentifier(DDDEVICEIDENTIFIER2* pIdentifier, uint32_t dwFlags) override;
    HRESULT SetCooperativeLevel(HWND hWnd, uint32_t dwFlags) override;
    HRESULT EnumDisplayModes(uint32_t dwFlags, DDSURFACEDESC2* pFilter, void* pContext,
                             LPDDENUMMODESCALLBACK2 pCallback) override;
    HRESULT SetDisplayMode(uint32_t dwWidth, uint32_t dwHeight, uint32_t dwBitsPerPixel, uint32_t dwRefreshRate,
                           uint32_t dwFlags) override;
    HRESULT RestoreDisplayMode() override;
    HRESULT GetDisplayMode(DDSURFACEDESC2* pDesc) override;
    HRESULT CreateSurface(DDSURFACEDESC2* pDesc, IDirectDrawSurface7** ppSurface, void* pUnknownOuter) override;
    HRESULT CreatePalette(uint32_t dwFlags, const PALETTEENTRY* pEntries, IDirectDrawPalette** ppPalette,
                          void* pUnknownOuter) override;
    HRESULT CreateClipper(uint32_t dwFlags, IDirectDrawClipper** ppClipper, void* pUnknownOuter) override;
    HRESULT GetAvailableVidMem(const DDSCAPS2* pCaps, uint32_t* pdwTotal, uint32_t* pdwFree) override;

    // Zero until SetCooperativeLevel succeeds, so anything that needs exclusive mode fails before
    // that call.
    uint32_t GetCooperativeLevel() const { return m_uiCooperativeLevel; }
    HWND GetCooperativeWindow() const { return m_hCooperativeWindow; }
    const D3D7DisplayModeEntry& GetMode() const { return m_kMode; }

protected:
    ~D3D7RecordingDirectDraw() override;

private:
    // Indexes the table without a range check; every private and public method reaches adapter
    // data through this.
    const D3D7AdapterEntry& Adapter() const { return m_spContext->m_kTable.m_kAdapters[m_uiAdapter]; }
    // DDCAPS_3D in the table's hardware caps is the only thing that decides video memory versus
    // system memory for new surfaces.
    bool IsHardware() const { return (Adapter().m_kHardwareCaps.dwCaps & DDCAPS_3D) != 0; }
    HRESULT CreateFlipChain(const DDSURFACEDESC2& kDesc, D3D7RecordingSurface** ppkFront);
    HRESULT CreatePlain(const DDSURFACEDESC2& kDesc, D3D7RecordingSurface** ppkSurface);
    // Gives a 3D back buffer the z-buffer the adapter attaches to such surfaces.
    void AttachBuiltInZBuffer(D3D7RecordingSurface* pkSurface);

    size_t m_uiAdapter;
    // Holds the flags from the last successful SetCooperativeLevel; SetDisplayMode and
    // CreateFlipChain test it for DDSCL_EXCLUSIVE.
    uint32_t m_uiCooperativeLevel = 0;
    HWND m_hCooperativeWindow = nullptr;
    // Starts as the desktop mode, is replaced by SetDisplayMode and RestoreDisplayMode, and gives
    // primaries their size and format.
    D3D7DisplayModeEntry m_kMode;
};
