/*
 * Implements the timing, chain and streaming behaviour shared by all animation controllers.
 * ComputeScaledTime advances an accumulated time by the step since the last call times the
 * frequency, then adds the phase. It folds the result into the key range by cycle type and
 * memoises the last mapping in one record that all controllers share. A target's controllers form
 * a singly linked chain of owning pointers starting at the target's head. SetTarget and the load
 * passes LinkObject and PostLinkObject keep a controller in one chain and drop a target that does
 * not hold it.
 */
#include "Libraries/SgSDK/core/SgTimeController.h"

#include <cmath>
#include <utility>

#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgObjectNET.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"

SG_IMPLEMENT_RTTI(SgTimeController, SgObject);

namespace {

// The last key range, time and cycle type that ComputeScaledTime mapped, and the result; shared by
// all controllers, since the controllers of one object usually share their timing. Cycle type 3,
// which no controller has, makes the first call compute.
struct ScaledTimeMemo {
    float m_fHiKeyTime = 0.0f;
    float m_fLoKeyTime = 0.0f;
    float m_fTime = 0.0f;
    unsigned int m_uiCycleType = 3;
    float m_fResult = 0.0f;
};
constinit ScaledTimeMemo g_kMemo;

}  // namespace

SgTimeController::~SgTimeController() { ReleaseChain(m_spNext); }

// Takes the head out of the caller's pointer. While the current link is held only by spLink, the
// loop moves that link's next pointer out before dropping it, so each destructor runs with
// m_spNext already empty and never recurses. The loop stops at the first link that something else
// still references, leaving the rest of the chain to that owner.
void SgTimeController::ReleaseChain(SgPointer<SgTimeController>& rspHead) {
    SgPointer<SgTimeController> spLink = std::move(rspHead);
    while (spLink && spLink->GetRefCount() == 1) {
        SgPointer<SgTimeController> spNext = std::move(spLink->m_spNext);
        spLink = std::move(spNext);
    }
}

void SgTimeController::ResetForTests() { g_kMemo = ScaledTimeMemo(); }

void SgTimeController::Start(float fTime) {
    SetActive(true);
    m_fLastTime = -FLT_MAX;
    if (GetAnimType() == APP_INIT) m_fStartTime = fTime;
}

bool SgTimeController::Stop() {
    SetActive(false);
    m_fLastTime = -FLT_MAX;
    if (GetAnimType() == APP_INIT) {
        m_fStartTime = -FLT_MAX;
        return true;
    }
    return false;
}

void SgTimeController::SetTarget(SgObjectNET* pkTarget) {
    if (pkTarget == m_pTarget) return;
    // Keeps the controller alive while it moves between chains; a controller that no chain holds
    // afterwards goes when this reference does.
    const SgPointer<SgTimeController> spKeep = this;
    if (m_pTarget && m_pTarget->GetControllers()) m_pTarget->RemoveController(this);
    m_pTarget = pkTarget;
    if (!pkTarget) return;
    // A controller already in the new target's chain is not added a second time.
    for (SgTimeController* pkController = pkTarget->GetControllers(); pkController;
         pkController = pkController->GetNext()) {
        if (pkController == this) return;
    }
    // The controller is linked ahead of the old head before the head is replaced; in the other
    // order the controller would point at itself.
    m_spNext = pkTarget->m_spControllers;
    pkTarget->m_spControllers = this;
}

bool SgTimeController::ChangesTransform() const { return false; }

