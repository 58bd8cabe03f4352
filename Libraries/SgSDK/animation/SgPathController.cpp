/*
 * Moves an SgAVObject along a curve of position keys, while a separate float channel says how far
 * along the curve it should be at each time. Update looks up that percentage at the scaled time,
 * and GetPercentLocation turns it into a segment and a parameter t. GetPosition then gives the
 * translation; when following, ComputeOrientation builds a rotation from FrameAt's tangent and
 * normal, optionally smoothed across key joins and banked by curvature. With constant velocity the
 * percentage is a share of arc length, measured by quadrature into a partial-length table that
 * LENGTH_DIRTY_MASK marks stale. Otherwise the percentage is matched against the path keys' own
 * times. m_uiLastPathIdx and m_uiLastPctIdx cache lookup positions and are reset whenever their
 * keys change.
 */
#include "Libraries/SgSDK/animation/SgPathController.h"

#include <cmath>
#include <numbers>

#include "Libraries/SgSDK/animation/SgAnimKeyRange.h"
#include "Libraries/SgSDK/animation/SgFloatKey.h"
#include "Libraries/SgSDK/animation/SgKeyFunctionTables.h"
#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/vesksupport2/VeskMem.h"

SG_IMPLEMENT_RTTI(SgPathController, SgTimeController);

namespace {

// The 5-point Gauss-Legendre rule on [0, 1].
constexpr float kGaussAbscissas[5] = {0.04691008f, 0.23076534f, 0.5f, 0.76923466f, 0.95308992f};
// The weights sum to 1 (2 × 0.11846344 + 2 × 0.23931434 + 0.28444445), so a constant speed of 2
// over a whole segment measures 2.
constexpr float kGaussWeights[5] = {0.11846344f, 0.23931434f, 0.28444445f, 0.23931434f, 0.11846344f};

// Newton's method stops once the measured length is within this distance of the wanted length.
constexpr float kLengthTolerance = 0.0001f;
constexpr unsigned int kMaxNewtonSteps = 32;
// FrameAt treats curvature and tangent components below this as zero.
constexpr float kSmall = 0.000001f;

// Null when no table entry exists for the key type.
const SgKeyFunctions* PosFunctions(unsigned int uiType) { return SgKeyFunctionTables::Find(SG_KEYS_POS, uiType); }

// A copy of an array through its kind's entries, derived fields included; null when the kind has
// no such entries or no memory was had.
SgAnimKey* CopyKeys(unsigned int uiContent, unsigned int uiType, const SgAnimKey* pkKeys, unsigned int uiCount) {
    const SgKeyFunctions* pkFunctions = SgKeyFunctionTables::Find(uiContent, uiType);
    if (!pkKeys || uiCount == 0 || !pkFunctions || !pkFunctions->m_pfnCreateKeyArray || !pkFunctions->m_pfnCopyKey)
        return nullptr;
    // The array comes from the kind's own creator, so its layout matches what m_pfnCopyKey writes.
    SgAnimKey* pkCopy = pkFunctions->m_pfnCreateKeyArray(uiCount);
    if (!pkCopy) return nullptr;
    for (unsigned int i = 0; i < uiCount; ++i) pkFunctions->m_pfnCopyKey(SgKeyAt(pkCopy, i), SgKeyAt(pkKeys, i));
    return pkCopy;
}

// The channel with keys at the range's ends. The insertion frees the array it extends, which the
// data object still holds, so it works on a copy that then replaces the data's keys.
template <class Data>
void InsertRangeKeys(Data* pkData, unsigned int uiContent, const SgAnimRange& kRange) {
    if (!pkData) return;
    unsigned int uiCount = 0;
    unsigned int uiType = 0;
    const SgAnimKey* pkKeys = pkData->GetKeys(uiCount, uiType);
    // Without a copy the data's keys stay as they were.
    SgAnimKey* pkCopy = CopyKeys(uiContent, uiType, pkKeys, uiCount);
    if (!pkCopy) return;
    SgInsertKeysAtRange(uiContent, uiType, pkCopy, uiCount, kRange);
    pkData->ReplaceKeys(pkCopy, uiCount, uiType);
}

}  // namespace

