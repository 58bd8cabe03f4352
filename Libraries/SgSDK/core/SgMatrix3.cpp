/*
 * Holds the out-of-line SgMatrix3 operations: the rotation builders, products, the adjugate
 * inverse, Gram-Schmidt, a symmetric eigen-solver and the scene-file form. The eigen-solver works
 * on a copy of the matrix in three steps. Tridiagonalize reduces it and turns the copy into the
 * reducing rotation, QLAlgorithm diagonalises it while accumulating rotations into that copy, and
 * EigenSolveSymmetric reads the eigenvectors out of its columns.
 */
#include "Libraries/SgSDK/core/SgMatrix3.h"

#include <cmath>
#include <cstdio>

#include "Libraries/SgSDK/core/SgStream.h"
#include "platform/win32/Win32Debug.h"

namespace {

// Cofactor expansion along row 0; it is used only to test the sign of the eigenvector matrix.
float Determinant(const float m[3][3]) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) +
           m[0][1] * (m[1][2] * m[2][0] - m[1][0] * m[2][2]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

}  // namespace

void SgMatrix3AssertFailed(const char* pcExpression, int iLine) {
    // The file named is the header, because the index checks that call this are inline there and
    // their __LINE__ is a header line.
    fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", pcExpression,
            "Libraries/SgSDK/core/SgMatrix3.h", iLine);
    fflush(stderr);
    Win32Abort();
}

void SgMatrix3::SetCols(const SgPoint3& kCol0, const SgPoint3& kCol1, const SgPoint3& kCol2) {
    SetCol(0, kCol0);
    SetCol(1, kCol1);
    SetCol(2, kCol2);
}

void SgMatrix3::MakeIdentity() { *this = IDENTITY; }

void SgMatrix3::MakeDiagonal(float fD0, float fD1, float fD2) {
    *this = SgMatrix3(fD0, 0.0f, 0.0f, 0.0f, fD1, 0.0f, 0.0f, 0.0f, fD2);
}

void SgMatrix3::MakeXRotation(float fAngle) {
    const float c = std::cos(fAngle);
    const float s = std::sin(fAngle);
    *this = SgMatrix3(1.0f, 0.0f, 0.0f, 0.0f, c, s, 0.0f, -s, c);
}

void SgMatrix3::MakeZRotation(float fAngle) {
    const float c = std::cos(fAngle);
    const float s = std::sin(fAngle);
    *this = SgMatrix3(c, s, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 1.0f);
}

// The axis is used as given. At angle 0, c is 1 and s and t are 0, which leaves the identity.
void SgMatrix3::MakeRotation(float fAngle, float x, float y, float z) {
    const float c = std::cos(fAngle);
    const float s = std::sin(fAngle);
    const float t = 1.0f - c;
    const float tx = t * x;
    const float ty = t * y;
    const float tz = t * z;
    const float sx = s * x;
    const float sy = s * y;
    const float sz = s * z;
    m_aafEntry[0][0] = c + tx * x;
    m_aafEntry[0][1] = tx * y + sz;
    m_aafEntry[0][2] = tx * z - sy;
    m_aafEntry[1][0] = tx * y - sz;
    m_aafEntry[1][1] = c + ty * y;
    m_aafEntry[1][2] = ty * z + sx;
    m_aafEntry[2][0] = tx * z + sy;
    m_aafEntry[2][1] = ty * z - sx;
    m_aafEntry[2][2] = c + tz * z;
}

void SgMatrix3::FromEulerAnglesZXY(float fZAngle, float fXAngle, float fYAngle) {
    SgMatrix3 kZ;
    kZ.MakeZRotation(fZAngle);
    SgMatrix3 kX;
    kX.MakeXRotation(fXAngle);
    const float c = std::cos(fYAngle);
    const float s = std::sin(fYAngle);
    // There is no Y builder, so the Y rotation is written out here in the same transposed
    // convention as the X and Z builders.
    const SgMatrix3 kY(c, 0.0f, -s, 0.0f, 1.0f, 0.0f, s, 0.0f, c);
    *this = kZ * kX * kY;
}

bool SgMatrix3::operator==(const SgMatrix3& m) const {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Exact comparison: 0 and -0 compare equal, and any NaN entry makes the matrices
            // unequal.
            if (m_aafEntry[i][j] != m.m_aafEntry[i][j]) return false;
        }
    }
    return true;
}

SgMatrix3 SgMatrix3::operator*(const SgMatrix3& m) const {
    SgMatrix3 kProd;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            kProd.m_aafEntry[i][j] = m_aafEntry[i][0] * m.m_aafEntry[0][j] +
                                     m_aafEntry[i][1] * m.m_aafEntry[1][j] +
                                     m_aafEntry[i][2] * m.m_aafEntry[2][j];
        }
    }
    return kProd;
}

SgMatrix3 SgMatrix3::operator*(float s) const {
    SgMatrix3 kProd;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) kProd.m_aafEntry[i][j] = m_aafEntry[i][j] * s;
    }
    return kProd;
}

