/*
 * Keeps the animations behind reference-counted pointers and the queued references as raw pointers
 * it deletes itself. StartNextRef, EndRunningRef and Update move references from the queue into
 * the running slot and out of it. Each step clears the manager's own pointers before calling a
 * reference's callback and checks afterwards whether the callback changed them. PlayNamedAnimation
 * works beside the queue and poses the same scene node from its own animation.
 */
#include "menu/animation/CVeskMenuAnimationManager.h"

#include <strings.h>

#include "game/objects/CVeskGameFrameInfo.h"
#include "menu/animation/CVeskMenuAnimationRef.h"

CVeskMenuAnimationManager::~CVeskMenuAnimationManager() { ClearAnimations(); }

void CVeskMenuAnimationManager::AddAnimation(const VeskString& kName, int32_t iStartFrame, int32_t iEndFrame,
                                             float fDuration) {
    // Names are not checked, so FindAnimation reaches only the first animation of a duplicated
    // name.
    m_kAnimations.Add(CVeskRCPtr<CVeskMenuAnimation>(new CVeskMenuAnimation(kName, iStartFrame, iEndFrame, fDuration)));
}

CVeskMenuAnimation* CVeskMenuAnimationManager::FindAnimation(const char* pcName) const {
    if (!pcName) return nullptr;
    for (int i = 0; i < m_kAnimations.GetCount(); ++i) {
        if (strcasecmp(m_kAnimations[i]->GetName().GetText(), pcName) == 0) return m_kAnimations[i].Get();
    }
    return nullptr;
}

void CVeskMenuAnimationManager::DeleteRef(CVeskMenuAnimationRef* pkRef) { CVeskMenuAnimationRef::DeleteThis(pkRef); }

void CVeskMenuAnimationManager::ClearAnimations() {
    m_spPlayed.Release();
    m_kAnimations.Clear(true);
    // Taken out of the manager before they are deleted, so that nothing reaches them on the way.
    CVeskMenuAnimationRef* pkRunning = m_pkRunningRef;
    m_pkRunningRef = nullptr;
    m_pkRunningAnimation = nullptr;
    while (m_kQueue.GetCount() > 0) {
        CVeskMenuAnimationRef* pkRef = m_kQueue[0];
        m_kQueue.RemoveAt(0);
        DeleteRef(pkRef);
    }
    // The running reference is deleted last; no reference gets OnFinish here.
    DeleteRef(pkRunning);
}

void CVeskMenuAnimationManager::QueueRef(CVeskMenuAnimationRef* pkRef) {
    if (!pkRef) return;
    pkRef->SetManager(this);
    // A reference the queue cannot take is deleted at once, keeping the rule that the manager owns
    // every reference it is given.
    if (!m_kQueue.Add(pkRef)) DeleteRef(pkRef);
}

void CVeskMenuAnimationManager::PoseSceneNode(float fTime) {
    // Without a scene node, posing does nothing.
    if (m_spSceneNode) m_spSceneNode->Update(fTime, true);
}

void CVeskMenuAnimationManager::EndRunningRef() {
    // Out of the manager before OnFinish, which may clear the manager or queue further references.
    CVeskMenuAnimationRef* pkRef = m_pkRunningRef;
    m_pkRunningRef = nullptr;
    m_pkRunningAnimation = nullptr;
    if (!pkRef) return;
    pkRef->OnFinish();
    DeleteRef(pkRef);
}

void CVeskMenuAnimationManager::StartNextRef() {
    // Reset so that a reference without animation leaves the time at 0.
    m_fTime = 0.0f;
    EndRunningRef();
    if (m_kQueue.GetCount() == 0) return;
    CVeskMenuAnimationRef* pkRef = m_kQueue[0];
    m_kQueue.RemoveAt(0);
    m_pkRunningRef = pkRef;
    pkRef->OnStart();
    // OnStart may have cleared the manager, which deleted the reference.
    if (m_pkRunningRef != pkRef) return;
    m_pkRunningAnimation = pkRef->GetAnimation();
    // A reference without animation stays running but poses nothing.
    if (!m_pkRunningAnimation) return;
    m_pkRunningAnimation->Reset();
    m_fTime = m_pkRunningAnimation->GetStartTime();
    PoseSceneNode(m_fTime);
}

bool CVeskMenuAnimationManager::StartNextRefInUpdate() {
    StartNextRef();
    // False only when the started reference has no animation and nothing waits; it then ends on
    // the next Update.
    return !(m_pkRunningRef && !m_pkRunningAnimation && m_kQueue.GetCount() == 0);
}

float CVeskMenuAnimationManager::Update(const CVeskGameFrameInfo& kInfo) {
    // Stays 0 unless something is posed or started in this frame.
    m_fTime = 0.0f;
    for (;;) {
        if (!m_pkRunningRef) {
            if (m_kQueue.GetCount() == 0) break;
            if (!StartNextRefInUpdate()) break;
            continue;
        }
        // Alone, the running reference plays with its own looping.
        if (m_kQueue.GetCount() == 0) {
            if (!m_pkRunningAnimation) {
                EndRunningRef();
                break;
            }
            const bool bLoop = m_pkRunningRef->IsLooping();
            m_fTime = m_pkRunningAnimation->Advance(kInfo, bLoop, false);
            PoseSceneNode(m_fTime);
            // A looping reference never ends here; it keeps playing until another reference is
            // queued.
            if (m_pkRunningAnimation && m_pkRunningAnimation->IsFinished() && !bLoop) EndRunningRef();
            break;
        }
        // With others waiting, an interruptible reference or one without animation gives way
        // within the same frame.
        if (m_pkRunningRef->IsInterruptible() || !m_pkRunningAnimation) {
            if (!StartNextRefInUpdate()) break;
            continue;
        }
        // Example: with 4 references waiting a hurrying reference advances by twice its step; with
        // 3 it does not.
        const bool bDoubleSpeed = m_pkRunningRef->IsHurrying() && m_kQueue.GetCount() > 3;
        // Looping is off while others wait, so the running animation must reach its end before
        // they start.
        m_fTime = m_pkRunningAnimation->Advance(kInfo, false, bDoubleSpeed);
        PoseSceneNode(m_fTime);
        // An unfinished animation keeps the queue waiting until a later frame.
        if (!m_pkRunningAnimation || !m_pkRunningAnimation->IsFinished()) break;
        if (!StartNextRefInUpdate()) break;
    }
    return m_fTime;
}

float CVeskMenuAnimationManager::PlayNamedAnimation(const char* pcName, const CVeskGameFrameInfo& kInfo, bool bLoop) {
    // The same name continues its animation instead of restarting it.
    if (m_spPlayed.IsValid() && pcName && strcasecmp(m_spPlayed->GetName().GetText(), pcName) == 0) {
        const float fTime = m_spPlayed->Advance(kInfo, bLoop, false);
        PoseSceneNode(fTime);
        return fTime;
    }
    // A different or unknown name replaces the played animation; an unknown one leaves none and
    // poses at 0.
    m_spPlayed = FindAnimation(pcName);
    float fTime = 0.0f;
    if (m_spPlayed.IsValid()) {
        m_spPlayed->Reset();
        fTime = m_spPlayed->GetStartTime();
    }
    PoseSceneNode(fTime);
    return fTime;
}
