#include "sound/CSndSource.h"

#include "sound/CSndEngine.h"
#include "sound/CSndGroup.h"
#include "sound/CSndType.h"

CSndSource::CSndSource(CSndEngine* pkEngine, CSndType* pkType, bool b3D, CSndListenerId kListener)
    : m_pkEngine(pkEngine), m_spType(pkType), m_b3D(b3D), m_kListener(kListener) {
    if (m_pkEngine) m_pkEngine->AddSource(this);
}

CSndSource::~CSndSource() {
    if (m_pkEngine) m_pkEngine->RemoveSource(this);
}

bool CSndSource::IsLive() const { return m_pkEngine && m_pkEngine->IsEnabled(); }

void CSndSource::Deactivate() {
    m_bActive = false;
    if (m_b3D && m_pkEngine) m_pkEngine->RemoveActive(this);
}

bool CSndSource::Play(bool bLoop) {
    if (!IsLive()) return true;
    m_bLooping = bLoop;
    // The sound memory's entry and the voices come with the sources' own work.
    if (m_b3D && !m_bActive) m_pkEngine->AddActive(this);
    m_bActive = true;
    return PlayPlatform(bLoop);
}

void CSndSource::Stop() {
    if (!IsLive()) return;
    Deactivate();
    StopPlatform();
}

void CSndSource::SetVolume(float fVolume) {
    if (!IsLive()) return;
    m_fVolume = fVolume;
    ApplyVolume();
}

void CSndSource::SetPitch(float fPitch) {
    if (!IsLive()) return;
    m_fPitch = fPitch;
    ApplyPitch();
}

void CSndSource::SetPosition(const SgPoint3& kPosition) {
    m_kPosition = kPosition;
    SetPosition3D(kPosition);
}

void CSndSource::SetVelocity(const SgPoint3& kVelocity) {
    m_kVelocity = kVelocity;
    SetVelocity3D(kVelocity);
}

void CSndSource::Update3D() {
    if (!m_bLooping && !IsPlaying()) {
        Deactivate();
        StopPlatform();
        return;
    }
    // The range test against the listener comes with the sound types' ranges; until then every
    // active source counts as within range.
    UpdateInRange();
}

float CSndSource::GetEffectiveVolume() const {
    float fVolume = m_pkEngine ? m_pkEngine->GetMasterVolume() : 1.0f;
    if (const CSndType* pkType = m_spType.Get()) {
        const auto& rkGroups = pkType->GetGroups();
        for (int i = 0; i < rkGroups.GetCount(); ++i) fVolume *= rkGroups[i]->m_fVolume;
        fVolume *= pkType->GetVolume();
    }
    return fVolume * m_fRangeFactor * m_fVolume;
}

float CSndSource::GetEffectivePitch() const {
    float fPitch = (m_pkEngine ? m_pkEngine->GetPitchFactor() : 1.0f) * m_fPitch;
    if (const CSndType* pkType = m_spType.Get()) {
        const auto& rkGroups = pkType->GetGroups();
        for (int i = 0; i < rkGroups.GetCount(); ++i) fPitch *= rkGroups[i]->m_fPitch;
    }
    return fPitch;
}

void CSndSource::ApplyVolume() {
    const float fVolume = GetEffectiveVolume();
    if (m_b3D) {
        SetVolume3D(fVolume);
    } else {
        SetVolume2D(fVolume);
    }
}

void CSndSource::ApplyPitch() {
    const float fPitch = GetEffectivePitch();
    if (m_b3D) {
        SetPitch3D(fPitch);
    } else {
        SetPitch2D(fPitch);
    }
}

bool CSndSource::PlayPlatform(bool) { return true; }

void CSndSource::ReleaseData() {
    if (!IsLive()) return;
    Deactivate();
    StopPlatform();
}
