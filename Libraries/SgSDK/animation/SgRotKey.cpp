/*
 * Implements the rotation key kinds as entries of the key function tables, binding each kind's
 * loading, saving, copying, interpolation, comparison, derived-value filling and insertion to the
 * helpers here or to the generic SgKeyKindFunctions templates. A record holds the time and then
 * the quaternion, and the TCB kind adds three floats. To insert a key, the code samples the
 * current curve at the new time, puts that value into a spread copy of the array, swaps the copy
 * in, and then recomputes the derived values. Lookups go through the generic lookup with
 * RotValueOf, except for the Euler kind, which is handed to its own table's interpolator.
 */
#include "Libraries/SgSDK/animation/SgRotKey.h"

#include "Libraries/SgSDK/animation/SgKeyInterpolation.h"
#include "Libraries/SgSDK/animation/SgKeyKindFunctions.h"
#include "Libraries/SgSDK/core/SgStream.h"

namespace K = SgKeyKindFunctions;

namespace {

// Reads the quaternion of any key whose record starts with SgRotKey, so the generic lookup and the
// interpolators can get values without knowing the concrete kind.
SgQuaternion RotValueOf(const SgAnimKey* pkKey) { return static_cast<const SgRotKey*>(pkKey)->m_kQuat; }

// The none kind carries no rotation to blend, so every time evaluates to the identity whatever the
// keys hold.
void NoneInterpolateRot(float, const SgAnimKey*, const SgAnimKey*, void* pvResult) {
    *static_cast<SgQuaternion*>(pvResult) = SgQuaternion::IDENTITY;
}

// Slerps between the two keys and relies on neighbouring quaternions having been kept on one
// hemisphere by SgRotKeysShortestArc, which this kind's table uses as its fill.
void LinInterpolateRot(float fT, const SgAnimKey* pkKey0, const SgAnimKey* pkKey1, void* pvResult) {
    *static_cast<SgQuaternion*>(pvResult) = SgQuaternion::Slerp(fT, RotValueOf(pkKey0), RotValueOf(pkKey1));
}

// The value is sampled with SgGetRotKeyValue from the old array, which stays in place until
// ReplaceAfterInsert, so the new key lies on the curve as it was before the insertion. When
// SpreadForInsert gives null, null is returned and the caller reports failure.
template <class T>
T* SpreadRotWithValue(float fTime, SgAnimKey* pkKeys, unsigned int uiCount, unsigned int uiType,
                   unsigned int& ruiPosition) {
    T* pkNew = K::SpreadForInsert<T>(fTime, pkKeys, uiCount, ruiPosition);
    if (pkNew) pkNew[ruiPosition].m_kQuat = SgGetRotKeyValue(fTime, pkKeys, uiType, uiCount);
    return pkNew;
}

bool LinInsertRotKey(float fTime, SgAnimKey*& rpkKeys, unsigned int& ruiCount) {
    unsigned int uiPosition = 0;
    SgLinRotKey* pkNew = SpreadRotWithValue<SgLinRotKey>(fTime, rpkKeys, ruiCount, SG_KEY_LINEAR, uiPosition);
    if (!pkNew) return false;
    K::ReplaceAfterInsert(pkNew, rpkKeys, ruiCount);
    // The inserted key may lie on the other hemisphere from its neighbours, so the whole array is
    // realigned and clamped again.
    SgRotKeysShortestArc(pkNew, ruiCount);
    return true;
}

bool BezInsertRotKey(float fTime, SgAnimKey*& rpkKeys, unsigned int& ruiCount) {
    unsigned int uiPosition = 0;
    SgBezRotKey* pkNew = SpreadRotWithValue<SgBezRotKey>(fTime, rpkKeys, ruiCount, SG_KEY_BEZIER, uiPosition);
    if (!pkNew) return false;
    K::ReplaceAfterInsert(pkNew, rpkKeys, ruiCount);
    // Bezier intermediates depend on the neighbouring keys, so they are recomputed for the whole
    // array once the new key has changed those neighbours.
    SgBezRotKeyFillDerivedValues(pkNew, ruiCount);
    return true;
}

bool TCBInsertRotKey(float fTime, SgAnimKey*& rpkKeys, unsigned int& ruiCount) {
    unsigned int uiPosition = 0;
    SgTCBRotKey* pkNew = SpreadRotWithValue<SgTCBRotKey>(fTime, rpkKeys, ruiCount, SG_KEY_TCB, uiPosition);
    if (!pkNew) return false;
    K::ReplaceAfterInsert(pkNew, rpkKeys, ruiCount);
    // TCB tangents are filled only once there are at least two keys; with a single key the fill is
    // skipped.
    if (ruiCount >= 2) SgTCBRotKeyFillDerivedValues(pkNew, ruiCount);
    return true;
}

// Time, w, x, y, z.
void ReadRecord(const float* pfRecord, SgRotKey& kKey) {
    // Five floats, 20 bytes, which matches FILE_SIZE of the linear and Bezier kinds; the TCB kind
    // reads three more from indices 5 to 7 to reach its 32.
    kKey.m_fTime = pfRecord[0];
    kKey.m_kQuat.w = pfRecord[1];
    kKey.m_kQuat.x = pfRecord[2];
    kKey.m_kQuat.y = pfRecord[3];
    kKey.m_kQuat.z = pfRecord[4];
}

// The quaternion writes itself, so its SaveBinary has to emit w, x, y, z in the order ReadRecord
// reads them back.
void WriteRecord(SgStream& kStream, const SgRotKey& kKey) {
    kStream.WriteF32(kKey.m_fTime);
    kKey.m_kQuat.SaveBinary(kStream);
}

}  // namespace

