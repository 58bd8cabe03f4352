/*
 * Holds the shared morph data for the blending subclasses and turns time changes into a pending
 * flag instead of blending here. LoadBinary reads the link id and, in newer files, the
 * always-update byte. LinkObject resolves the data, has the subclass refresh the model bound and
 * gives old files their range keys. Update only ever sets m_bUpdatePending; clearing it is left to
 * callers of SetUpdatePending.
 */
#include "Libraries/SgSDK/animation/SgMorpherController.h"

#include <cfloat>

#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/core/SgStream.h"

SG_IMPLEMENT_RTTI(SgMorpherController, SgTimeController);

SgMorpherController::~SgMorpherController() = default;

void SgMorpherController::LoadBinary(SgStream& kStream) {
    SgTimeController::LoadBinary(kStream);
    kStream.ReadLinkID();
    // The version test mirrors SaveBinary's, so a record is read with the same fields it was
    // written with.
    if (kStream.GetFileVersion() >= ALWAYS_UPDATE_VERSION) m_bAlwaysUpdate = kStream.ReadU8() != 0;
}

void SgMorpherController::LinkObject(SgStream& kStream) {
    SgTimeController::LinkObject(kStream);
    m_spData = kStream.GetObjectFromLinkID<SgMorphData>();
    // The bound is refreshed before the null check, so subclasses see this call even when there is
    // no data.
    UpdateModelBound();
    // The test uses <=, so files of exactly RANGE_KEYS_VERSION also get keys at m_fLoKeyTime and
    // m_fHiKeyTime.
    if (m_spData && kStream.GetFileVersion() <= RANGE_KEYS_VERSION) {
        AddRangeKeys(SgAnimRange{m_fLoKeyTime, m_fHiKeyTime, false});
    }
}

bool SgMorpherController::RegisterStreamables(SgStream& kStream) {
    if (!SgTimeController::RegisterStreamables(kStream)) return false;
    if (m_spData) m_spData->RegisterStreamables(kStream);
    return true;
}

void SgMorpherController::SaveBinary(SgStream& kStream) {
    SgTimeController::SaveBinary(kStream);
    kStream.SaveLinkID(m_spData);
    if (kStream.GetFileVersion() >= ALWAYS_UPDATE_VERSION) kStream.WriteU8(m_bAlwaysUpdate ? 1 : 0);
}

bool SgMorpherController::IsEqual(const SgObject* pkObject) const {
    if (!SgTimeController::IsEqual(pkObject)) return false;
    const SgMorpherController* pkOther = SgDynamicCast<SgMorpherController>(pkObject);
    if (!pkOther) return false;
    if (!m_spData || !pkOther->m_spData) return !m_spData && !pkOther->m_spData;
    return m_spData->IsEqual(pkOther->m_spData);
}

void SgMorpherController::Update(float fTime) {
    // FLT_MAX as the low key time and -FLT_MAX as the high one mean the key range is unset.
    if (!m_spData || m_fLoKeyTime == FLT_MAX || m_fHiKeyTime == -FLT_MAX) return;
    if (GetActive() && fTime != m_fLastTime) {
        // Without scaled-time computation any change of time marks a blend, and m_fScaledTime is
        // left as it is.
        if (!m_bComputeScaledTime) {
            m_bUpdatePending = true;
            return;
        }
        const float fScaled = ComputeScaledTime(fTime);
        // An unchanged scaled time falls through to the always-update test below.
        if (fScaled != m_fScaledTime) {
            m_fScaledTime = fScaled;
            m_bUpdatePending = true;
            return;
        }
    }
    // Reached when nothing moved; only the always-update flag still marks a blend.
    if (m_bAlwaysUpdate) m_bUpdatePending = true;
}

void SgMorpherController::AddRangeKeys(const SgAnimRange& kRange) {
    if (m_spData) m_spData->InsertKeysAtRange(kRange);
}

bool SgMorpherController::IsTargetTypeValid() const { return SgDynamicCast<SgAVObject>(m_pTarget) != nullptr; }

void SgMorpherController::CopyMembers(SgMorpherController* pkClone) {
    SgTimeController::CopyMembers(pkClone);
    pkClone->m_bAlwaysUpdate = m_bAlwaysUpdate;
    // The clone shares the data through the reference-counted pointer.
    pkClone->m_spData = m_spData;
}
