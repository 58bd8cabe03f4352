/*
 * Defines the start-up formats and maps a format code onto a full format, either by copying one of
 * those formats or by building one without masks.
 */
#include "Libraries/SgSDK/render/SgPixelFormat.h"

// constinit makes these constant-initialized, so they are ready before any dynamic initializer,
// including SetFromCode, copies them.
constinit const SgPixelFormat SgPixelFormat::PAL8(false);
constinit const SgPixelFormat SgPixelFormat::PALA8(true);
constinit const SgPixelFormat SgPixelFormat::RGB24(0xffu, 0xff00u, 0xff0000u, 0u, 24u);
constinit const SgPixelFormat SgPixelFormat::RGBA32(0xffu, 0xff00u, 0xff0000u, 0xff000000u, 32u);
constinit const SgPixelFormat SgPixelFormat::BUMP16(0xffu, 0xff00u, 0u, 16u);
constinit const SgPixelFormat SgPixelFormat::BUMPLUMA32(0xffu, 0xff00u, 0xff0000u, 32u);
// Five-bit colour channels with a one-bit alpha, shifts 0, 5, 10 and 15; BGRA16 swaps the red and
// blue shifts, so the two compare unequal.
constinit const SgPixelFormat SgPixelFormat::RGBA16(0x1fu, 0x3e0u, 0x7c00u, 0x8000u, 16u);
constinit const SgPixelFormat SgPixelFormat::BGRA16(0x7c00u, 0x3e0u, 0x1fu, 0x8000u, 16u);

void SgPixelFormat::SetFromCode(unsigned int uiCode) {
    switch (uiCode) {
    case FMT_RGB: *this = RGB24; break;
    case FMT_RGBA: *this = RGBA32; break;
    case FMT_PALETTE: *this = PAL8; break;
    case FMT_PALETTE_ALPHA: *this = PALA8; break;
    case FMT_BUMP: *this = BUMP16; break;
    case FMT_BUMP_LUMA: *this = BUMPLUMA32; break;
    case FMT_DXT1:
    case FMT_DXT3:
    case FMT_DXT5:
        *this = SgPixelFormat(uiCode, 0, 0, 0, 0, 0);
        break;
    case FMT_RAW24:
        *this = SgPixelFormat(uiCode, 0, 0, 0, 0, 24);
        break;
    default: break;
    }
}
