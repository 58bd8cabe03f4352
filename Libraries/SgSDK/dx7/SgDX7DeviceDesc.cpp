/*
 * Builds the process-wide list of Direct3D 7 devices once and picks its defaults.
 * SgDX7EnumerateDevices has the driver layer enumerate every DirectDraw driver. For each driver,
 * EnumerateDriver opens an IDirectDraw7, and DeviceCallback turns each acceptable Direct3D device
 * into an SgDX7DeviceDesc whose display modes ModeCallback fills. ChooseDefaults then stores the
 * software, windowed and full-screen picks in SgDX7State beside the list, where the getters read
 * them and SgDX7DestroyDeviceList clears them.
 */
#include "Libraries/SgSDK/dx7/SgDX7DeviceDesc.h"

#include <cstdio>
#include <cstring>

#include "Libraries/SgSDK/dx7/SgDX7PixelFormat.h"
#include "Libraries/SgSDK/dx7/SgDX7State.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "platform/d3d7/D3D7Driver.h"
#include "platform/d3d7/IDirect3D7.h"
#include "platform/d3d7/IDirectDraw7.h"

// The device GUID pointer is shared, since it points at one of the fixed interface identifiers.
// The name, driver GUID and modes get copies of their own through the setters.
SgDX7DeviceDesc::SgDX7DeviceDesc(const SgDX7DeviceDesc& kOther)
    : CVeskHeapObject(),
      m_bWindowed(kOther.m_bWindowed),
      m_bFullscreen(kOther.m_bFullscreen),
      m_bHardware(kOther.m_bHardware),
      m_pkDeviceGuid(kOther.m_pkDeviceGuid),
      m_uiDeviceFlags(kOther.m_uiDeviceFlags) {
    SetName(kOther.m_pcName);
    SetDriverGuid(kOther.m_pkDriverGuid);
    auto kPos = kOther.m_kModes.GetHeadPos();
    while (kPos) AddDisplayMode(*kOther.m_kModes.GetNext(kPos));
}

SgDX7DeviceDesc::~SgDX7DeviceDesc() {
    VeskMem::FreeObject(m_pcName);
    delete m_pkDriverGuid;
    auto kPos = m_kModes.GetHeadPos();
    while (kPos) delete m_kModes.GetNext(kPos);
    m_kModes.RemoveAll();
}

void SgDX7DeviceDesc::SetName(const char* pcName) {
    VeskMem::FreeObject(m_pcName);
    m_pcName = nullptr;
    if (!pcName) return;
    const size_t uiLength = std::strlen(pcName);
    m_pcName = static_cast<char*>(VeskMem::AllocObject(uiLength + 1));
    // When storage cannot be had, the name stays null and GetName answers "".
    if (m_pcName) std::memcpy(m_pcName, pcName, uiLength + 1);
}

void SgDX7DeviceDesc::SetDriverGuid(const GUID* pkGuid) {
    delete m_pkDriverGuid;
    m_pkDriverGuid = pkGuid ? new GUID(*pkGuid) : nullptr;
}

void SgDX7DeviceDesc::AddDisplayMode(const SgDX7DisplayMode& kMode) {
    auto* pkMode = new SgDX7DisplayMode(kMode);
    // A mode the list cannot take is deleted at once rather than lost.
    if (pkMode && !m_kModes.AddTail(pkMode)) delete pkMode;
}

