#include "Libraries/SgSDK/animation/SgKeyInterpolation.h"

#include "Libraries/SgSDK/animation/SgEulerRotKey.h"
#include "Libraries/SgSDK/animation/SgFloatKey.h"
#include "Libraries/SgSDK/animation/SgKeyFunctionTables.h"
#include "Libraries/SgSDK/animation/SgPosKey.h"
#include "Libraries/SgSDK/animation/SgRotKey.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgQuaternion.h"

namespace {

// The curvature search samples each segment at s = j / 20, j = 0 ... 20.
constexpr unsigned int CURVATURE_STEPS = 20;

// The cubic Hermite segment from V0 to V1 over the first key's out tangent and the second key's
// in tangent. Position keys keep the two inner coefficients on the key instead of working them out
// on every call.
template <class V>
V Hermite(float fT, const V& kV0, const V& kV1, const V& kOut, const V& kIn) {
    const V kDelta = kV1 - kV0;
    const V kC = 3.0f * kDelta - 2.0f * kOut - kIn;
    const V kD = kOut + kIn - 2.0f * kDelta;
    return kV0 + fT * (kOut + fT * (kC + fT * kD));
}

// The tangents of Kochanek-Bartels keys. The end keys see a mirrored neighbour one unit of time
// away, which continues the end segment in a straight line.
template <class Key, class V>
void FillTCBTangents(Key* pkKeys, unsigned int uiCount, V Key::*pkValue, V Key::*pkIn, V Key::*pkOut) {
    if (!pkKeys || uiCount < 2) return;
    for (unsigned int i = 0; i < uiCount; ++i) {
        Key& kKey = pkKeys[i];
        const V& kValue = kKey.*pkValue;
        V kPrev = kValue;
        V kNext = kValue;
        float fDp = 1.0f;
        float fDn = 1.0f;
        if (i == 0) {
            kNext = pkKeys[1].*pkValue;
            kPrev = 2.0f * kValue - kNext;
        } else if (i + 1 == uiCount) {
            kPrev = pkKeys[i - 1].*pkValue;
            kNext = 2.0f * kValue - kPrev;
        } else {
            kPrev = pkKeys[i - 1].*pkValue;
            kNext = pkKeys[i + 1].*pkValue;
            fDp = kKey.m_fTime - pkKeys[i - 1].m_fTime;
            fDn = pkKeys[i + 1].m_fTime - kKey.m_fTime;
        }
        // Three keys at one time leave no interval to spread the tangent over: it becomes 0.
        const float fSpan = fDp + fDn;
        const float fG = fSpan != 0.0f ? 2.0f / fSpan : 0.0f;
        const V kDeltaP = kValue - kPrev;
        const V kDeltaN = kNext - kValue;
        const float fT = 1.0f - kKey.m_fTension;
        const float fC = kKey.m_fContinuity;
        const float fB = kKey.m_fBias;
        const float fInN = fT * (1.0f + fC) * (1.0f - fB) * 0.5f;
        const float fInP = fT * (1.0f - fC) * (1.0f + fB) * 0.5f;
        const float fOutN = fT * (1.0f - fC) * (1.0f - fB) * 0.5f;
        const float fOutP = fT * (1.0f + fC) * (1.0f + fB) * 0.5f;
        kKey.*pkIn = (fDp * fG) * (fInN * kDeltaN + fInP * kDeltaP);
        kKey.*pkOut = (fDn * fG) * (fOutN * kDeltaN + fOutP * kDeltaP);
    }
}

// The coefficients of each position segment, kept on the key that starts it. The last key starts
// no segment; its coefficients are cleared so that they do not depend on where the key came from.
template <class Key>
void FillPosCoefficients(Key* pkKeys, unsigned int uiCount) {
    if (!pkKeys || uiCount == 0) return;
    for (unsigned int i = 0; i + 1 < uiCount; ++i) {
        Key& kKey = pkKeys[i];
        const SgPoint3 kDelta = pkKeys[i + 1].m_kPoint - kKey.m_kPoint;
        const SgPoint3& kOut = kKey.m_kOutTan;
        const SgPoint3& kIn = pkKeys[i + 1].m_kInTan;
        kKey.m_kC = 3.0f * kDelta - 2.0f * kOut - kIn;
        kKey.m_kD = kOut + kIn - 2.0f * kDelta;
    }
    pkKeys[uiCount - 1].m_kC = SgPoint3();
    pkKeys[uiCount - 1].m_kD = SgPoint3();
}

template <class Key>
SgPoint3 PosValue(float fT, const SgAnimKey* pkKey0) {
    const Key& k = *static_cast<const Key*>(pkKey0);
    return k.m_kPoint + fT * (k.m_kOutTan + fT * (k.m_kC + fT * k.m_kD));
}

template <class Key>
SgPoint3 PosD1(float fT, const SgAnimKey* pkKey0) {
    const Key& k = *static_cast<const Key*>(pkKey0);
    return k.m_kOutTan + fT * (2.0f * k.m_kC + (3.0f * fT) * k.m_kD);
}

template <class Key>
SgPoint3 PosD2(float fT, const SgAnimKey* pkKey0) {
    const Key& k = *static_cast<const Key*>(pkKey0);
    return 2.0f * k.m_kC + (6.0f * fT) * k.m_kD;
}

// |P' x P''| / |P'|^2, the square rather than the cube of |P'|: the path controller's banking
// measures the curvature at its point the same way and scales it by this maximum. A point where
// the path stands still has no direction and is passed over.
template <class Key>
float MaxCurvature(const SgAnimKey* pkKeys, unsigned int uiCount) {
    float fMax = 0.0f;
    if (!pkKeys || uiCount < 2) return fMax;
    const Key* pkTyped = static_cast<const Key*>(pkKeys);
    for (unsigned int i = 0; i + 1 < uiCount; ++i) {
        for (unsigned int j = 0; j <= CURVATURE_STEPS; ++j) {
            const float fS = static_cast<float>(j) / static_cast<float>(CURVATURE_STEPS);
            const SgPoint3 kD1 = PosD1<Key>(fS, &pkTyped[i]);
            const SgPoint3 kD2 = PosD2<Key>(fS, &pkTyped[i]);
            const float fSqrSpeed = kD1.SqrLength();
            if (!(fSqrSpeed > 0.0f)) continue;
            const float fValue = kD1.Cross(kD2).Length() / fSqrSpeed;
            if (fValue > fMax) fMax = fValue;
        }
    }
    return fMax;
}

// The tangents that keep a cubic segment's shape when a key is inserted inside it: the new key
// takes the curve's slope at its time, scaled to each half's length, and the old keys' facing
// tangents shrink with their halves.
template <class Key, class V>
void SplitBezierSegment(Key* pkKeys, unsigned int uiCount, unsigned int uiPosition, V Key::*pkValue, V Key::*pkIn,
                        V Key::*pkOut) {
    if (!pkKeys || uiPosition == 0 || uiPosition + 1 >= uiCount) return;
    Key& kBefore = pkKeys[uiPosition - 1];
    Key& kNew = pkKeys[uiPosition];
    Key& kAfter = pkKeys[uiPosition + 1];
    const float fT0 = kBefore.m_fTime;
    const float fT1 = kAfter.m_fTime;
    const float fTau = kNew.m_fTime;
    if (!(fT0 < fTau && fTau < fT1)) return;
    const float fL = fT1 - fT0;
    const float fS = (fTau - fT0) / fL;
    const V kDelta = kAfter.*pkValue - kBefore.*pkValue;
    const V kOut = kBefore.*pkOut;
    const V kIn = kAfter.*pkIn;
    const V kSlope =
        (kOut + fS * (2.0f * (3.0f * kDelta - 2.0f * kOut - kIn) + (3.0f * fS) * (kOut + kIn - 2.0f * kDelta))) / fL;
    kNew.*pkIn = (fTau - fT0) * kSlope;
    kNew.*pkOut = (fT1 - fTau) * kSlope;
    kBefore.*pkOut = kOut * fS;
    kAfter.*pkIn = kIn * ((fT1 - fTau) / fL);
}

// The rotation by an angle about the unit axis 0 (X), 1 (Y) or 2 (Z).
SgQuaternion AxisRotation(unsigned int uiAxis, float fAngle) {
    static const SgPoint3 s_akAxes[SgEulerRotKey::AXIS_COUNT] = {SgPoint3::UNIT_X, SgPoint3::UNIT_Y, SgPoint3::UNIT_Z};
    SgQuaternion kRot;
    kRot.FromAngleAxis(fAngle, s_akAxes[uiAxis]);
    return kRot;
}

}  // namespace

