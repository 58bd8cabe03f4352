/*
 * Decodes DXT1, DXT3 and DXT5 block-compressed pixel data into RGBA32 with the same mipmap levels.
 * Decode chooses member-function pointers for the colour and alpha halves of a block and checks
 * every source level. It then runs DecodeLevel per level over the shared read cursor m_pucCursor
 * and output stride m_uiStride. Each 4x4 block is 8 colour bytes, preceded by 8 alpha bytes when
 * the format has an alpha part.
 */
#include "Libraries/SgSDK/render/SgBlockDecoder.h"

#include <cstring>

namespace {

// Block fields are little-endian.
uint16_t U16(const unsigned char* puc) { return static_cast<uint16_t>(puc[0] | puc[1] << 8); }

// 5-6-5 colour with each field at the top of its byte.
void Expand565(uint16_t usColor, uint8_t* pucOut) {
    // Each field is shifted to the top of its byte without filling the low bits, so full red 0x1f
    // becomes 248, not 255.
    pucOut[0] = static_cast<uint8_t>(((usColor >> 11) & 0x1f) << 3);
    pucOut[1] = static_cast<uint8_t>(((usColor >> 5) & 0x3f) << 2);
    pucOut[2] = static_cast<uint8_t>((usColor & 0x1f) << 3);
    pucOut[3] = 255;
}

}  // namespace

SgBlockDecoder::SgBlockDecoder() {
    // Each byte index holds two 4-bit alphas, low nibble in entry 0 and high in entry 1, each
    // scaled from 0-15 to 0-255 and truncated by the cast.
    const float fScale = 1.0f / 15.0f;
    for (unsigned int i = 0; i < 256; ++i) {
        const float fLow = static_cast<float>(i & 0xf) * fScale * 255.0f;
        const float fHigh = static_cast<float>(i >> 4) * fScale * 255.0f;
        m_aaucAlphaTable[i][0] = static_cast<uint8_t>(fLow);
        m_aaucAlphaTable[i][1] = static_cast<uint8_t>(fHigh);
    }
}

SgPixelData* SgBlockDecoder::Decode(const SgPixelData& kSource) {
    const SgPixelFormat& kFormat = kSource.GetPixelFormat();
    switch (kFormat.GetFormat()) {
    case SgPixelFormat::FMT_DXT1:
        // DXT1 has no alpha part; transparency, if any, comes from the colour part's three-colour
        // mode.
        m_pfnAlpha = nullptr;
        m_pfnColor = &SgBlockDecoder::DecodeColorThreeOrFour;
        break;
    case SgPixelFormat::FMT_DXT3:
        m_pfnAlpha = &SgBlockDecoder::DecodeAlphaExplicit;
        m_pfnColor = &SgBlockDecoder::DecodeColorFour;
        break;
    case SgPixelFormat::FMT_DXT5:
        m_pfnAlpha = &SgBlockDecoder::DecodeAlphaInterpolated;
        m_pfnColor = &SgBlockDecoder::DecodeColorFour;
        break;
    default: return nullptr;
    }
    const unsigned int uiLevels = kSource.GetNumMipmapLevels();
    if (!kSource.GetPixels() || !uiLevels) return nullptr;
    // Each level must hold all its blocks.
    for (unsigned int i = 0; i < uiLevels; ++i) {
        // Offsets must not decrease, and each level must hold at least the bytes its blocks need,
        // so decoding never reads past a level.
        if (kSource.GetOffset(i) > kSource.GetOffset(i + 1) ||
            kSource.GetLevelSize(i) < SgPixelData::LevelBytes(kSource.GetWidth(i), kSource.GetHeight(i), kFormat))
            return nullptr;
    }

    SgPixelData* pkResult = new SgPixelData(kSource.GetWidth(), kSource.GetHeight(), SgPixelFormat::RGBA32, uiLevels);
    if (!pkResult) return nullptr;
    // A result without pixel storage is treated as a failed allocation.
    if (!pkResult->GetPixels()) {
        delete pkResult;
        return nullptr;
    }
    for (unsigned int i = 0; i < uiLevels; ++i) {
        // The source's level sizes are taken as they are; the result's follow from its level 0.
        if (kSource.GetWidth(i) != pkResult->GetWidth(i) || kSource.GetHeight(i) != pkResult->GetHeight(i)) {
            delete pkResult;
            return nullptr;
        }
        m_pucCursor = kSource.GetLevelPixels(i);
        // Four bytes per output texel.
        m_uiStride = pkResult->GetWidth(i) * 4;
        DecodeLevel(pkResult->GetWidth(i), pkResult->GetHeight(i), pkResult->GetLevelPixels(i));
    }
    // The cursor is cleared so that it does not keep pointing into the source after return.
    m_pucCursor = nullptr;
    return pkResult;
}

