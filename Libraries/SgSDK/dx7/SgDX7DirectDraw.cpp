/*
 * Wraps one IDirectDraw7 per renderer creation. Create opens the DirectDraw of the device's
 * driver, picks hardware or emulated caps, sets the count to 1 and adds the object to SgDX7State's
 * live list. Framebuffers then AddRef and Release it, and the last Release deletes it; its
 * Shutdown restores a changed display mode, releases the interfaces and leaves the live list.
 * SetCooperativeLevel enters windowed or exclusive full-screen mode before surfaces are made.
 */
#include "Libraries/SgSDK/dx7/SgDX7DirectDraw.h"

#include "Libraries/SgSDK/dx7/SgDX7DeviceDesc.h"
#include "Libraries/SgSDK/dx7/SgDX7State.h"
#include "platform/d3d7/D3D7Driver.h"
#include "platform/d3d7/IDirectDraw7.h"
#include "platform/d3d7/IDirectDrawSurface7.h"

SgDX7DirectDraw* SgDX7DirectDraw::Create(const SgDX7DeviceDesc* pkDesc, bool bPreserveFloatingPoint) {
    auto* pkObject = new SgDX7DirectDraw;
    if (!pkObject) return nullptr;
    pkObject->m_bPreserveFloatingPoint = bPreserveFloatingPoint;
    // The copy is deep, so the object does not depend on the device list, which
    // SgDX7DestroyDeviceList may free. Without a description, the primary driver (null GUID) is
    // opened.
    if (pkDesc) pkObject->m_pkDesc = new SgDX7DeviceDesc(*pkDesc);

    D3D7Driver* pkDriver = D3D7GetDriver();
    if (!pkDriver || !pkDriver->HasEntryPoint("DirectDrawCreateEx") ||
        FAILED(pkDriver->DirectDrawCreateEx(pkObject->m_pkDesc ? pkObject->m_pkDesc->GetDriverGuid() : nullptr,
                                            &pkObject->m_pkDirectDraw)) ||
        !pkObject->m_pkDirectDraw) {
        SgDX7SetLastError("Creation failed: DirectDrawCreate for HEL failed");
        // Deleting runs Shutdown, which releases what was opened; the object never entered the
        // live list, so that list is not searched.
        delete pkObject;
        return nullptr;
    }

    DDCAPS kEmulation;
    pkObject->m_kCaps.dwSize = kEmulation.dwSize = 380;
    if (FAILED(pkObject->m_pkDirectDraw->GetCaps(&pkObject->m_kCaps, &kEmulation))) {
        SgDX7SetLastError("Creation failed: Direct Draw Caps query failed");
        delete pkObject;
        return nullptr;
    }
    // Hardware caps with 3D mean hardware. Otherwise the emulation caps must have 3D, and they
    // replace m_kCaps so that GetCaps describes the device in use.
    if (pkObject->m_kCaps.dwCaps & DDCAPS_3D) {
        pkObject->m_bHardware = true;
    } else if (kEmulation.dwCaps & DDCAPS_3D) {
        pkObject->m_bHardware = false;
        pkObject->m_kCaps = kEmulation;
    } else {
        SgDX7SetLastError("Creation failed: Software DirectDraw has no 3D capabilities");
        delete pkObject;
        return nullptr;
    }

    pkObject->m_uiRefCount = 1;
    // m_bLive records whether AddTail took the object, so Shutdown searches the list only when the
    // object is in it.
    pkObject->m_bLive = SgDX7State::Get().m_kLiveDirectDraws.AddTail(pkObject);
    return pkObject;
}

SgDX7DirectDraw::~SgDX7DirectDraw() {
    Shutdown();
}

void SgDX7DirectDraw::Release() {
    // A count already at 0 is left alone, so a stray Release deletes nothing.
    if (m_uiRefCount && --m_uiRefCount == 0) delete this;
}

void SgDX7DirectDraw::SetPrimarySurface(IDirectDrawSurface7* pkSurface) {
    // The new reference is taken before the old one is released, so setting the same surface again
    // keeps it alive.
    if (pkSurface) pkSurface->AddRef();
    if (m_pkPrimary) m_pkPrimary->Release();
    m_pkPrimary = pkSurface;
}

uint32_t SgDX7DirectDraw::NormalLevel() const {
    return DDSCL_NORMAL | (m_bPreserveFloatingPoint ? DDSCL_FPUPRESERVE : 0);
}

