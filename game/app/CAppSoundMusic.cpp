/*
 * Records music requests: the track name, the play and loop flags, the volume last faded to and
 * the number of fades.
 */
#include "game/app/CAppSoundMusic.h"

bool CAppSoundMusic::Load(const char* pcName) {
    // A null name is stored as an empty string; loading always reports success.
    m_kName = VeskString(pcName ? pcName : "");
    return true;
}

// Of the fade, only the volume faded to is kept.
void CAppSoundMusic::Restart(bool bLoop, float, float fToVolume, float) {
    m_bPlaying = true;
    m_bLooping = bLoop;
    m_fTargetVolume = fToVolume;
}

void CAppSoundMusic::FadeTo(float fVolume, float) {
    m_fTargetVolume = fVolume;
    ++m_iFadeCount;
}

void CAppSoundMusic::Stop() { m_bPlaying = false; }
