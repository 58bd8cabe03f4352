/*
 * Implements the music player's looped source and its fade, which is kept as a target level and a
 * rate per second on the "MUSIC_FADE" group and advanced by Update. Load, Restart and Fade all set
 * the fade state, and Stop puts the fade group back to full so the next track does not start
 * silent.
 */
#include "game/app/sound/CAppSoundMusic.h"

#include "game/app/sound/CAppSoundManager.h"
#include "sound/CSndEnginePC.h"

namespace {

// NaN is no level at all: silence.
float ClampMusic01(float f) { return !(f >= 0.0f) ? 0.0f : (f > 1.0f ? 1.0f : f); }

}  // namespace

CAppSoundMusic::~CAppSoundMusic() { m_spSource.Release(); }

void CAppSoundMusic::Load(const VeskString& kSoundType) {
    Stop();
    // The fade is reset to full with no rate; the new source stays stopped until Restart.
    m_spSource = GetSndEngine()->CreateSource(kSoundType, false, CSndListenerId(0));
    m_fFadeTarget = 1.0f;
    m_fFadeRate = 0.0f;
}

void CAppSoundMusic::Unload() {
    Stop();
    m_spSource.Release();
}

void CAppSoundMusic::Restart() {
    if (!m_spSource.IsValid()) return;
    m_spSource->Play(true);
    // Both play flags are cleared so Update does not see an earlier playing state; clearing the
    // stop request lets a track that ends by itself be restarted.
    m_bWasPlaying = false;
    m_bPlaying = false;
    m_bStoppedOnRequest = false;
    Fade(0.0f, 1.0f, 1.0f);
}

void CAppSoundMusic::Stop() {
    if (m_spSource.IsValid()) {
        m_pkOwner->SetGroupVolume(CAppSoundManager::GROUP_MUSIC_FADE, 1.0f);
        m_spSource->Stop();
    }
    m_bWasPlaying = false;
    m_bPlaying = false;
    m_bStoppedOnRequest = true;
    m_bFading = false;
}

void CAppSoundMusic::Fade(float fFrom, float fTo, float fSeconds) {
    fFrom = ClampMusic01(fFrom);
    fTo = ClampMusic01(fTo);
    m_fFadeTarget = fTo;
    // Example: Fade(0, 1, 0.0005) sets the fade group straight to 1 and leaves no fade running.
    if (fSeconds < kMinFadeSeconds) {
        m_fFadeRate = 0.0f;
        m_bFading = false;
        m_pkOwner->SetGroupVolume(CAppSoundManager::GROUP_MUSIC_FADE, fTo);
        return;
    }
    // Example: Fade(0, 1, 1) gives a rate of 1 per second; with frames of 1/60 s the level reaches
    // 1 after about 60 updates and the fade ends.
    m_fFadeRate = (fTo - fFrom) / fSeconds;
    m_bFading = true;
    m_pkOwner->SetGroupVolume(CAppSoundManager::GROUP_MUSIC_FADE, fFrom);
}

void CAppSoundMusic::FadeTo(float fTo, float fSeconds) {
    Fade(m_pkOwner->GetGroupVolume(CAppSoundManager::GROUP_MUSIC_FADE), fTo, fSeconds);
}

void CAppSoundMusic::SetVolume(float fVolume) {
    m_pkOwner->SetGroupVolume(CAppSoundManager::GROUP_MUSIC, ClampMusic01(fVolume));
}

void CAppSoundMusic::Update(float fFrameTime) {
    if (m_bFading) {
        float fLevel = m_pkOwner->GetGroupVolume(CAppSoundManager::GROUP_MUSIC_FADE) + m_fFadeRate * fFrameTime;
        // The level is clamped to the target in the fade's direction, so the equality test below
        // ends the fade exactly there.
        if (m_fFadeRate > 0.0f && fLevel > m_fFadeTarget) fLevel = m_fFadeTarget;
        if (m_fFadeRate < 0.0f && fLevel < m_fFadeTarget) fLevel = m_fFadeTarget;
        m_pkOwner->SetGroupVolume(CAppSoundManager::GROUP_MUSIC_FADE, fLevel);
        if (fLevel == m_fFadeTarget) m_bFading = false;
    }
    if (m_spSource.IsValid()) {
        m_bWasPlaying = m_bPlaying;
        m_bPlaying = m_spSource->IsPlaying();
        // Only a falling edge of IsPlaying, with no stop request, restarts the loop.
        if (m_bWasPlaying && !m_bPlaying && !m_bStoppedOnRequest) m_spSource->Play(true);
    }
}