SgPathController::SgPathController() {
    // Starts with a length table marked stale and an open curve; the other path bits are cleared,
    // and flags outside these masks are kept.
    m_usFlags = static_cast<unsigned short>((m_usFlags | LENGTH_DIRTY_MASK | OPEN_CURVE_MASK) &
                                            ~(CURVE_FRAME_MASK | CONSTANT_VELOCITY_MASK | FOLLOW_MASK | FLIP_MASK));
}

SgPathController::~SgPathController() { FreeArcLengths(); }

SgObject* SgPathController::CreateObject() { return new SgPathController; }

SgObject* SgPathController::CreateClone() {
    SgPathController* pkClone = new SgPathController;
    CopyMembers(pkClone);
    // Both key channels are shared, and the length table is copied below so the clone need not
    // measure the path again.
    pkClone->m_spPathData = m_spPathData;
    pkClone->m_spPercentData = m_spPercentData;
    pkClone->m_iBankDir = m_iBankDir;
    pkClone->m_fMaxBankAngle = m_fMaxBankAngle;
    pkClone->m_fSmoothing = m_fSmoothing;
    pkClone->m_usFollowAxis = m_usFollowAxis;
    pkClone->m_fMaxCurvature = m_fMaxCurvature;
    pkClone->m_fTotalLength = m_fTotalLength;
    if (m_pfPartialLength && m_uiPartialLengthCount) {
        pkClone->m_pfPartialLength = static_cast<float*>(VeskMem::AllocObject(sizeof(float) * m_uiPartialLengthCount));
        if (pkClone->m_pfPartialLength) {
            for (unsigned int i = 0; i < m_uiPartialLengthCount; ++i)
                pkClone->m_pfPartialLength[i] = m_pfPartialLength[i];
            pkClone->m_uiPartialLengthCount = m_uiPartialLengthCount;
        } else {
            // Without its table the clone measures the path again when it first needs it.
            pkClone->SetFlagBit(true, LENGTH_DIRTY_MASK);
            pkClone->m_fTotalLength = -1.0f;
        }
    }
    return pkClone;
}

void SgPathController::LoadBinary(SgStream& kStream) {
    SgTimeController::LoadBinary(kStream);
    // The word is read unsigned and reinterpreted, matching the WriteI32 in SaveBinary.
    m_iBankDir = static_cast<int>(kStream.ReadU32());
    m_fMaxBankAngle = kStream.ReadF32();
    m_fSmoothing = kStream.ReadF32();
    m_usFollowAxis = kStream.ReadU16();
    // Path data first, then percent data; LinkObject takes the objects in this same order.
    kStream.ReadLinkID();
    kStream.ReadLinkID();
}

void SgPathController::LinkObject(SgStream& kStream) {
    SgTimeController::LinkObject(kStream);
    m_spPathData = kStream.GetObjectFromLinkID<SgPosData>();
    m_spPercentData = kStream.GetObjectFromLinkID<SgFloatData>();
    m_uiLastPathIdx = 0;
    m_uiLastPctIdx = 0;
    // The old table is dropped; the path is measured now only with constant velocity, because only
    // that mode reads the table.
    FreeArcLengths();
    SetFlagBit(true, LENGTH_DIRTY_MASK);
    if (GetConstantVelocity()) ComputeArcLengths();
    // Banking scales by the ratio of the current curvature to this maximum.
    ComputeMaxCurvature();
}

bool SgPathController::RegisterStreamables(SgStream& kStream) {
    if (!SgTimeController::RegisterStreamables(kStream)) return false;
    if (m_spPathData) m_spPathData->RegisterStreamables(kStream);
    if (m_spPercentData) m_spPercentData->RegisterStreamables(kStream);
    return true;
}

void SgPathController::SaveBinary(SgStream& kStream) {
    SgTimeController::SaveBinary(kStream);
    kStream.WriteI32(m_iBankDir);
    kStream.WriteF32(m_fMaxBankAngle);
    kStream.WriteF32(m_fSmoothing);
    kStream.WriteU16(m_usFollowAxis);
    kStream.SaveLinkID(m_spPathData);
    kStream.SaveLinkID(m_spPercentData);
}