void SgDX7DirectDraw::Shutdown() {
    if (m_pkDirectDraw) {
        // The display mode is restored, and the window put back to the normal level, only after
        // SetDisplayMode has succeeded.
        if (m_bDisplayModeChanged) {
            m_pkDirectDraw->RestoreDisplayMode();
            m_pkDirectDraw->SetCooperativeLevel(m_hFocusWindow, DDSCL_NORMAL | DDSCL_MULTITHREADED);
        }
        m_bDisplayModeChanged = false;
        delete m_pkDesc;
        m_pkDesc = nullptr;
        D3D7SafeRelease(m_pkPrimary);
        D3D7SafeRelease(m_pkDirectDraw);
    }
    delete m_pkDesc;
    m_pkDesc = nullptr;
    if (m_bLive) {
        auto& rkLive = SgDX7State::Get().m_kLiveDirectDraws;
        auto kPos = rkLive.GetHeadPos();
        while (kPos) {
            // GetNext advances kPos, so the position of the current entry is saved first in order
            // to remove it.
            auto kHere = kPos;
            if (rkLive.GetNext(kPos) == this) {
                rkLive.RemovePos(kHere);
                break;
            }
        }
        m_bLive = false;
    }
}

bool SgDX7DirectDraw::SetCooperativeLevel(HWND hFocusWindow, bool bFullscreen, unsigned int uiWidth,
                                          unsigned int uiHeight, unsigned int uiDepth) {
    if (m_bCooperativeLevelSet) return true;
    m_hFocusWindow = hFocusWindow;
    const uint32_t uiPreserve = m_bPreserveFloatingPoint ? DDSCL_FPUPRESERVE : 0;
    if (bFullscreen) {
        if (!hFocusWindow) {
            SgDX7SetLastError("Creation failed: Fullscreen renderer requires a non-NULL top-level window handle");
            return false;
        }
        // The live list includes this object, so multimon means at least one other DirectDraw
        // exists; in that case the focus-window and device-window flags are added.
        const bool bMultimon = SgDX7State::Get().m_kLiveDirectDraws.GetSize() > 1;
        uint32_t uiLevel = DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_EXCLUSIVE | uiPreserve;
        if (bMultimon) uiLevel |= DDSCL_SETFOCUSWINDOW | DDSCL_CREATEDEVICEWINDOW;
        if (FAILED(m_pkDirectDraw->SetCooperativeLevel(hFocusWindow, uiLevel))) {
            SgDX7SetLastError(bMultimon ? "Creation failed: Set Multimon Cooperative Level failed"
                                        : "Creation failed: Set Cooperative Level failed");
            return false;
        }
        m_bCooperativeLevelSet = true;
        // With no device description, any mode is accepted. Otherwise width, height and bits per
        // pixel must match a listed mode; for example, 640x480 at 16 bits needs a 640x480 mode of
        // 16 bits per pixel.
        bool bFound = !m_pkDesc;
        if (m_pkDesc) {
            auto kPos = m_pkDesc->GetDisplayModes().GetHeadPos();
            while (kPos && !bFound) {
                const SgDX7DisplayMode* pkMode = m_pkDesc->GetDisplayModes().GetNext(kPos);
                bFound = pkMode->m_uiWidth == uiWidth && pkMode->m_uiHeight == uiHeight &&
                         pkMode->m_kFormat.m_kFormat.GetBitsPerPixel() == uiDepth;
            }
        }
        if (!bFound) {
            SgDX7SetLastError("Creation failed: Desired fullscreen display mode not supported");
        } else if (FAILED(m_pkDirectDraw->SetDisplayMode(uiWidth, uiHeight, uiDepth, 0, 0))) {
            SgDX7SetLastError("Creation failed: Set Display Mode failed");
        } else {
            m_uiDisplayDepth = uiDepth;
            m_bDisplayModeChanged = true;
            return true;
        }
    } else {
        if (FAILED(m_pkDirectDraw->SetCooperativeLevel(hFocusWindow, DDSCL_NORMAL | uiPreserve))) {
            SgDX7SetLastError("Creation failed: Set Cooperative Level failed");
            return false;
        }
        m_bCooperativeLevelSet = true;
        DDSURFACEDESC2 kMode;
        kMode.dwSize = sizeof(kMode);
        if (SUCCEEDED(m_pkDirectDraw->GetDisplayMode(&kMode))) {
            // Windowed rendering takes the depth of the current desktop mode as it is.
            m_uiDisplayDepth = kMode.ddpfPixelFormat.dwRGBBitCount;
            return true;
        }
        SgDX7SetLastError("Creation failed: Get Display Mode failed");
    }
    // Any failure after the level was set leaves the window at the normal level.
    m_pkDirectDraw->SetCooperativeLevel(hFocusWindow, NormalLevel());
    return false;
}
