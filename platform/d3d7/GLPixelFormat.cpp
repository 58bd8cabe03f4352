/*
 * Maps between DirectDraw pixel-format descriptions and GLFormat through one table, Record, which
 * gives each format's flags, FourCC, bit count and masks. GLFormatFromDD searches that table in
 * reverse, and GLFormatToDD copies it out. Sizes, pitches and OpenGL upload parameters follow from
 * the same formats. GLFormatReadPixel and GLFormatWritePixel convert single pixels to and from
 * 0xAARRGGBB using the masks. Narrow channels are widened by bit replication and narrowed by
 * truncation.
 */
#include "platform/d3d7/GLPixelFormat.h"

#include <cstring>

namespace {

struct FormatRecord {
    uint32_t flags;
    uint32_t fourCC;
    uint32_t bits;
    uint32_t red;
    uint32_t green;
    uint32_t blue;
    uint32_t alpha;
};

// The depth rows follow DirectDraw's z-buffer layout, where the bit-count, red, green and blue
// slots share storage with z depth, stencil depth, z mask and stencil mask. For example,
// Depth24Stencil8 is 32 bits with 8 stencil bits, z mask 0xFFFFFF00 and stencil mask 0xFF. Unknown
// yields all zeros.
FormatRecord Record(GLFormat eFormat) {
    switch (eFormat) {
    case GLFormat::RGB555: return {DDPF_RGB, 0, 16, 0x7C00, 0x03E0, 0x001F, 0};
    case GLFormat::RGB565: return {DDPF_RGB, 0, 16, 0xF800, 0x07E0, 0x001F, 0};
    case GLFormat::XRGB8888: return {DDPF_RGB, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0};
    case GLFormat::ARGB1555: return {DDPF_RGB | DDPF_ALPHAPIXELS, 0, 16, 0x7C00, 0x03E0, 0x001F, 0x8000};
    case GLFormat::ARGB4444: return {DDPF_RGB | DDPF_ALPHAPIXELS, 0, 16, 0x0F00, 0x00F0, 0x000F, 0xF000};
    case GLFormat::ARGB8888: return {DDPF_RGB | DDPF_ALPHAPIXELS, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    case GLFormat::PAL8: return {DDPF_RGB | DDPF_PALETTEINDEXED8, 0, 8, 0, 0, 0, 0};
    case GLFormat::DXT1: return {DDPF_FOURCC, FOURCC_DXT1, 0, 0, 0, 0, 0};
    case GLFormat::DXT3: return {DDPF_FOURCC, FOURCC_DXT3, 0, 0, 0, 0, 0};
    case GLFormat::DXT5: return {DDPF_FOURCC, FOURCC_DXT5, 0, 0, 0, 0, 0};
    case GLFormat::Depth16: return {DDPF_ZBUFFER, 0, 16, 0, 0xFFFF, 0, 0};
    case GLFormat::Depth24: return {DDPF_ZBUFFER, 0, 32, 0, 0xFFFFFF00, 0, 0};
    case GLFormat::Depth24Stencil8: return {DDPF_ZBUFFER | DDPF_STENCILBUFFER, 0, 32, 8, 0xFFFFFF00, 0xFF, 0};
    case GLFormat::Unknown: break;
    }
    return {0, 0, 0, 0, 0, 0, 0};
}

// Where a channel's bits sit in a pixel (masks here are never 0).
struct MaskShape {
    uint32_t shift;
    uint32_t bits;
};

// Skips zero bits up to the lowest set bit, then counts the contiguous ones above it. For mask
// 0x07E0 that gives shift 5 and 6 bits.
MaskShape Shape(uint32_t mask) {
    MaskShape shape{0, 0};
    while (!((mask >> shape.shift) & 1))
        ++shape.shift;
    while (shape.shift + shape.bits < 32 && ((mask >> (shape.shift + shape.bits)) & 1))
        ++shape.bits;
    return shape;
}

// Expects 1 to 8 bits. For 5 bits, 0x1F becomes 0xF8 and then 0xF8 | 0x07 = 0xFF, while 0x10
// becomes 0x80 | 0x04 = 0x84. A single bit repeats until 0xFF.
uint32_t Expand(uint32_t value, uint32_t bits) {
    // Replicates the high bits into the low ones so that full scale stays full scale.
    uint32_t result = value << (8 - bits);
    for (uint32_t filled = bits; filled < 8; filled += bits)
        result |= result >> bits;
    return result & 0xFF;
}

}  // namespace

GLFormat GLFormatFromDD(const DDPIXELFORMAT& kFormat) {
    // Depth is checked before any color flag. With the stencil flag the result is Depth24Stencil8
    // whatever the stated depth; otherwise 16 bits or fewer gives Depth16 and anything deeper
    // gives Depth24.
    if (kFormat.dwFlags & DDPF_ZBUFFER) {
        if (kFormat.dwFlags & DDPF_STENCILBUFFER)
            return GLFormat::Depth24Stencil8;
        return kFormat.dwZBufferBitDepth <= 16 ? GLFormat::Depth16 : GLFormat::Depth24;
    }
    if (kFormat.dwFlags & DDPF_FOURCC) {
        if (kFormat.dwFourCC == FOURCC_DXT1) return GLFormat::DXT1;
        if (kFormat.dwFourCC == FOURCC_DXT3) return GLFormat::DXT3;
        if (kFormat.dwFourCC == FOURCC_DXT5) return GLFormat::DXT5;
        return GLFormat::Unknown;
    }
    // Palettized formats match on the flag alone; the bit count is not checked.
    if (kFormat.dwFlags & DDPF_PALETTEINDEXED8)
        return GLFormat::PAL8;
    if (!(kFormat.dwFlags & DDPF_RGB))
        return GLFormat::Unknown;
    // The alpha mask only counts when DDPF_ALPHAPIXELS is set. A description without that flag
    // therefore compares as alpha 0 and can match the X and plain RGB layouts.
    const uint32_t alpha = (kFormat.dwFlags & DDPF_ALPHAPIXELS) ? kFormat.dwRGBAlphaBitMask : 0;
    // Only the first six enumerators, the plain RGB layouts, are searched, so this relies on the
    // enum order. The bit count and all four masks must match exactly. For example, 16 bits with
    // 0xF800, 0x07E0, 0x001F and no alpha is RGB565, while the same masks at 32 bits match
    // nothing.
    for (int i = 0; i < 6; ++i) {
        const GLFormat candidate = static_cast<GLFormat>(i);
        const FormatRecord record = Record(candidate);
        if (record.bits == kFormat.dwRGBBitCount && record.red == kFormat.dwRBitMask &&
            record.green == kFormat.dwGBitMask && record.blue == kFormat.dwBBitMask && record.alpha == alpha)
            return candidate;
    }
    return GLFormat::Unknown;
}

// Writes the flags, FourCC, bit count and four masks from the table. For depth formats these land
// in the shared z-buffer slots described at Record.
DDPIXELFORMAT GLFormatToDD(GLFormat eFormat) {
    const FormatRecord record = Record(eFormat);
    DDPIXELFORMAT format;
    format.dwSize = sizeof(DDPIXELFORMAT);
    format.dwFlags = record.flags;
    format.dwFourCC = record.fourCC;
    format.dwRGBBitCount = record.bits;
    format.dwRBitMask = record.red;
    format.dwGBitMask = record.green;
    format.dwBBitMask = record.blue;
    format.dwRGBAlphaBitMask = record.alpha;
    return format;
}

bool GLFormatIsCompressed(GLFormat eFormat) {
    return eFormat == GLFormat::DXT1 || eFormat == GLFormat::DXT3 || eFormat == GLFormat::DXT5;
}

bool GLFormatIsDepth(GLFormat eFormat) {
    return eFormat == GLFormat::Depth16 || eFormat == GLFormat::Depth24 || eFormat == GLFormat::Depth24Stencil8;
}

// DXT1 packs a 4 x 4 block into 8 bytes, which is 4 bits per pixel; DXT3 and DXT5 use 16 bytes,
// which is 8 bits per pixel. Other formats use the table's bit count, so Depth24 reports its
// 32-bit container and Unknown reports 0.
uint32_t GLFormatBitsPerPixel(GLFormat eFormat) {
    switch (eFormat) {
    case GLFormat::DXT1: return 4;
    case GLFormat::DXT3:
    case GLFormat::DXT5: return 8;
    default: return Record(eFormat).bits;
    }
}

// Truncates to whole bytes. For example, RGB565 at width 100 is 200 bytes, and DXT1 at width 3
// gives 12 bits, which rounds down to 1.
size_t GLFormatPitch(GLFormat eFormat, uint32_t uiWidth) {
    return static_cast<size_t>(uiWidth) * GLFormatBitsPerPixel(eFormat) / 8;
}

size_t GLFormatLevelSize(GLFormat eFormat, uint32_t uiWidth, uint32_t uiHeight) {
    if (GLFormatIsCompressed(eFormat)) {
        // Rounds each dimension up to whole blocks. A 6 x 2 DXT5 level is 2 x 1 blocks, which is
        // 32 bytes, and a 1 x 1 DXT1 level still takes one 8-byte block.
        const size_t blocks = static_cast<size_t>((uiWidth + 3) / 4) * ((uiHeight + 3) / 4);
        return blocks * (eFormat == GLFormat::DXT1 ? 8 : 16);
    }
    return GLFormatPitch(eFormat, uiWidth) * uiHeight;
}

GLUpload GLFormatUpload(GLFormat eFormat) {
    switch (eFormat) {
    // RGB565 uses GL_RGB with the non-reversed 5_6_5 type, which takes red from the top five bits
    // and so matches mask 0xF800. The other packed forms use BGRA with reversed types, which read
    // blue from the lowest bits and alpha from the highest, matching the ARGB masks in Record.
    case GLFormat::RGB555: return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, false, true};
    case GLFormat::RGB565: return {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, false, true};
    case GLFormat::XRGB8888: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, false, true};
    case GLFormat::ARGB1555: return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, false, false};
    case GLFormat::ARGB4444: return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, false, false};
    case GLFormat::ARGB8888: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, false, false};
    case GLFormat::PAL8: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, false, false};
    case GLFormat::DXT1: return {0x83F1 /* COMPRESSED_RGBA_S3TC_DXT1 */, 0, 0, true, false};
    case GLFormat::DXT3: return {0x83F2 /* COMPRESSED_RGBA_S3TC_DXT3 */, 0, 0, true, false};
    case GLFormat::DXT5: return {0x83F3 /* COMPRESSED_RGBA_S3TC_DXT5 */, 0, 0, true, false};
    default: return {};
    }
}

