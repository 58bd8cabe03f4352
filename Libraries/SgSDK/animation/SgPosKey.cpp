/*
 * Gives each position key kind its function table. The loaders and savers read and write the
 * record fields in file order, and the linear kind's straight-segment interpolation and
 * derivatives are defined here, while the Bezier and TCB kinds take their curve maths from outside
 * functions. Inserting a key spreads the array, samples the point the old keys give at that time,
 * swaps in the new array and, for Bezier and TCB keys, recomputes the derived values. The two
 * lookups at the end pass the position kind and point reader to the generic key functions.
 */
#include "Libraries/SgSDK/animation/SgPosKey.h"

#include "Libraries/SgSDK/animation/SgKeyInterpolation.h"
#include "Libraries/SgSDK/animation/SgKeyKindFunctions.h"
#include "Libraries/SgSDK/core/SgStream.h"

namespace K = SgKeyKindFunctions;

namespace {

// Every position kind derives from SgPosKey, so one cast reads the point of a linear, Bezier or
// TCB key alike.
SgPoint3 PosValueOf(const SgAnimKey* pkKey) { return static_cast<const SgPosKey*>(pkKey)->m_kPoint; }

void WritePoint(SgStream& kStream, const SgPoint3& kPoint) {
    kStream.WriteF32(kPoint.x);
    kStream.WriteF32(kPoint.y);
    kStream.WriteF32(kPoint.z);
}

// The kind without interpolation always yields the zero point, whatever keys it is given.
void NoneInterpolatePos(float, const SgAnimKey*, const SgAnimKey*, void* pvResult) {
    *static_cast<SgPoint3*>(pvResult) = SgPoint3();
}

// Zero derivative for the none kind and, as the second derivative, for the linear kind, whose
// segments are straight.
void ZeroDerived(float, const SgAnimKey*, const SgAnimKey*, SgPoint3& kResult) { kResult = SgPoint3(); }

float NoCurvature(const SgAnimKey*, unsigned int) { return 0.0f; }

// Straight blend: t = 0.25 between (0,0,0) and (4,8,0) gives (1,2,0); t is not clamped here.
void LinInterpolatePos(float fT, const SgAnimKey* pkKey0, const SgAnimKey* pkKey1, void* pvResult) {
    const SgPoint3 kP0 = PosValueOf(pkKey0);
    const SgPoint3 kP1 = PosValueOf(pkKey1);
    *static_cast<SgPoint3*>(pvResult) =
        SgPoint3((1.0f - fT) * kP0.x + fT * kP1.x, (1.0f - fT) * kP0.y + fT * kP1.y, (1.0f - fT) * kP0.z + fT * kP1.z);
}

// P0 - P1, the negated segment direction: its users take the derivative with this sign.
void LinInterpolateD1(float, const SgAnimKey* pkKey0, const SgAnimKey* pkKey1, SgPoint3& kResult) {
    kResult = PosValueOf(pkKey0) - PosValueOf(pkKey1);
}

template <class T>
T* SpreadPosWithValue(float fTime, SgAnimKey* pkKeys, unsigned int uiCount, unsigned int uiType,
                   unsigned int& ruiPosition) {
    // A null array from SpreadForInsert means nothing was inserted; otherwise the point is sampled
    // from the old keys, so the new key sits on the curve they already describe at fTime.
    T* pkNew = K::SpreadForInsert<T>(fTime, pkKeys, uiCount, ruiPosition);
    if (pkNew) pkNew[ruiPosition].m_kPoint = SgGetPosKeyValue(fTime, pkKeys, uiType, uiCount);
    return pkNew;
}

bool LinInsertPosKey(float fTime, SgAnimKey*& rpkKeys, unsigned int& ruiCount) {
    unsigned int uiPosition = 0;
    SgLinPosKey* pkNew = SpreadPosWithValue<SgLinPosKey>(fTime, rpkKeys, ruiCount, SG_KEY_LINEAR, uiPosition);
    // On failure the caller's array and count are left as they were.
    if (!pkNew) return false;
    K::ReplaceAfterInsert(pkNew, rpkKeys, ruiCount);
    return true;
}

bool BezInsertPosKey(float fTime, SgAnimKey*& rpkKeys, unsigned int& ruiCount) {
    unsigned int uiPosition = 0;
    SgBezPosKey* pkNew = SpreadPosWithValue<SgBezPosKey>(fTime, rpkKeys, ruiCount, SG_KEY_BEZIER, uiPosition);
    if (!pkNew) return false;
    K::ReplaceAfterInsert(pkNew, rpkKeys, ruiCount);
    // Tangents for the new key are set before the coefficients are filled from them, and the fill
    // runs over the whole array because the segment before the new key has been split.
    SgBezPosKeyInsertTangents(pkNew, ruiCount, uiPosition);
    SgBezPosKeyFillDerivedValues(pkNew, ruiCount);
    return true;
}

bool TCBInsertPosKey(float fTime, SgAnimKey*& rpkKeys, unsigned int& ruiCount) {
    unsigned int uiPosition = 0;
    SgTCBPosKey* pkNew = SpreadPosWithValue<SgTCBPosKey>(fTime, rpkKeys, ruiCount, SG_KEY_TCB, uiPosition);
    if (!pkNew) return false;
    K::ReplaceAfterInsert(pkNew, rpkKeys, ruiCount);
    // TCB tangents and coefficients come from tension, continuity and bias, so refilling the whole
    // array updates the new key and its neighbours.
    SgTCBPosKeyFillDerivedValues(pkNew, ruiCount);
    return true;
}

}  // namespace

