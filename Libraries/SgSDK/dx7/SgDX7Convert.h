#pragma once
// Conversions the parts of the DirectX 7 renderer share.
#include <cmath>
#include <cstdint>

#include "platform/d3d7/D3D7Types.h"

// A colour channel in [0, 1] as a byte: rounded to the nearest, clamped to 0..255, and 0 for
// what is no number.
inline uint32_t SgDX7RoundedChannel(float fValue) {
    const float fScaled = std::nearbyint(fValue * 255.0f);
    if (!(fScaled > 0.0f)) return 0;
    return fScaled >= 255.0f ? 255u : static_cast<uint32_t>(fScaled);
}

inline D3DMATRIX SgDX7IdentityMatrix() {
    D3DMATRIX kMatrix;
    for (int i = 0; i < 4; ++i) kMatrix.m[i][i] = 1.0f;
    return kMatrix;
}