void SgBezFloatKeyInterpolate(float fT, const SgAnimKey* pkKey0, const SgAnimKey* pkKey1, void* pvResult) {
    const SgBezFloatKey& k0 = *static_cast<const SgBezFloatKey*>(pkKey0);
    const SgBezFloatKey& k1 = *static_cast<const SgBezFloatKey*>(pkKey1);
    *static_cast<float*>(pvResult) = Hermite(fT, k0.m_fValue, k1.m_fValue, k0.m_fOutTan, k1.m_fInTan);
}

void SgTCBFloatKeyInterpolate(float fT, const SgAnimKey* pkKey0, const SgAnimKey* pkKey1, void* pvResult) {
    const SgTCBFloatKey& k0 = *static_cast<const SgTCBFloatKey*>(pkKey0);
    const SgTCBFloatKey& k1 = *static_cast<const SgTCBFloatKey*>(pkKey1);
    *static_cast<float*>(pvResult) = Hermite(fT, k0.m_fValue, k1.m_fValue, k0.m_fOutTan, k1.m_fInTan);
}

void SgTCBFloatKeyFillDerivedValues(SgAnimKey* pkKeys, unsigned int uiCount) {
    FillTCBTangents<SgTCBFloatKey, float>(static_cast<SgTCBFloatKey*>(pkKeys), uiCount, &SgFloatKey::m_fValue,
                                       &SgTCBFloatKey::m_fInTan, &SgTCBFloatKey::m_fOutTan);
}