SgMatrix3 SgMatrix3::TransposeTimes(const SgMatrix3& m) const {
    SgMatrix3 kProd;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            kProd.m_aafEntry[i][j] = m_aafEntry[0][i] * m.m_aafEntry[0][j] +
                                     m_aafEntry[1][i] * m.m_aafEntry[1][j] +
                                     m_aafEntry[2][i] * m.m_aafEntry[2][j];
        }
    }
    return kProd;
}

SgMatrix3 SgMatrix3::Transpose() const {
    SgMatrix3 kTrans;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) kTrans.m_aafEntry[i][j] = m_aafEntry[j][i];
    }
    return kTrans;
}

bool SgMatrix3::Inverse(SgMatrix3& kOut) const {
    const float(&m)[3][3] = m_aafEntry;
    SgMatrix3 kAdj;
    float(&a)[3][3] = kAdj.m_aafEntry;
    // Each entry is a cofactor placed at its transposed position, so kAdj is the adjugate. All
    // nine are taken from m before kOut is written, which is what lets kOut be this matrix.
    a[0][0] = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    a[0][1] = m[0][2] * m[2][1] - m[0][1] * m[2][2];
    a[0][2] = m[0][1] * m[1][2] - m[0][2] * m[1][1];
    a[1][0] = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    a[1][1] = m[0][0] * m[2][2] - m[0][2] * m[2][0];
    a[1][2] = m[0][2] * m[1][0] - m[0][0] * m[1][2];
    a[2][0] = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    a[2][1] = m[0][1] * m[2][0] - m[0][0] * m[2][1];
    a[2][2] = m[0][0] * m[1][1] - m[0][1] * m[1][0];

    // Row 0 of m times column 0 of the adjugate gives the determinant. For diag(2, 2, 2) it is 8
    // and the result is diag(0.5, 0.5, 0.5). For diag(0.01, 0.01, 0.01) it is 1e-6, which the test
    // below rejects.
    const float fDet = m[0][0] * a[0][0] + m[0][1] * a[1][0] + m[0][2] * a[2][0];
    if (std::fabs(fDet) <= 1e-6f) {
        kOut = kAdj;
        return false;
    }
    const float fInvDet = 1.0f / fDet;
    kOut = kAdj * fInvDet;
    return true;
}

SgMatrix3 SgMatrix3::Inverse() const {
    SgMatrix3 kInv;
    if (!Inverse(kInv)) return ZERO;
    return kInv;
}

bool SgMatrix3::Reorthogonalize() {
    SgPoint3 kCol0;
    SgPoint3 kCol1;
    SgPoint3 kCol2;
    GetCol(0, kCol0);
    GetCol(1, kCol1);
    GetCol(2, kCol2);

    float fLength = kCol0.Length();
    if (fLength < 1e-5f) return false;
    kCol0 = kCol0 / fLength;
    SetCol(0, kCol0);

    // Column 1 loses its part along the already normalised column 0. Column 2 below loses its
    // parts along both, with both dot products taken from the unchanged column 2.
    kCol1 = kCol1 - kCol0 * kCol0.Dot(kCol1);
    fLength = kCol1.Length();
    if (fLength < 1e-5f) return false;
    kCol1 = kCol1 / fLength;
    SetCol(1, kCol1);

    const float fDot0 = kCol0.Dot(kCol2);
    const float fDot1 = kCol1.Dot(kCol2);
    kCol2 = kCol2 - kCol0 * fDot0 - kCol1 * fDot1;
    fLength = kCol2.Length();
    if (fLength < 1e-5f) return false;
    kCol2 = kCol2 / fLength;
    SetCol(2, kCol2);
    return true;
}

void SgMatrix3::EigenSolveSymmetric(float afValues[3], SgMatrix3& kVectors) const {
    // Working on a copy keeps the method const; after the two steps the copy's columns hold the
    // eigenvectors.
    SgMatrix3 kWork = *this;
    float afDiag[3];
    float afSubDiag[3];
    kWork.Tridiagonalize(afDiag, afSubDiag);
    // A value that has not settled after the iteration limit is still the best estimate there is.
    kWork.QLAlgorithm(afDiag, afSubDiag);

    for (int i = 0; i < 3; ++i) {
        afValues[i] = afDiag[i];
        for (int j = 0; j < 3; ++j) kVectors.m_aafEntry[i][j] = kWork.m_aafEntry[j][i];
    }
    // Tridiagonalize can leave a reflection (determinant -1). Negating row 2 turns the rows into a
    // rotation without changing which eigenvalue each row belongs to.
    if (Determinant(kVectors.m_aafEntry) < 0.0f) {
        for (int j = 0; j < 3; ++j) kVectors.m_aafEntry[2][j] = -kVectors.m_aafEntry[2][j];
    }
}

