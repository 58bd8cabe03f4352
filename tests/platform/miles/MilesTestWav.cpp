/*
 * Writes little-endian WAV images and measures rendered output. MilesTestFormat lays out a 16-byte
 * fmt body, MilesTestRiff frames chunks into a RIFF WAVE image and patches its size last, and
 * MilesTestWav16 joins them for 16-bit PCM. MilesTestTone makes the sine, and the measures read
 * interleaved stereo floats at index 2 * frame + channel.
 */
#include "tests/platform/miles/MilesTestWav.h"

#include <algorithm>
#include <cmath>

namespace {

void PutU16(std::vector<uint8_t>& rkOut, uint16_t usValue) {
    rkOut.push_back(uint8_t(usValue));
    rkOut.push_back(uint8_t(usValue >> 8));
}

void PutU32(std::vector<uint8_t>& rkOut, uint32_t uiValue) {
    PutU16(rkOut, uint16_t(uiValue));
    PutU16(rkOut, uint16_t(uiValue >> 16));
}

}  // namespace

std::vector<uint8_t> MilesTestFormat(uint16_t usFormat, uint16_t usChannels, uint32_t uiRate, uint16_t usBits) {
    std::vector<uint8_t> kBody;
    // Bytes per frame, bits rounded up to whole bytes: 8-bit stereo gives 2, 24-bit mono 3, 4-bit
    // mono 1.
    const uint16_t usBlock = uint16_t(usChannels * ((usBits + 7) / 8));
    PutU16(kBody, usFormat);
    PutU16(kBody, usChannels);
    PutU32(kBody, uiRate);
    PutU32(kBody, uiRate * usBlock);
    PutU16(kBody, usBlock);
    PutU16(kBody, usBits);
    return kBody;
}

std::vector<uint8_t> MilesTestRiff(const std::vector<MilesTestChunk>& kChunks) {
    std::vector<uint8_t> kImage = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const MilesTestChunk& kChunk : kChunks) {
        kImage.insert(kImage.end(), kChunk.m_kId.begin(), kChunk.m_kId.end());
        PutU32(kImage, uint32_t(kChunk.m_kBody.size()));
        kImage.insert(kImage.end(), kChunk.m_kBody.begin(), kChunk.m_kBody.end());
        // The pad byte is left out of the chunk's size but counted in the RIFF size.
        if (kChunk.m_kBody.size() & 1) kImage.push_back(0);
    }
    // Everything after the 8-byte RIFF id and size: a 16-byte fmt and 8-byte data make a 52-byte
    // image with size 44.
    const uint32_t uiRiffSize = uint32_t(kImage.size() - 8);
    for (int i = 0; i < 4; ++i) kImage[4 + i] = uint8_t(uiRiffSize >> (8 * i));
    return kImage;
}

std::vector<uint8_t> MilesTestWav16(uint32_t uiRate, uint16_t usChannels, const std::vector<int16_t>& kSamples) {
    std::vector<uint8_t> kData;
    for (int16_t sSample : kSamples) PutU16(kData, uint16_t(sSample));
    return MilesTestRiff({{"fmt ", MilesTestFormat(1, usChannels, uiRate, 16)}, {"data", kData}});
}

std::vector<int16_t> MilesTestTone(uint32_t uiFrames, float fPeriodFrames, float fAmplitude, uint32_t uiSilentFrames) {
    std::vector<int16_t> kSamples(uiFrames + uiSilentFrames, 0);
    for (uint32_t i = 0; i < uiFrames; ++i) {
        const double dPhase = 2.0 * M_PI * double(i) / double(fPeriodFrames);
        // Amplitude 0.25 peaks at 8192, 8191.75 rounded.
        kSamples[i] = int16_t(std::lround(std::sin(dPhase) * fAmplitude * 32767.0));
    }
    return kSamples;
}

float MilesTestRms(const std::vector<float>& kFrames, int iChannel, uint32_t uiFrom, uint32_t uiTo) {
    double dSum = 0.0;
    for (uint32_t i = uiFrom; i < uiTo; ++i) dSum += double(kFrames[2 * i + iChannel]) * kFrames[2 * i + iChannel];
    // An empty range gives 0 rather than dividing by zero.
    return uiTo > uiFrom ? float(std::sqrt(dSum / (uiTo - uiFrom))) : 0.0f;
}

float MilesTestPeak(const std::vector<float>& kFrames, int iChannel, uint32_t uiFrom, uint32_t uiTo) {
    float fPeak = 0.0f;
    for (uint32_t i = uiFrom; i < uiTo; ++i) fPeak = std::max(fPeak, std::fabs(kFrames[2 * i + iChannel]));
    return fPeak;
}

int MilesTestZeroCrossings(const std::vector<float>& kFrames, int iChannel, uint32_t uiFrom, uint32_t uiTo) {
    int iCrossings = 0;
    // Each frame is compared with the one before; 0.0 counts as positive.
    for (uint32_t i = uiFrom + 1; i < uiTo; ++i) {
        const bool bBefore = kFrames[2 * (i - 1) + iChannel] >= 0.0f;
        const bool bNow = kFrames[2 * i + iChannel] >= 0.0f;
        iCrossings += bBefore != bNow ? 1 : 0;
    }
    return iCrossings;
}
