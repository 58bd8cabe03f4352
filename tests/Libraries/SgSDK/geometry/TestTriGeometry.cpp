/*
 * Builds test triangle geometry from vectors copied into engine-allocated arrays, and wraps it in
 * a geometry that counts OBB builds and collision queries before passing them to SgTriBasedGeom.
 * It also registers a sphere bounding volume in the global SgCollisionTables. The table functions
 * turn each sphere into an SgBound, so the moving pair tests reuse SgBound's routines, while the
 * triangle tests only check points at the start of the step. Every pair, triangle and hook
 * function appends a line to one shared log, and ResetSphereVolumeKind clears both the tables and
 * the log between tests.
 */
#include "tests/Libraries/SgSDK/geometry/TestTriGeometry.h"

#include <cstdio>

#include "Libraries/SgSDK/core/SgBound.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/vesksupport2/VeskMem.h"

namespace {

template <class T>
T* CopyArray(const std::vector<T>& kSource) {
    // An empty vector gives nullptr instead of an allocation, so optional arrays such as normals
    // left at {} reach the base constructor as null.
    if (kSource.empty()) return nullptr;
    auto* pkArray = static_cast<T*>(VeskMem::AllocObject(sizeof(T) * kSource.size()));
    for (size_t i = 0; i < kSource.size(); ++i) pkArray[i] = kSource[i];
    return pkArray;
}

}  // namespace

TestTriData::TestTriData(const std::vector<SgPoint3>& kVertices, const std::vector<unsigned short>& kIndices,
                         const std::vector<SgPoint3>& kNormals, const std::vector<SgColorA>& kColors,
                         const std::vector<SgPoint2>& kTextures)
    : SgTriBasedGeomData(static_cast<unsigned short>(kVertices.size()), CopyArray(kVertices), CopyArray(kNormals),
                         CopyArray(kColors), CopyArray(kTextures)) {
    // Only whole triangles count; for example, 7 indices give 7 / 3 = 2 triangles, and the last
    // index is never read.
    m_pusIndices = CopyArray(kIndices);
    m_usTriangles = static_cast<unsigned short>(kIndices.size() / 3);
    // Every triangle starts active; SetActiveTriangleCount can lower this later without touching
    // the index array.
    m_usActive = m_usTriangles;
}

// Only the index array is freed here; the other copied arrays were handed to the
// SgTriBasedGeomData constructor.
TestTriData::~TestTriData() { VeskMem::FreeObject(m_pusIndices); }

void TestTriData::GetTriangleIndices(unsigned short usTriangle, unsigned short& i0, unsigned short& i1,
                                     unsigned short& i2) const {
    // Triangle t reads slots 3t to 3t+2, so triangle 1 reads slots 3, 4 and 5.
    i0 = m_pusIndices[3 * usTriangle];
    i1 = m_pusIndices[3 * usTriangle + 1];
    i2 = m_pusIndices[3 * usTriangle + 2];
}

void TestTriData::GetIndexData(unsigned short& usPrimitives, const unsigned short*& pusStripLengths,
                               const unsigned short*& pusIndices, unsigned short& usIndices) const {
    usPrimitives = m_usTriangles;
    // A null strip-length array marks the indices as a plain list of triangles rather than strips.
    pusStripLengths = nullptr;
    pusIndices = m_pusIndices;
    // Reports three indices per whole triangle, so leftover indices beyond a multiple of three are
    // not included.
    usIndices = static_cast<unsigned short>(3 * m_usTriangles);
}

void TestTriGeom::CreateOBBTree(int iSplitThreshold) {
    // Tests read these two fields to see how often a tree was built and with which threshold.
    ++m_iTreeBuilds;
    m_iLastSplitThreshold = iSplitThreshold;
    unsigned short usPrimitives = 0;
    unsigned short usIndices = 0;
    const unsigned short* pusLengths = nullptr;
    const unsigned short* pusIndices = nullptr;
    // The tree is built from the same plain index list that GetIndexData reports.
    GetTriData()->GetIndexData(usPrimitives, pusLengths, pusIndices, usIndices);
    BuildOBBTree(usPrimitives, pusIndices, iSplitThreshold);
}

bool TestTriGeom::TestCollisions(float fTimeStep, SgCollisionRecord* pkRecord0, SgCollisionRecord* pkRecord1) {
    // Each query is counted before the base class does the real test.
    ++m_iQueries;
    return SgTriBasedGeom::TestCollisions(fTimeStep, pkRecord0, pkRecord1);
}

int TestTriGeom::FindCollisions(float fTimeStep, SgCollisionRecord* pkRecord0, SgCollisionRecord* pkRecord1) {
    ++m_iQueries;
    return SgTriBasedGeom::FindCollisions(fTimeStep, pkRecord0, pkRecord1);
}

