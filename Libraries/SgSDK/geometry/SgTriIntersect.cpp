#include "Libraries/SgSDK/geometry/SgTriIntersect.h"

#include <cmath>

namespace {

constexpr float kTolerance = 1e-5f;
constexpr float kThird = 0.33333334f;

// Near-parallel and degenerate are judged by the sine of the angle involved, never by an absolute
// size: the cross products grow with the fourth power of the triangles' size, so a fixed bound
// would call every small pair parallel and every large degenerate triangle sound. Doubles keep
// the products of huge triangles from overflowing.
constexpr double kParallelSineSquared = 1e-5;
constexpr double kDegenerateSineSquared = 1e-10;

double SqrLengthD(const SgPoint3& p) {
    return static_cast<double>(p.x) * p.x + static_cast<double>(p.y) * p.y + static_cast<double>(p.z) * p.z;
}

bool IsFinite(const SgPoint3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool IsDegenerate(const SgPoint3& kEdge0, const SgPoint3& kEdge1, const SgPoint3& kNormal) {
    return SqrLengthD(kNormal) <= kDegenerateSineSquared * SqrLengthD(kEdge0) * SqrLengthD(kEdge1);
}

// Sorts three values ascending together with their vertex indices.
void SortWithOrder(const float afIn[3], float afOut[3], int aiOrder[3]) {
    for (int i = 0; i < 3; i++) {
        afOut[i] = afIn[i];
        aiOrder[i] = i;
    }
    for (int i = 1; i < 3; i++) {
        for (int j = i; j > 0 && afOut[j] < afOut[j - 1]; j--) {
            const float f = afOut[j];
            afOut[j] = afOut[j - 1];
            afOut[j - 1] = f;
            const int k = aiOrder[j];
            aiOrder[j] = aiOrder[j - 1];
            aiOrder[j - 1] = k;
        }
    }
}

void MinMax(const float af[3], float& fMin, float& fMax) {
    fMin = af[0];
    fMax = af[0];
    for (int i = 1; i < 3; i++) {
        if (af[i] < fMin) {
            fMin = af[i];
        }
        if (af[i] > fMax) {
            fMax = af[i];
        }
    }
}

// The point where one triangle touches the face of another, both taken in a frame in which the
// face stands still: in-plane coordinates g and h of the face (vertex R0, edges RE0 and RE1,
// normal RN) give g >= 0, h >= 0, g + h <= |RN|^2 inside it. aO are the other triangle's vertices
// in that frame. The result is in that frame.
SgPoint3 FaceFaceInFrame(const SgPoint3& kR0, const SgPoint3& kRE0, const SgPoint3& kRE1,
                         const SgPoint3& kRN, const SgPoint3 akO[3]) {
    const float fN = kRN.SqrLength();
    const SgPoint3 kGAxis = -kRN.Cross(kRE1);
    const SgPoint3 kHAxis = kRN.Cross(kRE0);
    float afG[3];
    float afH[3];
    for (int k = 0; k < 3; k++) {
        const SgPoint3 kRel = akO[k] - kR0;
        afG[k] = kGAxis.Dot(kRel);
        afH[k] = kHAxis.Dot(kRel);
        if (afG[k] >= 0.0f && afH[k] >= 0.0f && afG[k] + afH[k] <= fN) {
            return akO[k];
        }
    }

    // Crossing of the other edge (P, Q) with the face's edge on which fAcross is 0, fAlong being
    // the coordinate along that edge. Only crossings inside both edges count: a crossing of the
    // other edge's line beyond its ends lies off the other triangle.
    auto cross = [fN](float fAcrossP, float fAcrossQ, float fAlongP, float fAlongQ, float& fCoord) {
        if (fAcrossP != fAcrossQ) {
            const float fLambda = fAcrossP / (fAcrossP - fAcrossQ);
            if (!(fLambda >= 0.0f && fLambda <= 1.0f)) {
                return false;
            }
            fCoord = fAlongP + fLambda * (fAlongQ - fAlongP);
            return fCoord >= 0.0f && fCoord <= fN;
        }
        if (!(std::fabs(fAcrossP) <= kTolerance)) {
            return false;
        }
        if (fAlongQ > fAlongP) {
            fCoord = fAlongP >= 0.0f ? fAlongP : fAlongQ;
        } else if (fAlongQ < fAlongP) {
            fCoord = fAlongP <= fN ? fAlongP : fAlongQ;
        } else {
            fCoord = fAlongP;
        }
        if (fCoord >= 0.0f && fCoord <= fN) {
            return true;
        }
        // The pick above can leave the shared stretch although the two edges overlap; any point
        // of the overlap touches both.
        const float fLow = std::fmax(0.0f, std::fmin(fAlongP, fAlongQ));
        const float fHigh = std::fmin(fN, std::fmax(fAlongP, fAlongQ));
        if (!(fLow <= fHigh)) {
            return false;
        }
        fCoord = std::fmin(std::fmax(fCoord, fLow), fHigh);
        return true;
    };

    static const int s_aaiEdges[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (const auto& aiEdge : s_aaiEdges) {
        const int p = aiEdge[0];
        const int q = aiEdge[1];
        float fCoord = 0.0f;
        if (cross(afH[p], afH[q], afG[p], afG[q], fCoord)) {
            return kR0 + kRE0 * (fCoord / fN);
        }
        if (cross(afG[p], afG[q], afH[p], afH[q], fCoord)) {
            return kR0 + kRE1 * (fCoord / fN);
        }
    }
    return kR0;
}

}  // namespace

SgTriIntersect::SgTriIntersect(const SgPoint3* pkV0, const SgPoint3* pkV1, const SgPoint3* pkV2,
                               const SgPoint3* pkVelocity0, const SgPoint3* pkW0,
                               const SgPoint3* pkW1, const SgPoint3* pkW2,
                               const SgPoint3* pkVelocity1)
    : m_apkV{pkV0, pkV1, pkV2},
      m_pkVelocity0(pkVelocity0),
      m_apkW{pkW0, pkW1, pkW2},
      m_pkVelocity1(pkVelocity1),
      m_fT(0.0f),
      m_uiAxis(AXIS_NONE),
      m_fContactTime(0.0f),
      m_afSorted0{0.0f, 0.0f, 0.0f},
      m_afSorted1{0.0f, 0.0f, 0.0f},
      m_aiOrder0{0, 1, 2},
      m_aiOrder1{0, 1, 2} {
    m_kD = *pkW0 - *pkV0;
    m_kW = *pkVelocity1 - *pkVelocity0;
    m_akE[0] = *pkV1 - *pkV0;
    m_akE[1] = *pkV2 - *pkV0;
    m_akE[2] = m_akE[1] - m_akE[0];
    m_akF[0] = *pkW1 - *pkW0;
    m_akF[1] = *pkW2 - *pkW0;
    m_akF[2] = m_akF[1] - m_akF[0];
    m_kN0 = m_akE[0].Cross(m_akE[1]);
    m_kN1 = m_akF[0].Cross(m_akF[1]);
    m_bDegenerate0 = IsDegenerate(m_akE[0], m_akE[1], m_kN0);
    m_bDegenerate1 = IsDegenerate(m_akF[0], m_akF[1], m_kN1);
    // Separation is decided by comparisons that a NaN would quietly skip.
    m_bFinite = IsFinite(m_kD) && IsFinite(m_kW) && IsFinite(m_akE[0]) && IsFinite(m_akE[1]) &&
                IsFinite(m_akF[0]) && IsFinite(m_akF[1]) && IsFinite(m_kN0) && IsFinite(m_kN1);
}

SgTriIntersect::Projection SgTriIntersect::Project(const SgPoint3& kAxis, float fE0, float fE1,
                                                   float fF0, float fF1, const SgPoint3& kD,
                                                   const SgPoint3& kW) const {
    Projection kProj;
    const float fD = kAxis.Dot(kD);
    kProj.afFirst[0] = 0.0f;
    kProj.afFirst[1] = fE0;
    kProj.afFirst[2] = fE1;
    kProj.afSecond[0] = fD;
    kProj.afSecond[1] = fD + fF0;
    kProj.afSecond[2] = fD + fF1;
    kProj.fSpeed = kAxis.Dot(kW);
    return kProj;
}

bool SgTriIntersect::TestAxis(const Projection& kProj) const {
    float fMin0;
    float fMax0;
    float fMin1;
    float fMax1;
    MinMax(kProj.afFirst, fMin0, fMax0);
    MinMax(kProj.afSecond, fMin1, fMax1);
    if (fMin1 > fMax0) {
        return fMax0 >= fMin1 + kProj.fSpeed * m_fT;
    }
    return fMax1 >= fMin0 || fMin0 <= fMax1 + kProj.fSpeed * m_fT;
}

bool SgTriIntersect::FindAxis(unsigned int uiCode, const Projection& kProj) {
    float afSorted0[3];
    float afSorted1[3];
    int aiOrder0[3];
    int aiOrder1[3];
    SortWithOrder(kProj.afFirst, afSorted0, aiOrder0);
    SortWithOrder(kProj.afSecond, afSorted1, aiOrder1);
    const float fMin0 = afSorted0[0];
    const float fMax0 = afSorted0[2];
    const float fMin1 = afSorted1[0];
    const float fMax1 = afSorted1[2];

    // Written as what contact needs, so that a NaN separates instead of slipping through.
    float fEntry;
    if (fMin1 > fMax0) {
        if (!(fMax0 >= fMin1 + kProj.fSpeed * m_fT)) {
            return false;
        }
        fEntry = (fMax0 - fMin1) / kProj.fSpeed;
    } else if (fMax1 >= fMin0) {
        return true;
    } else {
        if (!(fMax1 + kProj.fSpeed * m_fT >= fMin0)) {
            return false;
        }
        fEntry = (fMin0 - fMax1) / kProj.fSpeed;
    }

    if (fEntry > m_fContactTime) {
        m_fContactTime = fEntry;
        m_uiAxis = uiCode;
        for (int i = 0; i < 3; i++) {
            m_afSorted0[i] = afSorted0[i];
            m_afSorted1[i] = afSorted1[i];
            m_aiOrder0[i] = aiOrder0[i];
            m_aiOrder1[i] = aiOrder1[i];
        }
    }
    return true;
}

bool SgTriIntersect::RunAxes(bool bFind) {
    if (!m_bFinite) {
        return false;
    }
    // The parallel-plane step moves the second triangle; working on copies keeps the record
    // reusable and leaves the true relative velocity for the contact point.
    SgPoint3 kD = m_kD;
    SgPoint3 kW = m_kW;
    const SgPoint3* akE = m_akE;
    const SgPoint3* akF = m_akF;
    const SgPoint3& kN0 = m_kN0;
    const SgPoint3& kN1 = m_kN1;

    auto axis = [&](unsigned int uiCode, const SgPoint3& kL, float fE0, float fE1, float fF0, float fF1) {
        const Projection kProj = Project(kL, fE0, fE1, fF0, fF1, kD, kW);
        return bFind ? FindAxis(uiCode, kProj) : TestAxis(kProj);
    };

    // A degenerate triangle has no plane: its noisy normal could separate anything, so the axes
    // built from it are left out.
    if (!m_bDegenerate0 && !axis(AXIS_N0, kN0, 0.0f, 0.0f, kN0.Dot(akF[0]), kN0.Dot(akF[1]))) {
        return false;
    }
    if (!m_bDegenerate1 && !axis(AXIS_N1, kN1, kN1.Dot(akE[0]), kN1.Dot(akE[1]), 0.0f, 0.0f)) {
        return false;
    }

    const SgPoint3 kM = kN0.Cross(kN1);
    const bool bDegenerate = m_bDegenerate0 || m_bDegenerate1;
    const bool bParallel =
        !bDegenerate && SqrLengthD(kM) <= kParallelSineSquared * SqrLengthD(kN0) * SqrLengthD(kN1);

    if (!bParallel) {
        unsigned int uiCode = AXIS_E0F0;
        for (int i = 0; i < 3; i++) {
            for (int j = 0; j < 3; j++, uiCode <<= 1) {
                // The edges that build the axis project to nothing along it; their exact zeros
                // keep the touching features recognisable.
                const SgPoint3 kL = akE[i].Cross(akF[j]);
                float fE0 = 0.0f;
                float fE1 = 0.0f;
                if (i == 0) {
                    fE1 = kL.Dot(akE[1]);
                } else if (i == 1) {
                    fE0 = kL.Dot(akE[0]);
                } else {
                    fE0 = kL.Dot(akE[0]);
                    fE1 = fE0;
                }
                float fF0 = 0.0f;
                float fF1 = 0.0f;
                if (j == 0) {
                    fF1 = kL.Dot(akF[1]);
                } else if (j == 1) {
                    fF0 = kL.Dot(akF[0]);
                } else {
                    fF0 = kL.Dot(akF[0]);
                    fF1 = fF0;
                }
                if (!axis(uiCode, kL, fE0, fE1, fF0, fF1)) {
                    return false;
                }
            }
        }
        if (!bDegenerate || (m_bDegenerate0 && m_bDegenerate1)) {
            return true;
        }
        // A degenerate triangle lying in the other's plane is separated only by the in-plane
        // normals of its edges, taken with the other triangle's normal.
        const SgPoint3& kN = m_bDegenerate0 ? kN1 : kN0;
        const unsigned int auiCodes[6] = {AXIS_N1F0, AXIS_N1F1, AXIS_N1F2,
                                          AXIS_N0E0, AXIS_N0E1, AXIS_N0E2};
        for (int k = 0; k < 6; k++) {
            const SgPoint3 kL = kN.Cross(k < 3 ? akF[k] : akE[k - 3]);
            if (!axis(auiCodes[k], kL, kL.Dot(akE[0]), kL.Dot(akE[1]), kL.Dot(akF[0]), kL.Dot(akF[1]))) {
                return false;
            }
        }
        return true;
    }

    const float fNW = kN0.Dot(kW);
    if (std::fabs(fNW) > kTolerance) {
        kD = kD + kW * (-kN0.Dot(kD) / fNW);
        kW = SgPoint3::ZERO;
    }
    const float fN0 = kN0.SqrLength();
    const float fN1 = kN1.SqrLength();
    SgPoint3 kL = kN1.Cross(akF[0]);
    if (!axis(AXIS_N1F0, kL, kL.Dot(akE[0]), kL.Dot(akE[1]), 0.0f, fN1)) {
        return false;
    }
    kL = kN1.Cross(akF[1]);
    if (!axis(AXIS_N1F1, kL, kL.Dot(akE[0]), kL.Dot(akE[1]), -fN1, 0.0f)) {
        return false;
    }
    kL = kN1.Cross(akF[2]);
    if (!axis(AXIS_N1F2, kL, kL.Dot(akE[0]), kL.Dot(akE[1]), -fN1, -fN1)) {
        return false;
    }
    kL = kN0.Cross(akE[0]);
    if (!axis(AXIS_N0E0, kL, 0.0f, fN0, kL.Dot(akF[0]), kL.Dot(akF[1]))) {
        return false;
    }
    kL = kN0.Cross(akE[1]);
    if (!axis(AXIS_N0E1, kL, -fN0, 0.0f, kL.Dot(akF[0]), kL.Dot(akF[1]))) {
        return false;
    }
    kL = kN0.Cross(akE[2]);
    return axis(AXIS_N0E2, kL, -fN0, -fN0, kL.Dot(akF[0]), kL.Dot(akF[1]));
}

bool SgTriIntersect::Test(float fT) {
    m_fT = fT;
    return RunAxes(false);
}

bool SgTriIntersect::Find(float fT, float& fTime, SgPoint3& kPoint, bool bWantNormals,
                          SgPoint3& kNormal0, SgPoint3& kNormal1) {
    m_fT = fT;
    m_uiAxis = AXIS_NONE;
    m_fContactTime = 0.0f;
    if (!RunAxes(true)) {
        return false;
    }
    m_kContactPoint = ComputeContactPoint();
    fTime = m_fContactTime;
    kPoint = m_kContactPoint;
    if (bWantNormals) {
        kNormal0 = m_kN0;
        kNormal0.Unitize();
        kNormal1 = m_kN1;
        kNormal1.Unitize();
    }
    return true;
}

SgPoint3 SgTriIntersect::FirstAt(int i) const {
    return *m_apkV[i] + *m_pkVelocity0 * m_fContactTime;
}

SgPoint3 SgTriIntersect::SecondAt(int i) const {
    return *m_apkW[i] + *m_pkVelocity1 * m_fContactTime;
}

SgPoint3 SgTriIntersect::SecondInFirstFrame(int i) const {
    return *m_apkW[i] + m_kW * m_fContactTime;
}

SgPoint3 SgTriIntersect::ComputeContactPoint() const {
    if (m_uiAxis == AXIS_NONE) {
        const bool bFirst = m_kN1.SqrLength() >= m_kN0.SqrLength();
        const SgPoint3* const* apk = bFirst ? m_apkV : m_apkW;
        return (*apk[0] + *apk[1] + *apk[2]) * kThird;
    }

    enum Feature { VERTEX, EDGE, FACE };
    const float* s = m_afSorted0;
    const float* w = m_afSorted1;
    const int* o0 = m_aiOrder0;
    const int* o1 = m_aiOrder1;
    // The first triangle's feature faces the second: its top end when the second lies beyond it.
    const bool bBeyond = w[0] > s[2];
    Feature eFirst;
    int aiFirst[2];
    Feature eSecond;
    int aiSecond[2];
    if (bBeyond) {
        eFirst = s[1] < s[2] ? VERTEX : (s[0] < s[1] ? EDGE : FACE);
        aiFirst[0] = eFirst == VERTEX ? o0[2] : o0[1];
        aiFirst[1] = o0[2];
        eSecond = w[0] < w[1] ? VERTEX : (w[1] < w[2] ? EDGE : FACE);
        aiSecond[0] = o1[0];
        aiSecond[1] = o1[1];
    } else {
        eFirst = s[0] < s[1] ? VERTEX : (s[1] < s[2] ? EDGE : FACE);
        aiFirst[0] = o0[0];
        aiFirst[1] = o0[1];
        eSecond = w[1] < w[2] ? VERTEX : (w[0] < w[1] ? EDGE : FACE);
        aiSecond[0] = eSecond == VERTEX ? o1[2] : o1[1];
        aiSecond[1] = o1[2];
    }

    const SgPoint3 kShift = *m_pkVelocity0 * m_fContactTime;
    if (eFirst == VERTEX) {
        return FirstAt(aiFirst[0]);
    }
    if (eSecond == VERTEX) {
        return SecondAt(aiSecond[0]);
    }
    if (eFirst == EDGE) {
        if (eSecond == EDGE) {
            return EdgeEdgePoint(aiFirst[0], aiFirst[1], aiSecond[0], aiSecond[1]);
        }
        return EdgeFacePoint(*m_apkV[aiFirst[0]], *m_apkV[aiFirst[1]], m_kN0, SecondInFirstFrame(0),
                             m_akF[0], m_akF[1], m_kN1) +
               kShift;
    }
    if (eSecond == EDGE) {
        return EdgeFacePoint(SecondInFirstFrame(aiSecond[0]), SecondInFirstFrame(aiSecond[1]), m_kN1,
                             *m_apkV[0], m_akE[0], m_akE[1], m_kN0) +
               kShift;
    }
    return FaceFacePoint();
}

SgPoint3 SgTriIntersect::EdgeEdgePoint(int iA, int iB, int iC, int iD) const {
    const SgPoint3& kA = *m_apkV[iA];
    const SgPoint3 kG = *m_apkV[iB] - kA;
    const SgPoint3 kC = SecondInFirstFrame(iC);
    const SgPoint3 kDPoint = SecondInFirstFrame(iD);
    const SgPoint3 kShift = *m_pkVelocity0 * m_fContactTime;
    const float fNG = m_kN1.Dot(kG);
    if (std::fabs(fNG) > kTolerance) {
        return kA + kShift + kG * (m_kN1.Dot(kC - kA) / fNG);
    }

    // The first edge runs along the second triangle's plane. Crossing edges meet where their
    // lines come closest.
    const SgPoint3 kH = kDPoint - kC;
    const SgPoint3 kGH = kG.Cross(kH);
    const double dGH = SqrLengthD(kGH);
    if (dGH > kParallelSineSquared * SqrLengthD(kG) * SqrLengthD(kH)) {
        float fS = (kC - kA).Cross(kH).Dot(kGH) / static_cast<float>(dGH);
        fS = std::fmin(std::fmax(fS, 0.0f), 1.0f);
        return kA + kShift + kG * fS;
    }
    // Parallel edges: the start of their shared stretch, both measured from a along the first.
    const float fO = kG.Dot(kC - kA);
    const float fM = kG.Dot(kDPoint - kA);
    if (fO > fM) {
        return fM >= 0.0f ? SecondAt(iD) : FirstAt(iA);
    }
    return fO >= 0.0f ? SecondAt(iC) : FirstAt(iA);
}

SgPoint3 SgTriIntersect::EdgeFacePoint(const SgPoint3& kA, const SgPoint3& kB, const SgPoint3& kN,
                                       const SgPoint3& kF0, const SgPoint3& kG0, const SgPoint3& kG1,
                                       const SgPoint3& kM) const {
    const float fMM = kM.SqrLength();
    // Face weights of a point, scaled by |M|^2: of the end of g0, of the end of g1, of f0.
    auto weights = [&](const SgPoint3& kP, float afW[3]) {
        const SgPoint3 kE = kP - kF0;
        afW[0] = kM.Dot(kE.Cross(kG1));
        afW[1] = kM.Dot(kG0.Cross(kE));
        afW[2] = fMM - afW[0] - afW[1];
    };
    float afA[3];
    float afB[3];
    weights(kA, afA);
    weights(kB, afB);
    if (afA[0] >= 0.0f && afA[1] >= 0.0f && afA[2] >= 0.0f) {
        return kA;
    }
    if (afB[0] >= 0.0f && afB[1] >= 0.0f && afB[2] >= 0.0f) {
        return kB;
    }

    const float fNA = kN.Dot(kA - kF0);
    const float fNG0 = kN.Dot(kG0);
    if (std::fabs(fNG0) > kTolerance) {
        const float fS = fNA / fNG0;
        if (fS >= 0.0f && fS <= 1.0f) {
            return kF0 + kG0 * fS;
        }
    }
    const float fNG1 = kN.Dot(kG1);
    if (std::fabs(fNG1) > kTolerance) {
        const float fS = fNA / fNG1;
        if (fS >= 0.0f && fS <= 1.0f) {
            return kF0 + kG1 * fS;
        }
    }

    // Neither face edge from f0 crosses the edge's plane (the edge meets the third face edge, or
    // the two triangles lie in one plane): clip the edge against the face and take the first of
    // its points inside; when rounding leaves none, the point of the edge least outside.
    float fLow = 0.0f;
    float fHigh = 1.0f;
    float afCandidates[5] = {0.0f, 1.0f, 0.5f, 0.5f, 0.5f};
    for (int k = 0; k < 3; k++) {
        const float fDelta = afB[k] - afA[k];
        if (fDelta != 0.0f) {
            const float fZero = -afA[k] / fDelta;
            afCandidates[2 + k] = std::fmin(std::fmax(fZero, 0.0f), 1.0f);
            if (fDelta > 0.0f) {
                fLow = std::fmax(fLow, fZero);
            } else {
                fHigh = std::fmin(fHigh, fZero);
            }
        } else if (afA[k] < 0.0f) {
            fLow = 2.0f;
        }
    }
    if (fLow <= fHigh) {
        return kA + (kB - kA) * fLow;
    }
    float fBest = afCandidates[0];
    float fBestWeight = -INFINITY;
    for (float fS : afCandidates) {
        float fWorst = INFINITY;
        for (int k = 0; k < 3; k++) {
            fWorst = std::fmin(fWorst, afA[k] + (afB[k] - afA[k]) * fS);
        }
        if (fWorst > fBestWeight) {
            fBestWeight = fWorst;
            fBest = fS;
        }
    }
    return kA + (kB - kA) * fBest;
}

SgPoint3 SgTriIntersect::FaceFacePoint() const {
    const SgPoint3 kShift0 = *m_pkVelocity0 * m_fContactTime;
    if (!m_bDegenerate0) {
        const SgPoint3 akO[3] = {SecondInFirstFrame(0), SecondInFirstFrame(1), SecondInFirstFrame(2)};
        return FaceFaceInFrame(*m_apkV[0], m_akE[0], m_akE[1], m_kN0, akO) + kShift0;
    }
    return FaceFacePointFromSecond();
}

SgPoint3 SgTriIntersect::FaceFacePointFromSecond() const {
    if (m_bDegenerate1) {
        return FirstAt(0);
    }
    // The first triangle has no face of its own: measure in the second's plane instead.
    const SgPoint3 kBack = m_kW * -m_fContactTime;
    const SgPoint3 akO[3] = {*m_apkV[0] + kBack, *m_apkV[1] + kBack, *m_apkV[2] + kBack};
    return FaceFaceInFrame(*m_apkW[0], m_akF[0], m_akF[1], m_kN1, akO) +
           *m_pkVelocity1 * m_fContactTime;
}