void SgBlockDecoder::DecodeLevel(unsigned int uiWidth, unsigned int uiHeight, unsigned char* pucDest) {
    const unsigned int uiAlphaBytes = m_pfnAlpha ? 8 : 0;
    for (unsigned int uiY = 0; uiY < uiHeight; uiY += 4) {
        // Blocks overhang the image at the edges: a height of 6 gives a second block row with 2
        // rows.
        const unsigned int uiRows = uiHeight - uiY < 4 ? uiHeight - uiY : 4;
        for (unsigned int uiX = 0; uiX < uiWidth; uiX += 4) {
            const unsigned int uiColumns = uiWidth - uiX < 4 ? uiWidth - uiX : 4;
            Block kBlock;
            // The alpha part comes first in a block, so it is stepped over to decode the colour.
            // The cursor is then wound back for alpha and restored to the end of the block.
            const unsigned char* pucAlpha = m_pucCursor;
            m_pucCursor += uiAlphaBytes;
            (this->*m_pfnColor)(kBlock);
            if (m_pfnAlpha) {
                const unsigned char* pucNext = m_pucCursor;
                m_pucCursor = pucAlpha;
                (this->*m_pfnAlpha)(kBlock);
                m_pucCursor = pucNext;
            }
            // Blocks at the right and bottom edges give only the texels inside the image.
            for (unsigned int uiRow = 0; uiRow < uiRows; ++uiRow) {
                memcpy(pucDest + (uiY + uiRow) * m_uiStride + uiX * 4, kBlock[uiRow * 4], uiColumns * 4);
            }
        }
    }
}

void SgBlockDecoder::DecodeColorThreeOrFour(Block& rkBlock) { DecodeColor(rkBlock, false); }

void SgBlockDecoder::DecodeColorFour(Block& rkBlock) { DecodeColor(rkBlock, true); }

void SgBlockDecoder::DecodeColor(Block& rkBlock, bool bAlwaysFour) {
    const unsigned char* puc = m_pucCursor;
    m_pucCursor += 8;
    const uint16_t usColor0 = U16(puc);
    const uint16_t usColor1 = U16(puc + 2);
    uint8_t aaucColors[4][4];
    Expand565(usColor0, aaucColors[0]);
    Expand565(usColor1, aaucColors[1]);
    // Four opaque colours are used when forced (DXT3 and DXT5) or when colour 0 is numerically
    // above colour 1.
    if (bAlwaysFour || usColor0 > usColor1) {
        for (int c = 0; c < 3; ++c) {
            // A channel of 248 and 0 gives 165 and 82.
            aaucColors[2][c] = static_cast<uint8_t>((2 * aaucColors[0][c] + aaucColors[1][c]) / 3);
            aaucColors[3][c] = static_cast<uint8_t>((aaucColors[0][c] + 2 * aaucColors[1][c]) / 3);
        }
        aaucColors[2][3] = 255;
        aaucColors[3][3] = 255;
    } else {
        // The fourth colour is the mean colour made transparent, not black.
        for (int c = 0; c < 3; ++c) {
            aaucColors[2][c] = static_cast<uint8_t>((aaucColors[0][c] + aaucColors[1][c]) / 2);
            aaucColors[3][c] = aaucColors[2][c];
        }
        aaucColors[2][3] = 255;
        aaucColors[3][3] = 0;
    }
    // Two bits per texel, with texel 0 in the lowest bits.
    const uint32_t uiIndices = puc[4] | puc[5] << 8 | puc[6] << 16 | uint32_t(puc[7]) << 24;
    for (unsigned int i = 0; i < 16; ++i) memcpy(rkBlock[i], aaucColors[(uiIndices >> (2 * i)) & 3], 4);
}

void SgBlockDecoder::DecodeAlphaExplicit(Block& rkBlock) {
    const unsigned char* puc = m_pucCursor;
    m_pucCursor += 8;
    for (unsigned int i = 0; i < 8; ++i) {
        // Each byte covers two texels, and its low nibble is the even texel.
        const uint8_t* pucPair = m_aaucAlphaTable[puc[i]];
        rkBlock[i * 2][3] = pucPair[0];
        rkBlock[i * 2 + 1][3] = pucPair[1];
    }
}

void SgBlockDecoder::DecodeAlphaInterpolated(Block& rkBlock) {
    const unsigned char* puc = m_pucCursor;
    m_pucCursor += 8;
    const unsigned int uiAlpha0 = puc[0];
    const unsigned int uiAlpha1 = puc[1];
    uint8_t aucValues[8];
    aucValues[0] = static_cast<uint8_t>(uiAlpha0);
    aucValues[1] = static_cast<uint8_t>(uiAlpha1);
    // Eight-value mode: with 255 and 0 the first interpolated value is 6*255/7, which is 218.
    if (uiAlpha0 > uiAlpha1) {
        for (unsigned int i = 1; i <= 6; ++i)
            aucValues[i + 1] = static_cast<uint8_t>(((7 - i) * uiAlpha0 + i * uiAlpha1) / 7);
    } else {
        // Six-value mode: four interpolated values, then fixed 0 and 255.
        for (unsigned int i = 1; i <= 4; ++i)
            aucValues[i + 1] = static_cast<uint8_t>(((5 - i) * uiAlpha0 + i * uiAlpha1) / 5);
        aucValues[6] = 0;
        aucValues[7] = 255;
    }
    uint64_t uiIndices = 0;
    // Six bytes give 48 bits, three per texel for 16 texels.
    for (unsigned int i = 0; i < 6; ++i) uiIndices |= uint64_t(puc[2 + i]) << (8 * i);
    for (unsigned int i = 0; i < 16; ++i) rkBlock[i][3] = aucValues[(uiIndices >> (3 * i)) & 7];
}
