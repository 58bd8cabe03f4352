#pragma once
// Decoder of S3TC block-compressed pixel data (DXT1, DXT3, DXT5) into RGBA32. The full image
// converter holds one and decodes one image at a time with it.
#include <cstdint>

#include "Libraries/SgSDK/render/SgPixelData.h"

class SgBlockDecoder {
public:
    SgBlockDecoder();

    SgBlockDecoder(const SgBlockDecoder&) = delete;
    SgBlockDecoder& operator=(const SgBlockDecoder&) = delete;

    // New RGBA32 pixel data of the source's level-0 size and level count; null for a source that
    // is not block-compressed or whose levels lack blocks.
    SgPixelData* Decode(const SgPixelData& kSource);

    // The expanded values (low nibble x 17, high nibble x 17) of one byte of 4-bit alphas.
    const uint8_t* GetAlphaPair(uint8_t ucByte) const { return m_aaucAlphaTable[ucByte]; }

private:
    // A decoded 4 x 4 block: texels row by row, bytes R, G, B, A.
    using Block = uint8_t[16][4];
    using AlphaDecoder = void (SgBlockDecoder::*)(Block& rkBlock);
    using ColorDecoder = void (SgBlockDecoder::*)(Block& rkBlock);

    void DecodeLevel(unsigned int uiWidth, unsigned int uiHeight, unsigned char* pucDest);
    void DecodeColorThreeOrFour(Block& rkBlock);
    void DecodeColorFour(Block& rkBlock);
    void DecodeColor(Block& rkBlock, bool bAlwaysFour);
    void DecodeAlphaExplicit(Block& rkBlock);
    void DecodeAlphaInterpolated(Block& rkBlock);

    AlphaDecoder m_pfnAlpha = nullptr;
    ColorDecoder m_pfnColor = nullptr;
    // The next block to read, and the bytes of one destination row (width x 4).
    const unsigned char* m_pucCursor = nullptr;
    unsigned int m_uiStride = 0;
    uint8_t m_aaucAlphaTable[256][2];
};
