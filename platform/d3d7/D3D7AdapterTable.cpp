/*
 * Builds the default machine description and the pixel formats used to fill its lists. Default
 * wraps one adapter from DefaultAdapter, which adds a software device and then a hardware T&L
 * device. Both devices start from FullCapsDevice, a shared full set of caps that HardwareDevice
 * and SoftwareDevice then tag with a GUID, name and description. The format helpers each fill one
 * DDPIXELFORMAT record, set dwSize themselves, and choose flags that match the masks they fill.
 */
#include "platform/d3d7/D3D7AdapterTable.h"

D3D7AdapterTable D3D7AdapterTable::Default() {
    D3D7AdapterTable kTable;
    // The table holds exactly one adapter, which keeps m_bPrimary true and so is enumerated as the
    // primary driver.
    kTable.m_kAdapters.push_back(DefaultAdapter());
    return kTable;
}

D3D7AdapterEntry D3D7AdapterTable::DefaultAdapter() {
    D3D7AdapterEntry kAdapter;
    kAdapter.m_kDescription = "Pelvor Display Adapter";
    kAdapter.m_kHardwareCaps.dwSize = sizeof(DDCAPS);
    kAdapter.m_kHardwareCaps.dwCaps = DDCAPS_3D | DDCAPS_BLT | DDCAPS_BLTSTRETCH;
    kAdapter.m_kHardwareCaps.dwCaps2 = DDCAPS2_CANRENDERWINDOWED;
    // 128 MiB, that is 134,217,728 bytes, all reported free.
    kAdapter.m_kHardwareCaps.dwVidMemTotal = 128u * 1024u * 1024u;
    kAdapter.m_kHardwareCaps.dwVidMemFree = kAdapter.m_kHardwareCaps.dwVidMemTotal;
    kAdapter.m_kEmulationCaps.dwSize = sizeof(DDCAPS);
    // The emulation caps repeat the hardware dwCaps flags, but no dwCaps2 or video memory is set
    // for them here.
    kAdapter.m_kEmulationCaps.dwCaps = DDCAPS_3D | DDCAPS_BLT | DDCAPS_BLTSTRETCH;
    // Software first, then T&L hardware: m_kDevices lists the devices in this order.
    kAdapter.m_kDevices.push_back(SoftwareDevice());
    kAdapter.m_kDevices.push_back(HardwareDevice(true));
    static const uint32_t s_auiSizes[][2] = {{640, 480},  {720, 480},   {800, 600},   {1024, 768},
                                              {1152, 864}, {1280, 1024}, {1600, 1200}};
    // Seven sizes, each at 16 and then 32 bits, give 14 modes: 640 x 480 x 16, 640 x 480 x 32, 720
    // x 480 x 16 and so on up to 1600 x 1200 x 32.
    for (const auto& auiSize : s_auiSizes) {
        for (uint32_t uiBits : {16u, 32u}) kAdapter.m_kDisplayModes.push_back({auiSize[0], auiSize[1], uiBits});
    }
    return kAdapter;
}

