#pragma once
// Intersection of two triangles that move with constant velocities over [0, T]: an overlap test
// and the first contact, by projecting both onto the separating-axis candidates of the pair.
#include "Libraries/SgSDK/core/SgPoint3.h"

class SgTriIntersect {
public:
    // Axis codes, in the order the axes are examined.
    enum : unsigned int {
        AXIS_NONE = 0,
        AXIS_N0 = 1,
        AXIS_N1 = 2,
        AXIS_E0F0 = 4,
        AXIS_E0F1 = 8,
        AXIS_E0F2 = 16,
        AXIS_E1F0 = 32,
        AXIS_E1F1 = 64,
        AXIS_E1F2 = 128,
        AXIS_E2F0 = 256,
        AXIS_E2F1 = 512,
        AXIS_E2F2 = 1024,
        AXIS_N0E0 = 2048,
        AXIS_N0E1 = 4096,
        AXIS_N0E2 = 8192,
        AXIS_N1F0 = 0x4000,
        AXIS_N1F1 = 0x8000,
        AXIS_N1F2 = 0x10000
    };

    // The pointers are kept: the contact point reads vertices and velocities through them, so they
    // must stay valid while the record is used.
    SgTriIntersect(const SgPoint3* pkV0, const SgPoint3* pkV1, const SgPoint3* pkV2,
                   const SgPoint3* pkVelocity0, const SgPoint3* pkW0, const SgPoint3* pkW1,
                   const SgPoint3* pkW2, const SgPoint3* pkVelocity1);

    // Whether the triangles may touch at some time in [0, fT]. Each axis is judged over the whole
    // interval on its own, so a pair that passes every axis at different times also answers true.
    bool Test(float fT);

    // First contact within [0, fT]: the time, a point of contact at that time and, when asked for,
    // the two unit face normals (zero for a degenerate triangle). The outputs are written only
    // when the answer is true.
    bool Find(float fT, float& fTime, SgPoint3& kPoint, bool bWantNormals, SgPoint3& kNormal0,
              SgPoint3& kNormal1);

    // The axis whose entry time the last Find reported (AXIS_NONE when the pair overlapped at
    // time 0).
    unsigned int GetContactAxis() const { return m_uiAxis; }

private:
    struct Projection {
        float afFirst[3];   // the first triangle: 0, L.E0, L.E1
        float afSecond[3];  // the second: L.D, L.D + L.F0, L.D + L.F1
        float fSpeed;       // L.W
    };

    Projection Project(const SgPoint3& kAxis, float fE0, float fE1, float fF0, float fF1,
                       const SgPoint3& kD, const SgPoint3& kW) const;
    // Runs the axes in order with the test rule (bFind false) or the find rule.
    bool RunAxes(bool bFind);
    bool TestAxis(const Projection& kProj) const;
    bool FindAxis(unsigned int uiCode, const Projection& kProj);

    SgPoint3 ComputeContactPoint() const;
    SgPoint3 FirstAt(int i) const;
    SgPoint3 SecondAt(int i) const;
    SgPoint3 SecondInFirstFrame(int i) const;
    SgPoint3 EdgeEdgePoint(int iA, int iB, int iC, int iD) const;
    SgPoint3 EdgeFacePoint(const SgPoint3& kA, const SgPoint3& kB, const SgPoint3& kN,
                           const SgPoint3& kF0, const SgPoint3& kG0, const SgPoint3& kG1,
                           const SgPoint3& kM) const;
    SgPoint3 FaceFacePoint() const;
    SgPoint3 FaceFacePointFromSecond() const;

    const SgPoint3* m_apkV[3];
    const SgPoint3* m_pkVelocity0;
    const SgPoint3* m_apkW[3];
    const SgPoint3* m_pkVelocity1;

    SgPoint3 m_kD;
    SgPoint3 m_kW;
    SgPoint3 m_akE[3];
    SgPoint3 m_akF[3];
    SgPoint3 m_kN0;
    SgPoint3 m_kN1;
    bool m_bDegenerate0;
    bool m_bDegenerate1;
    bool m_bFinite;

    float m_fT;
    unsigned int m_uiAxis;
    float m_fContactTime;
    float m_afSorted0[3];
    float m_afSorted1[3];
    int m_aiOrder0[3];
    int m_aiOrder1[3];
    SgPoint3 m_kContactPoint;
};
