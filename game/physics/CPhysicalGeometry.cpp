/*
 * Builds the kit surface of a collision geometry from one of four sources: a box from two points,
 * the convex hull of a point list, a triangle soup gathered between BeginTriangles and
 * EndTriangles, or a surface compiled elsewhere. Every input point goes through GameToPhysicsUnits
 * before the kit sees it. Each successful build replaces the surface held in m_pkSurface, which
 * releases the previous one. Gathering triangles is a state: AddTriangle records only while a
 * batch is open, and EndTriangles closes it.
 */
#include "game/physics/CPhysicalGeometry.h"

#include <cmath>

#include "Libraries/SgSDK/core/SgPoint3.h"
#include "game/physics/CPhysicalWorldManager.h"
#include "platform/physkit/PkSurface.h"

CPhysicalGeometry::CPhysicalGeometry(const VeskString& kName, int iKind) : m_kName(kName), m_iKind(iKind) {}

CPhysicalGeometry::~CPhysicalGeometry() = default;

void CPhysicalGeometry::InitPrimitive(CPhysicalWorldManager* pkWorld, const VeskString& kName, int iKind,
                                      const SgPoint3& kA, const SgPoint3& kB) {
    m_pkWorld = pkWorld;
    m_kName = kName;
    m_iKind = iKind;
    // Returns before touching m_pkSurface, so a surface built by an earlier call stays in place.
    if (iKind == KIND_NO_SURFACE) return;
    PkVec3 kLow, kHigh;
    // Corners (0,0,0) and (2,4,6) in physics units give half extents (1,2,3) centred on (1,2,3);
    // any other kind reads kA as full extents centred on the origin and ignores kB.
    if (iKind == KIND_CORNER_BOX) {
        kLow = GameToPhysicsUnits(kA);
        kHigh = GameToPhysicsUnits(kB);
    } else {
        kHigh = GameToPhysicsUnits(kA * 0.5f);
        kLow = -kHigh;
    }
    // Corners may come in any order.
    const PkVec3 kHalf(std::fabs(kHigh.x - kLow.x) * 0.5f, std::fabs(kHigh.y - kLow.y) * 0.5f,
                       std::fabs(kHigh.z - kLow.z) * 0.5f);
    m_pkSurface = PkSurface::CreateBox(kHalf, (kLow + kHigh) * 0.5f);
}

void CPhysicalGeometry::InitMesh(CPhysicalWorldManager* pkWorld, const VeskString& kName, int iPointCount,
                                 const SgPoint3* pkPoints) {
    m_pkWorld = pkWorld;
    m_kName = kName;
    m_iKind = KIND_MESH;
    std::vector<PkVec3> kPoints;
    // A null pkPoints, or a count of zero or less, leaves the list empty, and the empty list is
    // still handed to the hull builder.
    for (int i = 0; pkPoints && i < iPointCount; ++i) kPoints.push_back(GameToPhysicsUnits(pkPoints[i]));
    BuildPointSurface(kPoints.data(), kPoints.size());
}

void CPhysicalGeometry::BuildPointSurface(const PkVec3* pkPoints, size_t uiCount) {
    m_pkSurface = PkSurface::CreateHull(pkPoints, uiCount);
}

void CPhysicalGeometry::InitFromCompactSurface(std::unique_ptr<PkSurface> pkSurface) {
    m_pkSurface = std::move(pkSurface);
}

void CPhysicalGeometry::BeginTriangles() {
    // Discards the triangles of any batch that was begun but never ended.
    m_kOpenTriangles.clear();
    m_bTrianglesOpen = true;
}

void CPhysicalGeometry::AddTriangle(const SgPoint3& kA, const SgPoint3& kB, const SgPoint3& kC) {
    // Triangles added outside a Begin/End pair are dropped without notice.
    if (!m_bTrianglesOpen) return;
    m_kOpenTriangles.push_back(GameToPhysicsUnits(kA));
    m_kOpenTriangles.push_back(GameToPhysicsUnits(kB));
    m_kOpenTriangles.push_back(GameToPhysicsUnits(kC));
}

bool CPhysicalGeometry::EndTriangles(bool) {
    // The kit's soup compiler has no tuning parameters; both forms compile the same soup.
    if (!m_bTrianglesOpen) return false;
    // Three vertices are pushed per triangle, so two triangles give six vertices and a count of 2.
    m_pkSurface = PkSurface::CreateSoup(m_kOpenTriangles.data(), m_kOpenTriangles.size() / 3);
    m_kOpenTriangles.clear();
    m_bTrianglesOpen = false;
    return true;
}
