/*
 * Checks the rotation key curves through the key function tables: linear, Bezier and TCB
 * quaternion keys, and Euler keys made of three float curves. Keys are written into arrays that
 * the tables create for a TestKeys record, and the table's derived-value pass fills in the
 * intermediates. Values are then read either per segment through the interpolate function or by
 * time through SgLookupRotKeys. Expected results are worked out here in double precision: exact
 * slerp, angles between quaternions, hand-derived intermediates about Z, and vectors turned axis
 * by axis.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Libraries/SgSDK/animation/SgEulerRotKey.h"
#include "Libraries/SgSDK/animation/SgFloatKey.h"
#include "Libraries/SgSDK/animation/SgKeyFunctionTables.h"
#include "Libraries/SgSDK/animation/SgRotKey.h"
#include "tests/Libraries/SgSDK/animation/SgKeyTestSupport.h"

namespace SgRotKeyCurveTestFile {

namespace {

constexpr double PI = 3.14159265358979323846;

SgQuaternion AboutAxis(double dAngle, double x, double y, double z) {
    const double dLength = std::sqrt(x * x + y * y + z * z);
    // The axis is normalised inside the sine factor, giving (cos(a/2), sin(a/2) × unit axis). An
    // axis of (1, 2, 2) has length 3, so each component is divided by 3.
    const double s = std::sin(dAngle / 2) / dLength;
    return SgQuaternion(static_cast<float>(std::cos(dAngle / 2)), static_cast<float>(s * x), static_cast<float>(s * y),
                        static_cast<float>(s * z));
}

SgQuaternion AboutZ(double dAngle) { return AboutAxis(dAngle, 0, 0, 1); }

// The angle of the rotation that takes one to the other; either sign of a quaternion is the same
// rotation.
double RotationAngle(const SgQuaternion& a, const SgQuaternion& b) {
    // Taking the absolute dot product makes q and -q give angle 0. Clamping to 1 keeps acos
    // defined when rounding pushes the ratio just above 1.
    const double dDot = static_cast<double>(a.w) * b.w + static_cast<double>(a.x) * b.x +
                        static_cast<double>(a.y) * b.y + static_cast<double>(a.z) * b.z;
    const double dNorms = std::sqrt((static_cast<double>(a.w) * a.w + a.x * a.x + a.y * a.y + a.z * a.z) *
                                    (static_cast<double>(b.w) * b.w + b.x * b.x + b.y * b.y + b.z * b.z));
    return 2.0 * std::acos(std::min(1.0, std::fabs(dDot) / dNorms));
}

void ExpectNearQuat(const SgQuaternion& a, const SgQuaternion& b, float fTolerance, const std::string& kWhat) {
    EXPECT_NEAR(a.w, b.w, fTolerance) << kWhat;
    EXPECT_NEAR(a.x, b.x, fTolerance) << kWhat;
    EXPECT_NEAR(a.y, b.y, fTolerance) << kWhat;
    EXPECT_NEAR(a.z, b.z, fTolerance) << kWhat;
}

template <class T>
T* MakeKeys(TestKeys& kKeys, const std::vector<float>& kTimes, const std::vector<SgQuaternion>& kQuats) {
    // The count is set before the array is created, so the record and the table's array agree.
    // Both vectors must hold at least as many entries as kTimes.
    kKeys.m_uiCount = static_cast<unsigned int>(kTimes.size());
    kKeys.m_pkKeys = kKeys.Functions().m_pfnCreateKeyArray(kKeys.m_uiCount);
    T* pkKeys = static_cast<T*>(kKeys.m_pkKeys);
    for (unsigned int i = 0; i < kKeys.m_uiCount; ++i) {
        pkKeys[i].m_fTime = kTimes[i];
        pkKeys[i].m_kQuat = kQuats[i];
    }
    return pkKeys;
}

// Has to run after the keys are filled and before any lookup, because it computes the
// intermediates that the Bezier and TCB curves read.
void FillDerived(TestKeys& kKeys) { kKeys.Functions().m_pfnFillDerivedValues(kKeys.m_pkKeys, kKeys.m_uiCount); }

SgQuaternion RotAt(const TestKeys& kKeys, float fTime) {
    // uiIndex starts at 0 on every call, so no state carries over from one lookup to the next.
    unsigned int uiIndex = 0;
    return SgLookupRotKeys(fTime, kKeys.m_pkKeys, kKeys.m_uiType, kKeys.m_uiCount, uiIndex);
}

}  // namespace

// Turns of 1 radian about one axis whose stored quaternions alternate in sign: read as they are,
// every other segment would go the long way round.
TEST(SgRotKeyCurves, AlternatingSignsInterpolateAlongTheShortArc) {
    // Key i turns i radians about (1, 2, 2), and odd keys are stored negated. Each sample at
    // eighths of a segment must lie within about 1 radian of both end keys, which a path the long
    // way round would exceed.
    for (unsigned int uiType : {SG_KEY_LINEAR, SG_KEY_BEZIER, SG_KEY_TCB}) {
        TestKeys kKeys(SG_KEYS_ROT, uiType);
        std::vector<SgQuaternion> kQuats;
        for (int i = 0; i < 4; ++i) {
            const SgQuaternion q = AboutAxis(static_cast<double>(i), 1, 2, 2);
            kQuats.push_back(i % 2 ? -q : q);
        }
        const std::vector<float> kTimes = {0.0f, 1.0f, 2.0f, 3.0f};
        if (uiType == SG_KEY_LINEAR) MakeKeys<SgLinRotKey>(kKeys, kTimes, kQuats);
        if (uiType == SG_KEY_BEZIER) MakeKeys<SgBezRotKey>(kKeys, kTimes, kQuats);
        if (uiType == SG_KEY_TCB) MakeKeys<SgTCBRotKey>(kKeys, kTimes, kQuats);
        FillDerived(kKeys);
        for (int i = 0; i < 3; ++i) {
            for (int k = 1; k < 8; ++k) {
                const float fTime = static_cast<float>(i) + static_cast<float>(k) / 8.0f;
                const SgQuaternion q = RotAt(kKeys, fTime);
                EXPECT_LE(RotationAngle(q, kQuats[i]), 1.0 + 2e-3) << "type " << uiType << " at " << fTime;
                EXPECT_LE(RotationAngle(q, kQuats[i + 1]), 1.0 + 2e-3) << "type " << uiType << " at " << fTime;
            }
        }
    }
}

TEST(SgRotKeyCurves, LinearKeysStayNearAnExactSlerp) {
    TestKeys kKeys(SG_KEYS_ROT, SG_KEY_LINEAR);
    const SgQuaternion q0 = AboutAxis(0.3, 1, 0, 0);
    // A quarter turn further on, about another axis.
    const SgQuaternion q1 = AboutAxis(PI / 2, 0, 0.6, 0.8) * q0;
    MakeKeys<SgLinRotKey>(kKeys, {0.0f, 1.0f}, {q0, q1});
    FillDerived(kKeys);
    const double dDot = static_cast<double>(q0.w) * q1.w + static_cast<double>(q0.x) * q1.x +
                        static_cast<double>(q0.y) * q1.y + static_cast<double>(q0.z) * q1.z;
    const double dOmega = std::acos(dDot);
    ASSERT_NEAR(2.0 * dOmega, PI / 2, 1e-5);
    for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        // a and b are the slerp weights. At t = 0.5 both are sin(π/8) / sin(π/4) ≈ 0.541.
        const double a = std::sin((1 - t) * dOmega) / std::sin(dOmega);
        const double b = std::sin(t * dOmega) / std::sin(dOmega);
        const SgQuaternion kExact(static_cast<float>(a * q0.w + b * q1.w), static_cast<float>(a * q0.x + b * q1.x),
                                  static_cast<float>(a * q0.y + b * q1.y), static_cast<float>(a * q0.z + b * q1.z));
        SgQuaternion kValue;
        // The segment's two keys go straight to the interpolate function, with no time lookup.
        kKeys.Functions().m_pfnInterpolate(static_cast<float>(t), kKeys.At(0), kKeys.At(1), &kValue);
        ExpectNearQuat(kValue, kExact, 1e-3f, "t = " + std::to_string(t));
    }
}

TEST(SgRotKeyCurves, BezierAndTCBSegmentsStartAndEndOnTheirKeys) {
    const std::vector<float> kTimes = {0.0f, 0.5f, 2.0f, 2.5f};
    const std::vector<SgQuaternion> kQuats = {AboutAxis(0.4, 1, 0, 0), AboutAxis(1.2, 0, 1, 1), AboutAxis(-0.7, 1, -1, 2),
                                              AboutAxis(2.0, 0, 0, 1)};
    TestKeys kBez(SG_KEYS_ROT, SG_KEY_BEZIER);
    MakeKeys<SgBezRotKey>(kBez, kTimes, kQuats);
    TestKeys kTCB(SG_KEYS_ROT, SG_KEY_TCB);
    SgTCBRotKey* pkTCB = MakeKeys<SgTCBRotKey>(kTCB, kTimes, kQuats);
    for (unsigned int i = 0; i < 4; ++i) {
        // Parameters differ per key: tension runs -0.3, -0.1, 0.1, 0.3, continuity 0.4, 0.15,
        // -0.1, -0.35 and bias 0, 0.15, 0.3, 0.45.
        pkTCB[i].m_fTension = 0.2f * static_cast<float>(i) - 0.3f;
        pkTCB[i].m_fContinuity = 0.4f - 0.25f * static_cast<float>(i);
        pkTCB[i].m_fBias = 0.15f * static_cast<float>(i);
    }
    for (TestKeys* pkKeys : {&kBez, &kTCB}) {
        FillDerived(*pkKeys);
        // Whatever the intermediates, t = 0 and t = 1 must give back the segment's own keys,
        // within 1e-3.
        for (unsigned int i = 0; i + 1 < pkKeys->m_uiCount; ++i) {
            const std::string kWhat = "type " + std::to_string(pkKeys->m_uiType) + ", segment " + std::to_string(i);
            SgQuaternion kStart, kEnd;
            pkKeys->Functions().m_pfnInterpolate(0.0f, pkKeys->At(i), pkKeys->At(i + 1), &kStart);
            pkKeys->Functions().m_pfnInterpolate(1.0f, pkKeys->At(i), pkKeys->At(i + 1), &kEnd);
            ExpectNearQuat(kStart, static_cast<SgRotKey*>(pkKeys->At(i))->m_kQuat, 1e-3f, kWhat + " start");
            ExpectNearQuat(kEnd, static_cast<SgRotKey*>(pkKeys->At(i + 1))->m_kQuat, 1e-3f, kWhat + " end");
        }
    }
}

// Keys about Z only, so that every intermediate is a turn about Z whose angle can be worked out by
// hand. With θ = 0.4, Bezier intermediates lean a quarter step off the end keys; the TCB
// outgoing intermediate is weighted by the interval before the key and the incoming one by the
// interval after it, and the first key is its own previous key (weight 0).
TEST(SgRotKeyCurves, IntermediatesOfBezierAndTCBKeys) {
    const double th = 0.4;
    // NONE marks rows with no incoming value to check. Bezier keys are read for one intermediate
    // only, and the TCB first-key rows skip the incoming one.
    const double NONE = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* pcName;
        unsigned int uiType;
        std::vector<float> kTimes;
        std::vector<double> kAngles;
        unsigned int uiKey;
        float fT, fC, fB;
        double dOutgoing, dIncoming;
    };
    // For Bezier keys of a steady 0.4 turn per second, the first key's intermediate is -θ/4 = -0.1
    // and the last's 2θ + θ/4 = 0.9. TCB full tension pulls the outgoing intermediate back to the
    // key, as angle 0, while the incoming stays at 1.5θ.
    const Row akRows[] = {
        {"Bezier first key", SG_KEY_BEZIER, {0, 1, 2}, {0, th, 2 * th}, 0, 0, 0, 0, -th / 4, NONE},
        {"Bezier key inside a steady turn", SG_KEY_BEZIER, {0, 1, 2}, {0, th, 2 * th}, 1, 0, 0, 0, th, NONE},
        {"Bezier last key", SG_KEY_BEZIER, {0, 1, 2}, {0, th, 2 * th}, 2, 0, 0, 0, 2 * th + th / 4, NONE},
        {"TCB first key", SG_KEY_TCB, {0, 1}, {0.2, 0.6}, 0, 0, 0, 0, 0.0, NONE},
        {"TCB first key, its parameters unused", SG_KEY_TCB, {0, 1}, {0.2, 0.6}, 0, 0.5f, -0.3f, 0.7f, 0.0, NONE},
        {"TCB steady turn, short interval before", SG_KEY_TCB, {0, 1, 3}, {0, th, 3 * th}, 1, 0, 0, 0, th / 2, th / 2},
        {"TCB steady turn, long interval before", SG_KEY_TCB, {0, 2, 3}, {0, 2 * th, 3 * th}, 1, 0, 0, 0, 2.5 * th,
         2.5 * th},
        {"TCB full tension", SG_KEY_TCB, {0, 1, 3}, {0, th, 3 * th}, 1, 1, 0, 0, 0.0, 1.5 * th},
        {"TCB bias 1", SG_KEY_TCB, {0, 1, 2}, {0, th, 3 * th}, 1, 0, 0, 1, th / 2, th},
        {"TCB bias -1", SG_KEY_TCB, {0, 1, 2}, {0, th, 3 * th}, 1, 0, 0, -1, th, th / 2},
        {"TCB continuity 1", SG_KEY_TCB, {0, 1, 2}, {0, th, 3 * th}, 1, 0, 1, 0, th / 2, th / 2},
        {"TCB continuity -1", SG_KEY_TCB, {0, 1, 2}, {0, th, 3 * th}, 1, 0, -1, 0, th, th},
    };
    for (const Row& kRow : akRows) {
        TestKeys kKeys(SG_KEYS_ROT, kRow.uiType);
        std::vector<SgQuaternion> kQuats;
        // Every key turns about Z, so each expected intermediate is AboutZ of one angle.
        for (double dAngle : kRow.kAngles) kQuats.push_back(AboutZ(dAngle));
        SgQuaternion kOutgoing, kIncoming;
        if (kRow.uiType == SG_KEY_BEZIER) {
            SgBezRotKey* pkKeys = MakeKeys<SgBezRotKey>(kKeys, kRow.kTimes, kQuats);
            FillDerived(kKeys);
            kOutgoing = pkKeys[kRow.uiKey].m_kIntermediate;
        } else {
            SgTCBRotKey* pkKeys = MakeKeys<SgTCBRotKey>(kKeys, kRow.kTimes, kQuats);
            // Only the examined key gets the row's parameters, and FillDerived runs afterwards so
            // it sees them.
            pkKeys[kRow.uiKey].m_fTension = kRow.fT;
            pkKeys[kRow.uiKey].m_fContinuity = kRow.fC;
            pkKeys[kRow.uiKey].m_fBias = kRow.fB;
            FillDerived(kKeys);
            kOutgoing = pkKeys[kRow.uiKey].m_kOutgoing;
            kIncoming = pkKeys[kRow.uiKey].m_kIncoming;
        }
        ExpectNearQuat(kOutgoing, AboutZ(kRow.dOutgoing), 1e-5f, std::string(kRow.pcName) + ", outgoing");
        // dIncoming is NaN where no incoming value is expected. For Bezier rows, kIncoming is
        // never filled.
        if (!std::isnan(kRow.dIncoming)) {
            ExpectNearQuat(kIncoming, AboutZ(kRow.dIncoming), 1e-5f, std::string(kRow.pcName) + ", incoming");
        }
    }
}

namespace {

struct Vec {
    double v[3];
};

// v turned counter-clockwise by the angle about axis 0, 1 or 2 (X, Y, Z).
Vec TurnAbout(int iAxis, double dAngle, const Vec& k) {
    // i and j are the other two axes in cyclic order, so a positive angle turns i towards j: about
    // Z, x turns towards y.
    const int i = (iAxis + 1) % 3;
    const int j = (iAxis + 2) % 3;
    Vec r = k;
    r.v[i] = std::cos(dAngle) * k.v[i] - std::sin(dAngle) * k.v[j];
    r.v[j] = std::sin(dAngle) * k.v[i] + std::cos(dAngle) * k.v[j];
    return r;
}

// q v q* for a unit quaternion.
Vec TurnBy(const SgQuaternion& q, const Vec& k) {
    // Computes v + 2w(u × v) + 2u × (u × v) with u the vector part, all in double.
    const double u[3] = {q.x, q.y, q.z};
    const double w = q.w;
    const double c[3] = {u[1] * k.v[2] - u[2] * k.v[1], u[2] * k.v[0] - u[0] * k.v[2], u[0] * k.v[1] - u[1] * k.v[0]};
    const double cc[3] = {u[1] * c[2] - u[2] * c[1], u[2] * c[0] - u[0] * c[2], u[0] * c[1] - u[1] * c[0]};
    Vec r;
    for (int a = 0; a < 3; ++a) r.v[a] = k.v[a] + 2 * w * c[a] + 2 * cc[a];
    return r;
}

// An Euler record whose axes are linear keys at times 0 and 2 with the given angles.
void MakeEuler(TestKeys& kKeys, unsigned int uiOrder, const double (&adStart)[3], const double (&adEnd)[3]) {
    // All three axes get linear keys at 0 s and 2 s. Their values are then overwritten so that
    // axis a goes from adStart[a] to adEnd[a].
    TestFillEuler(kKeys, uiOrder, {{SG_KEY_LINEAR, {0.0f, 2.0f}}, {SG_KEY_LINEAR, {0.0f, 2.0f}}, {SG_KEY_LINEAR, {0.0f, 2.0f}}});
    SgEulerRotKey& kEuler = TestEuler(kKeys);
    for (unsigned int uiAxis = 0; uiAxis < 3; ++uiAxis) {
        SgLinFloatKey* pkAxis = static_cast<SgLinFloatKey*>(kEuler.m_apkKeys[uiAxis]);
        pkAxis[0].m_fValue = static_cast<float>(adStart[uiAxis]);
        pkAxis[1].m_fValue = static_cast<float>(adEnd[uiAxis]);
    }
}

}  // namespace

TEST(SgEulerRotKeyCurves, OnlyZKeyedTurnsAboutZ) {
    TestKeys kKeys(SG_KEYS_ROT, SG_KEY_EULER);
    // Only Z has keys, three of them at 0, 1 and 2 s. X and Y get empty key lists.
    TestFillEuler(kKeys, 0, {{SG_KEY_LINEAR, {}}, {SG_KEY_LINEAR, {}}, {SG_KEY_LINEAR, {0.0f, 1.0f, 2.0f}}});
    SgLinFloatKey* pkZ = static_cast<SgLinFloatKey*>(TestEuler(kKeys).m_apkKeys[2]);
    pkZ[0].m_fValue = 0.0f;
    pkZ[1].m_fValue = 1.0f;
    pkZ[2].m_fValue = -0.5f;
    const struct {
        float fTime, fAngle;
    } akSteps[] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {1.5f, 0.25f}, {2.0f, -0.5f}, {0.25f, 0.25f}};
    for (const auto& kStep : akSteps) {
        SgQuaternion kExpected;
        kExpected.FromAngleAxis(kStep.fAngle, SgPoint3::UNIT_Z);
        ExpectNearQuat(RotAt(kKeys, kStep.fTime), kExpected, 1e-6f, "at " + std::to_string(kStep.fTime));
    }
}

// Each order turns a vector about its first axis, then its second, then its third, as the test's
// own table and rotation matrices give it.
TEST(SgEulerRotKeyCurves, EveryOrderTurnsAboutItsAxesInTurn) {
    // The order index follows this table: six orders over three different axes, then three that
    // repeat their first axis.
    const char* const apcOrders[] = {"XYZ", "XZY", "YZX", "YXZ", "ZXY", "ZYX", "XYX", "YZY", "ZXZ"};
    const double adStart[3] = {0.3, -0.7, 1.3};
    const double adEnd[3] = {1.1, 0.2, -0.4};
    const Vec akProbes[] = {{{1, 0, 0}}, {{0, 1, 0}}, {{0.3, -0.5, 0.8}}};
    for (unsigned int uiOrder = 0; uiOrder < 9; ++uiOrder) {
        TestKeys kKeys(SG_KEYS_ROT, SG_KEY_EULER);
        MakeEuler(kKeys, uiOrder, adStart, adEnd);
        for (float fTime : {0.5f, 1.5f, 0.25f}) {
            const SgQuaternion q = RotAt(kKeys, fTime);
            for (const Vec& kProbe : akProbes) {
                Vec kExpected = kProbe;
                for (int iStep = 0; iStep < 3; ++iStep) {
                    // A letter minus 'X' gives the axis number: X is 0, Y 1 and Z 2.
                    const int iAxis = apcOrders[uiOrder][iStep] - 'X';
                    // Each angle is linear over 0 to 2 s, so at time t it is start + (end - start)
                    // × t / 2. At 0.5 s, X gives 0.3 + 0.8 × 0.25 = 0.5.
                    const double dAngle = adStart[iAxis] + (adEnd[iAxis] - adStart[iAxis]) * fTime / 2.0;
                    kExpected = TurnAbout(iAxis, dAngle, kExpected);
                }
                const Vec kActual = TurnBy(q, kProbe);
                for (int a = 0; a < 3; ++a) {
                    EXPECT_NEAR(kActual.v[a], kExpected.v[a], 1e-5)
                        << "order " << apcOrders[uiOrder] << " at " << fTime << ", component " << a;
                }
            }
        }
        // Orders that turn about their first axis twice leave the remaining axis's keys unused.
        if (uiOrder >= 6) {
            // The unused axis is 3 minus the other two. For ZXZ that is 3 - 2 - 0 = 1, so Y.
            const int iUnused = 3 - (apcOrders[uiOrder][0] - 'X') - (apcOrders[uiOrder][1] - 'X');
            double adOtherStart[3] = {adStart[0], adStart[1], adStart[2]};
            double adOtherEnd[3] = {adEnd[0], adEnd[1], adEnd[2]};
            // Changing only the unused axis's keys must leave the rotation unchanged.
            adOtherStart[iUnused] += 2.0;
            adOtherEnd[iUnused] -= 1.0;
            TestKeys kOther(SG_KEYS_ROT, SG_KEY_EULER);
            MakeEuler(kOther, uiOrder, adOtherStart, adOtherEnd);
            EXPECT_TRUE(SgQuaternionsEqual(RotAt(kOther, 0.5f), RotAt(kKeys, 0.5f))) << apcOrders[uiOrder];
        }
    }
}

}  // namespace SgRotKeyCurveTestFile
