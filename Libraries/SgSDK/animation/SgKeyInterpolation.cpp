#include "Libraries/SgSDK/animation/SgKeyInterpolation.h"

#include "Libraries/SgSDK/animation/SgFloatKey.h"
#include "Libraries/SgSDK/animation/SgPosKey.h"
#include "Libraries/SgSDK/animation/SgRotKey.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgQuaternion.h"

// Until the curves are in place, every segment holds its first key's value, its derivatives are
// zero and nothing is derived: keys read, copy, compare and insert as they will then.

void SgBezFloatKeyInterpolate(float, const SgAnimKey* pkKey0, const SgAnimKey*, void* pvResult) {
    *static_cast<float*>(pvResult) = static_cast<const SgFloatKey*>(pkKey0)->m_fValue;
}

void SgTCBFloatKeyInterpolate(float, const SgAnimKey* pkKey0, const SgAnimKey*, void* pvResult) {
    *static_cast<float*>(pvResult) = static_cast<const SgFloatKey*>(pkKey0)->m_fValue;
}

void SgTCBFloatKeyFillDerivedValues(SgAnimKey*, unsigned int) {}

void SgBezFloatKeyInsertTangents(SgBezFloatKey*, unsigned int, unsigned int) {}

void SgBezPosKeyInterpolate(float, const SgAnimKey* pkKey0, const SgAnimKey*, void* pvResult) {
    *static_cast<SgPoint3*>(pvResult) = static_cast<const SgPosKey*>(pkKey0)->m_kPoint;
}

void SgBezPosKeyInterpolateD1(float, const SgAnimKey*, const SgAnimKey*, SgPoint3& kResult) { kResult = SgPoint3(); }

void SgBezPosKeyInterpolateD2(float, const SgAnimKey*, const SgAnimKey*, SgPoint3& kResult) { kResult = SgPoint3(); }

float SgBezPosKeyMaxCurvature(const SgAnimKey*, unsigned int) { return 0.0f; }

void SgBezPosKeyFillDerivedValues(SgAnimKey*, unsigned int) {}

void SgBezPosKeyInsertTangents(SgBezPosKey*, unsigned int, unsigned int) {}

void SgTCBPosKeyInterpolate(float, const SgAnimKey* pkKey0, const SgAnimKey*, void* pvResult) {
    *static_cast<SgPoint3*>(pvResult) = static_cast<const SgPosKey*>(pkKey0)->m_kPoint;
}

void SgTCBPosKeyInterpolateD1(float, const SgAnimKey*, const SgAnimKey*, SgPoint3& kResult) { kResult = SgPoint3(); }

void SgTCBPosKeyInterpolateD2(float, const SgAnimKey*, const SgAnimKey*, SgPoint3& kResult) { kResult = SgPoint3(); }

float SgTCBPosKeyMaxCurvature(const SgAnimKey*, unsigned int) { return 0.0f; }

void SgTCBPosKeyFillDerivedValues(SgAnimKey*, unsigned int) {}

void SgBezRotKeyInterpolate(float, const SgAnimKey* pkKey0, const SgAnimKey*, void* pvResult) {
    *static_cast<SgQuaternion*>(pvResult) = static_cast<const SgRotKey*>(pkKey0)->m_kQuat;
}

void SgBezRotKeyFillDerivedValues(SgAnimKey*, unsigned int) {}

void SgTCBRotKeyInterpolate(float, const SgAnimKey* pkKey0, const SgAnimKey*, void* pvResult) {
    *static_cast<SgQuaternion*>(pvResult) = static_cast<const SgRotKey*>(pkKey0)->m_kQuat;
}

void SgTCBRotKeyFillDerivedValues(SgAnimKey*, unsigned int) {}

void SgEulerRotKeyInterpolate(float, const SgAnimKey*, const SgAnimKey*, void* pvResult) {
    *static_cast<SgQuaternion*>(pvResult) = SgQuaternion::IDENTITY;
}

void SgEulerRotKeyFillDerivedValues(SgAnimKey*, unsigned int) {}