bool SgPathController::IsEqual(const SgObject* pkObject) const {
    if (!SgTimeController::IsEqual(pkObject)) return false;
    const SgPathController* pkOther = SgDynamicCast<SgPathController>(pkObject);
    if (!pkOther) return false;
    const auto DataEqual = [](const SgObject* pkA, const SgObject* pkB) {
        // Two absent objects are equal; one present and one absent are not.
        return pkA && pkB ? pkA->IsEqual(pkB) : pkA == pkB;
    };
    if (!DataEqual(m_spPathData, pkOther->m_spPathData) || !DataEqual(m_spPercentData, pkOther->m_spPercentData))
        return false;
    // The tables are compared too, so a controller that has measured its path differs from one
    // that has not.
    if ((m_pfPartialLength == nullptr) != (pkOther->m_pfPartialLength == nullptr)) return false;
    if (m_pfPartialLength) {
        if (m_uiPartialLengthCount != pkOther->m_uiPartialLengthCount) return false;
        for (unsigned int i = 0; i < m_uiPartialLengthCount; ++i) {
            if (m_pfPartialLength[i] != pkOther->m_pfPartialLength[i]) return false;
        }
    }
    return m_fTotalLength == pkOther->m_fTotalLength &&
           (m_usFlags & PATH_FLAGS_MASK) == (pkOther->m_usFlags & PATH_FLAGS_MASK) && m_iBankDir == pkOther->m_iBankDir &&
           m_fMaxBankAngle == pkOther->m_fMaxBankAngle && m_fSmoothing == pkOther->m_fSmoothing &&
           m_usFollowAxis == pkOther->m_usFollowAxis;
}

void SgPathController::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgTimeController::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerString("m_fTotalLength", m_fTotalLength));
    kStrings.Add(SgViewerString("m_fMaxBankAngle", m_fMaxBankAngle));
    kStrings.Add(SgViewerString("m_fSmoothing", m_fSmoothing));
    kStrings.Add(SgViewerString("m_usFollowAxis", m_usFollowAxis));
    kStrings.Add(SgViewerString("m_iBankDir", m_iBankDir));
    kStrings.Add(SgViewerString("m_fMaxCurvature", m_fMaxCurvature));
}

void SgPathController::Update(float fTime) {
    unsigned int uiPctCount = 0;
    unsigned int uiPctType = 0;
    const SgAnimKey* pkPct = m_spPercentData ? m_spPercentData->GetKeys(uiPctCount, uiPctType) : nullptr;
    unsigned int uiPathCount = 0;
    unsigned int uiPathType = 0;
    // PathKeys also returns null when the key type lacks interpolation or derivative functions.
    if (!pkPct || uiPctCount == 0 || !PathKeys(uiPathCount, uiPathType) || uiPathCount == 0) return;
    if (!GetActive() || fTime == m_fLastTime) return;
    SgAVObject* pkTarget = SgDynamicCast<SgAVObject>(m_pTarget);
    if (!pkTarget) return;
    // Without scaled-time computation, the percentage is looked up at whatever m_fScaledTime
    // already holds.
    if (m_bComputeScaledTime) {
        const float fScaled = ComputeScaledTime(fTime);
        // An unchanged scaled time leaves the target untouched.
        if (fScaled == m_fScaledTime) return;
        m_fScaledTime = fScaled;
    }

    const float fPercent = SgLookupFloatKeys(m_fScaledTime, pkPct, uiPctType, uiPctCount, m_uiLastPctIdx);
    unsigned int uiSegment = 0;
    float fT = 0.0f;
    // This fails only without path keys or when no length table could be made.
    if (!GetPercentLocation(fPercent, uiSegment, fT)) return;
    if (GetFollow()) {
        // Where the path stands still it has no direction: the rotation stays as it was.
        SgMatrix3 kRotation;
        if (ComputeOrientation(uiSegment, fT, kRotation)) pkTarget->SetRotate(kRotation);
    }
    // The translation is written on every pass that gets this far, even when the rotation was
    // kept.
    pkTarget->SetTranslate(GetPosition(uiSegment, fT));
}

void SgPathController::AddRangeKeys(const SgAnimRange& kRange) {
    // Both channels get keys at the range ends through copies, because the insertion frees the
    // array it extends.
    InsertRangeKeys(m_spPathData.Get(), SG_KEYS_POS, kRange);
    InsertRangeKeys(m_spPercentData.Get(), SG_KEYS_FLOAT, kRange);
    m_uiLastPathIdx = 0;
    m_uiLastPctIdx = 0;
    // The table is only marked stale here; GetPercentLocation measures again when it next needs
    // lengths.
    SetFlagBit(true, LENGTH_DIRTY_MASK);
    ComputeMaxCurvature();
}