namespace {

struct DriverContext {
    SgDX7DeviceList* m_pkList;
    const GUID* m_pkDriverGuid;
    const DDCAPS* m_pkHardwareCaps;
    IDirectDraw7* m_pkDirectDraw;
};

struct ModeContext {
    SgDX7DeviceDesc* m_pkDesc;
    unsigned int m_uiRenderDepths;
};

// Keeps only 16- and 32-bit modes at which the device can render, according to its render depth
// bits. Every mode is answered with DDENUMRET_OK, so the enumeration goes on.
HRESULT ModeCallback(DDSURFACEDESC2* pkMode, void* pvContext) {
    auto* pkContext = static_cast<ModeContext*>(pvContext);
    const unsigned int uiBits = pkMode->ddpfPixelFormat.dwRGBBitCount;
    const bool bKeep = (uiBits == 32 && (pkContext->m_uiRenderDepths & DDBD_32)) ||
                       (uiBits == 16 && (pkContext->m_uiRenderDepths & DDBD_16));
    if (bKeep) {
        SgDX7DisplayMode kMode;
        kMode.m_uiWidth = pkMode->dwWidth;
        kMode.m_uiHeight = pkMode->dwHeight;
        kMode.m_kFormat.m_kFormat = SgDX7PixelFormatFromDD(pkMode->ddpfPixelFormat);
        pkContext->m_pkDesc->AddDisplayMode(kMode);
    }
    return DDENUMRET_OK;
}

HRESULT DeviceCallback(char*, char* pcName, D3DDEVICEDESC7* pkDevice, void* pvContext) {
    auto* pkContext = static_cast<DriverContext*>(pvContext);
    const bool bPrimary = pkContext->m_pkDriverGuid == nullptr;
    const bool bHardware = (pkDevice->dwDevCaps & D3DDEVCAPS_HWRASTERIZATION) != 0;
    // Secondary drivers offer only their hardware devices.
    if (!bHardware && !bPrimary) return D3DENUMRET_OK;
    // A software device with no device caps at all is skipped too.
    if (!bHardware && pkDevice->dwDevCaps == 0) return D3DENUMRET_OK;

    auto* pkDesc = new SgDX7DeviceDesc;
    if (!pkDesc) return D3DENUMRET_OK;
    pkDesc->m_bHardware = bHardware;
    // The device GUID follows the caps: hardware with transform and lighting gets the TnL HAL
    // device and the HARDWARE_TNL flag, other hardware gets the HAL device, and software gets the
    // RGB device.
    if (bHardware) {
        if (pkDevice->dwDevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) {
            pkDesc->m_pkDeviceGuid = &IID_IDirect3DTnLHalDevice;
            pkDesc->m_uiDeviceFlags |= SgDX7DeviceDesc::HARDWARE_TNL;
        } else {
            pkDesc->m_pkDeviceGuid = &IID_IDirect3DHALDevice;
        }
    } else {
        pkDesc->m_pkDeviceGuid = &IID_IDirect3DRGBDevice;
    }
    if (pkDevice->dwDevCaps & D3DDEVCAPS_SEPARATETEXTUREMEMORIES)
        pkDesc->m_uiDeviceFlags |= SgDX7DeviceDesc::SEPARATE_TEXTURE_MEMORIES;
    if (pkDevice->dwDeviceRenderBitDepth & DDBD_32) pkDesc->m_uiDeviceFlags |= SgDX7DeviceDesc::RENDERS_32_BIT;
    // Only a device of the primary driver can be windowed, and only when that driver's hardware
    // caps allow windowed rendering.
    pkDesc->m_bWindowed = bPrimary && (pkContext->m_pkHardwareCaps->dwCaps2 & DDCAPS2_CANRENDERWINDOWED);

    // A failed identifier query leaves the adapter's description empty.
    DDDEVICEIDENTIFIER2 kIdentifier;
    pkContext->m_pkDirectDraw->GetDeviceIdentifier(&kIdentifier, 0);
    char acName[1100];
    std::snprintf(acName, sizeof(acName), "%s on %s", pcName, kIdentifier.szDescription);
    pkDesc->SetName(acName);
    pkDesc->SetDriverGuid(pkContext->m_pkDriverGuid);

    ModeContext kModes{pkDesc, pkDevice->dwDeviceRenderBitDepth};
    pkContext->m_pkDirectDraw->EnumDisplayModes(0, nullptr, &kModes, ModeCallback);

    // The primary driver's hardware devices lead the list, newest first.
    if (bHardware && bPrimary) {
        // AddHead reverses their order: devices enumerated as HAL then TnL HAL end up as TnL HAL,
        // HAL, followed by every other device in enumeration order.
        pkContext->m_pkList->AddHead(pkDesc);
    } else {
        pkContext->m_pkList->AddTail(pkDesc);
    }
    return D3DENUMRET_OK;
}

void EnumerateDriver(SgDX7DeviceList* pkList, const GUID* pkDriverGuid) {
    D3D7Driver* pkDriver = D3D7GetDriver();
    if (!pkDriver || !pkDriver->HasEntryPoint("DirectDrawCreateEx")) return;
    IDirectDraw7* pkDirectDraw = nullptr;
    if (FAILED(pkDriver->DirectDrawCreateEx(pkDriverGuid, &pkDirectDraw)) || !pkDirectDraw) return;
    DDCAPS kHardware;
    DDCAPS kEmulation;
    kHardware.dwSize = kEmulation.dwSize = 380;
    // A driver with no hardware caps offers no devices. The IDirect3D7 and the IDirectDraw7 are
    // released after enumeration, so the list keeps no interface of the driver.
    if (SUCCEEDED(pkDirectDraw->GetCaps(&kHardware, &kEmulation)) && kHardware.dwCaps != 0) {
        IDirect3D7* pkDirect3D = nullptr;
        if (SUCCEEDED(pkDirectDraw->QueryInterface(&pkDirect3D)) && pkDirect3D) {
            DriverContext kContext{pkList, pkDriverGuid, &kHardware, pkDirectDraw};
            pkDirect3D->EnumDevices(DeviceCallback, &kContext);
            pkDirect3D->Release();
        }
    }
    pkDirectDraw->Release();
}

int DriverCallbackEx(GUID* pkGuid, char*, char*, void* pvContext, void*) {
    EnumerateDriver(static_cast<SgDX7DeviceList*>(pvContext), pkGuid);
    // Returning 1 asks the driver enumeration to go on to the next driver.
    return 1;
}

int DriverCallback(GUID* pkGuid, char*, char*, void* pvContext) {
    EnumerateDriver(static_cast<SgDX7DeviceList*>(pvContext), pkGuid);
    return 1;
}

bool IsTnL(const SgDX7DeviceDesc* pkDesc) { return pkDesc && (pkDesc->m_uiDeviceFlags & SgDX7DeviceDesc::HARDWARE_TNL); }

// Each search walks the list in order. The software default is the first non-hardware device.
void ChooseDefaults(SgDX7State& rkState) {
    SgDX7DeviceList& rkList = *rkState.m_pkDeviceList;
    auto kPos = rkList.GetHeadPos();
    while (kPos) {
        SgDX7DeviceDesc* pkDesc = rkList.GetNext(kPos);
        if (!pkDesc->m_bHardware) {
            rkState.m_pkDefaultSoftware = pkDesc;
            break;
        }
    }

    // The windowed default is the first windowed primary device with hardware transform and
    // lighting, else the last windowed hardware one; with [HAL A, HAL B] it is B.
    SgDX7DeviceDesc* pkWindowed = nullptr;
    kPos = rkList.GetHeadPos();
    while (kPos) {
        SgDX7DeviceDesc* pkDesc = rkList.GetNext(kPos);
        if (!pkDesc->m_bWindowed || pkDesc->GetDriverGuid()) continue;
        if (IsTnL(pkDesc)) {
            pkWindowed = pkDesc;
            break;
        }
        if (pkDesc->m_bHardware) pkWindowed = pkDesc;
    }
    rkState.m_pkDefaultWindowed = pkWindowed;

    // The full-screen default starts from the windowed one. A primary TnL device ends the search
    // at once. Any other hardware device replaces the candidate only while the candidate is null
    // or lacks TnL, so [HAL A, secondary TnL B] yields B.
    SgDX7DeviceDesc* pkFullscreen = pkWindowed;
    kPos = rkList.GetHeadPos();
    while (kPos) {
        SgDX7DeviceDesc* pkDesc = rkList.GetNext(kPos);
        if (!pkDesc->m_bHardware) continue;
        const bool bPrimary = pkDesc->GetDriverGuid() == nullptr;
        if (bPrimary && IsTnL(pkDesc)) {
            pkFullscreen = pkDesc;
            break;
        }
        if (!pkFullscreen || !IsTnL(pkFullscreen)) pkFullscreen = pkDesc;
    }
    rkState.m_pkDefaultFullscreen = pkFullscreen;
}

}  // namespace

