#pragma once
// Reads WAV images held in memory: the RIFF chunks are walked for "fmt " and "data" in any order,
// odd chunk sizes padded, every size checked against the image before it is used. The layer
// plays PCM only: 8-bit unsigned or 16-bit signed samples, mono or stereo, at 1 Hz .. 384 kHz.
#include <cstdint>

#include "platform/miles/Miles.h"

class MilesWavImage {
public:
    enum Result {
        WAV_OK = 0,
        WAV_TRUNCATED,           // shorter than a RIFF header
        WAV_NOT_RIFF,            // no "RIFF" ... "WAVE" header
        WAV_CHUNK_BEYOND_IMAGE,  // a chunk's size runs past the image
        WAV_NO_FORMAT,           // no "fmt " chunk
        WAV_BAD_FORMAT,          // a "fmt " chunk too short
        WAV_NO_DATA,             // no "data" chunk
        WAV_UNSUPPORTED_CODING,  // not PCM, or not 8/16 bits, or not mono/stereo
        WAV_NO_FILE,             // a streamed file that cannot be opened or read
        WAV_UNSUPPORTED_RATE,    // a sample rate outside MIN_RATE .. MAX_RATE
    };
    // Rates the layer plays. OpenAL takes a buffer's rate as a signed int and refuses what does not
    // fit; rates above the highest any sound card or recorder uses are damage, not sound.
    static constexpr uint32_t MIN_RATE = 1;
    static constexpr uint32_t MAX_RATE = 384000;

    // Fills info when the result is WAV_OK; puiOffset, when given, receives the image offset where
    // a damaged image went wrong.
    static Result Read(const void* pImage, uint32_t uiImageBytes, MilesWavInfo& rkInfo, uint32_t* puiOffset = nullptr);
    // Checks a "fmt " chunk's body and fills the format fields of info (rate, channels, bits, frame
    // bytes); the data fields are left alone.
    static Result ReadFormat(const uint8_t* pucFormat, uint32_t uiFormatBytes, MilesWavInfo& rkInfo);
    // A short text for log lines.
    static const char* Describe(Result eResult);
};
