#pragma once
// The renderer's DirectDraw object: one per renderer creation. It wraps the IDirectDraw7 of the
// chosen driver, sets the cooperative level and display mode once, and keeps the primary
// surface. Reference-counted by hand: the creation holds one, every framebuffer on it one more.
#include "Libraries/vesksupport2/VeskMem.h"
#include "platform/d3d7/D3D7Types.h"

class IDirectDraw7;
class IDirectDrawSurface7;
class SgDX7DeviceDesc;

class SgDX7DirectDraw : public CVeskHeapObject {
public:
    // Count 1 and in the live list, or null with the last-error text set.
    static SgDX7DirectDraw* Create(const SgDX7DeviceDesc* pkDesc, bool bPreserveFloatingPoint);

    void AddRef() { ++m_uiRefCount; }
    // At zero the object shuts down and is freed.
    void Release();
    unsigned int GetRefCount() const { return m_uiRefCount; }

    // Works once per object; later calls answer true at once.
    bool SetCooperativeLevel(HWND hFocusWindow, bool bFullscreen, unsigned int uiWidth, unsigned int uiHeight,
                             unsigned int uiDepth);

    IDirectDraw7* GetDirectDraw() const { return m_pkDirectDraw; }
    IDirectDrawSurface7* GetPrimarySurface() const { return m_pkPrimary; }
    // Takes its own reference to the surface.
    void SetPrimarySurface(IDirectDrawSurface7* pkSurface);
    bool IsHardware() const { return m_bHardware; }
    const DDCAPS& GetCaps() const { return m_kCaps; }
    const SgDX7DeviceDesc* GetDeviceDesc() const { return m_pkDesc; }
    unsigned int GetDisplayDepth() const { return m_uiDisplayDepth; }
    bool IsDisplayModeChanged() const { return m_bDisplayModeChanged; }
    HWND GetFocusWindow() const { return m_hFocusWindow; }

private:
    SgDX7DirectDraw() = default;
    ~SgDX7DirectDraw();
    void Shutdown();
    // The cooperative level of a window, with the preserve bit when set.
    uint32_t NormalLevel() const;

    IDirectDrawSurface7* m_pkPrimary = nullptr;
    bool m_bDisplayModeChanged = false;
    IDirectDraw7* m_pkDirectDraw = nullptr;
    bool m_bHardware = false;
    DDCAPS m_kCaps;
    SgDX7DeviceDesc* m_pkDesc = nullptr;
    unsigned int m_uiDisplayDepth = 0;
    bool m_bPreserveFloatingPoint = false;
    bool m_bCooperativeLevelSet = false;
    HWND m_hFocusWindow = nullptr;
    unsigned int m_uiRefCount = 0;
    bool m_bLive = false;
};
