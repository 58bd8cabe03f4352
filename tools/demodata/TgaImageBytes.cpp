/*
 * Builds an uncompressed TGA file in a string. It first checks the depth, the size and the pixel
 * count, and for 8 bits collects the distinct colours into a 256-entry palette. It then writes the
 * 18-byte header, the palette if there is one, and the pixels in the order given. PutU16 writes
 * the header's little-endian fields, and PutColor reorders 0xRRGGBBAA into the file's byte order.
 */
#include "tools/demodata/TgaImageBytes.h"

#include <algorithm>

namespace {

constexpr size_t kColorMapEntries = 256;

void PutU16(std::string& kOut, unsigned int uiValue) {
    kOut += static_cast<char>(uiValue & 0xFF);
    kOut += static_cast<char>((uiValue >> 8) & 0xFF);
}

// TGA stores blue, green, red, then alpha.
void PutColor(std::string& kOut, uint32_t uiRgba, int iBytes) {
    // Blue comes from bits 8 to 15, green from 16 to 23, red from 24 to 31 and alpha from 0 to 7;
    // with iBytes 3 alpha is cut off, so 0xD04030FF becomes 0x30 0x40 0xD0.
    const char acPixel[4] = {static_cast<char>((uiRgba >> 8) & 0xFF), static_cast<char>((uiRgba >> 16) & 0xFF),
                             static_cast<char>((uiRgba >> 24) & 0xFF), static_cast<char>(uiRgba & 0xFF)};
    kOut.append(acPixel, static_cast<size_t>(iBytes));
}

}  // namespace

std::string TgaImageBytes(int iWidth, int iHeight, int iBits, const std::vector<uint32_t>& kPixels) {
    if ((iBits != 8 && iBits != 24 && iBits != 32) || iWidth <= 0 || iHeight <= 0 || iWidth > 0xFFFF ||
        iHeight > 0xFFFF || kPixels.size() != static_cast<size_t>(iWidth) * static_cast<size_t>(iHeight)) {
        return {};
    }
    std::vector<uint32_t> kMap;
    if (iBits == 8) {
        for (uint32_t uiPixel : kPixels) {
            // Colours keep the order in which they are first seen, which fixes each pixel's
            // palette index.
            if (std::find(kMap.begin(), kMap.end(), uiPixel) == kMap.end()) kMap.push_back(uiPixel);
        }
        // More than 256 distinct colours cannot be indexed by one byte; the map is then padded
        // with black to exactly 256 entries.
        if (kMap.size() > kColorMapEntries) return {};
        kMap.resize(kColorMapEntries, 0u);
    }
    std::string kBytes;
    kBytes += '\0';                            // no image id
    kBytes += static_cast<char>(iBits == 8);   // colour map present
    // Image type 1 is colour-mapped, 2 is true colour.
    kBytes += static_cast<char>(iBits == 8 ? 1 : 2);
    PutU16(kBytes, 0);
    // Colour map length: 256 for 8 bits, 0 otherwise, since kMap stays empty.
    PutU16(kBytes, static_cast<unsigned int>(kMap.size()));
    kBytes += static_cast<char>(iBits == 8 ? 24 : 0);
    PutU16(kBytes, 0);
    PutU16(kBytes, 0);
    PutU16(kBytes, static_cast<unsigned int>(iWidth));
    PutU16(kBytes, static_cast<unsigned int>(iHeight));
    kBytes += static_cast<char>(iBits);
    // Top row first; eight alpha bits in a 32-bit image.
    kBytes += static_cast<char>(iBits == 32 ? 0x28 : 0x20);
    for (uint32_t uiColor : kMap) PutColor(kBytes, uiColor, 3);
    for (uint32_t uiPixel : kPixels) {
        if (iBits == 8) {
            // The index is found before any padding entry because find returns the first match,
            // and it is at most 255.
            kBytes += static_cast<char>(std::find(kMap.begin(), kMap.end(), uiPixel) - kMap.begin());
        } else {
            PutColor(kBytes, uiPixel, iBits / 8);
        }
    }
    return kBytes;
}