SgPointer<TestTriGeom> MakeGeom(const std::vector<SgPoint3>& kVertices, const std::vector<unsigned short>& kIndices,
                                const SgTransform& kWorld) {
    // The pointer holds the only reference, so the geometry and its data live as long as the
    // returned pointer.
    SgPointer<TestTriGeom> spGeom = new TestTriGeom(new TestTriData(kVertices, kIndices));
    spGeom->SetLocalTransform(kWorld);
    spGeom->Update(0.0f);
    spGeom->CreateWorldVertices();
    return spGeom;
}

SgPointer<TestTriGeom> MakeTriangle(const SgPoint3& kP0, const SgPoint3& kP1, const SgPoint3& kP2,
                                    const SgTransform& kWorld) {
    // The indices {0, 1, 2} make exactly one triangle over the three points.
    return MakeGeom({kP0, kP1, kP2}, {0, 1, 2}, kWorld);
}

void TestSphereVolume::UpdateWorldData(const SgBoundingVolume& kModel, const SgTransform& kWorld) {
    // This assumes kModel is a TestSphereVolume; any other kind would be read through the wrong
    // layout.
    const auto& kSphere = static_cast<const TestSphereVolume&>(kModel);
    m_kCenter = kWorld * kSphere.m_kCenter;
    // The radius scales by the uniform scale alone; for example, model radius 2 under scale 3
    // gives 6.
    m_fRadius = kWorld.m_fScale * kSphere.m_fRadius;
}

bool TestSphereVolume::IsEqual(const SgBoundingVolume& kOther) const {
    const auto* pkOther = dynamic_cast<const TestSphereVolume*>(&kOther);
    // A volume of another class fails the dynamic_cast and compares unequal. The floats must match
    // exactly, and m_iType is not compared.
    return pkOther && pkOther->m_kCenter == m_kCenter && pkOther->m_fRadius == m_fRadius;
}

void TestSphereVolume::SaveBinary(SgStream& kStream) const {
    // ReadSphere reads back in this same order, centre first and then radius; the type is not
    // written, so a loaded sphere gets TYPE.
    m_kCenter.SaveBinary(kStream);
    kStream.WriteF32(m_fRadius);
}