// Caps shared by the hardware and software devices; each caller adds only what differs.
static D3D7DeviceEntry FullCapsDevice() {
    D3D7DeviceEntry kDevice;
    D3DDEVICEDESC7& rkDesc = kDevice.m_kDesc;
    rkDesc.dwDevCaps = D3DDEVCAPS_FLOATTLVERTEX | D3DDEVCAPS_EXECUTESYSTEMMEMORY | D3DDEVCAPS_TLVERTEXSYSTEMMEMORY |
                       D3DDEVCAPS_TEXTURESYSTEMMEMORY | D3DDEVCAPS_DRAWPRIMTLVERTEX | D3DDEVCAPS_CANRENDERAFTERFLIP |
                       D3DDEVCAPS_DRAWPRIMITIVES2 | D3DDEVCAPS_DRAWPRIMITIVES2EX;
    D3DPRIMCAPS kPrim;
    kPrim.dwSize = sizeof(D3DPRIMCAPS);
    kPrim.dwRasterCaps = D3DPRASTERCAPS_DITHER | D3DPRASTERCAPS_ZTEST | D3DPRASTERCAPS_FOGVERTEX |
                         D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_FOGRANGE | D3DPRASTERCAPS_WFOG |
                         D3DPRASTERCAPS_ZFOG;
    kPrim.dwZCmpCaps = D3DPCMPCAPS_ALL;
    kPrim.dwAlphaCmpCaps = D3DPCMPCAPS_ALL;
    kPrim.dwSrcBlendCaps = 0x7FF;
    kPrim.dwDestBlendCaps = 0x7FF;
    kPrim.dwShadeCaps = D3DPSHADECAPS_COLORFLATRGB | D3DPSHADECAPS_COLORGOURAUDRGB;
    kPrim.dwTextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_ALPHA |
                          D3DPTEXTURECAPS_ALPHAPALETTE | D3DPTEXTURECAPS_PROJECTED;
    kPrim.dwTextureFilterCaps = D3DPTFILTERCAPS_NEAREST | D3DPTFILTERCAPS_LINEAR | D3DPTFILTERCAPS_MIPNEAREST |
                                D3DPTFILTERCAPS_MIPLINEAR | D3DPTFILTERCAPS_LINEARMIPNEAREST |
                                D3DPTFILTERCAPS_LINEARMIPLINEAR | D3DPTFILTERCAPS_MINFPOINT |
                                D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MIPFPOINT | D3DPTFILTERCAPS_MIPFLINEAR |
                                D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
    kPrim.dwTextureBlendCaps = D3DPTBLENDCAPS_DECAL | D3DPTBLENDCAPS_MODULATE | D3DPTBLENDCAPS_DECALALPHA |
                               D3DPTBLENDCAPS_MODULATEALPHA | D3DPTBLENDCAPS_COPY | D3DPTBLENDCAPS_ADD;
    kPrim.dwTextureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR | D3DPTADDRESSCAPS_CLAMP |
                                 D3DPTADDRESSCAPS_INDEPENDENTUV;
    // Lines and triangles each get their own copy of the same primitive caps, so HardwareDevice
    // has to OR the w-buffer bit into both.
    rkDesc.dpcLineCaps = kPrim;
    rkDesc.dpcTriCaps = kPrim;
    rkDesc.dwDeviceRenderBitDepth = DDBD_16 | DDBD_32;
    rkDesc.dwDeviceZBufferBitDepth = DDBD_16 | DDBD_24 | DDBD_32;
    rkDesc.dwMinTextureWidth = 1;
    rkDesc.dwMinTextureHeight = 1;
    rkDesc.dwMaxTextureWidth = 4096;
    rkDesc.dwMaxTextureHeight = 4096;
    rkDesc.dwMaxTextureRepeat = 8192;
    rkDesc.dwMaxTextureAspectRatio = 4096;
    rkDesc.dwMaxAnisotropy = 1;
    rkDesc.dwStencilCaps = D3DSTENCILCAPS_ALL;
    rkDesc.dwFVFCaps = 8;
    rkDesc.dwTextureOpCaps = D3DTEXOPCAPS_DISABLE | D3DTEXOPCAPS_SELECTARG1 | D3DTEXOPCAPS_SELECTARG2 |
                             D3DTEXOPCAPS_MODULATE | D3DTEXOPCAPS_MODULATE2X | D3DTEXOPCAPS_MODULATE4X |
                             D3DTEXOPCAPS_ADD | D3DTEXOPCAPS_ADDSIGNED | D3DTEXOPCAPS_BLENDDIFFUSEALPHA |
                             D3DTEXOPCAPS_BLENDTEXTUREALPHA | D3DTEXOPCAPS_BLENDCURRENTALPHA |
                             D3DTEXOPCAPS_MODULATEALPHA_ADDCOLOR;
    rkDesc.wMaxTextureBlendStages = 8;
    rkDesc.wMaxSimultaneousTextures = 8;
    rkDesc.dwMaxActiveLights = 8;
    rkDesc.dvMaxVertexW = 1.0e10f;
    rkDesc.wMaxUserClipPlanes = 6;
    // Lists D16, D24X8 and D24S8 in that order; ZBufferFormat derives their widths and masks.
    kDevice.m_kZBufferFormats = {D3D7AdapterTable::ZBufferFormat(16, 0), D3D7AdapterTable::ZBufferFormat(24, 0),
                                 D3D7AdapterTable::ZBufferFormat(24, 8)};
    kDevice.m_kTextureFormats = D3D7AdapterTable::DefaultTextureFormats();
    return kDevice;
}

D3D7DeviceEntry D3D7AdapterTable::HardwareDevice(bool bTnL) {
    D3D7DeviceEntry kDevice = FullCapsDevice();
    // Hardware devices add video-memory textures and hardware rasterization to the full caps; the
    // software device never gets these bits.
    kDevice.m_kDesc.dwDevCaps |= D3DDEVCAPS_TEXTUREVIDEOMEMORY | D3DDEVCAPS_HWRASTERIZATION;
    kDevice.m_kDesc.dpcTriCaps.dwRasterCaps |= D3DPRASTERCAPS_WBUFFER;
    kDevice.m_kDesc.dpcLineCaps.dwRasterCaps |= D3DPRASTERCAPS_WBUFFER;
    // bTnL adds the transform-and-lighting cap and picks the T&L HAL GUID; otherwise the plain HAL
    // GUID is used. DefaultAdapter always passes true.
    if (bTnL) {
        kDevice.m_kDesc.dwDevCaps |= D3DDEVCAPS_HWTRANSFORMANDLIGHT;
        kDevice.m_kDesc.deviceGUID = IID_IDirect3DTnLHalDevice;
        kDevice.m_kName = "Direct3D T&L HAL";
        kDevice.m_kDescription = "Direct3D hardware transform and lighting device";
    } else {
        kDevice.m_kDesc.deviceGUID = IID_IDirect3DHALDevice;
        kDevice.m_kName = "Direct3D HAL";
        kDevice.m_kDescription = "Direct3D hardware device";
    }
    return kDevice;
}

