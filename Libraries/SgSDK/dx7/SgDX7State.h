#pragma once
// Process-wide state of the Direct3D 7 renderer: the last-error text, the device list with its
// defaults, the live DirectDraw objects and the time of the last present.
#include "Libraries/SgSDK/core/SgTPointerList.h"

class SgDX7DeviceDesc;
class SgDX7DirectDraw;

struct SgDX7State {
    // At most 255 characters and a terminating zero.
    char m_acLastError[256] = {};
    SgTPointerList<SgDX7DeviceDesc*>* m_pkDeviceList = nullptr;
    SgDX7DeviceDesc* m_pkDefaultWindowed = nullptr;
    SgDX7DeviceDesc* m_pkDefaultFullscreen = nullptr;
    SgDX7DeviceDesc* m_pkDefaultSoftware = nullptr;
    // Live DirectDraw objects; their count chooses the full-screen cooperative level.
    SgTPointerList<SgDX7DirectDraw*> m_kLiveDirectDraws;
    // The frame-rate cap's stored time.
    bool m_bFrameTimeStored = false;
    float m_fLastFrameTime = 0.0f;
    // The game's texture questions (SgDX7TextureHooks); null: the defaults.
    bool (*m_pfnOverMaximumSize)(unsigned int, unsigned int) = nullptr;
    unsigned int (*m_pfnExtraSkipLevels)(unsigned int, unsigned int) = nullptr;

    static SgDX7State& Get();
    // Back to a fresh run: the device list is destroyed, the texts and times forgotten.
    static void ResetForTests();
};

// Copies at most 255 characters of the text into the last-error text; null empties it.
void SgDX7SetLastError(const char* pcText);
