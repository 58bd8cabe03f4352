#include "Libraries/SgSDK/geometry/SgTriBasedGeom.h"

#include "Libraries/SgSDK/core/SgViewerString.h"

SG_IMPLEMENT_RTTI(SgTriBasedGeom, SgGeometry);

SgTriBasedGeom::~SgTriBasedGeom() { DestroyOBBTree(); }

void SgTriBasedGeom::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgGeometry::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerFormat("%s = %p", "m_pkOBBRoot", static_cast<const void*>(m_pkOBBRoot)));
}

void SgTriBasedGeom::CreateOBBTree(int) {}

// The box tree arrives with the collision queries.
void SgTriBasedGeom::DestroyOBBTree() { m_pkOBBRoot = nullptr; }

bool SgTriBasedGeom::TestCollisions(float fTimeStep, SgCollisionRecord* pkRecord0, SgCollisionRecord* pkRecord1) {
    return SgGeometry::TestCollisions(fTimeStep, pkRecord0, pkRecord1);
}

int SgTriBasedGeom::FindCollisions(float fTimeStep, SgCollisionRecord* pkRecord0, SgCollisionRecord* pkRecord1) {
    return SgGeometry::FindCollisions(fTimeStep, pkRecord0, pkRecord1);
}

bool SgTriBasedGeom::FindIntersections(const SgPoint3& kOrigin, const SgPoint3& kDirection, SgPick& kPick) {
    return SgGeometry::FindIntersections(kOrigin, kDirection, kPick);
}

void SgTriBasedGeom::SetModelData(SgGeometryData* pkData) {
    SgGeometry::SetModelData(pkData);
    DestroyOBBTree();
}

unsigned short SgTriBasedGeom::GetTriangleCount() const {
    const SgTriBasedGeomData* pkData = GetTriData();
    return pkData ? pkData->GetTriangleCount() : 0;
}

namespace {

// Resolves a triangle's indices against an array of the data's vertex count.
void TrianglePointers(const SgTriBasedGeomData* pkData, SgPoint3* pkArray, unsigned short usTriangle,
                      SgPoint3*& pkP0, SgPoint3*& pkP1, SgPoint3*& pkP2) {
    pkP0 = pkP1 = pkP2 = nullptr;
    if (!pkData || !pkArray || usTriangle >= pkData->GetTriangleCount()) return;
    unsigned short i0 = 0, i1 = 0, i2 = 0;
    pkData->GetTriangleIndices(usTriangle, i0, i1, i2);
    const unsigned short usCount = pkData->GetVertexCount();
    if (i0 >= usCount || i1 >= usCount || i2 >= usCount) return;
    pkP0 = &pkArray[i0];
    pkP1 = &pkArray[i1];
    pkP2 = &pkArray[i2];
}

}  // namespace

void SgTriBasedGeom::GetModelTriangleVertices(unsigned short usTriangle, SgPoint3*& pkP0, SgPoint3*& pkP1,
                                              SgPoint3*& pkP2) const {
    const SgTriBasedGeomData* pkData = GetTriData();
    TrianglePointers(pkData, pkData ? pkData->GetVertices() : nullptr, usTriangle, pkP0, pkP1, pkP2);
}

void SgTriBasedGeom::GetTriangleVertices(unsigned short usTriangle, SgPoint3*& pkP0, SgPoint3*& pkP1,
                                         SgPoint3*& pkP2) const {
    TrianglePointers(GetTriData(), const_cast<SgPoint3*>(GetWorldVertices()), usTriangle, pkP0, pkP1, pkP2);
}