float SgTimeController::ComputeScaledTime(float fTime) {
    // An unset start time, as StartSubtree leaves it, is taken from the first computation.
    if (m_fStartTime == -FLT_MAX) m_fStartTime = fTime;
    float fStep;
    // This is the first call after a start or stop. An APP_INIT controller begins at zero
    // accumulated time, so it starts at its phase. An APP_TIME one takes the whole clock time; for
    // example, a time of 10 at frequency 2 gives 20.
    if (m_fLastTime == -FLT_MAX) {
        m_fAccumulatedTime = 0.0f;
        fStep = GetAnimType() == APP_INIT ? 0.0f : fTime;
    } else {
        fStep = fTime - m_fLastTime;
    }
    m_fAccumulatedTime += fStep * m_fFrequency;
    m_fLastTime = fTime;
    const float t = m_fAccumulatedTime + m_fPhase;

    const unsigned int uiCycleType = GetCycleType();
    // The memo is checked only after the controller's own state has advanced, so a hit still moves
    // the accumulated and last times. The result depends only on the four compared values, which
    // is why one memo can serve every controller.
    if (g_kMemo.m_fHiKeyTime == m_fHiKeyTime && g_kMemo.m_fLoKeyTime == m_fLoKeyTime && g_kMemo.m_fTime == t &&
        g_kMemo.m_uiCycleType == uiCycleType) {
        return g_kMemo.m_fResult;
    }
    g_kMemo.m_fHiKeyTime = m_fHiKeyTime;
    g_kMemo.m_fLoKeyTime = m_fLoKeyTime;
    g_kMemo.m_fTime = t;
    g_kMemo.m_uiCycleType = uiCycleType;

    const float fSpan = m_fHiKeyTime - m_fLoKeyTime;
    float fResult;
    switch (uiCycleType) {
        // LOOP example with keys 1 to 3 (span 2): t = 6.5 gives fmod 0.5 and a result of 1.5. For
        // t = -0.5, fmod keeps the sign of t, giving -0.5, which is moved up to 1.5 for a result
        // of 2.5.
        case LOOP:
            if (fSpan == 0.0f) {
                fResult = m_fLoKeyTime;
            } else {
                float m = std::fmod(t, fSpan);
                if (m < 0.0f) m += fSpan;
                fResult = m_fLoKeyTime + m;
            }
            break;
        // REVERSE runs forward and then back over twice the span. With keys 0 to 2 and t = 3, m =
        // 3 is mirrored to 4 - 3 = 1, giving a result of 1.
        case REVERSE:
            if (fSpan == 0.0f) {
                fResult = m_fLoKeyTime;
            } else {
                const float fDoubleSpan = 2.0f * fSpan;
                float m = std::fmod(t, fDoubleSpan);
                if (m < 0.0f) m += fDoubleSpan;
                if (m > fSpan) m = fDoubleSpan - m;
                fResult = m_fLoKeyTime + m;
            }
            break;
        // CLAMP, and cycle value 3, take t as it is and leave it to the clamp below.
        default:
            fResult = t;
            break;
    }
    // Every cycle type ends in this clamp. For example, CLAMP with keys 1 to 3 gives 3 for t = 4
    // and 1 for t = 0.
    if (fResult > m_fHiKeyTime) {
        fResult = m_fHiKeyTime;
    } else if (fResult < m_fLoKeyTime) {
        fResult = m_fLoKeyTime;
    }
    g_kMemo.m_fResult = fResult;
    return fResult;
}

void SgTimeController::ApplyDeferredUpdate() {}

SgTimeController* SgTimeController::CreateRangeCopy(const SgAnimRange&) { return nullptr; }

void SgTimeController::AddRangeKeys(const SgAnimRange&) {}

namespace {

// The start time stays unset, so that the first computation sets it.
void StartChain(const SgObjectNET& kObject) {
    for (SgTimeController* pkController = kObject.GetControllers(); pkController; pkController = pkController->GetNext()) {
        pkController->Start(-FLT_MAX);
    }
}

}  // namespace

void SgTimeController::StartSubtree(SgObjectNET* pkObject) {
    if (!pkObject) return;
    StartChain(*pkObject);
    // Property objects carry their own controller chains, which are started here too; only an
    // SgNode's children are recursed into.
    if (const SgAVObject* pkAVObject = SgDynamicCast<SgAVObject>(pkObject)) {
        const SgPropertyList& kProperties = pkAVObject->GetPropertyList();
        for (SgPropertyList::Position pos = kProperties.GetHeadPos(); pos;) {
            if (const SgPointer<SgProperty> spProperty = kProperties.GetItem(pos)) StartChain(*spProperty);
        }
    }
    if (const SgNode* pkNode = SgDynamicCast<SgNode>(pkObject)) {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) StartSubtree(pkNode->GetAt(i));
    }
}

