/*
 * A sound source registers with the engine when built and unregisters when destroyed. Play first
 * acquires the type's memory entry and its voices, then calls the platform hooks. A 3D source also
 * joins the engine's active list, and Update3D follows it in and out of range. Volume and pitch
 * combine engine, group, type and source values. ReleaseData and ReleaseVoices let eviction take
 * resources back from a source that holds them.
 */
#include "sound/CSndSource.h"

#include "sound/CSndEngine.h"
#include "sound/CSndGroup.h"
#include "sound/CSndListener.h"
#include "sound/CSndMemoryMgr.h"
#include "sound/CSndType.h"
#include "sound/CSndVoice.h"
#include "sound/CSndVoiceMgrPC.h"

CSndSource::CSndSource(CSndEngine* pkEngine, CSndType* pkType, bool b3D, CSndListenerId kListener)
    : m_pkEngine(pkEngine), m_spType(pkType), m_b3D(b3D), m_kListener(kListener) {
    if (m_pkEngine) m_pkEngine->AddSource(this);
}

CSndSource::~CSndSource() {
    CSndType* pkType = m_spType.Get();
    // With the type's unload flag, the last user's release unloads the file and returns its memory
    // to the budget.
    if (m_pkEngine && m_pkEntry && m_pkEngine->GetMemoryMgr()) {
        m_pkEngine->GetMemoryMgr()->Release(this, pkType, m_pkEntry, pkType && pkType->GetUnloadWithLastSource());
    }
    m_pkEntry = nullptr;
    ReleaseAllVoices();
    if (m_pkEngine) m_pkEngine->RemoveSource(this);
}

void CSndSource::ReleaseAllVoices() {
    CSndVoiceMgrPC* pkVoices = m_pkEngine ? m_pkEngine->GetVoiceMgr() : nullptr;
    for (int i = 0; i < m_kVoices.GetCount(); ++i) {
        if (pkVoices) {
            pkVoices->ReleaseVoice(m_kVoices[i]);
        } else {
            delete m_kVoices[i];
        }
    }
    m_kVoices.Clear(true);
}

void CSndSource::DropPlatform() {
    StopPlatform();
    ReleaseAllVoices();
    // The sound memory forgets its entries itself.
    m_pkEntry = nullptr;
    m_bActive = false;
}

bool CSndSource::AcquireResources() {
    CSndType* pkType = m_spType.Get();
    // A source without a type (the tests' recording sources) has no file to hold.
    if (!pkType) return true;
    // The entry is acquired once and kept across plays; on failure the pointer is cleared so the
    // next Play tries again.
    if (!m_pkEntry) {
        CSndMemoryMgr* pkMemory = m_pkEngine->GetMemoryMgr();
        bool bOk = false;
        m_pkEntry = pkMemory ? pkMemory->AcquireEntry(this, pkType, bOk) : nullptr;
        if (!bOk || !m_pkEntry) {
            m_pkEntry = nullptr;
            return false;
        }
    }
    // A failed voice allocation releases the voices already taken, so the source holds either all
    // GetVoicesPerSource voices or none.
    if (m_kVoices.IsEmpty()) {
        CSndVoiceMgrPC* pkVoices = m_pkEngine->GetVoiceMgr();
        for (int i = 0; i < pkType->GetVoicesPerSource(); ++i) {
            CSndVoice* pkVoice = pkVoices ? pkVoices->AllocateVoice(this, pkType) : nullptr;
            if (!pkVoice) {
                ReleaseAllVoices();
                return false;
            }
            m_kVoices.Add(pkVoice);
        }
    }
    return true;
}

bool CSndSource::IsLive() const { return m_pkEngine && m_pkEngine->IsEnabled(); }

void CSndSource::Deactivate() {
    m_bActive = false;
    if (m_b3D && m_pkEngine) m_pkEngine->RemoveActive(this);
}

bool CSndSource::Play(bool bLoop) {
    // Without a live engine, Play does nothing but still reports success.
    if (!IsLive()) return true;
    m_bLooping = bLoop;
    if (!AcquireResources()) return false;
    // m_bActive keeps a 3D source from entering the active list twice.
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
    // A one-shot that has finished is deactivated and stopped; a looping one stays active even
    // while out of range.
    if (!m_bLooping && !IsPlaying()) {
        Deactivate();
        StopPlatform();
        return;
    }
    const CSndType* pkType = m_spType.Get();
    const CSndListener* pkListener = m_pkEngine ? m_pkEngine->GetListenerRecord(m_kListener) : nullptr;
    if (!pkType || !pkListener) {
        UpdateInRange();
        return;
    }
    const SgPoint3 kDelta = m_kPosition - pkListener->m_kPosition;
    // This is the squared distance, compared against the squared range so no root is needed; a
    // source at (3,4,0) with the listener at the origin gives 25, inside a squared range of 100.
    const float fDistance = kDelta.x * kDelta.x + kDelta.y * kDelta.y + kDelta.z * kDelta.z;
    const float fRange = pkType->GetMaxRangeSquared();
    const bool bWasInside = m_fPrevDistanceSquared <= fRange;
    const bool bInside = fDistance <= fRange;
    // Leaving the range stops a looping sound but keeps a one-shot playing, silenced by range
    // factor 0. Coming back gives the one-shot factor 1 again, while the looping sound re-acquires
    // its resources and plays again from the start.
    if (bWasInside && bInside) {
        UpdateInRange();
    } else if (bWasInside) {
        if (m_bLooping) {
            StopPlatform();
        } else {
            m_fRangeFactor = 0.0f;
        }
    } else if (bInside) {
        if (!m_bLooping) {
            m_fRangeFactor = 1.0f;
        } else if (AcquireResources()) {
            if (m_pkEngine->GetActive3DSources().Find(this) < 0) m_pkEngine->AddActive(this);
            m_bActive = true;
            PlayPlatform(true);
        }
    }
    // Stored for the next call's crossing test.
    m_fPrevDistanceSquared = fDistance;
}

// Master volume times each group's volume, the type's volume, the range factor and the source's
// own value; master 0.8, one group at 0.5, type 1, range 1 and own 0.5 give 0.2.
float CSndSource::GetEffectiveVolume() const {
    float fVolume = m_pkEngine ? m_pkEngine->GetMasterVolume() : 1.0f;
    if (const CSndType* pkType = m_spType.Get()) {
        const auto& rkGroups = pkType->GetGroups();
        for (int i = 0; i < rkGroups.GetCount(); ++i) fVolume *= rkGroups[i]->m_fVolume;
        fVolume *= pkType->GetVolume();
    }
    return fVolume * m_fRangeFactor * m_fVolume;
}

// Unlike volume, pitch leaves out the type and the range factor: engine factor 1, own pitch 2 and
// one group at 0.5 give 1.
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

// This base version plays nothing and reports success.
bool CSndSource::PlayPlatform(bool) { return true; }

// Eviction calls this: the release always unloads, so when this source is the last user the file
// goes and its memory returns to the budget.
void CSndSource::ReleaseData() {
    if (IsLive()) {
        Deactivate();
        StopPlatform();
    }
    if (m_pkEntry) {
        if (CSndMemoryMgr* pkMemory = m_pkEngine ? m_pkEngine->GetMemoryMgr() : nullptr) {
            pkMemory->Release(this, m_spType.Get(), m_pkEntry, true);
        }
        m_pkEntry = nullptr;
    }
    ReleaseAllVoices();
}

// Keeps the file entry and gives up only the voices.
void CSndSource::ReleaseVoices() {
    if (IsLive()) {
        Deactivate();
        StopPlatform();
    }
    ReleaseAllVoices();
}