SgDX7DeviceList* SgDX7EnumerateDevices() {
    SgDX7State& rkState = SgDX7State::Get();
    // When the list is already built, it is returned as it is and the defaults are left untouched.
    if (rkState.m_pkDeviceList) return rkState.m_pkDeviceList;
    rkState.m_pkDeviceList = new SgDX7DeviceList;
    if (!rkState.m_pkDeviceList) return nullptr;
    D3D7Driver* pkDriver = D3D7GetDriver();
    if (pkDriver) {
        const uint32_t uiFlags =
            DDENUM_ATTACHEDSECONDARYDEVICES | DDENUM_DETACHEDSECONDARYDEVICES | DDENUM_NONDISPLAYDEVICES;
        // The extended entry point also reaches attached and detached secondary drivers and
        // non-display drivers; the older one is the fallback. Without either, the list stays
        // empty.
        if (pkDriver->HasEntryPoint("DirectDrawEnumerateExA")) {
            pkDriver->DirectDrawEnumerateExA(DriverCallbackEx, rkState.m_pkDeviceList, uiFlags);
        } else if (pkDriver->HasEntryPoint("DirectDrawEnumerateA")) {
            pkDriver->DirectDrawEnumerateA(DriverCallback, rkState.m_pkDeviceList);
        }
    }
    // Runs even on an empty list, leaving every default null.
    ChooseDefaults(rkState);
    return rkState.m_pkDeviceList;
}