bool SgPathController::IsTargetTypeValid() const { return SgDynamicCast<SgAVObject>(m_pTarget) != nullptr; }

void SgPathController::SetPathData(SgPosData* pkData) {
    m_spPathData = pkData;
    m_uiLastPathIdx = 0;
    FreeArcLengths();
    // -1 marks the total as unmeasured; ComputeArcLengths replaces it.
    m_fTotalLength = -1.0f;
    SetFlagBit(true, LENGTH_DIRTY_MASK);
    ComputeMaxCurvature();
}

void SgPathController::SetPercentData(SgFloatData* pkData) {
    m_spPercentData = pkData;
    // The length table depends only on the path keys, so a new percent channel leaves it alone.
    m_uiLastPctIdx = 0;
}

const SgAnimKey* SgPathController::PathKeys(unsigned int& ruiCount, unsigned int& ruiType) const {
    // Zeroed first, so callers see a count of 0 when there is no data.
    ruiCount = 0;
    ruiType = 0;
    const SgAnimKey* pkKeys = m_spPathData ? m_spPathData->GetKeys(ruiCount, ruiType) : nullptr;
    // Every step below goes through the kind's entries; a kind without them is no path.
    const SgKeyFunctions* pkFunctions = PosFunctions(ruiType);
    if (!pkKeys || !pkFunctions || !pkFunctions->m_pfnInterpolate || !pkFunctions->m_pfnInterpolateD1 ||
        !pkFunctions->m_pfnInterpolateD2) {
        // On failure the count is zeroed, but the type keeps what GetKeys gave.
        ruiCount = 0;
        return nullptr;
    }
    return pkKeys;
}

void SgPathController::FreeArcLengths() {
    VeskMem::FreeObject(m_pfPartialLength);
    m_pfPartialLength = nullptr;
    m_uiPartialLengthCount = 0;
}

void SgPathController::ComputeArcLengths() {
    FreeArcLengths();
    // The dirty bit is cleared before anything can fail, so missing keys or memory leave a clean,
    // empty table with length 0; GetPercentLocation then retries because the table is null.
    SetFlagBit(false, LENGTH_DIRTY_MASK);
    m_fTotalLength = 0.0f;
    unsigned int uiCount = 0;
    unsigned int uiType = 0;
    if (!PathKeys(uiCount, uiType) || uiCount == 0) return;
    m_pfPartialLength = static_cast<float*>(VeskMem::AllocObject(sizeof(float) * uiCount));
    if (!m_pfPartialLength) return;
    m_uiPartialLengthCount = uiCount;
    // Entry i is the length up to key i. Example: segments of length 3 and 4 give {0, 3, 7} and a
    // total of 7.
    m_pfPartialLength[0] = 0.0f;
    for (unsigned int i = 0; i + 1 < uiCount; ++i) m_pfPartialLength[i + 1] = m_pfPartialLength[i] + SegmentLength(i, 1.0f);
    m_fTotalLength = m_pfPartialLength[uiCount - 1];
}

void SgPathController::ComputeMaxCurvature() {
    m_fMaxCurvature = 0.0f;
    unsigned int uiCount = 0;
    unsigned int uiType = 0;
    const SgAnimKey* pkKeys = PathKeys(uiCount, uiType);
    const SgKeyFunctions* pkFunctions = PosFunctions(uiType);
    // pkFunctions is not null here, because PathKeys returns keys only when the type's functions
    // exist; without a curvature function the maximum stays 0.
    if (pkKeys && pkFunctions->m_pfnGetMaxCurvature) m_fMaxCurvature = pkFunctions->m_pfnGetMaxCurvature(pkKeys, uiCount);
}