// Compares components exactly: 0.0 and -0.0 count as equal, a NaN never equals anything, and q and
// -q count as different even though they are the same rotation.
bool SgQuaternionsEqual(const SgQuaternion& a, const SgQuaternion& b) {
    return a.w == b.w && a.x == b.x && a.y == b.y && a.z == b.z;
}

void SgLinRotKey::Load(const float* pfRecord) { ReadRecord(pfRecord, *this); }

void SgLinRotKey::Save(SgStream& kStream) const { WriteRecord(kStream, *this); }

void SgBezRotKey::Load(const float* pfRecord) { ReadRecord(pfRecord, *this); }

void SgBezRotKey::Save(SgStream& kStream) const { WriteRecord(kStream, *this); }

bool SgBezRotKey::Equals(const SgBezRotKey& k) const {
    return SgRotKey::Equals(k) && SgQuaternionsEqual(m_kIntermediate, k.m_kIntermediate);
}

void SgTCBRotKey::Load(const float* pfRecord) {
    ReadRecord(pfRecord, *this);
    m_fTension = pfRecord[5];
    m_fContinuity = pfRecord[6];
    m_fBias = pfRecord[7];
}

void SgTCBRotKey::Save(SgStream& kStream) const {
    WriteRecord(kStream, *this);
    kStream.WriteF32(m_fTension);
    kStream.WriteF32(m_fContinuity);
    kStream.WriteF32(m_fBias);
}

// Besides the base record, the three parameters and both derived tangents must match, all with
// exact float equality.
bool SgTCBRotKey::Equals(const SgTCBRotKey& k) const {
    return SgRotKey::Equals(k) && m_fTension == k.m_fTension && m_fContinuity == k.m_fContinuity &&
           m_fBias == k.m_fBias && SgQuaternionsEqual(m_kOutgoing, k.m_kOutgoing) &&
           SgQuaternionsEqual(m_kIncoming, k.m_kIncoming);
}

// The first loop compares each key with its predecessor after that predecessor may itself have
// been negated, so the flips chain along the array. For example, q0 = (1,0,0,0) and q1 =
// (-0.9,0.1,0,0) give a dot of -0.9, so q1 becomes (0.9,-0.1,0,0), which is the same rotation.
// With fewer than two keys the first loop does not run.
void SgRotKeysShortestArc(SgAnimKey* pkKeys, unsigned int uiCount) {
    if (!pkKeys) return;
    for (unsigned int i = 0; i + 1 < uiCount; ++i) {
        const SgQuaternion& kQ0 = static_cast<SgRotKey*>(SgKeyAt(pkKeys, i))->m_kQuat;
        SgQuaternion& kQ1 = static_cast<SgRotKey*>(SgKeyAt(pkKeys, i + 1))->m_kQuat;
        if (kQ0.w * kQ1.w + kQ0.x * kQ1.x + kQ0.y * kQ1.y + kQ0.z * kQ1.z < 0.0f) kQ1 = -kQ1;
    }
    for (unsigned int i = 0; i < uiCount; ++i) {
        float& rfW = static_cast<SgRotKey*>(SgKeyAt(pkKeys, i))->m_kQuat.w;
        // A NaN goes to -1 too, so that later acos calls stay defined.
        if (!(rfW >= -1.0f)) {
            rfW = -1.0f;
        } else if (rfW > 1.0f) {
            rfW = 1.0f;
        }
    }
}