void SgBezFloatKeyInsertTangents(SgBezFloatKey* pkKeys, unsigned int uiCount, unsigned int uiPosition) {
    SplitBezierSegment<SgBezFloatKey, float>(pkKeys, uiCount, uiPosition, &SgBezFloatKey::m_fValue,
                                             &SgBezFloatKey::m_fInTan, &SgBezFloatKey::m_fOutTan);
}

void SgBezPosKeyInterpolate(float fT, const SgAnimKey* pkKey0, const SgAnimKey*, void* pvResult) {
    *static_cast<SgPoint3*>(pvResult) = PosValue<SgBezPosKey>(fT, pkKey0);
}

void SgBezPosKeyInterpolateD1(float fT, const SgAnimKey* pkKey0, const SgAnimKey*, SgPoint3& kResult) {
    kResult = PosD1<SgBezPosKey>(fT, pkKey0);
}

void SgBezPosKeyInterpolateD2(float fT, const SgAnimKey* pkKey0, const SgAnimKey*, SgPoint3& kResult) {
    kResult = PosD2<SgBezPosKey>(fT, pkKey0);
}

float SgBezPosKeyMaxCurvature(const SgAnimKey* pkKeys, unsigned int uiCount) {
    return MaxCurvature<SgBezPosKey>(pkKeys, uiCount);
}

void SgBezPosKeyFillDerivedValues(SgAnimKey* pkKeys, unsigned int uiCount) {
    FillPosCoefficients(static_cast<SgBezPosKey*>(pkKeys), uiCount);
}

void SgBezPosKeyInsertTangents(SgBezPosKey* pkKeys, unsigned int uiCount, unsigned int uiPosition) {
    SplitBezierSegment<SgBezPosKey, SgPoint3>(pkKeys, uiCount, uiPosition, &SgPosKey::m_kPoint,
                                              &SgBezPosKey::m_kInTan, &SgBezPosKey::m_kOutTan);
}

void SgTCBPosKeyInterpolate(float fT, const SgAnimKey* pkKey0, const SgAnimKey*, void* pvResult) {
    *static_cast<SgPoint3*>(pvResult) = PosValue<SgTCBPosKey>(fT, pkKey0);
}

void SgTCBPosKeyInterpolateD1(float fT, const SgAnimKey* pkKey0, const SgAnimKey*, SgPoint3& kResult) {
    kResult = PosD1<SgTCBPosKey>(fT, pkKey0);
}