float SgPathController::SegmentLength(unsigned int uiSegment, float fH) const {
    unsigned int uiCount = 0;
    unsigned int uiType = 0;
    const SgAnimKey* pkKeys = PathKeys(uiCount, uiType);
    // A single key, or an index past the last segment, measures 0.
    if (!pkKeys || uiSegment + 1 >= uiCount) return 0.0f;
    const SgKeyFunctions& kFunctions = *PosFunctions(uiType);
    const SgAnimKey* pkKey0 = SgKeyAt(pkKeys, uiSegment);
    const SgAnimKey* pkKey1 = SgKeyAt(pkKeys, uiSegment + 1);
    float fSum = 0.0f;
    for (unsigned int j = 0; j < 5; ++j) {
        SgPoint3 kD1;
        // This measures the length from 0 to fH as fH times the weighted sum of the speeds at fH ×
        // abscissa. Example: fH = 0.5 at a constant speed of 4 gives 0.5 × 4 × 1 = 2.
        kFunctions.m_pfnInterpolateD1(fH * kGaussAbscissas[j], pkKey0, pkKey1, kD1);
        fSum += kGaussWeights[j] * kD1.Length();
    }
    return fH * fSum;
}

bool SgPathController::GetPercentLocation(float fPercent, unsigned int& ruiSegment, float& rfT) {
    unsigned int uiCount = 0;
    unsigned int uiType = 0;
    const SgAnimKey* pkKeys = PathKeys(uiCount, uiType);
    if (!pkKeys || uiCount == 0) return false;
    // One key is a path of one point: segment 0 runs from the key to itself.
    const unsigned int uiLastSegment = uiCount >= 2 ? uiCount - 2 : 0;

    if (GetConstantVelocity()) {
        // Keys shared with another controller may have changed under the table.
        if (GetLengthDirty() || !m_pfPartialLength || m_uiPartialLengthCount != uiCount) ComputeArcLengths();
        if (!m_pfPartialLength) return false;
        unsigned int i = 0;
        float fT = 0.0f;
        // Percentages at or below 0, or a single key, give the start of segment 0.
        if (fPercent <= 0.0f || uiCount < 2) {
            fT = 0.0f;
        } else if (fPercent >= 1.0f) {
            i = uiLastSegment;
            fT = 1.0f;
        } else {
            const float fDistance = fPercent * m_fTotalLength;
            while (i < uiLastSegment && m_pfPartialLength[i + 1] < fDistance) ++i;
            // Example with table {0, 3, 7} and percentage 0.5: the distance is 3.5, the scan stops
            // at segment 1, and fLocal = 0.5 with fSpan = 4 gives a first guess t = 0.125, which
            // Newton's method refines.
            const float fLocal = fDistance - m_pfPartialLength[i];
            const float fSpan = m_pfPartialLength[i + 1] - m_pfPartialLength[i];
            fT = fSpan > 0.0f ? fLocal / fSpan : 0.0f;
            const SgKeyFunctions& kFunctions = *PosFunctions(uiType);
            for (unsigned int uiStep = 0; uiStep < kMaxNewtonSteps; ++uiStep) {
                // This uses Newton's method on length(t) − wanted, whose derivative is the speed
                // |P'(t)|.
                const float fError = SegmentLength(i, fT) - fLocal;
                if (std::fabs(fError) <= kLengthTolerance) break;
                SgPoint3 kD1;
                kFunctions.m_pfnInterpolateD1(fT, SgKeyAt(pkKeys, i), SgKeyAt(pkKeys, i + 1), kD1);
                const float fSpeed = kD1.Length();
                // Where the path stands still the step has no slope to follow.
                if (fSpeed == 0.0f) break;
                fT -= fError / fSpeed;
            }
        }
        ruiSegment = i;
        rfT = fT;
        // The cached index is also used as the starting point for the time search below.
        m_uiLastPathIdx = i;
        return true;
    }

    // Only one period is added: -0.25 becomes 0.75, but -1.5 becomes -0.5 and then falls to the
    // start.
    if (fPercent < 0.0f) fPercent += 1.0f;
    // Here the path keys' times are read as percentages.
    const float fFirst = pkKeys->m_fTime;
    const float fLast = SgKeyAt(pkKeys, uiCount - 1)->m_fTime;
    if (fPercent <= fFirst || uiCount < 2) {
        ruiSegment = 0;
        rfT = 0.0f;
        return true;
    }
    if (fPercent >= fLast) {
        ruiSegment = uiLastSegment;
        rfT = 1.0f;
        return true;
    }
    const unsigned int uiSegments = uiCount - 1;
    // The search starts at the last hit and wraps. Example: 5 keys give 4 segments, and a start of
    // 2 checks 2, 3, 0, 1.
    const unsigned int uiStart = m_uiLastPathIdx < uiSegments ? m_uiLastPathIdx : 0;
    for (unsigned int n = 0; n < uiSegments; ++n) {
        const unsigned int i = (uiStart + n) % uiSegments;
        const float fTime0 = SgKeyAt(pkKeys, i)->m_fTime;
        const float fTime1 = SgKeyAt(pkKeys, i + 1)->m_fTime;
        // A segment holds its start time but not its end time; an end time is found as the next
        // segment's start.
        if (fTime0 == fPercent || (fTime0 < fPercent && fPercent < fTime1)) {
            ruiSegment = i;
            // Two keys at one percentage leave no span to divide by.
            rfT = fTime1 != fTime0 ? (fPercent - fTime0) / (fTime1 - fTime0) : 0.0f;
            m_uiLastPathIdx = i;
            return true;
        }
    }
    // Keys out of order: no segment holds the percentage.
    ruiSegment = uiStart;
    rfT = 0.0f;
    return true;
}

