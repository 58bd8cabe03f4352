#pragma once
// The interpolation entries of the Bezier, TCB and Euler kinds: the segment values and
// derivatives, the derived fields filled after keys are read or inserted, the curvature of
// position paths and the tangents a Bezier key gets when it is inserted inside a segment.
#include "Libraries/SgSDK/animation/SgAnimKey.h"

class SgPoint3;
struct SgBezFloatKey;
struct SgBezPosKey;

void SgBezFloatKeyInterpolate(float fT, const SgAnimKey* pkKey0, const SgAnimKey* pkKey1, void* pvResult);
void SgTCBFloatKeyInterpolate(float fT, const SgAnimKey* pkKey0, const SgAnimKey* pkKey1, void* pvResult);
void SgTCBFloatKeyFillDerivedValues(SgAnimKey* pkKeys, unsigned int uiCount);
// After a key was inserted at uiPosition of the new array (its tangents 0): keeps the curve's shape
// when the key lies inside a segment.
void SgBezFloatKeyInsertTangents(SgBezFloatKey* pkKeys, unsigned int uiCount, unsigned int uiPosition);

void SgBezPosKeyInterpolate(float fT, const SgAnimKey* pkKey0, const SgAnimKey* pkKey1, void* pvResult);
void SgBezPosKeyInterpolateD1(float fT, const SgAnimKey* pkKey0, const SgAnimKey* pkKey1, SgPoint3& kResult);
void SgBezPosKeyInterpolateD2(float fT, const SgAnimKey* pkKey0, const SgAnimKey* pkKey1, SgPoint3& kResult);
float SgBezPosKeyMaxCurvature(const SgAnimKey* pkKeys, unsigned int uiCount);
void SgBezPosKeyFillDerivedValues(SgAnimKey* pkKeys, unsigned int uiCount);
void SgBezPosKeyInsertTangents(SgBezPosKey* pkKeys, unsigned int uiCount, unsigned int uiPosition);

void SgTCBPosKeyInterpolate(float fT, const SgAnimKey* pkKey0, const SgAnimKey* pkKey1, void* pvResult);
void SgTCBPosKeyInterpolateD1(float fT, const SgAnimKey* pkKey0, const SgAnimKey* pkKey1, SgPoint3& kResult);
void SgTCBPosKeyInterpolateD2(float fT, const SgAnimKey* pkKey0, const SgAnimKey* pkKey1, SgPoint3& kResult);
float SgTCBPosKeyMaxCurvature(const SgAnimKey* pkKeys, unsigned int uiCount);
void SgTCBPosKeyFillDerivedValues(SgAnimKey* pkKeys, unsigned int uiCount);

void SgBezRotKeyInterpolate(float fT, const SgAnimKey* pkKey0, const SgAnimKey* pkKey1, void* pvResult);
void SgBezRotKeyFillDerivedValues(SgAnimKey* pkKeys, unsigned int uiCount);
void SgTCBRotKeyInterpolate(float fT, const SgAnimKey* pkKey0, const SgAnimKey* pkKey1, void* pvResult);
void SgTCBRotKeyFillDerivedValues(SgAnimKey* pkKeys, unsigned int uiCount);

// Euler rotations are evaluated at the raw time on their first record, through each axis's own
// cache.
void SgEulerRotKeyInterpolate(float fTime, const SgAnimKey* pkKey0, const SgAnimKey* pkKey1, void* pvResult);
void SgEulerRotKeyFillDerivedValues(SgAnimKey* pkKeys, unsigned int uiCount);
