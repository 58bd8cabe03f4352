#pragma once
// What the machine offers, as a table: DirectDraw drivers (adapters) with their caps, display
// modes and Direct3D devices, and each device's caps, z-buffer and texture formats. Devices answer
// enumeration and caps queries from it; tests set every field to describe the machine they need.
#include <functional>
#include <string>
#include <vector>

#include "platform/d3d7/D3D7Types.h"

class IDirect3DDevice7;

struct D3D7DisplayModeEntry {
    uint32_t m_uiWidth = 0;
    uint32_t m_uiHeight = 0;
    uint32_t m_uiBitsPerPixel = 0;
};

struct D3D7DeviceEntry {
    // Name and description handed to the device enumeration.
    std::string m_kName;
    std::string m_kDescription;
    // Caps; deviceGUID names the device kind that CreateDevice is asked for.
    D3DDEVICEDESC7 m_kDesc;
    // In the order the device lists them.
    std::vector<DDPIXELFORMAT> m_kZBufferFormats;
    std::vector<DDPIXELFORMAT> m_kTextureFormats;
    // What ValidateDevice reports for any stage set-up.
    uint32_t m_uiValidatePasses = 1;
    // When set, answers ValidateDevice in its place from the device's current states: the passes,
    // or 0 for a set-up the device refuses.
    std::function<uint32_t(IDirect3DDevice7& rkDevice)> m_fnValidate;
};

struct D3D7AdapterEntry {
    // The primary display driver is enumerated with a null GUID; others with their GUID.
    bool m_bPrimary = true;
    GUID m_kGuid;
    std::string m_kDriverName = "display";
    std::string m_kDescription;
    // GetDeviceIdentifier fails (and leaves the record empty).
    bool m_bIdentifierFails = false;
    DDCAPS m_kHardwareCaps;
    DDCAPS m_kEmulationCaps;
    // QueryInterface for Direct3D succeeds.
    bool m_bHasDirect3D = true;
    std::vector<D3D7DeviceEntry> m_kDevices;
    std::vector<D3D7DisplayModeEntry> m_kDisplayModes;
    // The desktop's mode: what a windowed renderer finds.
    D3D7DisplayModeEntry m_kDesktopMode{1280, 1024, 32};
    // Bytes of video memory for textures.
    uint32_t m_uiTextureMemory = 64u * 1024u * 1024u;
    // Most back buffers a flip chain may have; a chain asking for more is refused.
    uint32_t m_uiMaxBackBuffers = 2;
    // 3D back buffers come with a z-buffer already attached (of the device's first z format).
    bool m_bBackBuffersHaveZBuffer = false;
    // Video-memory surfaces report DDSCAPS_NONLOCALVIDMEM (they landed in AGP memory).
    bool m_bVideoSurfacesNonLocal = false;
};

struct D3D7AdapterTable {
    // Entry points of the driver module.
    bool m_bHasEnumerateEx = true;
    bool m_bHasEnumerate = true;
    bool m_bHasCreateEx = true;
    std::vector<D3D7AdapterEntry> m_kAdapters;

    // One primary adapter that renders windowed with a hardware transform-and-lighting device
    // and a software device, both rendering at 16 and 32 bits with z formats D16, D24X8 and D24S8;
    // display modes from 640 x 480 up at 16 and 32 bits; a 1280 x 1024 x 32 desktop.
    static D3D7AdapterTable Default();
    static D3D7AdapterEntry DefaultAdapter();
    // A hardware device (T&L HAL when bTnL, else HAL) and the software (RGB) device, with full
    // caps, the default z and texture formats, eight lights and eight stages.
    static D3D7DeviceEntry HardwareDevice(bool bTnL);
    static D3D7DeviceEntry SoftwareDevice();

    // Pixel formats for the table's lists.
    static DDPIXELFORMAT ZBufferFormat(uint32_t uiDepthBits, uint32_t uiStencilBits);
    static DDPIXELFORMAT RGBFormat(uint32_t uiBits, uint32_t uiRed, uint32_t uiGreen, uint32_t uiBlue,
                                   uint32_t uiAlpha);
    static DDPIXELFORMAT PalettedFormat();
    static DDPIXELFORMAT FourCCFormat(uint32_t uiFourCC);
    // The display's format at 16 (RGB565) or 32 (XRGB8888) bits; 8 bits is palettized.
    static DDPIXELFORMAT DisplayFormat(uint32_t uiBitsPerPixel);
    // RGB555, RGB565, XRGB8888, ARGB1555, ARGB4444, ARGB8888, PAL8, DXT1, DXT3, DXT5.
    static std::vector<DDPIXELFORMAT> DefaultTextureFormats();
};
