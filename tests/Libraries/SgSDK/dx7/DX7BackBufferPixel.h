#pragma once
// Reading what the OpenGL device drew: one pixel of the renderer's current target and a colour
// comparison with a tolerance, for the pixel tests of the engine and of the game side.
#include <cstdint>
#include <cstring>
#include <vector>

#include "Libraries/SgSDK/dx7/SgDX7Renderer.h"
#include "platform/d3d7/IDirectDrawSurface7.h"

// The current target's pixel as 0xRRGGBB, x from the left and y from the top; 0xDEADBEEF when it
// cannot be read.
inline uint32_t ReadBackBufferPixel(SgDX7Renderer* pkRenderer, int iX, int iY) {
    IDirectDrawSurface7* pkBack = pkRenderer->GetBackBufferSurface();
    DDSURFACEDESC2 kDesc{};
    kDesc.dwSize = sizeof(kDesc);
    if (!pkBack || FAILED(pkBack->Lock(nullptr, &kDesc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr))) return 0xDEADBEEF;
    const auto* pucRow = static_cast<const uint8_t*>(kDesc.lpSurface) + static_cast<size_t>(iY) * kDesc.lPitch;
    uint32_t uiColor = 0xDEADBEEF;
    if (kDesc.ddpfPixelFormat.dwRGBBitCount == 32) {
        std::memcpy(&uiColor, pucRow + 4 * iX, 4);
        uiColor &= 0xFFFFFF;
    } else if (kDesc.ddpfPixelFormat.dwRGBBitCount == 16) {
        uint16_t usPixel;
        std::memcpy(&usPixel, pucRow + 2 * iX, 2);
        uiColor = ((usPixel >> 11) * 255 / 31) << 16 | (((usPixel >> 5) & 63) * 255 / 63) << 8 | ((usPixel & 31) * 255 / 31);
    }
    pkBack->Unlock(nullptr);
    return uiColor;
}

// The whole current target of a 32-bit device, row by row from the top, each pixel as 0xRRGGBB;
// false when it cannot be read.
inline bool ReadBackBuffer(SgDX7Renderer* pkRenderer, int iWidth, int iHeight, std::vector<uint32_t>& kPixels) {
    kPixels.assign(static_cast<size_t>(iWidth) * static_cast<size_t>(iHeight), 0);
    IDirectDrawSurface7* pkBack = pkRenderer->GetBackBufferSurface();
    DDSURFACEDESC2 kDesc{};
    kDesc.dwSize = sizeof(kDesc);
    if (!pkBack || FAILED(pkBack->Lock(nullptr, &kDesc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr))) return false;
    const bool bRead = kDesc.ddpfPixelFormat.dwRGBBitCount == 32;
    for (int y = 0; bRead && y < iHeight; ++y) {
        const auto* pucRow = static_cast<const uint8_t*>(kDesc.lpSurface) + static_cast<size_t>(y) * kDesc.lPitch;
        std::memcpy(&kPixels[static_cast<size_t>(y) * static_cast<size_t>(iWidth)], pucRow, static_cast<size_t>(4 * iWidth));
    }
    pkBack->Unlock(nullptr);
    for (uint32_t& uiPixel : kPixels) uiPixel &= 0xFFFFFF;
    return bRead;
}

// Every channel within 8 of the expected one.
inline bool PixelNear(uint32_t uiActual, uint32_t uiExpected) {
    for (int iShift = 0; iShift < 24; iShift += 8) {
        const int iDifference = static_cast<int>((uiActual >> iShift) & 0xFF) - static_cast<int>((uiExpected >> iShift) & 0xFF);
        if (iDifference > 8 || iDifference < -8) return false;
    }
    return true;
}