void SgTimeController::CopyTimingForRange(SgTimeController* pkNew, const SgAnimRange& kRange) const {
    pkNew->SetAnimType(GetAnimType());
    // The copy is active only for application time; an APP_INIT copy waits for a Start.
    pkNew->SetActive(GetAnimType() == APP_TIME);
    pkNew->SetCycleType(kRange.m_bLoop ? LOOP : GetCycleType());
    pkNew->m_fFrequency = m_fFrequency;
    pkNew->m_fPhase = m_fPhase;
    // The copy's keys start at zero; for example, a range from 2 to 5 gives keys 0 to 3.
    pkNew->m_fLoKeyTime = 0.0f;
    pkNew->m_fHiKeyTime = kRange.m_fEnd - kRange.m_fBegin;
}

void SgTimeController::CopyMembers(SgTimeController* pkClone) {
    // Registering the pair makes this controller's clone available to LookupClone.
    RegisterClone(this, pkClone);
    pkClone->m_usFlags = m_usFlags;
    pkClone->m_fFrequency = m_fFrequency;
    pkClone->m_fPhase = m_fPhase;
    pkClone->m_fLoKeyTime = m_fLoKeyTime;
    pkClone->m_fHiKeyTime = m_fHiKeyTime;
    pkClone->m_fStartTime = m_fStartTime;
    pkClone->m_fLastTime = m_fLastTime;
    pkClone->m_fAccumulatedTime = m_fAccumulatedTime;

    // The target becomes its clone only when the clone map has one of the same runtime type.
    // Otherwise the clone starts with no target, never with the original's.
    SgObject* pkTargetClone = m_pTarget ? LookupClone(m_pTarget) : nullptr;
    pkClone->m_pTarget = pkTargetClone && pkTargetClone->GetRuntimeType() == m_pTarget->GetRuntimeType()
                             ? static_cast<SgObjectNET*>(pkTargetClone)
                             : nullptr;

    // Each link clones its own next, so the remaining chain is cloned by recursion, one level per
    // link.
    pkClone->m_spNext = m_spNext ? static_cast<SgTimeController*>(m_spNext->CreateClone()) : nullptr;
}

void SgTimeController::ProcessClone() {
    SgObject::ProcessClone();
    if (m_spNext) m_spNext->ProcessClone();
}

void SgTimeController::LoadBinary(SgStream& kStream) {
    SgObject::LoadBinary(kStream);
    // The next and target link ids are queued here, and LinkObject takes them in the same order:
    // next first, then target.
    kStream.ReadLinkID();
    m_usFlags = kStream.ReadU16();
    m_fFrequency = kStream.ReadF32();
    m_fPhase = kStream.ReadF32();
    m_fLoKeyTime = kStream.ReadF32();
    m_fHiKeyTime = kStream.ReadF32();
    kStream.ReadLinkID();
}

SgTimeController* SgTimeController::LinkChainLink(SgStream& kStream) {
    SgTimeController* pkLink = kStream.GetObjectFromLinkID<SgTimeController>();
    if (!pkLink) return nullptr;
    // In two chains, the controller would live on in one after the other's object, its target,
    // had gone.
    if (pkLink->m_bLinkedIntoChain) {
        kStream.ReportDamagedRecord(*pkLink, "the controller is linked into two controller chains");
        return nullptr;
    }
    pkLink->m_bLinkedIntoChain = true;
    return pkLink;
}

bool SgTimeController::TargetIsHeld(const SgObject* pkObject, const SgStream& kHeld) {
    const SgTimeController* pkController = SgDynamicCast<SgTimeController>(pkObject);
    // Objects that are not controllers, and controllers without a target, always pass.
    return !pkController || !pkController->m_pTarget ||
           kHeld.GetLinkIDFromObject(pkController->m_pTarget) != SgStream::NULL_LINK_ID;
}

