#pragma once
// Byte builders for the image files the engine reads, and a memory stream to read them from.
// Each builder writes exactly the fields it is given, so tests can make damaged files as easily
// as sound ones.
#include <cstdint>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgBinaryStream.h"

namespace ImageBuilders {

using Bytes = std::vector<uint8_t>;

// Reads from a byte vector; writes append to it.
class MemoryStream : public SgBinaryStream {
public:
    explicit MemoryStream(Bytes kData = {}) : m_kData(std::move(kData)) {}
    bool IsGood() const override { return true; }
    size_t Read(void* pvBuffer, size_t uiCount) override;
    size_t Write(const void* pvBuffer, size_t uiCount) override;
    size_t GetPosition() const { return m_uiPosition; }
    const Bytes& GetData() const { return m_kData; }

private:
    Bytes m_kData;
    size_t m_uiPosition = 0;
};

void PutU8(Bytes& rkOut, uint32_t uiValue);
void PutU16LE(Bytes& rkOut, uint32_t uiValue);
void PutU32LE(Bytes& rkOut, uint32_t uiValue);
void PutU16BE(Bytes& rkOut, uint32_t uiValue);
void PutU32BE(Bytes& rkOut, uint32_t uiValue);
void PutBytes(Bytes& rkOut, const Bytes& kBytes);

// Windows bitmap with the 54-byte header. Colours are 0xRRGGBB, written B, G, R, 0. The pixel
// offset is 54 + 4 x the colours written + the gap unless given.
struct BmpLayout {
    uint16_t usMagic = 0x4D42;
    int32_t iWidth = 1;
    int32_t iHeight = 1;  // negative: top-down rows
    uint16_t usBits = 24;
    uint32_t uiCompression = 0;
    uint32_t uiColorsUsed = 0;
    std::vector<uint32_t> kColors;
    uint32_t uiGap = 0;
    int64_t iPixelOffset = -1;
    Bytes kPixels;  // rows as stored, padding included
};
Bytes BuildBmp(const BmpLayout& kLayout);
// Joins file rows, padding each to a multiple of four bytes.
Bytes PadRows(const std::vector<Bytes>& kRows);

// DirectDraw surface: the 128-byte header, then the block data.
struct DdsLayout {
    uint32_t uiMagic = 0x20534444;
    uint32_t uiFlags = 0x81007;
    uint32_t uiHeight = 4;
    uint32_t uiWidth = 4;
    uint32_t uiDepth = 0;
    uint32_t uiMipmapCount = 0;
    uint32_t uiPixelFlags = 0x4;
    std::string kFourCC = "DXT1";
    uint32_t uiCaps1 = 0x1000;
    uint32_t uiCaps2 = 0;
    Bytes kData;
};
Bytes BuildDds(const DdsLayout& kLayout);

// SGI image: the 512-byte big-endian header followed by the payload.
struct SgiLayout {
    uint16_t usMagic = 474;
    uint8_t ucStorage = 0;  // 0 verbatim, 1 run-length
    uint8_t ucBytesPerChannel = 1;
    uint16_t usWidth = 1;
    uint16_t usHeight = 1;
    uint16_t usChannels = 3;
    Bytes kPayload;
};
Bytes BuildSgi(const SgiLayout& kLayout);
// Run-length payload: the start and length tables and the run data of the encoded rows, given
// channel by channel, bottom row first (rows[channel][row]).
Bytes SgiRunLengthPayload(const std::vector<std::vector<Bytes>>& kRows);
// One literal packet per row and the terminating zero (one-byte values).
Bytes SgiLiteralRow(const Bytes& kValues);

// Targa file: the 18-byte header, the image id, the colour map and the pixels as given.
struct TgaLayout {
    Bytes kId;
    uint8_t ucColorMapType = 0;
    uint8_t ucImageType = 2;
    uint16_t usColorMapFirst = 0;
    uint16_t usColorMapLength = 0;
    uint8_t ucColorMapBits = 0;
    uint16_t usWidth = 1;
    uint16_t usHeight = 1;
    uint8_t ucDepth = 24;
    uint8_t ucDescriptor = 0;
    Bytes kColorMap;
    Bytes kPixels;
};
Bytes BuildTga(const TgaLayout& kLayout);

}  // namespace ImageBuilders
