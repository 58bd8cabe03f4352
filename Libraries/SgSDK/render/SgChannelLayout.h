#pragma once
// Where the four channels of a pixel format sit in a pixel word: masks, shifts and the bits each
// channel loses against an 8-bit value. The bump formats carry du, dv and luminance in the red,
// green and alpha places.
#include <cstdint>

#include "Libraries/SgSDK/render/SgPixelFormat.h"

class SgChannelLayout {
public:
    enum Channel { RED = 0, GREEN = 1, BLUE = 2, ALPHA = 3 };

    explicit SgChannelLayout(const SgPixelFormat& kFormat);

    // 8-bit channel values into a pixel word; a channel without a mask contributes nothing.
    uint32_t Pack(uint8_t ucRed, uint8_t ucGreen, uint8_t ucBlue, uint8_t ucAlpha) const {
        return PackChannel(RED, ucRed) | PackChannel(GREEN, ucGreen) | PackChannel(BLUE, ucBlue) |
               PackChannel(ALPHA, ucAlpha);
    }
    // One channel of a pixel word as an 8-bit value whose lost low bits are zero.
    uint8_t Unpack(uint32_t uiPixel, Channel eChannel) const {
        return static_cast<uint8_t>(((uiPixel & m_auiMask[eChannel]) >> m_aucShift[eChannel]) << m_aucLoss[eChannel]);
    }
    bool HasChannel(Channel eChannel) const { return m_auiMask[eChannel] != 0; }

    // Pixel words of 1 to 4 bytes, little-endian in memory.
    static uint32_t ReadWord(const unsigned char* puc, unsigned int uiBytes) {
        uint32_t ui = 0;
        for (unsigned int i = 0; i < uiBytes; ++i) ui |= uint32_t(puc[i]) << (8 * i);
        return ui;
    }
    static void WriteWord(unsigned char* puc, unsigned int uiBytes, uint32_t uiPixel) {
        for (unsigned int i = 0; i < uiBytes; ++i) puc[i] = static_cast<uint8_t>(uiPixel >> (8 * i));
    }

private:
    uint32_t PackChannel(Channel eChannel, uint8_t ucValue) const {
        return (uint32_t(ucValue >> m_aucLoss[eChannel]) << m_aucShift[eChannel]) & m_auiMask[eChannel];
    }

    uint32_t m_auiMask[4];
    uint8_t m_aucShift[4];
    uint8_t m_aucLoss[4];
};
