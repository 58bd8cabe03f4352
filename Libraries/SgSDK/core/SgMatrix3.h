#pragma once
// A 3 x 3 float matrix, row-major, acting on column vectors (result = M * v).
//
// The rotation builders give the transpose of the usual counter-clockwise rotation, that is the
// usual rotation by the negated angle; SgQuaternion's conversions use the usual convention.
// Callers depend on both as they are.
#include "Libraries/SgSDK/core/SgPoint3.h"

class SgStream;

// Reports a failed index check the way the C run time's assertion does and stops the program.
[[noreturn]] void SgMatrix3AssertFailed(const char* pcExpression, int iLine);

class SgMatrix3 {
public:
    // All entries zero.
    constexpr SgMatrix3() : m_aafEntry{} {}
    // Entries row by row.
    constexpr SgMatrix3(float m00, float m01, float m02, float m10, float m11, float m12, float m20,
                        float m21, float m22)
        : m_aafEntry{{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}} {}

    float GetEntry(unsigned int uiRow, unsigned int uiCol) const {
        if (!(uiRow <= 2 && uiCol <= 2)) SgMatrix3AssertFailed("uiRow <= 2 && uiCol <= 2", __LINE__);
        return m_aafEntry[uiRow][uiCol];
    }
    void GetRow(unsigned int uiRow, SgPoint3& p) const {
        if (!(uiRow <= 2)) SgMatrix3AssertFailed("uiRow <= 2", __LINE__);
        p = SgPoint3(m_aafEntry[uiRow][0], m_aafEntry[uiRow][1], m_aafEntry[uiRow][2]);
    }
    void GetCol(unsigned int uiCol, SgPoint3& p) const {
        if (!(uiCol <= 2)) SgMatrix3AssertFailed("uiCol <= 2", __LINE__);
        p = SgPoint3(m_aafEntry[0][uiCol], m_aafEntry[1][uiCol], m_aafEntry[2][uiCol]);
    }
    void SetCol(unsigned int uiCol, float x, float y, float z) {
        if (!(uiCol <= 2)) SgMatrix3AssertFailed("uiCol <= 2", __LINE__);
        m_aafEntry[0][uiCol] = x;
        m_aafEntry[1][uiCol] = y;
        m_aafEntry[2][uiCol] = z;
    }
    void SetCol(unsigned int uiCol, const SgPoint3& p) { SetCol(uiCol, p.x, p.y, p.z); }
    void SetCols(const SgPoint3& kCol0, const SgPoint3& kCol1, const SgPoint3& kCol2);

    void MakeIdentity();
    void MakeDiagonal(float fD0, float fD1, float fD2);
    // Rows (1,0,0), (0,c,s), (0,-s,c).
    void MakeXRotation(float fAngle);
    // Rows (c,s,0), (-s,c,0), (0,0,1).
    void MakeZRotation(float fAngle);
    // About a unit axis, in the same transposed convention as the two builders above.
    void MakeRotation(float fAngle, float x, float y, float z);
    void MakeRotation(float fAngle, const SgPoint3& kAxis) { MakeRotation(fAngle, kAxis.x, kAxis.y, kAxis.z); }
    // Rz(a) * Rx(b) * Ry(c) with the builders' convention.
    void FromEulerAnglesZXY(float fZAngle, float fXAngle, float fYAngle);

    bool operator==(const SgMatrix3& m) const;
    bool operator!=(const SgMatrix3& m) const { return !(*this == m); }

    SgMatrix3 operator*(const SgMatrix3& m) const;
    SgMatrix3 operator*(float s) const;
    SgPoint3 operator*(const SgPoint3& p) const {
        return SgPoint3(m_aafEntry[0][0] * p.x + m_aafEntry[0][1] * p.y + m_aafEntry[0][2] * p.z,
                        m_aafEntry[1][0] * p.x + m_aafEntry[1][1] * p.y + m_aafEntry[1][2] * p.z,
                        m_aafEntry[2][0] * p.x + m_aafEntry[2][1] * p.y + m_aafEntry[2][2] * p.z);
    }
    // Transpose times the vector: the inverse rotation of a vector, a world vector in local axes.
    SgPoint3 TransposeTimes(const SgPoint3& p) const {
        return SgPoint3(m_aafEntry[0][0] * p.x + m_aafEntry[1][0] * p.y + m_aafEntry[2][0] * p.z,
                        m_aafEntry[0][1] * p.x + m_aafEntry[1][1] * p.y + m_aafEntry[2][1] * p.z,
                        m_aafEntry[0][2] * p.x + m_aafEntry[1][2] * p.y + m_aafEntry[2][2] * p.z);
    }
    SgMatrix3 TransposeTimes(const SgMatrix3& m) const;
    SgMatrix3 Transpose() const;

    // kOut = adjugate / determinant. Returns false, leaving the unscaled adjugate in kOut, when
    // the determinant's magnitude is not above 1e-6. kOut may be this matrix.
    bool Inverse(SgMatrix3& kOut) const;
    // The inverse, or ZERO when the matrix is singular.
    SgMatrix3 Inverse() const;

    // Gram-Schmidt on the columns in order 0, 1, 2. Returns false as soon as a column is shorter
    // than 1e-5 before its normalisation; the columns done by then stay changed.
    bool Reorthogonalize();

    // For a symmetric matrix: afValues receives the eigenvalues and row i of kVectors the unit
    // eigenvector of value i; the rows form a proper rotation (determinant +1).
    void EigenSolveSymmetric(float afValues[3], SgMatrix3& kVectors) const;
    // Householder reduction of a symmetric matrix to tridiagonal form: afDiag and afSubDiag (its
    // last entry 0) receive the diagonals and the matrix becomes the reducing rotation.
    void Tridiagonalize(float afDiag[3], float afSubDiag[3]);
    // QL with implicit shifts on a tridiagonal matrix, accumulating the rotations into this
    // matrix; false when an eigenvalue does not settle within 32 iterations.
    bool QLAlgorithm(float afDiag[3], float afSubDiag[3]);

    // Scene-file form: nine 32-bit floats in storage (row) order.
    void LoadBinary(SgStream& kStream);
    void SaveBinary(SgStream& kStream) const;

    float m_aafEntry[3][3];

    static const SgMatrix3 ZERO;
    static const SgMatrix3 IDENTITY;
};

inline constexpr SgMatrix3 SgMatrix3::ZERO{};
inline constexpr SgMatrix3 SgMatrix3::IDENTITY{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};

static_assert(sizeof(SgMatrix3) == 36, "rotations are streamed and copied as nine packed floats");
