#pragma once
// The options of the saved progress.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskObject.h"

class CAppGameDataOptions : public CVeskObjectNoCopy {
public:
    // The new-game values.
    void Reset() {
        m_fMusicVolume = 1.0f;
        m_fEffectsVolume = 1.0f;
        m_iPresetPlayer1 = 1;
        m_iPresetPlayer2 = 4;
        m_byOptionFlag = 1;
        m_fSensitivity = 0.5f;
        m_iResolutionIndex = 7;
        m_iColorDepth = 0;
        m_iQuality = 1;
    }

    // A volume as the sound groups take it: 0..1, and 0 for anything that is no number.
    static float ClampVolume(float fVolume) {
        if (!(fVolume >= 0.0f)) return 0.0f;
        return fVolume > 1.0f ? 1.0f : fVolume;
    }

    // 0..1 as the menus set them and as a saved file is read back.
    float m_fMusicVolume = 1.0f;
    float m_fEffectsVolume = 1.0f;
    // Controller preset Ids.
    int32_t m_iPresetPlayer1 = 1;
    int32_t m_iPresetPlayer2 = 4;
    // Copied into the run settings' option flag.
    uint8_t m_byOptionFlag = 1;
    float m_fSensitivity = 0.5f;
    int32_t m_iResolutionIndex = 7;
    // The colour depth index the intro applies: 0 for 16 bits, 1 for 32.
    int32_t m_iColorDepth = 0;
    // The graphics quality the options window offers.
    int32_t m_iQuality = 1;
};
