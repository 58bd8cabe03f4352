/*
 * Checks key curves through each content and type's function table: Bezier and TCB segments
 * against a double-precision Hermite reference, TCB tangents against hand-worked values, maximum
 * curvature, key insertion, keys that share a time, and curves read back from a scene file. Keys
 * come from MakeKeys, which takes the array from the table's create function, and are then
 * completed by FillDerived; the lookups read the derived fields, so that call must come after the
 * keys are set and before any lookup. FloatAt, PosAt and RotAt take an absolute time, while the
 * table's interpolators take a segment parameter from 0 to 1 and two adjacent keys.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Libraries/SgSDK/animation/SgEulerRotKey.h"
#include "Libraries/SgSDK/animation/SgFloatKey.h"
#include "Libraries/SgSDK/animation/SgKeyFunctionTables.h"
#include "Libraries/SgSDK/animation/SgPosKey.h"
#include "Libraries/SgSDK/animation/SgRotKey.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "tests/Libraries/SgSDK/animation/SgKeyTestSupport.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace {

// An array of records of type T at the times, every other field zero.
template <class T>
T* MakeKeys(TestKeys& kKeys, const std::vector<float>& kTimes) {
    kKeys.m_uiCount = static_cast<unsigned int>(kTimes.size());
    // The array comes from the create function of the content and type the TestKeys was made with,
    // so T must be that record type for the cast below to hold.
    kKeys.m_pkKeys = kKeys.Functions().m_pfnCreateKeyArray(kKeys.m_uiCount);
    T* pkKeys = static_cast<T*>(kKeys.m_pkKeys);
    for (unsigned int i = 0; i < kKeys.m_uiCount; ++i) pkKeys[i].m_fTime = kTimes[i];
    return pkKeys;
}

// TCB tangents, among others, are computed here from the keys' own fields (see the TCB test); call
// it again after any key changes, since the lookups use the stored results.
void FillDerived(TestKeys& kKeys) { kKeys.Functions().m_pfnFillDerivedValues(kKeys.m_pkKeys, kKeys.m_uiCount); }

float FloatAt(const TestKeys& kKeys, float fTime) {
    unsigned int uiIndex = 0;
    // A fresh index of 0 goes in on every call, so nothing from an earlier lookup is carried in.
    return SgLookupFloatKeys(fTime, kKeys.m_pkKeys, kKeys.m_uiType, kKeys.m_uiCount, uiIndex);
}

SgPoint3 PosAt(const TestKeys& kKeys, float fTime) {
    unsigned int uiIndex = 0;
    return SgLookupPosKeys(fTime, kKeys.m_pkKeys, kKeys.m_uiType, kKeys.m_uiCount, uiIndex);
}

SgQuaternion RotAt(const TestKeys& kKeys, float fTime) {
    unsigned int uiIndex = 0;
    return SgLookupRotKeys(fTime, kKeys.m_pkKeys, kKeys.m_uiType, kKeys.m_uiCount, uiIndex);
}

// The cubic Hermite segment in its textbook basis, in double precision: the reference the curves
// are held against.
struct HermiteRef {
    // p0 and p1 are the two keys' values, out is the first key's out tangent, in is the second
    // key's in tangent; t runs from 0 to 1 over the segment.
    double p0, p1, out, in;
    // Gives p0 at t = 0 and p1 at t = 1 whatever the tangents; with p0 = 0, p1 = 1 and zero
    // tangents, t = 0.25 gives -2/64 + 3/16 = 0.15625, the "ease curve at a quarter" row.
    double Value(double t) const {
        return (2 * t * t * t - 3 * t * t + 1) * p0 + (t * t * t - 2 * t * t + t) * out +
               (-2 * t * t * t + 3 * t * t) * p1 + (t * t * t - t * t) * in;
    }
    // Derivative of Value in t: equals out at t = 0 and in at t = 1, so the tangents are the
    // slopes at the segment's ends.
    double D1(double t) const {
        return (6 * t * t - 6 * t) * p0 + (3 * t * t - 4 * t + 1) * out + (-6 * t * t + 6 * t) * p1 +
               (3 * t * t - 2 * t) * in;
    }
    // Second derivative, linear in t.
    double D2(double t) const { return (12 * t - 6) * p0 + (6 * t - 4) * out + (-12 * t + 6) * p1 + (6 * t - 2) * in; }
};

// Brace rows below list time, point, in tangent and out tangent in this order.
struct BezPosRow {
    float fTime;
    SgPoint3 kPoint, kIn, kOut;
};

void MakeBezPos(TestKeys& kKeys, const std::vector<BezPosRow>& kRows) {
    std::vector<float> kTimes;
    for (const BezPosRow& kRow : kRows) kTimes.push_back(kRow.fTime);
    SgBezPosKey* pkKeys = MakeKeys<SgBezPosKey>(kKeys, kTimes);
    for (unsigned int i = 0; i < kRows.size(); ++i) {
        pkKeys[i].m_kPoint = kRows[i].kPoint;
        pkKeys[i].m_kInTan = kRows[i].kIn;
        pkKeys[i].m_kOutTan = kRows[i].kOut;
    }
    // Derived values are filled only after the points and tangents are in place, since they are
    // computed from them.
    FillDerived(kKeys);
}

HermiteRef Component(const SgBezPosKey& k0, const SgBezPosKey& k1, int iAxis) {
    // A pointer to member picks one axis, so the same code builds the x, y and z references; iAxis
    // must be 0, 1 or 2.
    const float SgPoint3::*apkAxes[] = {&SgPoint3::x, &SgPoint3::y, &SgPoint3::z};
    const float SgPoint3::*pkAxis = apkAxes[iAxis];
    // Only the first key's out tangent and the second key's in tangent enter, the pair a segment
    // uses.
    return {k0.m_kPoint.*pkAxis, k1.m_kPoint.*pkAxis, k0.m_kOutTan.*pkAxis, k1.m_kInTan.*pkAxis};
}

// The largest |P' x P''| / |P'|^2 over 21 samples of each segment, in double precision.
double MaxCurvatureRef(const TestKeys& kKeys) {
    const SgBezPosKey* pkKeys = static_cast<const SgBezPosKey*>(kKeys.m_pkKeys);
    double dMax = 0.0;
    // With fewer than two keys there is no segment and the result stays 0.
    for (unsigned int i = 0; i + 1 < kKeys.m_uiCount; ++i) {
        const HermiteRef akAxes[3] = {Component(pkKeys[i], pkKeys[i + 1], 0), Component(pkKeys[i], pkKeys[i + 1], 1),
                                      Component(pkKeys[i], pkKeys[i + 1], 2)};
        for (int j = 0; j <= 20; ++j) {
            // j from 0 to 20 samples both ends of each segment as well as 19 points between.
            const double s = j / 20.0;
            double d1[3], d2[3];
            for (int a = 0; a < 3; ++a) {
                d1[a] = akAxes[a].D1(s);
                d2[a] = akAxes[a].D2(s);
            }
            const double dSpeed = d1[0] * d1[0] + d1[1] * d1[1] + d1[2] * d1[2];
            // Zero speed gives no direction to bend and would divide by zero, so that sample is
            // skipped.
            if (dSpeed == 0.0) continue;
            // The cross product P' x P'' of the three axes' derivatives.
            const double c[3] = {d1[1] * d2[2] - d1[2] * d2[1], d1[2] * d2[0] - d1[0] * d2[2],
                                 d1[0] * d2[1] - d1[1] * d2[0]};
            dMax = std::max(dMax, std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]) / dSpeed);
        }
    }
    return dMax;
}

void ExpectNearPoint(const SgPoint3& a, const SgPoint3& b, float fTolerance, const std::string& kWhat) {
    // Each component is held to the tolerance on its own; kWhat labels the failure.
    EXPECT_NEAR(a.x, b.x, fTolerance) << kWhat;
    EXPECT_NEAR(a.y, b.y, fTolerance) << kWhat;
    EXPECT_NEAR(a.z, b.z, fTolerance) << kWhat;
}

// Used where keys share a time, to see that no value became infinite or NaN.
bool Finite(const SgPoint3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
bool Finite(const SgQuaternion& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

}  // namespace

// Bezier and TCB segments share the Hermite cubic over the first key's out tangent and the second
// key's in tangent; the tangents the segment does not use carry a value that would show if read.
TEST(SgFloatKeyCurves, SegmentsAreHermiteCubicsOverTheFacingTangents) {
    struct Row {
        const char* pcName;
        float fV0, fV1, fOut, fIn, fT, fExpected;
    };
    // At t = 0 and t = 1 the result must be the key values however steep the tangents: 2 and 5 for
    // tangents 7 and -3, and 4 at the end despite an in tangent of 100.
    const Row akRows[] = {
        {"start with steep tangents", 2.0f, 5.0f, 7.0f, -3.0f, 0.0f, 2.0f},
        {"end with steep tangents", 2.0f, 5.0f, 7.0f, -3.0f, 1.0f, 5.0f},
        {"end with one large tangent", -1.0f, 4.0f, 0.0f, 100.0f, 1.0f, 4.0f},
        {"ease curve at the middle", 0.0f, 1.0f, 0.0f, 0.0f, 0.5f, 0.5f},
        {"ease curve at a quarter", 0.0f, 1.0f, 0.0f, 0.0f, 0.25f, 0.15625f},
        // With equal values only the tangents bend the curve: t^3 - 2t^2 + t and t^3 - t^2.
        {"the first key's out tangent", 0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 0.125f},
        {"the second key's in tangent", 0.0f, 0.0f, 0.0f, 1.0f, 0.5f, -0.125f},
    };
    for (const Row& kRow : akRows) {
        TestKeys kBez(SG_KEYS_FLOAT, SG_KEY_BEZIER);
        SgBezFloatKey* pkBez = MakeKeys<SgBezFloatKey>(kBez, {0.0f, 1.0f});
        TestKeys kTCB(SG_KEYS_FLOAT, SG_KEY_TCB);
        SgTCBFloatKey* pkTCB = MakeKeys<SgTCBFloatKey>(kTCB, {0.0f, 1.0f});
        // Chained assignments give the Bezier and TCB keys the same fields.
        pkBez[0].m_fValue = pkTCB[0].m_fValue = kRow.fV0;
        pkBez[1].m_fValue = pkTCB[1].m_fValue = kRow.fV1;
        pkBez[0].m_fOutTan = pkTCB[0].m_fOutTan = kRow.fOut;
        pkBez[1].m_fInTan = pkTCB[1].m_fInTan = kRow.fIn;
        pkBez[0].m_fInTan = pkTCB[0].m_fInTan = 99.0f;
        pkBez[1].m_fOutTan = pkTCB[1].m_fOutTan = -99.0f;
        // No FillDerived is called here, so the TCB segment uses the tangents exactly as set, and
        // both types are held to the same expected value.
        for (const TestKeys* pkKeys : {&kBez, &kTCB}) {
            float fValue = 0.0f;
            // Times 0 and 1 make the segment parameter equal to kRow.fT; the result is written
            // through the out pointer.
            pkKeys->Functions().m_pfnInterpolate(kRow.fT, pkKeys->At(0), pkKeys->At(1), &fValue);
            EXPECT_NEAR(fValue, kRow.fExpected, 1e-5f) << kRow.pcName << ", type " << pkKeys->m_uiType;
        }
    }
}

// Values 0, 1, 3 at times 0, 1, 2: the middle key's tangents for its tension, continuity and bias,
// worked out by hand (Δp = 1, Δn = 2).
TEST(SgFloatKeyCurves, TCBTangentsFollowTensionContinuityAndBias) {
    struct Row {
        const char* pcName;
        float fT, fC, fB;
        float fIn, fOut;
    };
    // With C = 1 the incoming tangent takes all of Δn = 2 and the outgoing all of Δp = 1; with T =
    // 0.5 both Catmull-Rom tangents of 1.5 fall to 0.75.
    const Row akRows[] = {
        {"Catmull-Rom: (Vn - Vp) / 2", 0.0f, 0.0f, 0.0f, 1.5f, 1.5f},
        {"full tension stops the key", 1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {"half tension halves the tangents", 0.5f, 0.0f, 0.0f, 0.75f, 0.75f},
        {"bias 1 follows the segment before", 0.0f, 0.0f, 1.0f, 1.0f, 1.0f},
        {"bias -1 follows the segment after", 0.0f, 0.0f, -1.0f, 2.0f, 2.0f},
        {"continuity 1 swaps the sides", 0.0f, 1.0f, 0.0f, 2.0f, 1.0f},
        {"continuity -1 keeps each side", 0.0f, -1.0f, 0.0f, 1.0f, 2.0f},
    };
    for (const Row& kRow : akRows) {
        TestKeys kKeys(SG_KEYS_FLOAT, SG_KEY_TCB);
        // Evenly spaced times, so scaling by interval length does not change these numbers; key 0
        // keeps the zero value MakeKeys left it.
        SgTCBFloatKey* pkKeys = MakeKeys<SgTCBFloatKey>(kKeys, {0.0f, 1.0f, 2.0f});
        pkKeys[1].m_fValue = 1.0f;
        pkKeys[2].m_fValue = 3.0f;
        // Only the middle key gets tension, continuity and bias, so the end-key checks below must
        // hold for every row.
        pkKeys[1].m_fTension = kRow.fT;
        pkKeys[1].m_fContinuity = kRow.fC;
        pkKeys[1].m_fBias = kRow.fB;
        FillDerived(kKeys);
        EXPECT_NEAR(pkKeys[1].m_fInTan, kRow.fIn, 1e-6f) << kRow.pcName;
        EXPECT_NEAR(pkKeys[1].m_fOutTan, kRow.fOut, 1e-6f) << kRow.pcName;
        // The end keys mirror their one neighbour, one unit of time away: their tangents are the
        // end segments' differences.
        EXPECT_FLOAT_EQ(pkKeys[0].m_fInTan, 1.0f) << kRow.pcName;
        EXPECT_FLOAT_EQ(pkKeys[0].m_fOutTan, 1.0f) << kRow.pcName;
        EXPECT_FLOAT_EQ(pkKeys[2].m_fInTan, 2.0f) << kRow.pcName;
        EXPECT_FLOAT_EQ(pkKeys[2].m_fOutTan, 2.0f) << kRow.pcName;
    }
}

// Each tangent is scaled to the segment it serves: the incoming one to the interval before the key,
// the outgoing one to the interval after. Keys on a straight line then give that line at any
// spacing; swapping the two scales bends it.
TEST(SgFloatKeyCurves, UnevenlySpacedTCBKeysOnALineStayOnIt) {
    TestKeys kKeys(SG_KEYS_FLOAT, SG_KEY_TCB);
    // Intervals of 1, 2, 0.5 and 2.5 between the keys.
    SgTCBFloatKey* pkKeys = MakeKeys<SgTCBFloatKey>(kKeys, {0.0f, 1.0f, 3.0f, 3.5f, 6.0f});
    // The line v = 2t + 1, slope 2.
    for (unsigned int i = 0; i < kKeys.m_uiCount; ++i) pkKeys[i].m_fValue = 2.0f * pkKeys[i].m_fTime + 1.0f;
    FillDerived(kKeys);
    // 61 times from 0 to 6 in steps of 0.1, across every segment.
    for (int i = 0; i <= 60; ++i) {
        const float fTime = 0.1f * static_cast<float>(i);
        EXPECT_NEAR(FloatAt(kKeys, fTime), 2.0f * fTime + 1.0f, 1e-5f) << fTime;
    }

    // Position keys take the same tangents per component.
    TestKeys kPos(SG_KEYS_POS, SG_KEY_TCB);
    SgTCBPosKey* pkPos = MakeKeys<SgTCBPosKey>(kPos, {0.0f, 1.0f, 3.0f, 3.5f, 6.0f});
    const float afY[] = {4.0f, -1.0f, 2.5f, 0.0f, 3.0f};
    for (unsigned int i = 0; i < kPos.m_uiCount; ++i) {
        pkPos[i].m_kPoint = SgPoint3(pkKeys[i].m_fValue, afY[i], 0.5f);
        // Per-key parameters shared by both arrays: tension from -0.5 to 0.5, continuity from 0.5
        // to -0.3, bias from 0 to 0.4.
        pkPos[i].m_fTension = pkKeys[i].m_fTension = 0.25f * static_cast<float>(i) - 0.5f;
        pkPos[i].m_fContinuity = pkKeys[i].m_fContinuity = 0.5f - 0.2f * static_cast<float>(i);
        pkPos[i].m_fBias = pkKeys[i].m_fBias = 0.1f * static_cast<float>(i);
        // The float keys now carry the path's y values, so they become a one-component copy of it.
        pkKeys[i].m_fValue = afY[i];
    }
    // Both are filled again, since the parameters and the float values have changed since the last
    // fill.
    FillDerived(kPos);
    FillDerived(kKeys);
    for (unsigned int i = 0; i < kPos.m_uiCount; ++i) {
        EXPECT_FLOAT_EQ(pkPos[i].m_kInTan.y, pkKeys[i].m_fInTan) << i;
        EXPECT_FLOAT_EQ(pkPos[i].m_kOutTan.y, pkKeys[i].m_fOutTan) << i;
        // z is 0.5 at every key, so its in tangent must be exactly zero.
        EXPECT_EQ(pkPos[i].m_kInTan.z, 0.0f) << i;
    }
    for (int i = 0; i <= 60; ++i) {
        const float fTime = 0.1f * static_cast<float>(i);
        EXPECT_NEAR(PosAt(kPos, fTime).y, FloatAt(kKeys, fTime), 1e-5f) << fTime;
    }
}

// A three-key path whose segments bend in different planes; the first key leaves at rest.
TEST(SgPosKeyCurves, BezierPathsMatchTheHermiteReference) {
    TestKeys kKeys(SG_KEYS_POS, SG_KEY_BEZIER);
    // The first key's in tangent (5, 5, 5) and the last key's out tangent (7, 7, 7) belong to no
    // segment.
    MakeBezPos(kKeys, {
                          {0.0f, {0, 0, 0}, {5, 5, 5}, {0, 0, 0}},
                          {1.0f, {2, 1, 0}, {1, 2, 0}, {3, -1, 1}},
                          {2.5f, {3, -2, 2}, {-1, -2, 4}, {7, 7, 7}},
                      });
    const SgBezPosKey* pkKeys = static_cast<const SgBezPosKey*>(kKeys.m_pkKeys);
    const SgKeyFunctions& kFunctions = kKeys.Functions();
    for (unsigned int i = 0; i + 1 < kKeys.m_uiCount; ++i) {
        const HermiteRef akAxes[3] = {Component(pkKeys[i], pkKeys[i + 1], 0), Component(pkKeys[i], pkKeys[i + 1], 1),
                                      Component(pkKeys[i], pkKeys[i + 1], 2)};
        // fT is the segment parameter, not a time: segment 1 spans times 1 to 2.5, yet the
        // reference is evaluated at the same fT.
        for (float fT : {0.0f, 0.3f, 0.5f, 0.85f, 1.0f}) {
            const std::string kWhat = "segment " + std::to_string(i) + " at " + std::to_string(fT);
            SgPoint3 kValue, kD1, kD2;
            kFunctions.m_pfnInterpolate(fT, kKeys.At(i), kKeys.At(i + 1), &kValue);
            kFunctions.m_pfnInterpolateD1(fT, kKeys.At(i), kKeys.At(i + 1), kD1);
            kFunctions.m_pfnInterpolateD2(fT, kKeys.At(i), kKeys.At(i + 1), kD2);
            const SgPoint3 kRefValue(static_cast<float>(akAxes[0].Value(fT)), static_cast<float>(akAxes[1].Value(fT)),
                                     static_cast<float>(akAxes[2].Value(fT)));
            ExpectNearPoint(kValue, kRefValue, 1e-5f, kWhat + " value");
            ExpectNearPoint(kD1, SgPoint3(static_cast<float>(akAxes[0].D1(fT)), static_cast<float>(akAxes[1].D1(fT)),
                                          static_cast<float>(akAxes[2].D1(fT))),
                            1e-5f, kWhat + " first derivative");
            ExpectNearPoint(kD2, SgPoint3(static_cast<float>(akAxes[0].D2(fT)), static_cast<float>(akAxes[1].D2(fT)),
                                          static_cast<float>(akAxes[2].D2(fT))),
                            1e-4f, kWhat + " second derivative");
        }
    }
    // The lookup passes through the keys.
    ExpectNearPoint(PosAt(kKeys, 1.0f), SgPoint3(2, 1, 0), 1e-6f, "at the middle key");
    ExpectNearPoint(PosAt(kKeys, 2.5f), SgPoint3(3, -2, 2), 1e-6f, "at the last key");

    const double dReference = MaxCurvatureRef(kKeys);
    // A reference above 0.1 keeps a curvature function that returns zero from passing.
    EXPECT_GT(dReference, 0.1);
    EXPECT_NEAR(kFunctions.m_pfnGetMaxCurvature(kKeys.m_pkKeys, kKeys.m_uiCount), dReference, 1e-4);
}

TEST(SgPosKeyCurves, CurvatureOfStraightAndRestingPaths) {
    // Components scaled by powers of two stay exactly proportional through the sums.
    const SgPoint3 kDir(1, -2, 4);
    struct Row {
        const char* pcName;
        std::vector<BezPosRow> kRows;
    };
    const Row akRows[] = {
        {"a straight path with tangents along it",
         {{0.0f, SgPoint3(), kDir * 0.5f, kDir * 2.0f}, {1.0f, kDir, kDir, kDir * 4.0f}, {2.0f, kDir * 3.0f, kDir, kDir}}},
        {"a straight path that stops and turns back",
         {{0.0f, SgPoint3(), SgPoint3(), kDir}, {1.0f, kDir * 2.0f, kDir * 3.0f, kDir * -1.0f},
          {2.0f, SgPoint3(), SgPoint3(), SgPoint3()}}},
        // Nothing moves: no direction to bend, and no division by zero.
        {"a path at rest", {{0.0f, kDir, SgPoint3(), SgPoint3()}, {1.0f, kDir, SgPoint3(), SgPoint3()}}},
        {"one key", {{0.0f, kDir, kDir, kDir}}},
    };
    for (const Row& kRow : akRows) {
        TestKeys kKeys(SG_KEYS_POS, SG_KEY_BEZIER);
        MakeBezPos(kKeys, kRow.kRows);
        const float fCurvature = kKeys.Functions().m_pfnGetMaxCurvature(kKeys.m_pkKeys, kKeys.m_uiCount);
        EXPECT_NEAR(fCurvature, 0.0f, 1e-5f) << kRow.pcName;
    }

    // TCB keys on a line get tangents along it.
    TestKeys kTCB(SG_KEYS_POS, SG_KEY_TCB);
    // Uneven times and a bias of 0.3; the derived tangents are sums of differences between points
    // along kDir, so they stay along it.
    SgTCBPosKey* pkTCB = MakeKeys<SgTCBPosKey>(kTCB, {0.0f, 0.5f, 2.0f, 2.5f});
    // The path runs back and forth along the line: 0, 1, -2, then 4.
    const float afAlong[] = {0.0f, 1.0f, -2.0f, 4.0f};
    for (unsigned int i = 0; i < kTCB.m_uiCount; ++i) {
        pkTCB[i].m_kPoint = kDir * afAlong[i];
        pkTCB[i].m_fBias = 0.3f;
    }
    FillDerived(kTCB);
    EXPECT_NEAR(kTCB.Functions().m_pfnGetMaxCurvature(kTCB.m_pkKeys, kTCB.m_uiCount), 0.0f, 1e-5f);
    // A bend is seen.
    pkTCB[1].m_kPoint = SgPoint3(3, 0, 0);
    FillDerived(kTCB);
    EXPECT_GT(kTCB.Functions().m_pfnGetMaxCurvature(kTCB.m_pkKeys, kTCB.m_uiCount), 0.1f);
}

// Keys at 0, 1 and 3 with bent curves; a Bezier key inserted anywhere leaves the curve where it
// was, so the values at twenty other times do not move.
TEST(SgKeyInsertion, BezierKeysKeepTheCurveTheyAreInsertedInto) {
    struct Row {
        const char* pcName;
        float fInsert;
        bool bInside;
    };
    const Row akRows[] = {
        {"inside the first segment", 0.4f, true},
        {"inside the second segment", 2.3f, true},
        {"before the first key", -1.0f, false},
        {"after the last key", 5.0f, false},
    };
    std::vector<float> kSamples;
    // Twenty times from 0.07 to 2.863, all inside the keyed range 0 to 3.
    for (int i = 0; i < 20; ++i) kSamples.push_back(0.07f + 0.147f * static_cast<float>(i));
    for (const Row& kRow : akRows) {
        TestKeys kFloat(SG_KEYS_FLOAT, SG_KEY_BEZIER);
        SgBezFloatKey* pkFloat = MakeKeys<SgBezFloatKey>(kFloat, {0.0f, 1.0f, 3.0f});
        const float afValue[] = {1.0f, -2.0f, 0.5f}, afIn[] = {3.0f, 4.0f, -1.0f}, afOut[] = {-2.0f, 1.5f, 2.0f};
        for (unsigned int i = 0; i < 3; ++i) {
            pkFloat[i].m_fValue = afValue[i];
            pkFloat[i].m_fInTan = afIn[i];
            pkFloat[i].m_fOutTan = afOut[i];
        }
        TestKeys kPos(SG_KEYS_POS, SG_KEY_BEZIER);
        MakeBezPos(kPos, {
                             {0.0f, {0, 1, 2}, {1, 1, 1}, {2, -1, 0}},
                             {1.0f, {1, -1, 3}, {0, 3, -2}, {4, 1, 1}},
                             {3.0f, {-2, 0, 1}, {1, -3, 2}, {0, 0, 5}},
                         });
        // The values before insertion, compared with the same times afterwards.
        std::vector<float> kFloatBefore;
        std::vector<SgPoint3> kPosBefore;
        for (float fTime : kSamples) {
            kFloatBefore.push_back(FloatAt(kFloat, fTime));
            kPosBefore.push_back(PosAt(kPos, fTime));
        }
        // Insertion must report success; the array and count in kFloat and kPos then hold the
        // grown keys, which the lookups below use.
        ASSERT_TRUE(kFloat.Functions().m_pfnInsertKey(kRow.fInsert, kFloat.m_pkKeys, kFloat.m_uiCount));
        ASSERT_TRUE(kPos.Functions().m_pfnInsertKey(kRow.fInsert, kPos.m_pkKeys, kPos.m_uiCount));
        for (unsigned int i = 0; i < kSamples.size(); ++i) {
            const std::string kWhat = std::string(kRow.pcName) + " at " + std::to_string(kSamples[i]);
            EXPECT_NEAR(FloatAt(kFloat, kSamples[i]), kFloatBefore[i], 1e-5f) << kWhat;
            ExpectNearPoint(PosAt(kPos, kSamples[i]), kPosBefore[i], 1e-5f, kWhat);
        }
        unsigned int uiNew = 0;
        while (kFloat.At(uiNew)->m_fTime != kRow.fInsert) ++uiNew;
        const SgBezFloatKey& kNewFloat = static_cast<const SgBezFloatKey*>(kFloat.m_pkKeys)[uiNew];
        const SgBezPosKey& kNewPos = static_cast<const SgBezPosKey*>(kPos.m_pkKeys)[uiNew];
        // A key inside a segment gets a non-zero out tangent on these bent curves; one outside the
        // keyed range gets zero tangents on both sides.
        if (kRow.bInside) {
            EXPECT_NE(kNewFloat.m_fOutTan, 0.0f) << kRow.pcName;
            EXPECT_NE(kNewPos.m_kOutTan, SgPoint3()) << kRow.pcName;
        } else {
            EXPECT_EQ(kNewFloat.m_fInTan, 0.0f) << kRow.pcName;
            EXPECT_EQ(kNewFloat.m_fOutTan, 0.0f) << kRow.pcName;
            EXPECT_EQ(kNewPos.m_kInTan, SgPoint3()) << kRow.pcName;
            EXPECT_EQ(kNewPos.m_kOutTan, SgPoint3()) << kRow.pcName;
        }
    }
}

// Keys sharing a time leave a zero interval in the TCB weights, in the lookup's segment parameter
// and in the tangents' spread; every value stays finite.
TEST(SgKeyCurves, KeysSharingATimeGiveFiniteValues) {
    struct Row {
        unsigned int uiContent, uiType;
    };
    const Row akKinds[] = {
        {SG_KEYS_FLOAT, SG_KEY_BEZIER}, {SG_KEYS_FLOAT, SG_KEY_TCB}, {SG_KEYS_POS, SG_KEY_BEZIER},
        {SG_KEYS_POS, SG_KEY_TCB},      {SG_KEYS_ROT, SG_KEY_BEZIER}, {SG_KEYS_ROT, SG_KEY_TCB},
    };
    for (const Row& kRow : akKinds) {
        // false gives times 0, 1, 1, 2 (two keys at 1); true gives 0, 0, 0, 1 (three keys at 0).
        for (bool bThree : {false, true}) {
            SCOPED_TRACE(testing::Message() << "content " << kRow.uiContent << " type " << kRow.uiType
                                            << (bThree ? ", three keys at 0" : ", two keys at 1"));
            TestKeys kKeys(kRow.uiContent, kRow.uiType);
            if (bThree) {
                TestFillKeys(kKeys, {0.0f, 0.0f, 0.0f, 1.0f}, 0.5f);
            } else {
                TestFillKeys(kKeys, {0.0f, 1.0f, 1.0f, 2.0f}, 0.5f);
            }
            FillDerived(kKeys);
            // Every adjacent pair, the zero-length ones included, is interpolated at both ends and
            // the middle.
            for (unsigned int i = 0; i + 1 < kKeys.m_uiCount; ++i) {
                for (float fT : {0.0f, 0.5f, 1.0f}) {
                    if (kRow.uiContent == SG_KEYS_FLOAT) {
                        float fValue = 0.0f;
                        kKeys.Functions().m_pfnInterpolate(fT, kKeys.At(i), kKeys.At(i + 1), &fValue);
                        EXPECT_TRUE(std::isfinite(fValue)) << i << " at " << fT;
                    } else if (kRow.uiContent == SG_KEYS_POS) {
                        SgPoint3 kValue;
                        kKeys.Functions().m_pfnInterpolate(fT, kKeys.At(i), kKeys.At(i + 1), &kValue);
                        EXPECT_TRUE(Finite(kValue)) << i << " at " << fT;
                    } else {
                        SgQuaternion kValue;
                        kKeys.Functions().m_pfnInterpolate(fT, kKeys.At(i), kKeys.At(i + 1), &kValue);
                        EXPECT_TRUE(Finite(kValue)) << i << " at " << fT;
                    }
                }
            }
            // Times before the first key, on the shared times and past the last key; with three
            // keys at 0 the last key is at 1, so 1.5 and 2 lie beyond it.
            for (float fTime : {-0.5f, 0.0f, 0.5f, 1.0f, 1.5f, 2.0f}) {
                if (kRow.uiContent == SG_KEYS_FLOAT) {
                    EXPECT_TRUE(std::isfinite(FloatAt(kKeys, fTime))) << fTime;
                } else if (kRow.uiContent == SG_KEYS_POS) {
                    EXPECT_TRUE(Finite(PosAt(kKeys, fTime))) << fTime;
                } else {
                    EXPECT_TRUE(Finite(RotAt(kKeys, fTime))) << fTime;
                }
            }
            // Only position keys are checked for curvature.
            if (kRow.uiContent == SG_KEYS_POS) {
                EXPECT_TRUE(std::isfinite(kKeys.Functions().m_pfnGetMaxCurvature(kKeys.m_pkKeys, kKeys.m_uiCount)));
            }
        }
    }
}

namespace {

std::string WriteKeys(TestKeys& kKeys) {
    SgPointer<TestKeyRecord> spRecord = new TestKeyRecord;
    spRecord->Take(kKeys);
    SgSceneFileWriter kWriter;
    // The record is the file's only top-level object, which ReadKeys looks for at index 0.
    kWriter.AddTopLevelObject(spRecord);
    return kWriter.Write();
}

bool ReadKeys(const std::string& kBytes, TestKeys& kLoaded) {
    // The loader is registered before loading so that the stream can build TestKeyRecord objects.
    TestKeyRecord::RegisterLoader();
    SgStream kStream;
    if (!SgLoadSceneBytes(kStream, kBytes, "curves.vrf")) return false;
    // Null if the first top-level object is not a TestKeyRecord.
    TestKeyRecord* pkRecord = SgDynamicCast<TestKeyRecord>(kStream.GetTopLevelObjectAt(0));
    if (!pkRecord) return false;
    kLoaded.m_uiType = pkRecord->m_uiType;
    kLoaded.m_uiCount = pkRecord->m_uiCount;
    // The array moves into kLoaded, and the record's pointer and count are cleared so the record,
    // released with the stream on return, no longer refers to the keys kLoaded uses.
    kLoaded.m_pkKeys = pkRecord->m_pkKeys;
    pkRecord->m_pkKeys = nullptr;
    pkRecord->m_uiCount = 0;
    return true;
}

// The keys' value at the time as the content's own lookup gives it, as four floats.
std::vector<float> ValueAt(const TestKeys& kKeys, float fTime) {
    // One float for a float curve, three for a position, four (w, x, y, z) for a rotation;
    // rotation contents, Euler keys included, take the default branch.
    switch (kKeys.m_uiContent) {
        case SG_KEYS_FLOAT:
            return {FloatAt(kKeys, fTime)};
        case SG_KEYS_POS: {
            const SgPoint3 p = PosAt(kKeys, fTime);
            return {p.x, p.y, p.z};
        }
        default: {
            const SgQuaternion q = RotAt(kKeys, fTime);
            return {q.w, q.x, q.y, q.z};
        }
    }
}

}  // namespace

// The derived fields are not in the file: reading must compute them again, or the curves read
// back differ from the ones built in code.
TEST(SgKeyCurves, CurvesReadBackFromAFileGiveTheSameValues) {
    struct Row {
        unsigned int uiContent, uiType;
    };
    const Row akKinds[] = {
        {SG_KEYS_FLOAT, SG_KEY_BEZIER}, {SG_KEYS_FLOAT, SG_KEY_TCB}, {SG_KEYS_POS, SG_KEY_BEZIER},
        {SG_KEYS_POS, SG_KEY_TCB},      {SG_KEYS_ROT, SG_KEY_BEZIER}, {SG_KEYS_ROT, SG_KEY_TCB},
        {SG_KEYS_ROT, SG_KEY_EULER},
    };
    for (const Row& kRow : akKinds) {
        SCOPED_TRACE(testing::Message() << "content " << kRow.uiContent << " type " << kRow.uiType);
        TestKeys kSource(kRow.uiContent, kRow.uiType);
        if (kRow.uiType == SG_KEY_EULER) {
            // Axis 0 is filled with TCB keys, axis 1 with Bezier and axis 2 with linear keys, at
            // the listed times.
            TestFillEuler(kSource, 4,
                          {{SG_KEY_TCB, {0.0f, 1.0f, 2.5f, 3.0f}}, {SG_KEY_BEZIER, {0.0f, 3.0f}}, {SG_KEY_LINEAR, {0.5f, 2.0f}}});
            // Each axis filled by its own kind, so that the Euler kind's filling on reading is put
            // to the test.
            SgEulerRotKey& kEuler = TestEuler(kSource);
            // Each axis is its own float-key array, filled through the float table of that axis's
            // key type.
            for (unsigned int uiAxis = 0; uiAxis < 3; ++uiAxis) {
                SgKeyFunctionTables::Find(SG_KEYS_FLOAT, kEuler.m_auiKeyType[uiAxis])
                    ->m_pfnFillDerivedValues(kEuler.m_apkKeys[uiAxis], kEuler.m_auiNumKeys[uiAxis]);
            }
        } else {
            TestFillKeys(kSource, {0.0f, 0.5f, 2.0f, 3.0f}, 0.25f);
            FillDerived(kSource);
        }
        TestKeys kWritten(kRow.uiContent, kRow.uiType);
        // kWritten is a key-by-key copy, so kSource stays with the test as the curve built in code
        // while the copy goes into the file.
        kWritten.m_pkKeys = kSource.Functions().m_pfnCreateKeyArray(kSource.m_uiCount);
        kWritten.m_uiCount = kSource.m_uiCount;
        for (unsigned int i = 0; i < kSource.m_uiCount; ++i) kSource.Functions().m_pfnCopyKey(kWritten.At(i), kSource.At(i));

        TestKeys kLoaded(kRow.uiContent, kRow.uiType);
        // Writing and reading must both succeed before anything is compared.
        ASSERT_TRUE(ReadKeys(WriteKeys(kWritten), kLoaded));
        ASSERT_EQ(kLoaded.m_uiCount, kSource.m_uiCount);
        EXPECT_TRUE(TestKeysEqual(kLoaded, kSource));
        for (int i = 0; i < 10; ++i) {
            // Ten times from 0.1 to 2.8, inside the keyed range.
            const float fTime = 0.3f * static_cast<float>(i) + 0.1f;
            const std::vector<float> kExpected = ValueAt(kSource, fTime);
            const std::vector<float> kActual = ValueAt(kLoaded, fTime);
            for (unsigned int c = 0; c < kExpected.size(); ++c) {
                // EXPECT_FLOAT_EQ allows only a few units in the last place, so the values read
                // back must match almost exactly.
                EXPECT_FLOAT_EQ(kActual[c], kExpected[c]) << "at " << fTime << ", component " << c;
            }
        }
    }
}
