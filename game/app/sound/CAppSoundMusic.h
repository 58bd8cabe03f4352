#pragma once
// The application's music player: one music source, played looped, whose loudness is faded on the
// sound group "MUSIC_FADE" so that the user's music volume (group "MUSIC") is never touched by a
// fade. A track that ends by itself is started again by the next update unless it was stopped on
// request.
//
// Life: empty; Load (source made, silent); Restart (playing, fading in); Stop (stopped on
// request, fade group at 1.0); Unload (empty again). Without a source the operations only reset
// the flags.
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "sound/CSndSource.h"

class CAppSoundManager;

class CAppSoundMusic : public CVeskObjectNoCopy {
public:
    // Fades shorter than this are applied at once.
    static constexpr float kMinFadeSeconds = 0.001f;

    explicit CAppSoundMusic(CAppSoundManager* pkOwner) : m_pkOwner(pkOwner) {}
    virtual ~CAppSoundMusic();

    // Stops, then makes a 2D source of the sound type for listener 0 the music; does not play it.
    void Load(const VeskString& kSoundType);
    void Unload();
    // Plays the music looped from the start, fading in from silence over one second.
    void Restart();
    void Stop();
    // Both levels clamped to 0..1; the fade group jumps to the start level and moves towards the
    // end level by the next updates.
    void Fade(float fFrom, float fTo, float fSeconds);
    // A fade from the fade group's current level.
    void FadeTo(float fTo, float fSeconds);
    // The user's music volume, clamped to 0..1 (NaN gives 0).
    void SetVolume(float fVolume);
    // Advances a fade, then restarts a track that ended by itself.
    void Update(float fFrameTime);

    CSndSource* GetSource() const { return m_spSource.Get(); }
    bool IsFading() const { return m_bFading; }
    float GetFadeTarget() const { return m_fFadeTarget; }
    float GetFadeRate() const { return m_fFadeRate; }
    bool IsStoppedOnRequest() const { return m_bStoppedOnRequest; }

private:
    CAppSoundManager* m_pkOwner;
    CVeskRCPtr<CSndSource> m_spSource;
    bool m_bFading = false;
    float m_fFadeTarget = 1.0f;
    // Level per second.
    float m_fFadeRate = 0.0f;
    bool m_bWasPlaying = false;
    bool m_bPlaying = false;
    bool m_bStoppedOnRequest = false;
};