SgPoint3 SgPathController::GetPosition(unsigned int uiSegment, float fT) const {
    unsigned int uiCount = 0;
    unsigned int uiType = 0;
    const SgAnimKey* pkKeys = PathKeys(uiCount, uiType);
    SgPoint3 kPoint;
    // An index past the last key gives the default SgPoint3.
    if (!pkKeys || uiSegment >= uiCount) return kPoint;
    // Only a single-key path reaches the last key as its segment start, and it is interpolated
    // with itself.
    const unsigned int uiNext = uiSegment + 1 < uiCount ? uiSegment + 1 : uiSegment;
    PosFunctions(uiType)->m_pfnInterpolate(fT, SgKeyAt(pkKeys, uiSegment), SgKeyAt(pkKeys, uiNext), &kPoint);
    return kPoint;
}

SgPathController::Frame SgPathController::FrameAt(unsigned int uiSegment, float fT) const {
    Frame kFrame;
    unsigned int uiCount = 0;
    unsigned int uiType = 0;
    const SgAnimKey* pkKeys = PathKeys(uiCount, uiType);
    if (!pkKeys || uiSegment + 1 >= uiCount) return kFrame;
    const SgKeyFunctions& kFunctions = *PosFunctions(uiType);
    const SgAnimKey* pkKey0 = SgKeyAt(pkKeys, uiSegment);
    const SgAnimKey* pkKey1 = SgKeyAt(pkKeys, uiSegment + 1);
    SgPoint3 kD1;
    SgPoint3 kD2;
    kFunctions.m_pfnInterpolateD1(fT, pkKey0, pkKey1, kD1);
    kFunctions.m_pfnInterpolateD2(fT, pkKey0, pkKey1, kD2);
    kFrame.m_fSpeed = kD1.Length();
    // With zero speed there is no direction, so the tangent and normal keep their defaults.
    if (kFrame.m_fSpeed == 0.0f) return kFrame;
    const SgPoint3 kT = kD1 / kFrame.m_fSpeed;
    const float fSqrSpeed = kFrame.m_fSpeed * kFrame.m_fSpeed;
    kFrame.m_kTangent = kT;
    kFrame.m_fCurvature = kD1.Cross(kD2).Length() / fSqrSpeed;
    SgPoint3 kNormal;
    if (std::fabs(kFrame.m_fCurvature) > kSmall) {
        // P'' with its part along P' removed, scaled by |P'|², which makes it perpendicular to P'.
        // Example: P' = (1, 0, 0) and P'' = (1, 2, 0) give (0, 2, 0), which becomes (0, 1, 0).
        kNormal = fSqrSpeed * kD2 - kD1.Dot(kD2) * kD1;
    } else if (std::fabs(kT.x) > kSmall || std::fabs(kT.y) > kSmall) {
        // On a straight stretch any perpendicular will do: (ty, −tx, 0) dotted with the tangent is
        // 0.
        kNormal = SgPoint3(kT.y, -kT.x, 0.0f);
    } else {
        // A tangent along Z has no XY part, so a perpendicular is taken in the YZ plane.
        kNormal = SgPoint3(0.0f, -kT.z, kT.y);
    }
    kNormal.Unitize();
    kFrame.m_kNormal = kNormal;
    return kFrame;
}

