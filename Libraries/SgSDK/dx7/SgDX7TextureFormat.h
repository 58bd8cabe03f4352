#pragma once
// The renderer's texture format record: a pixel format and its slot in the renderer's texture
// format table. Display modes, framebuffers and render-target data carry the same record.
#include "Libraries/SgSDK/render/SgPixelFormat.h"
#include "Libraries/vesksupport2/VeskMem.h"

struct SgDX7TextureFormat : public CVeskHeapObject {
    // The ten slots of the texture format table, and the value that stands for none.
    enum Slot : unsigned int {
        RGB555 = 0,
        RGB565 = 1,
        XRGB8888 = 2,
        ARGB1555 = 3,
        ARGB4444 = 4,
        ARGB8888 = 5,
        PAL8 = 6,
        DXT1 = 7,
        DXT3 = 8,
        DXT5 = 9,
        SLOT_COUNT = 10,
        NO_SLOT = 10,
    };

    SgPixelFormat m_kFormat;
    unsigned int m_uiFormatIndex = 0;
};
