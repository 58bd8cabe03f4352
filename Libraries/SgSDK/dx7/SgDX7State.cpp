/*
 * Keeps the single renderer state in a function-local static created on first Get, clears it for
 * tests, and writes the bounded last-error text.
 */
#include "Libraries/SgSDK/dx7/SgDX7State.h"

#include <cstring>

#include "Libraries/SgSDK/dx7/SgDX7DeviceDesc.h"

SgDX7State& SgDX7State::Get() {
    static SgDX7State s_kState;
    return s_kState;
}

void SgDX7State::ResetForTests() {
    SgDX7DestroyDeviceList();
    SgDX7State& rkState = Get();
    rkState.m_acLastError[0] = '\0';
    rkState.m_kLiveDirectDraws.RemoveAll();
    rkState.m_bFrameTimeStored = false;
    rkState.m_fLastFrameTime = 0.0f;
    rkState.m_pfnOverMaximumSize = nullptr;
    rkState.m_pfnExtraSkipLevels = nullptr;
}

void SgDX7SetLastError(const char* pcText) {
    char* pcError = SgDX7State::Get().m_acLastError;
    if (!pcText) {
        pcError[0] = '\0';
        return;
    }
    // A text of 255 or more characters is cut to its first 255 and terminated explicitly, because
    // strncpy then writes no zero.
    std::strncpy(pcError, pcText, 255);
    pcError[255] = '\0';
}
