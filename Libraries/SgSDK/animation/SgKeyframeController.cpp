/*
 * A time controller that poses an SgAVObject target from keyframe data: Update turns the time into
 * a scaled time, looks up the rotation, position and scale keys, and writes the rotation, the
 * translation and the absolute scale to the target. Each lookup keeps its own cached key index on
 * the controller, not on the data, so SetKeyframeData, SetScaleKeys and CreateRangeCopy reset the
 * matching index when they put new arrays in place. ComputeKeyRange derives the low and high key
 * times from all three channels and is rerun after keys are replaced.
 */
#include "Libraries/SgSDK/animation/SgKeyframeController.h"

#include <cfloat>
#include <cmath>

#include "Libraries/SgSDK/animation/SgAnimKeyRange.h"
#include "Libraries/SgSDK/animation/SgEulerRotKey.h"
#include "Libraries/SgSDK/animation/SgFloatKey.h"
#include "Libraries/SgSDK/animation/SgPosKey.h"
#include "Libraries/SgSDK/animation/SgRotKey.h"
#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"

SG_IMPLEMENT_RTTI(SgKeyframeController, SgTimeController);

namespace {

// Widens the range by the first and last key times of an array of any kind but Euler.
void WidenRange(const SgAnimKey* pkKeys, unsigned int uiCount, float& rfLo, float& rfHi) {
    // The first and last records are taken as the extremes, so the array must be sorted by time;
    // an empty or null array leaves the range as it was.
    if (!pkKeys || uiCount == 0) return;
    const float fFirst = pkKeys->m_fTime;
    const float fLast = SgKeyAt(pkKeys, uiCount - 1)->m_fTime;
    if (fFirst < rfLo) rfLo = fFirst;
    if (fLast > rfHi) rfHi = fLast;
}

}  // namespace

// With scaled-time checking off, Update evaluates whenever the raw time differs from m_fLastTime.
SgKeyframeController::SgKeyframeController() { m_bComputeScaledTime = false; }

SgKeyframeController::~SgKeyframeController() = default;

SgObject* SgKeyframeController::CreateObject() { return new SgKeyframeController; }

SgObject* SgKeyframeController::CreateClone() {
    SgKeyframeController* pkClone = new SgKeyframeController;
    CopyMembers(pkClone);
    // The clone is given this controller's data rather than copied keys, and its key range is then
    // computed from that data.
    pkClone->m_spData = m_spData;
    pkClone->ComputeKeyRange();
    return pkClone;
}

void SgKeyframeController::LoadBinary(SgStream& kStream) {
    SgTimeController::LoadBinary(kStream);
    // Only the link ID is read here; LinkObject resolves it to the data object once all objects
    // are loaded.
    kStream.ReadLinkID();
}

void SgKeyframeController::LinkObject(SgStream& kStream) {
    SgTimeController::LinkObject(kStream);
    SetKeyframeData(kStream.GetObjectFromLinkID<SgKeyframeData>());
    // For files no newer than RANGE_KEYS_VERSION, keys are inserted at the stored low and high key
    // times through the data's InsertKeysAtRange.
    if (m_spData && kStream.GetFileVersion() <= RANGE_KEYS_VERSION) {
        AddRangeKeys(SgAnimRange{m_fLoKeyTime, m_fHiKeyTime, false});
    }
}

bool SgKeyframeController::RegisterStreamables(SgStream& kStream) {
    if (!SgTimeController::RegisterStreamables(kStream)) return false;
    if (m_spData) m_spData->RegisterStreamables(kStream);
    return true;
}

void SgKeyframeController::SaveBinary(SgStream& kStream) {
    SgTimeController::SaveBinary(kStream);
    kStream.SaveLinkID(m_spData);
}

bool SgKeyframeController::IsEqual(const SgObject* pkObject) const {
    if (!SgTimeController::IsEqual(pkObject)) return false;
    const SgKeyframeController* pkOther = SgDynamicCast<SgKeyframeController>(pkObject);
    if (!pkOther) return false;
    // When either side has no data, the two are equal only if both lack it.
    if (!m_spData || !pkOther->m_spData) return !m_spData && !pkOther->m_spData;
    return m_spData->IsEqual(pkOther->m_spData);
}

void SgKeyframeController::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgTimeController::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
}

void SgKeyframeController::Update(float fTime) {
    bool bEvaluate = false;
    if (GetActive() && fTime != m_fLastTime) {
        if (!m_bComputeScaledTime) {
            bEvaluate = true;
        } else {
            const float fScaled = ComputeScaledTime(fTime);
            if (fScaled != m_fScaledTime) {
                m_fScaledTime = fScaled;
                bEvaluate = true;
            }
        }
    }
    // An active controller with a pending update evaluates even when the time has not changed; an
    // inactive one never does.
    if (!bEvaluate && (!GetActive() || !m_bUpdatePending)) return;

    SgAVObject* pkTarget = SgDynamicCast<SgAVObject>(m_pTarget);
    // Returning here leaves m_bUpdatePending set, so a later Update tries again once data and a
    // target exist.
    if (!m_spData || !pkTarget) return;
    // After a computation above the time has not moved, so this gives the same value.
    const float fScaled = ComputeScaledTime(fTime);
    m_fScaledTime = fScaled;

    unsigned int uiCount = 0;
    unsigned int uiType = 0;
    // A channel without keys is skipped and leaves that part of the target's transform untouched.
    if (const SgAnimKey* pkRot = m_spData->GetRotKeys(uiCount, uiType); pkRot && uiCount) {
        const SgQuaternion kQuat = SgLookupRotKeys(fScaled, pkRot, uiType, uiCount, m_uiLastRotIdx);
        SgMatrix3 kRotate;
        kQuat.ToRotation(kRotate);
        pkTarget->SetRotate(kRotate);
    }
    if (const SgAnimKey* pkPos = m_spData->GetPosKeys(uiCount, uiType); pkPos && uiCount) {
        pkTarget->SetTranslate(SgLookupPosKeys(fScaled, pkPos, uiType, uiCount, m_uiLastPosIdx));
    }
    if (const SgAnimKey* pkScale = m_spData->GetScaleKeys(uiCount, uiType); pkScale && uiCount) {
        // The absolute value is applied, so a scale key of -2 gives a scale of 2.
        pkTarget->SetScale(std::fabs(SgLookupFloatKeys(fScaled, pkScale, uiType, uiCount, m_uiLastScaleIdx)));
    }
    m_bUpdatePending = false;
}

