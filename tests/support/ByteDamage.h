#pragma once
// Damaged copies of valid file bytes for the robustness tests: cut short, a 32-bit word
// overwritten, bytes flipped by a seeded generator. Every copy is made from the same valid bytes,
// so a failing variant is reproduced by its offset, word or seed alone.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskRandom.h"

namespace ByteDamage {

// What a damaged count, size or index field holds: all ones (-1), the sign bit alone, the largest
// positive value, and sizes far beyond any test file.
inline constexpr uint32_t kBadWords[] = {0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu, 0x00FFFFFFu};

// Up to uiCount offsets spread evenly over [uiFrom, uiTo); every offset when the range is smaller.
inline std::vector<size_t> SpreadOffsets(size_t uiFrom, size_t uiTo, size_t uiCount) {
    std::vector<size_t> kOffsets;
    if (uiTo <= uiFrom || uiCount == 0) return kOffsets;
    const size_t uiRange = uiTo - uiFrom;
    if (uiRange <= uiCount) {
        for (size_t i = uiFrom; i < uiTo; ++i) kOffsets.push_back(i);
        return kOffsets;
    }
    for (size_t i = 0; i < uiCount; ++i) kOffsets.push_back(uiFrom + i * uiRange / uiCount);
    return kOffsets;
}

// The bytes with the little-endian value of uiWidth bytes (1, 2 or 4) written at the offset;
// what would lie past the end is left out.
inline std::string WithValue(std::string kBytes, size_t uiAt, uint32_t uiValue, size_t uiWidth) {
    for (size_t i = 0; i < uiWidth && uiAt + i < kBytes.size(); ++i)
        kBytes[uiAt + i] = static_cast<char>((uiValue >> (8 * i)) & 0xFF);
    return kBytes;
}
inline std::string WithWord(const std::string& kBytes, size_t uiAt, uint32_t uiValue) {
    return WithValue(kBytes, uiAt, uiValue, 4);
}

// Values a damaged byte of a header holds.
inline constexpr uint32_t kBadBytes[] = {0x00u, 0x01u, 0x7Fu, 0x80u, 0xFFu};

// The bytes with iFlips bytes in [uiFrom, uiTo) changed (each xor a non-zero value), positions and
// values drawn from the generator seeded with uiSeed.
inline std::string Flipped(std::string kBytes, uint32_t uiSeed, size_t uiFrom, size_t uiTo, int iFlips) {
    if (uiTo > kBytes.size()) uiTo = kBytes.size();
    if (uiTo <= uiFrom) return kBytes;
    CVeskRandom kRandom(uiSeed);
    const size_t uiRange = uiTo - uiFrom;
    for (int i = 0; i < iFlips; ++i) {
        // Two draws of 15 bits reach every position of files up to a gigabyte.
        const size_t uiDraw = (static_cast<size_t>(kRandom.Next()) << 15) | static_cast<size_t>(kRandom.Next());
        const size_t uiAt = uiFrom + uiDraw % uiRange;
        kBytes[uiAt] = static_cast<char>(static_cast<unsigned char>(kBytes[uiAt]) ^ (1 + kRandom.NextBelow(255)));
    }
    return kBytes;
}

}  // namespace ByteDamage