namespace {

// This is shared by every logging table function below and is cleared only by
// ResetSphereVolumeKind.
std::vector<std::string> g_kSphereLog;

SgBoundingVolume* ReadSphere(SgStream& kStream) {
    SgPoint3 kCenter;
    kCenter.LoadBinary(kStream);
    const float fRadius = kStream.ReadF32();
    return new TestSphereVolume(kCenter, fRadius);
}

// This lets the sphere entries reuse SgBound's intersection routines; it assumes the volume is a
// TestSphereVolume.
SgBound AsBound(const SgBoundingVolume& kVolume) {
    const auto& kSphere = static_cast<const TestSphereVolume&>(kVolume);
    return SgBound(kSphere.m_kCenter, kSphere.m_fRadius);
}

// With %g, Log("pair test", 'r', 2, 'r', 3) yields "pair test r2 r3". A zero cSecond drops the
// second pair, and snprintf cuts text at 95 characters.
void Log(const char* pcWhat, char cFirst, float fFirst, char cSecond = 0, float fSecond = 0.0f) {
    char acText[96];
    if (cSecond) {
        std::snprintf(acText, sizeof(acText), "%s %c%g %c%g", pcWhat, cFirst, static_cast<double>(fFirst), cSecond,
                      static_cast<double>(fSecond));
    } else {
        std::snprintf(acText, sizeof(acText), "%s %c%g", pcWhat, cFirst, static_cast<double>(fFirst));
    }
    g_kSphereLog.emplace_back(acText);
}

bool PairTest(float fTimeStep, const SgBoundingVolume& kVolume0, const SgPoint3& kVelocity0,
              const SgBoundingVolume& kVolume1, const SgPoint3& kVelocity1) {
    Log("pair test", 'r', AsBound(kVolume0).m_fRadius, 'r', AsBound(kVolume1).m_fRadius);
    return SgBound::TestMovingIntersect(fTimeStep, AsBound(kVolume0), kVelocity0, AsBound(kVolume1), kVelocity1);
}

bool PairFind(float fTimeStep, const SgBoundingVolume& kVolume0, const SgPoint3& kVelocity0,
              const SgBoundingVolume& kVolume1, const SgPoint3& kVelocity1, float& fTime, SgPoint3& kPoint,
              bool bWantNormals, SgPoint3& kNormal0, SgPoint3& kNormal1) {
    Log("pair find", 'r', AsBound(kVolume0).m_fRadius, 'r', AsBound(kVolume1).m_fRadius);
    return SgBound::FindMovingIntersect(fTimeStep, AsBound(kVolume0), kVelocity0, AsBound(kVolume1), kVelocity1,
                                        fTime, kPoint, bWantNormals, kNormal0, kNormal1);
}

bool VertexInside(const SgBoundingVolume& kVolume, const SgPoint3* pkP0, const SgPoint3* pkP1,
                  const SgPoint3* pkP2, SgPoint3& kHit) {
    // The points are checked in the order P0, P1, P2 and then the centroid, and the first one
    // inside wins. Squared distances avoid a square root, and a point on the sphere counts as
    // inside.
    const SgBound kBound = AsBound(kVolume);
    // For a triangle at (0,0,0), (3,0,0) and (0,3,0) with a sphere at (1,1,0) of radius 0.5, every
    // vertex lies outside, but the centroid (1,1,0) is inside.
    const SgPoint3 kCentroid = (*pkP0 + *pkP1 + *pkP2) * (1.0f / 3.0f);
    for (const SgPoint3& kP : {*pkP0, *pkP1, *pkP2, kCentroid}) {
        if ((kP - kBound.m_kCenter).SqrLength() <= kBound.m_fRadius * kBound.m_fRadius) {
            kHit = kP;
            return true;
        }
    }
    return false;
}

bool TriangleTest(float, const SgBoundingVolume& kVolume, const SgPoint3&, const SgPoint3* pkP0,
                  const SgPoint3* pkP1, const SgPoint3* pkP2, const SgPoint3&) {
    // The time step and both velocities are ignored, so only start positions decide; the log keeps
    // the radius and the first vertex's x.
    Log("tri test", 'r', AsBound(kVolume).m_fRadius, 'x', pkP0->x);
    SgPoint3 kHit;
    return VertexInside(kVolume, pkP0, pkP1, pkP2, kHit);
}

bool TriangleFind(float, const SgBoundingVolume& kVolume, const SgPoint3&, const SgPoint3* pkP0,
                  const SgPoint3* pkP1, const SgPoint3* pkP2, const SgPoint3&, float& fTime, SgPoint3& kPoint,
                  bool bWantNormals, SgPoint3& kVolumeNormal, SgPoint3& kTriangleNormal) {
    Log("tri find", 'r', AsBound(kVolume).m_fRadius, 'x', pkP0->x);
    if (!VertexInside(kVolume, pkP0, pkP1, pkP2, kPoint)) return false;
    // A contact is always reported at the start of the step, at the first point found inside.
    fTime = 0.0f;
    if (bWantNormals) {
        // Marks that tell the two slots apart.
        kVolumeNormal = SgPoint3(0.0f, 0.0f, 1.0f);
        kTriangleNormal = SgPoint3(0.0f, 0.0f, -1.0f);
    }
    return true;
}

SgBoundingVolume* FromBound(float fRadius, const SgBound& kBound) {
    Log("from bound", 'r', fRadius);
    // The centre comes from kBound, but the radius comes from fRadius rather than from the bound.
    return new TestSphereVolume(kBound.m_kCenter, fRadius);
}

SgBoundingVolume* FromGeometry(unsigned short usVertices, const SgPoint3* pkVertices) {
    // The vertex count is logged through the float parameter, so 3 vertices log as "n3".
    Log("from geometry", 'n', usVertices);
    SgBound kBound;
    kBound.ComputeFromData(usVertices, pkVertices);
    return new TestSphereVolume(kBound.m_kCenter, kBound.m_fRadius);
}

}  // namespace

void InstallSphereVolumeKind(bool bHooks) {
    SgCollisionTables& kTables = SgCollisionTables::Get();
    constexpr int T = TestSphereVolume::TYPE;
    kTables.m_apfnCreate[T] = ReadSphere;
    // Pair tables form an N-by-N grid indexed by first type times N plus second type; with T = 1
    // this slot is N + 1, so only sphere-against-sphere pairs are installed.
    kTables.m_apfnPairTest[T * SgCollisionTables::N + T] = PairTest;
    kTables.m_apfnPairFind[T * SgCollisionTables::N + T] = PairFind;
    kTables.m_apfnTriangleTest[T] = TriangleTest;
    kTables.m_apfnTriangleFind[T] = TriangleFind;
    // Without bHooks, the volume-making hooks keep whatever the tables already held.
    if (bHooks) {
        kTables.m_pfnVolumeFromBound = FromBound;
        kTables.m_pfnVolumeFromGeometry = FromGeometry;
    }
}

std::vector<std::string>& SphereLog() { return g_kSphereLog; }

void ResetSphereVolumeKind() {
    SgCollisionTables::ResetForTests();
    g_kSphereLog.clear();
}
