#pragma once
// The surface formats the OpenGL device offers, with their DirectDraw descriptions, their
// OpenGL upload forms and conversions to and from 8-bit RGBA (the back buffer's own format).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/d3d7/D3D7Types.h"
#include "platform/d3d7/GLFunctions.h"

// The ten texture layouts in the renderer's slot order, then the depth formats.
enum class GLFormat : uint8_t {
    RGB555,
    RGB565,
    XRGB8888,
    ARGB1555,
    ARGB4444,
    ARGB8888,
    PAL8,
    DXT1,
    DXT3,
    DXT5,
    Depth16,
    Depth24,
    Depth24Stencil8,
    Unknown,
};

constexpr int GLTextureFormatCount = 10;

// How a format goes to and comes back from OpenGL: formats without alpha read their alpha as one
// through the swizzle.
struct GLUpload {
    GLint internalFormat = 0;
    GLenum format = 0;
    GLenum type = 0;
    bool compressed = false;
    bool opaque = false;
};

GLFormat GLFormatFromDD(const DDPIXELFORMAT& kFormat);
DDPIXELFORMAT GLFormatToDD(GLFormat eFormat);
bool GLFormatIsCompressed(GLFormat eFormat);
bool GLFormatIsDepth(GLFormat eFormat);
uint32_t GLFormatBitsPerPixel(GLFormat eFormat);
// Bytes of one level (block-compressed levels round up to whole 4 x 4 blocks).
size_t GLFormatLevelSize(GLFormat eFormat, uint32_t uiWidth, uint32_t uiHeight);
// Bytes of one row of an uncompressed level.
size_t GLFormatPitch(GLFormat eFormat, uint32_t uiWidth);
// PAL8 uploads as RGBA8 after expansion through its palette.
GLUpload GLFormatUpload(GLFormat eFormat);

// One pixel as 0xAARRGGBB from a pixel of the format; PAL8 looks its index up in the palette
// (opaque black without one). Compressed formats are not converted.
uint32_t GLFormatReadPixel(GLFormat eFormat, const uint8_t* pPixel, const PALETTEENTRY* pPalette);
void GLFormatWritePixel(GLFormat eFormat, uint8_t* pPixel, uint32_t uiARGB);