void SgTimeController::LinkObject(SgStream& kStream) {
    SgObject::LinkObject(kStream);
    SgTimeController* pkNext = LinkChainLink(kStream);
    // A damaged file could close the chain into a loop, which nothing would ever free.
    for (const SgTimeController* pkLink = pkNext; pkLink; pkLink = pkLink->GetNext()) {
        if (pkLink == this) {
            kStream.MarkDamaged();
            pkNext = nullptr;
            break;
        }
    }
    m_spNext = pkNext;
    m_pTarget = kStream.GetObjectFromLinkID<SgObjectNET>();
    if (m_pTarget) kStream.NotePlainLinks();
}

bool SgTimeController::PostLinkObject() {
    if (m_pTarget) {
        bool bHeld = false;
        for (const SgTimeController* pkLink = m_pTarget->GetControllers(); pkLink; pkLink = pkLink->GetNext()) {
            if (pkLink == this) {
                bHeld = true;
                break;
            }
        }
        if (!bHeld) m_pTarget = nullptr;
    }
    return SgObject::PostLinkObject();
}

bool SgTimeController::RegisterStreamables(SgStream& kStream) {
    // A false base result stops the pass before the chain and is passed on; the next controller's
    // own result is not used.
    if (!SgObject::RegisterStreamables(kStream)) return false;
    if (m_spNext) m_spNext->RegisterStreamables(kStream);
    return true;
}

void SgTimeController::SaveBinary(SgStream& kStream) {
    SgObject::SaveBinary(kStream);
    kStream.SaveLinkID(m_spNext);
    kStream.WriteU16(m_usFlags);
    kStream.WriteF32(m_fFrequency);
    kStream.WriteF32(m_fPhase);
    kStream.WriteF32(m_fLoKeyTime);
    kStream.WriteF32(m_fHiKeyTime);
    kStream.SaveLinkID(m_pTarget);
}

bool SgTimeController::IsEqual(const SgObject* pkObject) const {
    if (!SgObject::IsEqual(pkObject)) return false;
    const SgTimeController* pkOther = SgDynamicCast<SgTimeController>(pkObject);
    if (!pkOther) return false;
    // Only the anim type and cycle type bits of the flags are compared, so two controllers that
    // differ only in the active bit are equal. Targets are compared only for presence.
    return GetAnimType() == pkOther->GetAnimType() && GetCycleType() == pkOther->GetCycleType() &&
           m_fFrequency == pkOther->m_fFrequency && m_fPhase == pkOther->m_fPhase &&
           m_fLoKeyTime == pkOther->m_fLoKeyTime && m_fHiKeyTime == pkOther->m_fHiKeyTime &&
           (m_pTarget == nullptr) == (pkOther->m_pTarget == nullptr);
}

void SgTimeController::GetViewerStrings(SgTArray<char*>& kStrings) const {
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerString("m_fFrequency", m_fFrequency));
    kStrings.Add(SgViewerString("m_fPhase", m_fPhase));
    kStrings.Add(SgViewerString("m_fLoKeyTime", m_fLoKeyTime));
    kStrings.Add(SgViewerString("m_fHiKeyTime", m_fHiKeyTime));
    kStrings.Add(SgViewerString("m_fStartTime", m_fStartTime));
    kStrings.Add(SgViewerString("m_fLastTime", m_fLastTime));
    kStrings.Add(SgViewerString("m_pTarget", static_cast<const void*>(m_pTarget)));
    kStrings.Add(SgViewerFormat("%s = %s", "anim type", GetAnimType() == APP_TIME ? "APP_TIME" : "APP_INIT"));
    // The cycle type field is two bits wide, so four names are needed; value 3 shows as CLAMP.
    static const char* const s_apcCycleTypes[] = {"LOOP", "REVERSE", "CLAMP", "CLAMP"};
    kStrings.Add(SgViewerFormat("%s = %s", "cycle type", s_apcCycleTypes[GetCycleType()]));
}
