/*
 * Converts pixel formats between DirectDraw's DDPIXELFORMAT and the engine's SgPixelFormat.
 * Palette, RGB mask and the three DXT block formats map in both directions. Any other incoming
 * format takes the default SgPixelFormat's code, and any outgoing format that is not DXT is
 * written as RGB masks.
 */
#include "Libraries/SgSDK/dx7/SgDX7PixelFormat.h"

SgPixelFormat SgDX7PixelFormatFromDD(const DDPIXELFORMAT& kFormat) {
    // Tested before DDPF_RGB, so a format carrying both flags becomes SgPixelFormat(false).
    if (kFormat.dwFlags & DDPF_PALETTEINDEXED8) return SgPixelFormat(false);
    if (kFormat.dwFlags & DDPF_RGB) {
        // With DDPF_ZPIXELS the last mask word holds a depth mask, not alpha.
        const unsigned int uiAlpha = (kFormat.dwFlags & DDPF_ZPIXELS) ? 0 : kFormat.dwRGBAlphaBitMask;
        return SgPixelFormat(kFormat.dwRBitMask, kFormat.dwGBitMask, kFormat.dwBBitMask, uiAlpha,
                             kFormat.dwRGBBitCount);
    }
    // Block formats: the code alone; an unknown FourCC keeps the default format's code.
    unsigned int uiCode = SgPixelFormat().GetFormat();
    if (kFormat.dwFourCC == FOURCC_DXT1) uiCode = SgPixelFormat::FMT_DXT1;
    if (kFormat.dwFourCC == FOURCC_DXT3) uiCode = SgPixelFormat::FMT_DXT3;
    if (kFormat.dwFourCC == FOURCC_DXT5) uiCode = SgPixelFormat::FMT_DXT5;
    const unsigned int auiWords[8] = {uiCode, 0, 0, 0, 0, 0, uiCode, 0};
    return SgPixelFormat::FromWords(auiWords);
}

DDPIXELFORMAT SgDX7PixelFormatToDD(const SgPixelFormat& kFormat) {
    DDPIXELFORMAT kDD;
    kDD.dwSize = sizeof(DDPIXELFORMAT);
    // Block formats leave with only DDPF_FOURCC and their code set.
    switch (kFormat.GetFormat()) {
        case SgPixelFormat::FMT_DXT1:
            kDD.dwFlags = DDPF_FOURCC;
            kDD.dwFourCC = FOURCC_DXT1;
            return kDD;
        case SgPixelFormat::FMT_DXT3:
            kDD.dwFlags = DDPF_FOURCC;
            kDD.dwFourCC = FOURCC_DXT3;
            return kDD;
        case SgPixelFormat::FMT_DXT5:
            kDD.dwFlags = DDPF_FOURCC;
            kDD.dwFourCC = FOURCC_DXT5;
            return kDD;
        default: break;
    }
    kDD.dwFlags = DDPF_RGB;
    // A palettized format gets DDPF_PALETTEINDEXED8 on top of DDPF_RGB and never DDPF_ALPHAPIXELS,
    // although its alpha mask is still copied below.
    if (kFormat.IsPalettized()) {
        kDD.dwFlags |= DDPF_PALETTEINDEXED8;
    } else if (kFormat.GetAlphaMask()) {
        kDD.dwFlags |= DDPF_ALPHAPIXELS;
    }
    kDD.dwRGBBitCount = kFormat.GetBitsPerPixel() & 0xFF;
    kDD.dwRBitMask = kFormat.GetRedMask();
    kDD.dwGBitMask = kFormat.GetGreenMask();
    kDD.dwBBitMask = kFormat.GetBlueMask();
    kDD.dwRGBAlphaBitMask = kFormat.GetAlphaMask();
    return kDD;
}