bool SgPathController::ComputeOrientation(unsigned int uiSegment, float fT, SgMatrix3& rkRotation) const {
    const Frame kFrame = FrameAt(uiSegment, fT);
    if (kFrame.m_fSpeed == 0.0f) return false;
    const SgPoint3 kT = kFrame.m_kTangent;
    float fCurvature = kFrame.m_fCurvature;
    SgPoint3 akCols[3];
    akCols[0] = kT;

    if (GetCurveFrame()) {
        SgPoint3 kNormal = kFrame.m_kNormal;
        const float s = m_fSmoothing;
        unsigned int uiCount = 0;
        unsigned int uiType = 0;
        PathKeys(uiCount, uiType);
        // FrameAt returned a nonzero speed, so there are at least 2 keys and this count is at
        // least 1.
        const unsigned int uiSegments = uiCount - 1;
        const bool bClosed = !GetOpenCurve();
        if (s != 0.0f) {
            // Within s of a segment's end the frame blends toward the next segment. Example: s =
            // 0.1 and t = 0.95 give w = 0.75. At t = 1, w = 0.5, which matches the start-side
            // weight at t = 0, so the frame is continuous across the join.
            if (fT >= 1.0f - s && (uiSegment + 1 < uiSegments || bClosed)) {
                // A closed curve wraps from the last segment to segment 0.
                const unsigned int uiNext = uiSegment + 1 < uiSegments ? uiSegment + 1 : 0;
                const float w = (1.0f - fT + s) / (2.0f * s);
                const Frame kThis = FrameAt(uiSegment, 1.0f - s);
                const Frame kNext = FrameAt(uiNext, s);
                kNormal = w * kThis.m_kNormal + (1.0f - w) * kNext.m_kNormal;
                kNormal.Unitize();
                fCurvature = w * kThis.m_fCurvature + (1.0f - w) * kNext.m_fCurvature;
            } else if (fT <= s && (uiSegment > 0 || bClosed)) {
                // A closed curve wraps from segment 0 back to the last segment.
                const unsigned int uiPrev = uiSegment > 0 ? uiSegment - 1 : uiSegments - 1;
                const float w = (s - fT) / (2.0f * s);
                const Frame kThis = FrameAt(uiSegment, s);
                const Frame kPrev = FrameAt(uiPrev, 1.0f - s);
                kNormal = (1.0f - w) * kThis.m_kNormal + w * kPrev.m_kNormal;
                kNormal.Unitize();
                fCurvature = (1.0f - w) * kThis.m_fCurvature + w * kPrev.m_fCurvature;
            }
        }
        const SgPoint3 kBinormal = kT.Cross(kNormal);
        // The columns are the tangent, minus the normal and minus the binormal.
        akCols[1] = -kNormal;
        akCols[2] = -kBinormal;
    } else {
        // Without the curve frame, world Z is the up reference: kU is horizontal and perpendicular
        // to the tangent.
        const SgPoint3 kU = SgPoint3::UNIT_Z.UnitCross(kT);
        akCols[1] = kU;
        akCols[2] = kT.Cross(kU);
    }

    // Negating two columns keeps the matrix's handedness.
    if (GetFlip()) {
        akCols[0] = -akCols[0];
        akCols[1] = -akCols[1];
    }
    // A column swap with one negation keeps the handedness while putting the tangent on the Y or Z
    // column.
    if (m_usFollowAxis == AXIS_Y) {
        const SgPoint3 kOld0 = akCols[0];
        akCols[0] = -akCols[1];
        akCols[1] = kOld0;
    } else if (m_usFollowAxis == AXIS_Z) {
        const SgPoint3 kOld0 = akCols[0];
        akCols[0] = -akCols[2];
        akCols[2] = kOld0;
    }
    rkRotation.SetCols(akCols[0], akCols[1], akCols[2]);

    if (GetBank()) {
        float fAngle = static_cast<float>(m_iBankDir) * m_fMaxBankAngle;
        // At the maximum curvature atan(1) = π/4, so the factor is 1; half the maximum gives
        // (4/π)·atan(0.5) ≈ 0.59.
        if (fCurvature < m_fMaxCurvature) fAngle *= (4.0f / std::numbers::pi_v<float>) * std::atan(fCurvature / m_fMaxCurvature);
        SgMatrix3 kBank;
        kBank.MakeRotation(fAngle, kT);
        // The bank turns about the tangent and is applied on the left of the follow rotation.
        rkRotation = kBank * rkRotation;
    }
    return true;
}
