/*
 * Builds the fixed-size triangle geometry that particle quads are written into, and controls how
 * much of it draws. The constructor rounds the requested vertex count and allocates positions,
 * colours, texture coordinates and an identity index list, then marks no quads active. Callers
 * choose how many quads draw with SetActiveQuads and write texture coordinates into every quad
 * slot with WriteQuadTextures.
 */
#include "game/effects/particles/CSgDirectedTriangles.h"

#include <algorithm>

#include "Libraries/vesksupport2/VeskMem.h"

SG_IMPLEMENT_RTTI(CSgDirectedTriangles, SgTriShape);

namespace {

template <typename T>
T* NewArray(int iCount, const T& kValue) {
    // At least one element is allocated, so a count of 0 still returns a usable pointer.
    auto* pkArray = static_cast<T*>(VeskMem::AllocObject(sizeof(T) * static_cast<size_t>(std::max(iCount, 1))));
    for (int i = 0; i < iCount; ++i) pkArray[i] = kValue;
    return pkArray;
}

SgTriShapeDynamicData* NewDirectedData(int iVertices) {
    // For 60 requested vertices, n is 64 and iTriangles is 21, so indices 0..62 are listed and
    // vertex 63 is never indexed.
    const int n = CSgDirectedTriangles::RoundedVertexCount(iVertices);
    const int iTriangles = n / 3;
    auto* pusList = static_cast<unsigned short*>(VeskMem::AllocObject(sizeof(unsigned short) * static_cast<size_t>(std::max(iTriangles * 3, 1))));
    for (int i = 0; i < iTriangles * 3; ++i) pusList[i] = static_cast<unsigned short>(i);
    // No normals array is passed.
    return new SgTriShapeDynamicData(static_cast<unsigned short>(n), NewArray(n, SgPoint3(0, 0, 0)), nullptr,
                                     NewArray(n, SgColorA(1, 1, 1, 1)), NewArray(n, SgPoint2(0, 0)),
                                     static_cast<unsigned short>(iTriangles), pusList);
}

}  // namespace

int CSgDirectedTriangles::RoundedVertexCount(int iVertices) {
    // Counts at or above MAX_VERTICES (65520) stop there, which keeps the count within an unsigned
    // short. For example, 70000 gives 65520 and 60 gives 64.
    if (iVertices <= 0) return 0;
    if (iVertices >= MAX_VERTICES) return MAX_VERTICES;
    return (iVertices + VERTEX_GRANULE - 1) / VERTEX_GRANULE * VERTEX_GRANULE;
}

CSgDirectedTriangles::CSgDirectedTriangles(int iVertices) : SgTriShape(NewDirectedData(iVertices)) {
    // Nothing draws until a system writes quads and raises the active count.
    SetActiveQuads(0);
}

void CSgDirectedTriangles::SetActiveQuads(int iQuads) {
    SgTriShapeDynamicData* pkData = GetDynamicData();
    if (!pkData) return;
    // A 64-vertex geometry holds 10 quads, so asking for 12 activates 60 vertices and 20
    // triangles. A negative request gives 0.
    const int n = std::clamp(iQuads, 0, GetQuadCapacity());
    pkData->SetActiveVertexCount(static_cast<unsigned short>(n * VERTICES_PER_QUAD));
    pkData->SetActiveTriangleCount(static_cast<unsigned short>(n * 2));
}

int CSgDirectedTriangles::GetActiveQuads() const {
    const SgTriShapeDynamicData* pkData = GetDynamicData();
    // Derived from the active triangle count, at two triangles per quad.
    return pkData ? pkData->GetStoredActiveTriangleCount() / 2 : 0;
}

void CSgDirectedTriangles::WriteQuadTextures(const SgPoint2& kTopLeft, const SgPoint2& kBottomRight) {
    SgTriShapeDynamicData* pkData = GetDynamicData();
    SgPoint2* pkUV = pkData ? pkData->GetTextures() : nullptr;
    if (!pkUV) return;
    const float l = kTopLeft.x;
    const float t = kTopLeft.y;
    const float r = kBottomRight.x;
    const float b = kBottomRight.y;
    const SgPoint2 akCorners[VERTICES_PER_QUAD] = {SgPoint2(l, t), SgPoint2(l, b), SgPoint2(r, t),
                                                   SgPoint2(r, t), SgPoint2(l, b), SgPoint2(r, b)};
    // Every quad slot gets the corners, not just the active ones, so quads activated later already
    // carry them.
    const int iQuads = GetQuadCapacity();
    for (int q = 0; q < iQuads; ++q)
        for (int c = 0; c < VERTICES_PER_QUAD; ++c) pkUV[q * VERTICES_PER_QUAD + c] = akCorners[c];
    // Flags only the texture channel as changed.
    pkData->MarkAsChanged(SgGeometryData::CHANGED_TEXTURES);
}
