#pragma once
// One Direct3D 7 device of one DirectDraw driver, with the display modes it can run full screen,
// and the process-wide device list with its windowed, full-screen and software defaults.
#include "Libraries/SgSDK/core/SgTPointerList.h"
#include "Libraries/SgSDK/dx7/SgDX7TextureFormat.h"
#include "platform/d3d7/D3D7Types.h"

struct SgDX7DisplayMode : public CVeskHeapObject {
    unsigned int m_uiWidth = 0;
    unsigned int m_uiHeight = 0;
    // The mode's pixel format; its bits per pixel is the mode's depth. Index always 0.
    SgDX7TextureFormat m_kFormat;
};

class SgDX7DeviceDesc : public CVeskHeapObject {
public:
    // Device flags.
    enum : unsigned int {
        SEPARATE_TEXTURE_MEMORIES = 0x1,
        RENDERS_32_BIT = 0x2,
        HARDWARE_TNL = 0x4,
    };

    SgDX7DeviceDesc() = default;
    // A deep copy: name, driver GUID and every display mode in order.
    explicit SgDX7DeviceDesc(const SgDX7DeviceDesc& kOther);
    SgDX7DeviceDesc& operator=(const SgDX7DeviceDesc&) = delete;
    virtual ~SgDX7DeviceDesc();

    const char* GetName() const { return m_pcName ? m_pcName : ""; }
    void SetName(const char* pcName);
    // Null for the primary display driver.
    const GUID* GetDriverGuid() const { return m_pkDriverGuid; }
    void SetDriverGuid(const GUID* pkGuid);
    const SgTPointerList<SgDX7DisplayMode*>& GetDisplayModes() const { return m_kModes; }
    void AddDisplayMode(const SgDX7DisplayMode& kMode);

    bool m_bWindowed = false;
    bool m_bFullscreen = true;
    bool m_bHardware = false;
    // One of IID_IDirect3DTnLHalDevice, IID_IDirect3DHALDevice, IID_IDirect3DRGBDevice.
    const GUID* m_pkDeviceGuid = nullptr;
    unsigned int m_uiDeviceFlags = 0;

private:
    char* m_pcName = nullptr;
    GUID* m_pkDriverGuid = nullptr;
    SgTPointerList<SgDX7DisplayMode*> m_kModes;
};

using SgDX7DeviceList = SgTPointerList<SgDX7DeviceDesc*>;

// Builds the device list on the first call (every device of every DirectDraw driver) and chooses
// the defaults; later calls return it unchanged.
SgDX7DeviceList* SgDX7EnumerateDevices();
SgDX7DeviceList* SgDX7GetDeviceList();
// Each enumerates first when its default is not chosen yet; each may still be null.
SgDX7DeviceDesc* SgDX7GetDefaultWindowedDevice();
SgDX7DeviceDesc* SgDX7GetDefaultFullscreenDevice();
SgDX7DeviceDesc* SgDX7GetDefaultSoftwareDevice();
// Destroys the list and forgets the defaults (process end, and between tests).
void SgDX7DestroyDeviceList();