// The none kind uses the generic None storage helpers and identity interpolation, and it leaves
// the insert entry empty.
constinit const SgKeyFunctions SgRotKey::ms_kFunctions = {
    .m_pfnLoadKeys = &K::NoneLoadKeys,
    .m_pfnSaveKeys = &K::NoneSaveKeys,
    .m_pfnCopyKey = &K::NoneCopyKey,
    .m_pfnCreateKeyArray = &K::NoneCreateKeyArray,
    .m_pfnDeleteKeyArray = &K::NoneDeleteKeyArray,
    .m_pfnInterpolate = &NoneInterpolateRot,
    .m_pfnIsKeyEqual = &K::IsKeyEqual<SgRotKey>,
    .m_pfnFillDerivedValues = &SgRotKeysShortestArc,
};

// For the linear kind the derived-value fill is only the shortest-arc pass, because slerp needs no
// extra data per key.
constinit const SgKeyFunctions SgLinRotKey::ms_kFunctions = {
    .m_pfnLoadKeys = &K::LoadKeys<SgLinRotKey>,
    .m_pfnSaveKeys = &K::SaveKeys<SgLinRotKey>,
    .m_pfnCopyKey = &K::CopyKey<SgLinRotKey>,
    .m_pfnCreateKeyArray = &K::CreateKeyArray<SgLinRotKey>,
    .m_pfnDeleteKeyArray = &K::DeleteKeyArray,
    .m_pfnInterpolate = &LinInterpolateRot,
    .m_pfnIsKeyEqual = &K::IsKeyEqual<SgLinRotKey>,
    .m_pfnFillDerivedValues = &SgRotKeysShortestArc,
    .m_pfnInsertKey = &LinInsertRotKey,
};

constinit const SgKeyFunctions SgBezRotKey::ms_kFunctions = {
    .m_pfnLoadKeys = &K::LoadKeys<SgBezRotKey>,
    .m_pfnSaveKeys = &K::SaveKeys<SgBezRotKey>,
    .m_pfnCopyKey = &K::CopyKey<SgBezRotKey>,
    .m_pfnCreateKeyArray = &K::CreateKeyArray<SgBezRotKey>,
    .m_pfnDeleteKeyArray = &K::DeleteKeyArray,
    .m_pfnInterpolate = &SgBezRotKeyInterpolate,
    .m_pfnIsKeyEqual = &K::IsKeyEqual<SgBezRotKey>,
    .m_pfnFillDerivedValues = &SgBezRotKeyFillDerivedValues,
    .m_pfnInsertKey = &BezInsertRotKey,
};

constinit const SgKeyFunctions SgTCBRotKey::ms_kFunctions = {
    .m_pfnLoadKeys = &K::LoadKeys<SgTCBRotKey>,
    .m_pfnSaveKeys = &K::SaveKeys<SgTCBRotKey>,
    .m_pfnCopyKey = &K::CopyKey<SgTCBRotKey>,
    .m_pfnCreateKeyArray = &K::CreateKeyArray<SgTCBRotKey>,
    .m_pfnDeleteKeyArray = &K::DeleteKeyArray,
    .m_pfnInterpolate = &SgTCBRotKeyInterpolate,
    .m_pfnIsKeyEqual = &K::IsKeyEqual<SgTCBRotKey>,
    .m_pfnFillDerivedValues = &SgTCBRotKeyFillDerivedValues,
    .m_pfnInsertKey = &TCBInsertRotKey,
};

// On the Euler path ruiLastIndex is left untouched, and the result is the identity when the array
// is null or empty or the Euler table entry is missing. Every other kind goes through the generic
// lookup, with RotValueOf reading each key and the identity used when there are no keys.
SgQuaternion SgLookupRotKeys(float fTime, const SgAnimKey* pkKeys, unsigned int uiType, unsigned int uiCount,
                             unsigned int& ruiLastIndex) {
    if (uiType == SG_KEY_EULER) {
        const SgKeyFunctions* pkEuler = SgKeyFunctionTables::Find(SG_KEYS_ROT, SG_KEY_EULER);
        SgQuaternion kResult = SgQuaternion::IDENTITY;
        if (pkKeys && uiCount && pkEuler) pkEuler->m_pfnInterpolate(fTime, pkKeys, pkKeys, &kResult);
        return kResult;
    }
    return K::Lookup(SG_KEYS_ROT, fTime, pkKeys, uiType, uiCount, ruiLastIndex, SgQuaternion::IDENTITY, &RotValueOf);
}

// Euler arrays go through the lookup with a throwaway index, and other kinds through the generic
// clamped evaluation.
SgQuaternion SgGetRotKeyValue(float fTime, const SgAnimKey* pkKeys, unsigned int uiType, unsigned int uiCount) {
    if (uiType == SG_KEY_EULER) {
        unsigned int uiLastIndex = 0;
        return SgLookupRotKeys(fTime, pkKeys, uiType, uiCount, uiLastIndex);
    }
    return K::ClampedValue(SG_KEYS_ROT, fTime, pkKeys, uiType, uiCount, SgQuaternion::IDENTITY, &RotValueOf);
}
