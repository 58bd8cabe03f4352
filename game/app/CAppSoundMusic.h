#pragma once
// The application's music player: one looped track, faded between volumes.
//
// Until the sound manager plays music it keeps only what was asked of it (the track, whether it
// plays and the volume it fades to), so that the game's states can be followed.
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/VeskString.h"

class CAppSoundMusic : public CVeskObjectNoCopy {
public:
    CAppSoundMusic() = default;
    ~CAppSoundMusic() = default;

    bool Load(const char* pcName);
    // Plays from the start, fading from one volume to the other over the time (seconds).
    void Restart(bool bLoop, float fFromVolume, float fToVolume, float fSeconds);
    void FadeTo(float fVolume, float fSeconds);
    void Stop();

    const VeskString& GetName() const { return m_kName; }
    bool IsPlaying() const { return m_bPlaying; }
    bool IsLooping() const { return m_bLooping; }
    // The volume of the last fade asked for.
    float GetTargetVolume() const { return m_fTargetVolume; }
    int GetFadeCount() const { return m_iFadeCount; }

private:
    VeskString m_kName;
    bool m_bPlaying = false;
    bool m_bLooping = false;
    float m_fTargetVolume = 1.0f;
    int m_iFadeCount = 0;
};