SgDX7DeviceList* SgDX7GetDeviceList() {
    return SgDX7EnumerateDevices();
}

SgDX7DeviceDesc* SgDX7GetDefaultWindowedDevice() {
    // A null default re-enters SgDX7EnumerateDevices. With the list already built, nothing is
    // chosen anew, so the default stays null until SgDX7DestroyDeviceList lets the next call
    // enumerate again.
    if (!SgDX7State::Get().m_pkDefaultWindowed) SgDX7EnumerateDevices();
    return SgDX7State::Get().m_pkDefaultWindowed;
}

SgDX7DeviceDesc* SgDX7GetDefaultFullscreenDevice() {
    if (!SgDX7State::Get().m_pkDefaultFullscreen) SgDX7EnumerateDevices();
    return SgDX7State::Get().m_pkDefaultFullscreen;
}

SgDX7DeviceDesc* SgDX7GetDefaultSoftwareDevice() {
    if (!SgDX7State::Get().m_pkDefaultSoftware) SgDX7EnumerateDevices();
    return SgDX7State::Get().m_pkDefaultSoftware;
}

// Every description is deleted with the list, so pointers taken from the getters are no longer
// valid afterwards. The cleared list and defaults make the next getter enumerate afresh.
void SgDX7DestroyDeviceList() {
    SgDX7State& rkState = SgDX7State::Get();
    if (rkState.m_pkDeviceList) {
        auto kPos = rkState.m_pkDeviceList->GetHeadPos();
        while (kPos) delete rkState.m_pkDeviceList->GetNext(kPos);
        delete rkState.m_pkDeviceList;
    }
    rkState.m_pkDeviceList = nullptr;
    rkState.m_pkDefaultWindowed = nullptr;
    rkState.m_pkDefaultFullscreen = nullptr;
    rkState.m_pkDefaultSoftware = nullptr;
}
