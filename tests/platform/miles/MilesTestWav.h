#pragma once
// WAV images and rendered-output measures for the sound layer's tests.
#include <cstdint>
#include <string>
#include <vector>

struct MilesTestChunk {
    std::string m_kId;
    std::vector<uint8_t> m_kBody;
};

// A "fmt " body.
std::vector<uint8_t> MilesTestFormat(uint16_t usFormat, uint16_t usChannels, uint32_t uiRate, uint16_t usBits);
// A RIFF WAVE image of the chunks in order, odd bodies followed by their pad byte.
std::vector<uint8_t> MilesTestRiff(const std::vector<MilesTestChunk>& kChunks);
// A 16-bit PCM image of interleaved samples.
std::vector<uint8_t> MilesTestWav16(uint32_t uiRate, uint16_t usChannels, const std::vector<int16_t>& kSamples);
// A mono sine of the given period in frames, amplitude as a fraction of full scale, followed by
// silent frames.
std::vector<int16_t> MilesTestTone(uint32_t uiFrames, float fPeriodFrames, float fAmplitude, uint32_t uiSilentFrames = 0);

// Measures of interleaved stereo float frames, over frames [uiFrom, uiTo); channel 0 left.
float MilesTestRms(const std::vector<float>& kFrames, int iChannel, uint32_t uiFrom, uint32_t uiTo);
float MilesTestPeak(const std::vector<float>& kFrames, int iChannel, uint32_t uiFrom, uint32_t uiTo);
int MilesTestZeroCrossings(const std::vector<float>& kFrames, int iChannel, uint32_t uiFrom, uint32_t uiTo);
