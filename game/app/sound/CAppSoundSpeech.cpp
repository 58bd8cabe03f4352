#include "game/app/sound/CAppSoundSpeech.h"

#include "game/app/sound/CAppSoundManager.h"
#include "sound/CSndEnginePC.h"

CAppSoundSpeech::~CAppSoundSpeech() { Stop(); }

bool CAppSoundSpeech::Play(const VeskString& kSoundType) {
    Stop();
    // Read after Stop, so a speech cut off by another one saves the level the first one restored.
    m_fRestoreLevel = m_pkOwner->GetGroupVolume(CAppSoundManager::GROUP_MUSIC_FADE);
    m_spSource = GetSndEngine()->CreateSource(kSoundType, false, CSndListenerId(0));
    // On failure nothing plays and Stop later does nothing, since there is no source.
    if (!m_spSource.IsValid()) return false;
    m_spSource->Play(false);
    return true;
}

void CAppSoundSpeech::Stop() {
    if (!m_spSource.IsValid()) return;
    m_spSource->Stop();
    m_pkOwner->GetMusic().FadeTo(m_fRestoreLevel, 0.0f);
    m_spSource.Release();
}

void CAppSoundSpeech::Update() {
    if (m_spSource.IsValid() && !m_spSource->IsPlaying()) Stop();
}