// 4 floats, 16 bytes: time at 0, then x, y, z at 1-3.
void SgLinPosKey::Load(const float* pfRecord) {
    m_fTime = pfRecord[0];
    m_kPoint = SgPoint3(pfRecord[1], pfRecord[2], pfRecord[3]);
}

void SgLinPosKey::Save(SgStream& kStream) const {
    kStream.WriteF32(m_fTime);
    WritePoint(kStream, m_kPoint);
}

// 10 floats, 40 bytes: time at 0, point at 1-3, in tangent at 4-6, out tangent at 7-9; C and D are
// left for the fill step.
void SgBezPosKey::Load(const float* pfRecord) {
    m_fTime = pfRecord[0];
    m_kPoint = SgPoint3(pfRecord[1], pfRecord[2], pfRecord[3]);
    m_kInTan = SgPoint3(pfRecord[4], pfRecord[5], pfRecord[6]);
    m_kOutTan = SgPoint3(pfRecord[7], pfRecord[8], pfRecord[9]);
}

// C and D are not written; they are derived again from the tangents.
void SgBezPosKey::Save(SgStream& kStream) const {
    kStream.WriteF32(m_fTime);
    WritePoint(kStream, m_kPoint);
    WritePoint(kStream, m_kInTan);
    WritePoint(kStream, m_kOutTan);
}

// 7 floats, 28 bytes: time at 0, point at 1-3, tension at 4, continuity at 5, bias at 6.
void SgTCBPosKey::Load(const float* pfRecord) {
    m_fTime = pfRecord[0];
    m_kPoint = SgPoint3(pfRecord[1], pfRecord[2], pfRecord[3]);
    m_fTension = pfRecord[4];
    m_fContinuity = pfRecord[5];
    m_fBias = pfRecord[6];
}

void SgTCBPosKey::Save(SgStream& kStream) const {
    kStream.WriteF32(m_fTime);
    WritePoint(kStream, m_kPoint);
    kStream.WriteF32(m_fTension);
    kStream.WriteF32(m_fContinuity);
    kStream.WriteF32(m_fBias);
}

// The none kind loads, saves, copies and allocates nothing, and having no m_pfnInsertKey entry
// leaves that pointer null by designated initialization.
constinit const SgKeyFunctions SgPosKey::ms_kFunctions = {
    .m_pfnLoadKeys = &K::NoneLoadKeys,
    .m_pfnSaveKeys = &K::NoneSaveKeys,
    .m_pfnCopyKey = &K::NoneCopyKey,
    .m_pfnCreateKeyArray = &K::NoneCreateKeyArray,
    .m_pfnDeleteKeyArray = &K::NoneDeleteKeyArray,
    .m_pfnGetMaxCurvature = &NoCurvature,
    .m_pfnInterpolate = &NoneInterpolatePos,
    .m_pfnInterpolateD1 = &ZeroDerived,
    .m_pfnInterpolateD2 = &ZeroDerived,
    .m_pfnIsKeyEqual = &K::IsKeyEqual<SgPosKey>,
    .m_pfnFillDerivedValues = &K::NoFill,
};