uint32_t GLFormatReadPixel(GLFormat eFormat, const uint8_t* pPixel, const PALETTEENTRY* pPalette) {
    uint32_t value = 0;
    const uint32_t bytes = GLFormatBitsPerPixel(eFormat) / 8;
    // Rejects formats whose bit count gives zero whole bytes, such as DXT1, the depth-free Unknown
    // and anything wider than 32 bits.
    if (bytes == 0 || bytes > 4)
        return 0;
    // Copies into the low bytes of value, which yields the packed pixel value on a little-endian
    // host; for example, a 16-bit pixel fills the low 16 bits.
    std::memcpy(&value, pPixel, bytes);
    if (eFormat == GLFormat::PAL8) {
        if (!pPalette)
            return 0xFF000000u;
        // peFlags supplies the alpha byte, so a palette entry reads as ARGB. Only the low 8 bits
        // of the index are used.
        const PALETTEENTRY& entry = pPalette[value & 0xFF];
        return (static_cast<uint32_t>(entry.peFlags) << 24) | (entry.peRed << 16) | (entry.peGreen << 8) |
               entry.peBlue;
    }
    const FormatRecord record = Record(eFormat);
    // A channel with no mask reads as full, so formats without alpha come back with alpha 0xFF.
    // For example, the RGB565 pixel 0xF800 reads as 0xFFFF0000.
    auto channel = [&](uint32_t mask) -> uint32_t {
        if (!mask)
            return 0xFF;
        const MaskShape shape = Shape(mask);
        return Expand((value & mask) >> shape.shift, shape.bits);
    };
    return (channel(record.alpha) << 24) | (channel(record.red) << 16) | (channel(record.green) << 8) |
           channel(record.blue);
}

void GLFormatWritePixel(GLFormat eFormat, uint8_t* pPixel, uint32_t uiARGB) {
    const FormatRecord record = Record(eFormat);
    const uint32_t bytes = record.bits / 8;
    // A color has no palette index, so PAL8 is never written. This uses Record's bit count, which
    // is 0 for the compressed formats and Unknown, so those are skipped too.
    if (eFormat == GLFormat::PAL8 || bytes == 0 || bytes > 4)
        return;
    // Narrows by dropping low bits, and a channel the format lacks is dropped entirely. For
    // example, 0xFF00FF00 written as ARGB1555 is 0x8000 | 0x03E0 = 0x83E0.
    auto channel = [&](uint32_t mask, uint32_t value8) -> uint32_t {
        if (!mask)
            return 0;
        const MaskShape shape = Shape(mask);
        return ((value8 >> (8 - shape.bits)) << shape.shift) & mask;
    };
    const uint32_t value = channel(record.alpha, uiARGB >> 24) | channel(record.red, (uiARGB >> 16) & 0xFF) |
                           channel(record.green, (uiARGB >> 8) & 0xFF) | channel(record.blue, uiARGB & 0xFF);
    std::memcpy(pPixel, &value, bytes);
}
