/*
 * Builds image files byte by byte for the reader tests and gives them an in-memory stream to read
 * from. MemoryStream reads from a moving position and appends every write at the end. The Put
 * helpers split integers into bytes in little- or big-endian order. Each format builder writes
 * every header field in order from its layout struct, so a test can set any field to any value,
 * then appends the payload. The SGI payload helpers build run-length tables whose offsets assume
 * the 512-byte header that BuildSgi writes.
 */
#include "tests/Libraries/SgSDK/support/ImageBuilders.h"

#include <algorithm>
#include <cstring>

namespace ImageBuilders {

size_t MemoryStream::Read(void* pvBuffer, size_t uiCount) {
    // Copies only what is left when fewer bytes remain than asked, and 0 at the end. The position
    // never passes the data size, because it advances only by what was copied.
    const size_t uiCopied = std::min(uiCount, m_kData.size() - m_uiPosition);
    if (uiCopied) memcpy(pvBuffer, m_kData.data() + m_uiPosition, uiCopied);
    m_uiPosition += uiCopied;
    return uiCopied;
}

size_t MemoryStream::Write(const void* pvBuffer, size_t uiCount) {
    const uint8_t* puc = static_cast<const uint8_t*>(pvBuffer);
    // Writes always append at the end, whatever the read position.
    m_kData.insert(m_kData.end(), puc, puc + uiCount);
    return uiCount;
}

void PutU8(Bytes& rkOut, uint32_t uiValue) { rkOut.push_back(static_cast<uint8_t>(uiValue)); }

void PutU16LE(Bytes& rkOut, uint32_t uiValue) {
    PutU8(rkOut, uiValue);
    PutU8(rkOut, uiValue >> 8);
}

// Built from two halves, low half first: 0x11223344 gives 44 33 22 11, while the big-endian
// versions give 11 22 33 44.
void PutU32LE(Bytes& rkOut, uint32_t uiValue) {
    PutU16LE(rkOut, uiValue);
    PutU16LE(rkOut, uiValue >> 16);
}

void PutU16BE(Bytes& rkOut, uint32_t uiValue) {
    PutU8(rkOut, uiValue >> 8);
    PutU8(rkOut, uiValue);
}

void PutU32BE(Bytes& rkOut, uint32_t uiValue) {
    PutU16BE(rkOut, uiValue >> 16);
    PutU16BE(rkOut, uiValue);
}

void PutBytes(Bytes& rkOut, const Bytes& kBytes) { rkOut.insert(rkOut.end(), kBytes.begin(), kBytes.end()); }

Bytes BuildBmp(const BmpLayout& kLayout) {
    // A non-negative iPixelOffset is written as given. Otherwise the offset is where the pixels
    // really start: 54 header bytes, four bytes per palette color, then the gap.
    const uint32_t uiOffset = kLayout.iPixelOffset >= 0
                                  ? static_cast<uint32_t>(kLayout.iPixelOffset)
                                  : static_cast<uint32_t>(54 + 4 * kLayout.kColors.size() + kLayout.uiGap);
    Bytes kOut;
    PutU16LE(kOut, kLayout.usMagic);
    // The file size field always counts the actual layout, even when the offset is overridden.
    PutU32LE(kOut, static_cast<uint32_t>(54 + 4 * kLayout.kColors.size() + kLayout.uiGap + kLayout.kPixels.size()));
    PutU16LE(kOut, 0);
    PutU16LE(kOut, 0);
    PutU32LE(kOut, uiOffset);
    // The 14 file-header bytes are written. The 40 here is the size of the info header that
    // follows, and together the two make the 54 used above.
    PutU32LE(kOut, 40);
    PutU32LE(kOut, static_cast<uint32_t>(kLayout.iWidth));
    PutU32LE(kOut, static_cast<uint32_t>(kLayout.iHeight));
    PutU16LE(kOut, 1);
    PutU16LE(kOut, kLayout.usBits);
    PutU32LE(kOut, kLayout.uiCompression);
    PutU32LE(kOut, static_cast<uint32_t>(kLayout.kPixels.size()));
    PutU32LE(kOut, 2835);
    PutU32LE(kOut, 2835);
    PutU32LE(kOut, kLayout.uiColorsUsed);
    PutU32LE(kOut, 0);
    for (uint32_t uiColor : kLayout.kColors) {
        // Each color is written low byte first with a zero fourth byte, so 0x00112233 becomes 33
        // 22 11 00.
        PutU8(kOut, uiColor);
        PutU8(kOut, uiColor >> 8);
        PutU8(kOut, uiColor >> 16);
        PutU8(kOut, 0);
    }
    // The gap bytes are 0xEE and sit between the palette and the pixels.
    kOut.insert(kOut.end(), kLayout.uiGap, 0xEE);
    PutBytes(kOut, kLayout.kPixels);
    return kOut;
}

Bytes PadRows(const std::vector<Bytes>& kRows) {
    Bytes kOut;
    for (const Bytes& kRow : kRows) {
        PutBytes(kOut, kRow);
        // Pads each row to a multiple of four bytes: a 6-byte row gets 2 zeros and an 8-byte row
        // gets none.
        kOut.insert(kOut.end(), (4 - kRow.size() % 4) % 4, 0);
    }
    return kOut;
}

Bytes BuildDds(const DdsLayout& kLayout) {
    Bytes kOut;
    PutU32LE(kOut, kLayout.uiMagic);
    // The 124 counts the header after the magic: seven 32-bit fields, 44 reserved bytes, the
    // 32-byte pixel format block, then 20 bytes of caps and padding.
    PutU32LE(kOut, 124);
    PutU32LE(kOut, kLayout.uiFlags);
    PutU32LE(kOut, kLayout.uiHeight);
    PutU32LE(kOut, kLayout.uiWidth);
    PutU32LE(kOut, static_cast<uint32_t>(kLayout.kData.size()));
    PutU32LE(kOut, kLayout.uiDepth);
    PutU32LE(kOut, kLayout.uiMipmapCount);
    kOut.insert(kOut.end(), 44, 0);
    PutU32LE(kOut, 32);
    PutU32LE(kOut, kLayout.uiPixelFlags);
    // Takes up to four characters of kFourCC and pads with spaces when it is shorter.
    for (size_t i = 0; i < 4; ++i) PutU8(kOut, i < kLayout.kFourCC.size() ? kLayout.kFourCC[i] : ' ');
    kOut.insert(kOut.end(), 20, 0);
    PutU32LE(kOut, kLayout.uiCaps1);
    PutU32LE(kOut, kLayout.uiCaps2);
    kOut.insert(kOut.end(), 12, 0);
    PutBytes(kOut, kLayout.kData);
    return kOut;
}

Bytes BuildSgi(const SgiLayout& kLayout) {
    Bytes kOut;
    PutU16BE(kOut, kLayout.usMagic);
    PutU8(kOut, kLayout.ucStorage);
    PutU8(kOut, kLayout.ucBytesPerChannel);
    PutU16BE(kOut, 3);
    PutU16BE(kOut, kLayout.usWidth);
    PutU16BE(kOut, kLayout.usHeight);
    PutU16BE(kOut, kLayout.usChannels);
    PutU32BE(kOut, 0);
    PutU32BE(kOut, 255);
    kOut.insert(kOut.end(), 84, 0);
    PutU32BE(kOut, 0);
    // With these 404 zero bytes the header reaches 512 bytes, where the payload starts.
    kOut.insert(kOut.end(), 404, 0);
    PutBytes(kOut, kLayout.kPayload);
    return kOut;
}

Bytes SgiRunLengthPayload(const std::vector<std::vector<Bytes>>& kRows) {
    size_t uiEntries = 0;
    for (const auto& kChannel : kRows) uiEntries += kChannel.size();
    Bytes kStarts, kLengths, kData;
    // Offsets count from the 512-byte header plus two tables of 4 bytes per row each. Three
    // channels of two rows give six entries, so the row data starts at byte 560.
    const uint32_t uiBase = static_cast<uint32_t>(512 + 8 * uiEntries);
    for (const auto& kChannel : kRows) {
        for (const Bytes& kRow : kChannel) {
            // Rows go channel by channel, so the start and length tables share one order.
            PutU32BE(kStarts, static_cast<uint32_t>(uiBase + kData.size()));
            PutU32BE(kLengths, static_cast<uint32_t>(kRow.size()));
            PutBytes(kData, kRow);
        }
    }
    Bytes kOut = kStarts;
    PutBytes(kOut, kLengths);
    PutBytes(kOut, kData);
    return kOut;
}

Bytes SgiLiteralRow(const Bytes& kValues) {
    Bytes kOut;
    // A literal run: the count with the high bit set, then the values, then a zero byte that ends
    // the row. The count shares the byte with that bit, so a row holds at most 127 values.
    PutU8(kOut, 0x80 | static_cast<uint32_t>(kValues.size()));
    PutBytes(kOut, kValues);
    PutU8(kOut, 0);
    return kOut;
}

Bytes BuildTga(const TgaLayout& kLayout) {
    Bytes kOut;
    // The ID length is cut to 8 bits. The 18-byte header is followed by the ID, the color map and
    // the pixels, in that order.
    PutU8(kOut, static_cast<uint32_t>(kLayout.kId.size()));
    PutU8(kOut, kLayout.ucColorMapType);
    PutU8(kOut, kLayout.ucImageType);
    PutU16LE(kOut, kLayout.usColorMapFirst);
    PutU16LE(kOut, kLayout.usColorMapLength);
    PutU8(kOut, kLayout.ucColorMapBits);
    // The origin x and y are both zero.
    PutU16LE(kOut, 0);
    PutU16LE(kOut, 0);
    PutU16LE(kOut, kLayout.usWidth);
    PutU16LE(kOut, kLayout.usHeight);
    PutU8(kOut, kLayout.ucDepth);
    PutU8(kOut, kLayout.ucDescriptor);
    PutBytes(kOut, kLayout.kId);
    PutBytes(kOut, kLayout.kColorMap);
    PutBytes(kOut, kLayout.kPixels);
    return kOut;
}

}  // namespace ImageBuilders