SgTimeController* SgKeyframeController::CreateRangeCopy(const SgAnimRange& kRange) {
    SgKeyframeController* pkNew = new SgKeyframeController;
    CopyTimingForRange(pkNew, kRange);
    // Without data the copy keeps only the timing and has no key data.
    if (!m_spData) return pkNew;

    unsigned int uiCount = 0;
    unsigned int uiType = 0;
    SgAnimKey* pkCopy = nullptr;
    unsigned int uiCopyCount = 0;
    // pkCopy and uiCopyCount are overwritten by each SgCopyKeysInRange call, and every copied
    // array is handed to the new controller's data.
    if (const SgAnimKey* pkRot = m_spData->GetRotKeys(uiCount, uiType); pkRot && uiCount) {
        SgCopyKeysInRange(SG_KEYS_ROT, uiType, pkRot, uiCount, kRange, pkCopy, uiCopyCount);
        pkNew->ProvideData()->ReplaceRotKeys(pkCopy, uiCopyCount, uiType);
        pkNew->m_uiLastRotIdx = 0;
        pkNew->ComputeKeyRange();
    }
    if (const SgAnimKey* pkPos = m_spData->GetPosKeys(uiCount, uiType); pkPos && uiCount) {
        SgCopyKeysInRange(SG_KEYS_POS, uiType, pkPos, uiCount, kRange, pkCopy, uiCopyCount);
        pkNew->ProvideData()->ReplacePosKeys(pkCopy, uiCopyCount, uiType);
        pkNew->m_uiLastPosIdx = 0;
        pkNew->ComputeKeyRange();
    }
    if (const SgAnimKey* pkScale = m_spData->GetScaleKeys(uiCount, uiType); pkScale && uiCount) {
        SgCopyKeysInRange(SG_KEYS_FLOAT, uiType, pkScale, uiCount, kRange, pkCopy, uiCopyCount);
        pkNew->SetScaleKeys(pkCopy, uiCopyCount, uiType, true);
    }
    return pkNew;
}

void SgKeyframeController::AddRangeKeys(const SgAnimRange& kRange) {
    if (m_spData) m_spData->InsertKeysAtRange(kRange);
}

bool SgKeyframeController::IsTargetTypeValid() const { return SgDynamicCast<SgAVObject>(m_pTarget) != nullptr; }

void SgKeyframeController::ComputeKeyRange() {
    float fLo = FLT_MAX;
    float fHi = -FLT_MAX;
    if (m_spData) {
        unsigned int uiCount = 0;
        unsigned int uiType = 0;
        const SgAnimKey* pkRot = m_spData->GetRotKeys(uiCount, uiType);
        // Euler records keep their times in each axis's float keys, so the range is taken from
        // those arrays rather than from the records.
        if (pkRot && uiCount && uiType == SG_KEY_EULER) {
            // Only the first record is ever evaluated.
            const SgEulerRotKey& kEuler = *static_cast<const SgEulerRotKey*>(pkRot);
            for (unsigned int uiAxis = 0; uiAxis < SgEulerRotKey::AXIS_COUNT; ++uiAxis) {
                WidenRange(kEuler.m_apkKeys[uiAxis], kEuler.m_auiNumKeys[uiAxis], fLo, fHi);
            }
        } else {
            WidenRange(pkRot, uiCount, fLo, fHi);
        }
        // uiCount and uiType are overwritten by each Get call, so each WidenRange uses the count
        // of the array just fetched.
        const SgAnimKey* pkPos = m_spData->GetPosKeys(uiCount, uiType);
        WidenRange(pkPos, uiCount, fLo, fHi);
        const SgAnimKey* pkScale = m_spData->GetScaleKeys(uiCount, uiType);
        WidenRange(pkScale, uiCount, fLo, fHi);
    }
    // With no data or no keys, the low time stays FLT_MAX and the high time -FLT_MAX, which is an
    // empty range with the low time above the high one.
    m_fLoKeyTime = fLo;
    m_fHiKeyTime = fHi;
}

void SgKeyframeController::SetKeyframeData(SgKeyframeData* pkData) {
    m_spData = pkData;
    // The cached indexes belonged to the previous arrays, so each lookup restarts from the first
    // key.
    m_uiLastRotIdx = 0;
    m_uiLastPosIdx = 0;
    m_uiLastScaleIdx = 0;
}

void SgKeyframeController::SetScaleKeys(SgAnimKey* pkKeys, unsigned int uiCount, unsigned int uiType,
                                        bool bComputeKeyRange) {
    // Passing false for bComputeKeyRange leaves the key range stale until the caller recomputes
    // it.
    ProvideData()->ReplaceScaleKeys(pkKeys, uiCount, uiType);
    m_uiLastScaleIdx = 0;
    if (bComputeKeyRange) ComputeKeyRange();
}

SgKeyframeData* SgKeyframeController::ProvideData() {
    // Creates empty data on first use, so the key setters and the range copy always have an object
    // to write into.
    if (!m_spData) m_spData = new SgKeyframeData;
    return m_spData;
}
