#include "sound/CSndSource.h"

#include "sound/CSndEngine.h"
#include "sound/CSndType.h"

CSndSource::CSndSource(CSndEngine* pkEngine, CSndType* pkType, bool b3D, CSndListenerId kListener)
    : m_pkEngine(pkEngine), m_spType(pkType), m_b3D(b3D), m_kListener(kListener) {
    if (m_pkEngine) m_pkEngine->AddSource(this);
}

CSndSource::~CSndSource() {
    if (m_pkEngine) m_pkEngine->RemoveSource(this);
}

bool CSndSource::IsLive() const { return m_pkEngine && m_pkEngine->IsEnabled(); }

bool CSndSource::Play(bool bLoop) {
    if (!IsLive()) return true;
    m_bLooping = bLoop;
    m_bPlaying = true;
    return true;
}

void CSndSource::Stop() {
    if (IsLive()) m_bPlaying = false;
}

void CSndSource::SetVolume(float fVolume) {
    if (IsLive()) m_fVolume = fVolume;
}

void CSndSource::SetPitch(float fPitch) {
    if (IsLive()) m_fPitch = fPitch;
}

void CSndSource::SetPosition(const SgPoint3& kPosition) { m_kPosition = kPosition; }

void CSndSource::SetVelocity(const SgPoint3& kVelocity) { m_kVelocity = kVelocity; }

void CSndSource::UpdateOutput() {
    if (!m_bLooping) m_bPlaying = false;
}
