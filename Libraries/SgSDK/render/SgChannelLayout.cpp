/*
 * Builds the channel table once from a pixel format, so that Pack and Unpack need only masks,
 * shifts and loss counts.
 */
#include "Libraries/SgSDK/render/SgChannelLayout.h"

SgChannelLayout::SgChannelLayout(const SgPixelFormat& kFormat) {
    m_auiMask[RED] = kFormat.GetRedMask();
    m_auiMask[GREEN] = kFormat.GetGreenMask();
    m_auiMask[BLUE] = kFormat.GetBlueMask();
    m_auiMask[ALPHA] = kFormat.GetAlphaMask();
    m_aucShift[RED] = static_cast<uint8_t>(kFormat.GetRedShift());
    m_aucShift[GREEN] = static_cast<uint8_t>(kFormat.GetGreenShift());
    m_aucShift[BLUE] = static_cast<uint8_t>(kFormat.GetBlueShift());
    m_aucShift[ALPHA] = static_cast<uint8_t>(kFormat.GetAlphaShift());
    // Loss is the number of bits dropped from an 8-bit value. A 5-bit channel loses 3, so Pack
    // turns 255 into 31 and Unpack turns 31 back into 248.
    const unsigned int auiBits[4] = {kFormat.GetRedBits(), kFormat.GetGreenBits(), kFormat.GetBlueBits(),
                                     kFormat.GetAlphaBits()};
    // A channel wider than a byte takes the 8-bit value in its low bits.
    for (int i = 0; i < 4; ++i) m_aucLoss[i] = static_cast<uint8_t>(auiBits[i] < 8 ? 8 - auiBits[i] : 0);
}
