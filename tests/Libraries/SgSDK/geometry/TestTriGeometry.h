#pragma once
// Test-only triangle geometry: a plain triangle list over copied vertex data, a geometry kind that
// counts the collision queries it receives, and a sphere collision volume with table entries that
// log what they were asked.
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgBoundingVolume.h"
#include "Libraries/SgSDK/core/SgCollisionTables.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/geometry/SgTriBasedGeom.h"

class TestTriData : public SgTriBasedGeomData {
public:
    // Copies the arrays; indices hold three vertex indices per triangle.
    TestTriData(const std::vector<SgPoint3>& kVertices, const std::vector<unsigned short>& kIndices,
                const std::vector<SgPoint3>& kNormals = {}, const std::vector<SgColorA>& kColors = {},
                const std::vector<SgPoint2>& kTextures = {});
    ~TestTriData() override;

    void SetActiveTriangleCount(unsigned short usCount) override { m_usActive = usCount; }
    unsigned short GetActiveTriangleCount() const override { return m_usActive; }
    void GetTriangleIndices(unsigned short usTriangle, unsigned short& i0, unsigned short& i1,
                            unsigned short& i2) const override;
    void GetIndexData(unsigned short& usPrimitives, const unsigned short*& pusStripLengths,
                      const unsigned short*& pusIndices, unsigned short& usIndices) const override;
    void CalculateNormals() override {}

private:
    unsigned short* m_pusIndices = nullptr;
    unsigned short m_usActive = 0;
};

class TestTriGeom : public SgTriBasedGeom {
public:
    explicit TestTriGeom(TestTriData* pkData) : SgTriBasedGeom(pkData) {}

    void CreateOBBTree(int iSplitThreshold) override;
    bool TestCollisions(float fTimeStep, SgCollisionRecord* pkRecord0, SgCollisionRecord* pkRecord1) override;
    int FindCollisions(float fTimeStep, SgCollisionRecord* pkRecord0, SgCollisionRecord* pkRecord1) override;

    int m_iQueries = 0;
    int m_iTreeBuilds = 0;
    int m_iLastSplitThreshold = -1;
};

// A world-ready geometry: updated at the transform, with its world vertex cache made.
SgPointer<TestTriGeom> MakeGeom(const std::vector<SgPoint3>& kVertices, const std::vector<unsigned short>& kIndices,
                                const SgTransform& kWorld = SgTransform());
// One triangle.
SgPointer<TestTriGeom> MakeTriangle(const SgPoint3& kP0, const SgPoint3& kP1, const SgPoint3& kP2,
                                    const SgTransform& kWorld = SgTransform());

// A sphere volume of type 1 (any type works; 1 shows the type indexes the tables).
class TestSphereVolume : public SgBoundingVolume {
public:
    static constexpr int TYPE = 1;
    TestSphereVolume(const SgPoint3& kCenter, float fRadius, int iType = TYPE)
        : m_kCenter(kCenter), m_fRadius(fRadius), m_iType(iType) {}

    int GetType() const override { return m_iType; }
    SgBoundingVolume* Create() const override { return new TestSphereVolume(SgPoint3(), 0.0f, m_iType); }
    SgBoundingVolume* Clone() const override { return new TestSphereVolume(m_kCenter, m_fRadius, m_iType); }
    void UpdateWorldData(const SgBoundingVolume& kModel, const SgTransform& kWorld) override;
    bool IsEqual(const SgBoundingVolume& kOther) const override;
    // Centre and radius.
    void SaveBinary(SgStream& kStream) const override;

    SgPoint3 m_kCenter;
    float m_fRadius;
    int m_iType;
};

// Installs sphere entries for type TestSphereVolume::TYPE: its scene-file reader; pair functions
// that are the moving-sphere ones; a triangle touches when one of its vertices or its centroid
// lies in the sphere at the start. With bHooks also the two volume-making hooks. Every call is
// appended to SphereLog() as a short text.
void InstallSphereVolumeKind(bool bHooks);
std::vector<std::string>& SphereLog();
// Clears the tables and the log.
void ResetSphereVolumeKind();