void SgTCBPosKeyInterpolateD2(float fT, const SgAnimKey* pkKey0, const SgAnimKey*, SgPoint3& kResult) {
    kResult = PosD2<SgTCBPosKey>(fT, pkKey0);
}

float SgTCBPosKeyMaxCurvature(const SgAnimKey* pkKeys, unsigned int uiCount) {
    return MaxCurvature<SgTCBPosKey>(pkKeys, uiCount);
}

void SgTCBPosKeyFillDerivedValues(SgAnimKey* pkKeys, unsigned int uiCount) {
    if (!pkKeys || uiCount < 2) return;
    SgTCBPosKey* pkTyped = static_cast<SgTCBPosKey*>(pkKeys);
    FillTCBTangents<SgTCBPosKey, SgPoint3>(pkTyped, uiCount, &SgPosKey::m_kPoint, &SgTCBPosKey::m_kInTan,
                                        &SgTCBPosKey::m_kOutTan);
    FillPosCoefficients(pkTyped, uiCount);
}

void SgBezRotKeyInterpolate(float fT, const SgAnimKey* pkKey0, const SgAnimKey* pkKey1, void* pvResult) {
    const SgBezRotKey& k0 = *static_cast<const SgBezRotKey*>(pkKey0);
    const SgBezRotKey& k1 = *static_cast<const SgBezRotKey*>(pkKey1);
    *static_cast<SgQuaternion*>(pvResult) =
        SgQuaternion::Squad(fT, k0.m_kQuat, k0.m_kIntermediate, k1.m_kIntermediate, k1.m_kQuat);
}

void SgBezRotKeyFillDerivedValues(SgAnimKey* pkKeys, unsigned int uiCount) {
    if (!pkKeys || uiCount < 2) return;
    SgRotKeysShortestArc(pkKeys, uiCount);
    SgBezRotKey* pkTyped = static_cast<SgBezRotKey*>(pkKeys);
    // The end keys stand in for their missing neighbour.
    for (unsigned int i = 0; i < uiCount; ++i) {
        const SgQuaternion& kPrev = pkTyped[i > 0 ? i - 1 : i].m_kQuat;
        const SgQuaternion& kNext = pkTyped[i + 1 < uiCount ? i + 1 : i].m_kQuat;
        pkTyped[i].m_kIntermediate = SgQuaternion::Intermediate(kPrev, pkTyped[i].m_kQuat, kNext);
    }
}

void SgTCBRotKeyInterpolate(float fT, const SgAnimKey* pkKey0, const SgAnimKey* pkKey1, void* pvResult) {
    const SgTCBRotKey& k0 = *static_cast<const SgTCBRotKey*>(pkKey0);
    const SgTCBRotKey& k1 = *static_cast<const SgTCBRotKey*>(pkKey1);
    *static_cast<SgQuaternion*>(pvResult) =
        SgQuaternion::Squad(fT, k0.m_kQuat, k0.m_kOutgoing, k1.m_kIncoming, k1.m_kQuat);
}