// Linear segments: the first derivative is the constant P0 - P1, the second derivative and maximum
// curvature are zero, and there is nothing derived to fill.
constinit const SgKeyFunctions SgLinPosKey::ms_kFunctions = {
    .m_pfnLoadKeys = &K::LoadKeys<SgLinPosKey>,
    .m_pfnSaveKeys = &K::SaveKeys<SgLinPosKey>,
    .m_pfnCopyKey = &K::CopyKey<SgLinPosKey>,
    .m_pfnCreateKeyArray = &K::CreateKeyArray<SgLinPosKey>,
    .m_pfnDeleteKeyArray = &K::DeleteKeyArray,
    .m_pfnGetMaxCurvature = &NoCurvature,
    .m_pfnInterpolate = &LinInterpolatePos,
    .m_pfnInterpolateD1 = &LinInterpolateD1,
    .m_pfnInterpolateD2 = &ZeroDerived,
    .m_pfnIsKeyEqual = &K::IsKeyEqual<SgLinPosKey>,
    .m_pfnFillDerivedValues = &K::NoFill,
    .m_pfnInsertKey = &LinInsertPosKey,
};

constinit const SgKeyFunctions SgBezPosKey::ms_kFunctions = {
    .m_pfnLoadKeys = &K::LoadKeys<SgBezPosKey>,
    .m_pfnSaveKeys = &K::SaveKeys<SgBezPosKey>,
    .m_pfnCopyKey = &K::CopyKey<SgBezPosKey>,
    .m_pfnCreateKeyArray = &K::CreateKeyArray<SgBezPosKey>,
    .m_pfnDeleteKeyArray = &K::DeleteKeyArray,
    .m_pfnGetMaxCurvature = &SgBezPosKeyMaxCurvature,
    .m_pfnInterpolate = &SgBezPosKeyInterpolate,
    .m_pfnInterpolateD1 = &SgBezPosKeyInterpolateD1,
    .m_pfnInterpolateD2 = &SgBezPosKeyInterpolateD2,
    .m_pfnIsKeyEqual = &K::IsKeyEqual<SgBezPosKey>,
    .m_pfnFillDerivedValues = &SgBezPosKeyFillDerivedValues,
    .m_pfnInsertKey = &BezInsertPosKey,
};

constinit const SgKeyFunctions SgTCBPosKey::ms_kFunctions = {
    .m_pfnLoadKeys = &K::LoadKeys<SgTCBPosKey>,
    .m_pfnSaveKeys = &K::SaveKeys<SgTCBPosKey>,
    .m_pfnCopyKey = &K::CopyKey<SgTCBPosKey>,
    .m_pfnCreateKeyArray = &K::CreateKeyArray<SgTCBPosKey>,
    .m_pfnDeleteKeyArray = &K::DeleteKeyArray,
    .m_pfnGetMaxCurvature = &SgTCBPosKeyMaxCurvature,
    .m_pfnInterpolate = &SgTCBPosKeyInterpolate,
    .m_pfnInterpolateD1 = &SgTCBPosKeyInterpolateD1,
    .m_pfnInterpolateD2 = &SgTCBPosKeyInterpolateD2,
    .m_pfnIsKeyEqual = &K::IsKeyEqual<SgTCBPosKey>,
    .m_pfnFillDerivedValues = &SgTCBPosKeyFillDerivedValues,
    .m_pfnInsertKey = &TCBInsertPosKey,
};

// PosValueOf lets the generic lookup read points from any position kind; ruiLastIndex is the
// caller's index into this array and goes stale if the array moves.
SgPoint3 SgLookupPosKeys(float fTime, const SgAnimKey* pkKeys, unsigned int uiType, unsigned int uiCount,
                         unsigned int& ruiLastIndex) {
    return K::Lookup(SG_KEYS_POS, fTime, pkKeys, uiType, uiCount, ruiLastIndex, SgPoint3(), &PosValueOf);
}

// Takes no lookup index, so the insert helpers can sample an array without holding one.
SgPoint3 SgGetPosKeyValue(float fTime, const SgAnimKey* pkKeys, unsigned int uiType, unsigned int uiCount) {
    return K::ClampedValue(SG_KEYS_POS, fTime, pkKeys, uiType, uiCount, SgPoint3(), &PosValueOf);
}