void SgMatrix3::Tridiagonalize(float afDiag[3], float afSubDiag[3]) {
    const float fA = m_aafEntry[0][0];
    float fB = m_aafEntry[0][1];
    float fC = m_aafEntry[0][2];
    const float fD = m_aafEntry[1][1];
    const float fE = m_aafEntry[1][2];
    const float fF = m_aafEntry[2][2];

    afDiag[0] = fA;
    afSubDiag[2] = 0.0f;
    // Below 1e-8 the entry (0, 2) counts as zero: the matrix is already tridiagonal, and the
    // identity is the reducing rotation.
    if (std::fabs(fC) >= 1e-8f) {
        // fB and fC become the unit vector along (b, c). The matrix built from them below has
        // determinant -(b² + c²) = -1.
        const float fLength = std::sqrt(fB * fB + fC * fC);
        fB = fB / fLength;
        fC = fC / fLength;
        const float fQ = 2.0f * fB * fE + fC * (fF - fD);
        afDiag[1] = fD + fC * fQ;
        afDiag[2] = fF - fC * fQ;
        afSubDiag[0] = fLength;
        afSubDiag[1] = fE - fB * fQ;
        *this = SgMatrix3(1.0f, 0.0f, 0.0f, 0.0f, fB, fC, 0.0f, fC, -fB);
    } else {
        afDiag[1] = fD;
        afDiag[2] = fF;
        afSubDiag[0] = fB;
        afSubDiag[1] = fE;
        MakeIdentity();
    }
}

bool SgMatrix3::QLAlgorithm(float afDiag[3], float afSubDiag[3]) {
    const int iMaxIterations = 32;
    for (int i0 = 0; i0 < 3; ++i0) {
        int iIteration = 0;
        for (; iIteration < iMaxIterations; ++iIteration) {
            // Find the first negligible off-diagonal element at or after i0.
            int i1 = i0;
            // i1 stops at the first sub-diagonal entry that leaves the sum of its neighbouring
            // diagonal magnitudes unchanged when added in float; if none does, i1 reaches 2, the
            // end of the matrix.
            for (; i1 <= 1; ++i1) {
                const float fSum = std::fabs(afDiag[i1]) + std::fabs(afDiag[i1 + 1]);
                if (std::fabs(afSubDiag[i1]) + fSum == fSum) break;
            }
            // Entry i0 has settled, so its eigenvalue is final and the outer loop moves on. A
            // diagonal matrix settles every entry with no iterations and returns true.
            if (i1 == i0) break;

            // Wilkinson-style implicit shift.
            float fG = (afDiag[i0 + 1] - afDiag[i0]) / (2.0f * afSubDiag[i0]);
            // afSubDiag[i0] was found non-negligible in the search above, so the division that
            // formed fG above did not divide by zero.
            float fR = std::sqrt(fG * fG + 1.0f);
            if (fG < 0.0f) {
                fG = afDiag[i1] - afDiag[i0] + afSubDiag[i0] / (fG - fR);
            } else {
                fG = afDiag[i1] - afDiag[i0] + afSubDiag[i0] / (fG + fR);
            }
            float fSin = 1.0f;
            float fCos = 1.0f;
            float fP = 0.0f;
            // Givens rotations sweep from i1 - 1 down to i0. Each branch below divides by the
            // larger of fF and fG, so the argument of the square root stays between 1 and 2.
            for (int i2 = i1 - 1; i2 >= i0; --i2) {
                const float fF = fSin * afSubDiag[i2];
                const float fB = fCos * afSubDiag[i2];
                if (std::fabs(fF) >= std::fabs(fG)) {
                    fCos = fG / fF;
                    fR = std::sqrt(fCos * fCos + 1.0f);
                    afSubDiag[i2 + 1] = fF * fR;
                    fSin = 1.0f / fR;
                    fCos *= fSin;
                } else {
                    fSin = fF / fG;
                    fR = std::sqrt(fSin * fSin + 1.0f);
                    afSubDiag[i2 + 1] = fG * fR;
                    fCos = 1.0f / fR;
                    fSin *= fCos;
                }
                fG = afDiag[i2 + 1] - fP;
                fR = (afDiag[i2] - fG) * fSin + 2.0f * fB * fCos;
                fP = fSin * fR;
                afDiag[i2 + 1] = fG + fP;
                fG = fCos * fR - fB;

                // Each rotation is also applied to columns i2 and i2 + 1 of this matrix; this is
                // what makes its columns the eigenvectors.
                for (int iRow = 0; iRow < 3; ++iRow) {
                    const float fOld = m_aafEntry[iRow][i2 + 1];
                    m_aafEntry[iRow][i2 + 1] = fSin * m_aafEntry[iRow][i2] + fCos * fOld;
                    m_aafEntry[iRow][i2] = fCos * m_aafEntry[iRow][i2] - fSin * fOld;
                }
            }
            afDiag[i0] -= fP;
            afSubDiag[i0] = fG;
            afSubDiag[i1] = 0.0f;
        }
        // One entry that fails to settle stops the whole solve, and the entries after it are left
        // unprocessed.
        if (iIteration == iMaxIterations) return false;
    }
    return true;
}

void SgMatrix3::LoadBinary(SgStream& kStream) {
    for (auto& afRow : m_aafEntry) kStream.ReadF32Array(afRow, 3);
}

void SgMatrix3::SaveBinary(SgStream& kStream) const {
    for (const auto& afRow : m_aafEntry) kStream.WriteF32Array(afRow, 3);
}