D3D7DeviceEntry D3D7AdapterTable::SoftwareDevice() {
    D3D7DeviceEntry kDevice = FullCapsDevice();
    // Only the GUID, name and description differ from FullCapsDevice.
    kDevice.m_kDesc.deviceGUID = IID_IDirect3DRGBDevice;
    kDevice.m_kName = "RGB Emulation";
    kDevice.m_kDescription = "Direct3D software device";
    return kDevice;
}

DDPIXELFORMAT D3D7AdapterTable::ZBufferFormat(uint32_t uiDepthBits, uint32_t uiStencilBits) {
    DDPIXELFORMAT kFormat;
    kFormat.dwSize = sizeof(DDPIXELFORMAT);
    // The stencil flag is set only for a nonzero stencil count.
    kFormat.dwFlags = DDPF_ZBUFFER | (uiStencilBits ? DDPF_STENCILBUFFER : 0);
    // Stored depths are 16 or 32 bits wide: D24X8, D24S1 and D24S8 fill 32.
    kFormat.dwZBufferBitDepth = uiDepthBits + uiStencilBits <= 16 ? 16 : 32;
    kFormat.dwStencilBitDepth = uiStencilBits;
    const uint32_t uiTotal = kFormat.dwZBufferBitDepth;
    // Depth bits sit above the stencil bits, at the top of the stored width. (16,0) gives width 16
    // and z mask 0xFFFF. (24,0) gives width 32 and z mask 0xFFFFFF00. (24,8) gives width 32, z
    // mask 0xFFFFFF00 and stencil mask 0xFF. The 32-bit case is split out because shifting 1u by
    // 32 is undefined in C++.
    kFormat.dwZBitMask = uiDepthBits >= 32 ? 0xFFFFFFFFu : ((1u << uiDepthBits) - 1u) << (uiTotal - uiDepthBits);
    kFormat.dwStencilBitMask = uiStencilBits ? (1u << uiStencilBits) - 1u : 0;
    return kFormat;
}

DDPIXELFORMAT D3D7AdapterTable::RGBFormat(uint32_t uiBits, uint32_t uiRed, uint32_t uiGreen, uint32_t uiBlue,
                                          uint32_t uiAlpha) {
    DDPIXELFORMAT kFormat;
    kFormat.dwSize = sizeof(DDPIXELFORMAT);
    // DDPF_ALPHAPIXELS goes with a nonzero alpha mask only, so passing 0 gives a format without
    // alpha.
    kFormat.dwFlags = DDPF_RGB | (uiAlpha ? DDPF_ALPHAPIXELS : 0);
    kFormat.dwRGBBitCount = uiBits;
    kFormat.dwRBitMask = uiRed;
    kFormat.dwGBitMask = uiGreen;
    kFormat.dwBBitMask = uiBlue;
    kFormat.dwRGBAlphaBitMask = uiAlpha;
    return kFormat;
}

DDPIXELFORMAT D3D7AdapterTable::PalettedFormat() {
    DDPIXELFORMAT kFormat;
    kFormat.dwSize = sizeof(DDPIXELFORMAT);
    // Eight-bit palette indices; no colour masks are filled.
    kFormat.dwFlags = DDPF_RGB | DDPF_PALETTEINDEXED8;
    kFormat.dwRGBBitCount = 8;
    return kFormat;
}

DDPIXELFORMAT D3D7AdapterTable::FourCCFormat(uint32_t uiFourCC) {
    DDPIXELFORMAT kFormat;
    kFormat.dwSize = sizeof(DDPIXELFORMAT);
    // Only the FourCC code is filled; the bit count and masks are left as the record was
    // constructed.
    kFormat.dwFlags = DDPF_FOURCC;
    kFormat.dwFourCC = uiFourCC;
    return kFormat;
}

DDPIXELFORMAT D3D7AdapterTable::DisplayFormat(uint32_t uiBitsPerPixel) {
    // Any depth other than 8, 16 or 24, such as 0 or 15, falls to the 32-bit XRGB format. None of
    // these display formats carries alpha.
    switch (uiBitsPerPixel) {
        case 8: return PalettedFormat();
        case 16: return RGBFormat(16, 0xF800, 0x07E0, 0x001F, 0);
        case 24: return RGBFormat(24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
        default: return RGBFormat(32, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    }
}

std::vector<DDPIXELFORMAT> D3D7AdapterTable::DefaultTextureFormats() {
    // This is the order in which the device lists its texture formats. The fourth to sixth entries
    // have alpha masks and so get the alpha flag.
    return {RGBFormat(16, 0x7C00, 0x03E0, 0x001F, 0),
            RGBFormat(16, 0xF800, 0x07E0, 0x001F, 0),
            RGBFormat(32, 0xFF0000, 0x00FF00, 0x0000FF, 0),
            RGBFormat(16, 0x7C00, 0x03E0, 0x001F, 0x8000),
            RGBFormat(16, 0x0F00, 0x00F0, 0x000F, 0xF000),
            RGBFormat(32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000),
            PalettedFormat(),
            FourCCFormat(FOURCC_DXT1),
            FourCCFormat(FOURCC_DXT3),
            FourCCFormat(FOURCC_DXT5)};
}
