#include "platform/miles/MilesWavImage.h"

#include <cstring>

namespace {

constexpr uint16_t WAV_FORMAT_PCM = 1;
constexpr uint32_t RIFF_HEADER_BYTES = 12;
constexpr uint32_t CHUNK_HEADER_BYTES = 8;
constexpr uint32_t FORMAT_FIELDS_BYTES = 16;

// Little-endian fields at offsets the caller has checked against the image.
uint16_t ReadU16(const uint8_t* pucAt) { return static_cast<uint16_t>(pucAt[0] | (pucAt[1] << 8)); }
uint32_t ReadU32(const uint8_t* pucAt) {
    return uint32_t(pucAt[0]) | (uint32_t(pucAt[1]) << 8) | (uint32_t(pucAt[2]) << 16) | (uint32_t(pucAt[3]) << 24);
}

MilesWavImage::Result Fail(MilesWavImage::Result eResult, uint32_t uiOffset, uint32_t* puiOffset) {
    if (puiOffset) *puiOffset = uiOffset;
    return eResult;
}

}  // namespace

MilesWavImage::Result MilesWavImage::Read(const void* pImage, uint32_t uiImageBytes, MilesWavInfo& rkInfo,
                                          uint32_t* puiOffset) {
    const uint8_t* pucImage = static_cast<const uint8_t*>(pImage);
    if (!pucImage || uiImageBytes < RIFF_HEADER_BYTES) return Fail(WAV_TRUNCATED, 0, puiOffset);
    if (memcmp(pucImage, "RIFF", 4) != 0 || memcmp(pucImage + 8, "WAVE", 4) != 0) {
        return Fail(WAV_NOT_RIFF, 0, puiOffset);
    }
    // Writers that never went back to fill in the RIFF size leave it 0 or too large: the image
    // bounds the walk then. A plausible smaller RIFF size leaves trailing bytes out.
    const uint64_t ulRiffEnd = uint64_t(ReadU32(pucImage + 4)) + 8;
    const bool bRiffBounds = ulRiffEnd >= RIFF_HEADER_BYTES && ulRiffEnd < uiImageBytes;
    const uint32_t uiEnd = bRiffBounds ? static_cast<uint32_t>(ulRiffEnd) : uiImageBytes;

    const uint8_t* pucFormat = nullptr;
    uint32_t uiFormatBytes = 0;
    uint32_t uiFormatOffset = 0;
    const uint8_t* pucData = nullptr;
    uint32_t uiDataBytes = 0;
    uint32_t uiOffset = RIFF_HEADER_BYTES;
    // A tail too short for a chunk header is ignored.
    while (uiEnd - uiOffset >= CHUNK_HEADER_BYTES) {
        const uint8_t* pucChunk = pucImage + uiOffset;
        const uint32_t uiSize = ReadU32(pucChunk + 4);
        const uint32_t uiBodyOffset = uiOffset + CHUNK_HEADER_BYTES;
        if (uiSize > uiEnd - uiBodyOffset) return Fail(WAV_CHUNK_BEYOND_IMAGE, uiOffset, puiOffset);
        if (!pucFormat && memcmp(pucChunk, "fmt ", 4) == 0) {
            pucFormat = pucImage + uiBodyOffset;
            uiFormatBytes = uiSize;
            uiFormatOffset = uiOffset;
        } else if (!pucData && memcmp(pucChunk, "data", 4) == 0) {
            pucData = pucImage + uiBodyOffset;
            uiDataBytes = uiSize;
        }
        // The pad byte after an odd chunk may be missing at the very end of the image.
        const uint64_t ulNext = uint64_t(uiBodyOffset) + uiSize + (uiSize & 1);
        if (ulNext >= uiEnd) break;
        uiOffset = static_cast<uint32_t>(ulNext);
    }
    if (!pucFormat) return Fail(WAV_NO_FORMAT, uiOffset, puiOffset);
    if (uiFormatBytes < FORMAT_FIELDS_BYTES) return Fail(WAV_BAD_FORMAT, uiFormatOffset, puiOffset);
    if (!pucData) return Fail(WAV_NO_DATA, uiOffset, puiOffset);

    rkInfo = MilesWavInfo();
    const Result eFormat = ReadFormat(pucFormat, uiFormatBytes, rkInfo);
    if (eFormat != WAV_OK) return Fail(eFormat, uiFormatOffset, puiOffset);
    const uint16_t usFrameBytes = rkInfo.usBlockAlign;
    rkInfo.pData = pucData;
    rkInfo.uiFrames = uiDataBytes / usFrameBytes;
    // A partial frame at the end is left out.
    rkInfo.uiDataBytes = rkInfo.uiFrames * usFrameBytes;
    return WAV_OK;
}

MilesWavImage::Result MilesWavImage::ReadFormat(const uint8_t* pucFormat, uint32_t uiFormatBytes,
                                                MilesWavInfo& rkInfo) {
    if (!pucFormat || uiFormatBytes < FORMAT_FIELDS_BYTES) return WAV_BAD_FORMAT;
    const uint16_t usFormat = ReadU16(pucFormat);
    const uint16_t usChannels = ReadU16(pucFormat + 2);
    const uint32_t uiRate = ReadU32(pucFormat + 4);
    const uint16_t usBits = ReadU16(pucFormat + 14);
    if (usFormat != WAV_FORMAT_PCM || (usBits != 8 && usBits != 16) || (usChannels != 1 && usChannels != 2)) {
        return WAV_UNSUPPORTED_CODING;
    }
    if (uiRate < MIN_RATE || uiRate > MAX_RATE) return WAV_UNSUPPORTED_RATE;
    rkInfo.usFormat = usFormat;
    rkInfo.usChannels = usChannels;
    rkInfo.uiRate = uiRate;
    rkInfo.usBits = usBits;
    // The frame size follows from the coding; a block alignment that disagrees is not trusted.
    rkInfo.usBlockAlign = static_cast<uint16_t>(usChannels * (usBits / 8));
    return WAV_OK;
}

const char* MilesWavImage::Describe(Result eResult) {
    switch (eResult) {
        case WAV_OK: return "valid";
        case WAV_TRUNCATED: return "shorter than a RIFF header";
        case WAV_NOT_RIFF: return "not a RIFF WAVE image";
        case WAV_CHUNK_BEYOND_IMAGE: return "chunk runs past the image";
        case WAV_NO_FORMAT: return "no fmt chunk";
        case WAV_BAD_FORMAT: return "damaged fmt chunk";
        case WAV_NO_DATA: return "no data chunk";
        case WAV_UNSUPPORTED_CODING: return "coding other than 8- or 16-bit PCM, mono or stereo";
        case WAV_NO_FILE: return "file cannot be opened or read";
        case WAV_UNSUPPORTED_RATE: return "sample rate outside 1 Hz .. 384 kHz";
    }
    return "unknown";
}