void SgTCBRotKeyFillDerivedValues(SgAnimKey* pkKeys, unsigned int uiCount) {
    if (!pkKeys || uiCount < 2) return;
    SgRotKeysShortestArc(pkKeys, uiCount);
    SgTCBRotKey* pkTyped = static_cast<SgTCBRotKey*>(pkKeys);
    for (unsigned int i = 0; i < uiCount; ++i) {
        SgTCBRotKey& kKey = pkTyped[i];
        // The end keys are their own missing neighbour, which makes g0 or g1 zero there.
        const SgTCBRotKey& kPrev = pkTyped[i > 0 ? i - 1 : i];
        const SgTCBRotKey& kNext = pkTyped[i + 1 < uiCount ? i + 1 : i];
        const SgQuaternion& q = kKey.m_kQuat;
        const SgQuaternion kG0 = (kPrev.m_kQuat.Conjugate() * q).Log();
        const SgQuaternion kG1 = (q.Conjugate() * kNext.m_kQuat).Log();

        // The outgoing intermediate is weighted by the interval to the previous key and the
        // incoming one by the interval to the next key: the reverse of the float and position
        // tangents, and what the stored rotations were authored against. Keys sharing one time
        // have no interval to weigh by.
        const float fSpan = kNext.m_fTime - kPrev.m_fTime;
        const float fWp = fSpan != 0.0f ? (kKey.m_fTime - kPrev.m_fTime) / fSpan : 0.0f;
        const float fWn = fSpan != 0.0f ? (kNext.m_fTime - kKey.m_fTime) / fSpan : 0.0f;

        const float fT = 1.0f - kKey.m_fTension;
        const float fC = kKey.m_fContinuity;
        const float fB = kKey.m_fBias;
        const SgQuaternion kOutArg =
            (fWp * fT) * ((1.0f + fC) * (1.0f + fB) * kG0 + (1.0f - fC) * (1.0f - fB) * kG1) - kG1;
        const SgQuaternion kInArg =
            kG0 - (fWn * fT) * ((1.0f - fC) * (1.0f + fB) * kG0 + (1.0f + fC) * (1.0f - fB) * kG1);
        kKey.m_kOutgoing = q * (0.5f * kOutArg).Exp();
        kKey.m_kIncoming = q * (0.5f * kInArg).Exp();
    }
}

void SgEulerRotKeyInterpolate(float fTime, const SgAnimKey* pkKey0, const SgAnimKey*, void* pvResult) {
    // The three axes each of orders 0-8 applies first, second and third; orders 6-8 turn about
    // their first axis again by its angle, and leave the third axis's keys unused.
    static const unsigned char s_aaucOrder[SgEulerRotKey::AXIS_ORDER_COUNT][3] = {
        {0, 1, 2}, {0, 2, 1}, {1, 2, 0}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}, {0, 1, 0}, {1, 2, 1}, {2, 0, 2},
    };
    const SgEulerRotKey& kKey = *static_cast<const SgEulerRotKey*>(pkKey0);
    float afAngle[SgEulerRotKey::AXIS_COUNT] = {};
    for (unsigned int uiAxis = 0; uiAxis < SgEulerRotKey::AXIS_COUNT; ++uiAxis) {
        if (!kKey.m_apkKeys[uiAxis] || kKey.m_auiNumKeys[uiAxis] == 0) continue;
        afAngle[uiAxis] = SgLookupFloatKeys(fTime, kKey.m_apkKeys[uiAxis], kKey.m_auiKeyType[uiAxis],
                                            kKey.m_auiNumKeys[uiAxis], kKey.m_auiLastIndex[uiAxis]);
    }
    // Records made in code may carry any number; files are checked on reading.
    const unsigned int uiOrder = kKey.m_uiAxisOrder < SgEulerRotKey::AXIS_ORDER_COUNT ? kKey.m_uiAxisOrder : 0;
    SgQuaternion kResult = SgQuaternion::IDENTITY;
    for (unsigned int uiStep = 0; uiStep < 3; ++uiStep) {
        const unsigned int uiAxis = s_aaucOrder[uiOrder][uiStep];
        kResult = AxisRotation(uiAxis, afAngle[uiAxis]) * kResult;
    }
    *static_cast<SgQuaternion*>(pvResult) = kResult;
}

void SgEulerRotKeyFillDerivedValues(SgAnimKey* pkKeys, unsigned int uiCount) {
    if (!pkKeys) return;
    SgEulerRotKey* pkEuler = static_cast<SgEulerRotKey*>(pkKeys);
    for (unsigned int i = 0; i < uiCount; ++i) {
        SgEulerRotKey& kKey = pkEuler[i];
        for (unsigned int uiAxis = 0; uiAxis < SgEulerRotKey::AXIS_COUNT; ++uiAxis) {
            if (!kKey.m_apkKeys[uiAxis] || kKey.m_auiNumKeys[uiAxis] == 0) continue;
            const SgKeyFunctions* pkAxis = SgKeyFunctionTables::Find(SG_KEYS_FLOAT, kKey.m_auiKeyType[uiAxis]);
            if (pkAxis && pkAxis->m_pfnFillDerivedValues)
                pkAxis->m_pfnFillDerivedValues(kKey.m_apkKeys[uiAxis], kKey.m_auiNumKeys[uiAxis]);
        }
    }
}
