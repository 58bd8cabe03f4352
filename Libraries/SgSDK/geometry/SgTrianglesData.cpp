/*
 * Keeps an unindexed triangle list on top of the shared vertex data, with a triangle count and an
 * active count that are both held within what the vertices can form. Active vertex counts are
 * converted through the triangle count. Corner indices follow from a triangle's position. Normals
 * are flat per face. The stream record adds the raw active count after the base record and checks
 * the count on load.
 */
#include "Libraries/SgSDK/geometry/SgTrianglesData.h"

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"

SG_IMPLEMENT_RTTI(SgTrianglesData, SgTriBasedGeomData);

SgTrianglesData::SgTrianglesData(unsigned short usVertices, SgPoint3* pkVertex, SgPoint3* pkNormal, SgColorA* pkColor,
                                 SgPoint2* pkTexture, unsigned short usTriangles)
    : SgTriBasedGeomData(usVertices, pkVertex, pkNormal, pkColor, pkTexture) {
    // A triangle count larger than the vertices allow is cut down: 7 vertices and 5 requested
    // triangles give usFit 2, so 2 triangles.
    const unsigned short usFit = static_cast<unsigned short>(usVertices / 3);
    m_usTriangles = usTriangles < usFit ? usTriangles : usFit;
    m_usActiveTriangles = m_usTriangles;
}

SgObject* SgTrianglesData::CreateObject() { return new SgTrianglesData; }

void SgTrianglesData::SetActiveVertexCount(unsigned short usCount) {
    // Partial triangles are dropped: setting 8 vertices makes 2 active triangles, and
    // GetActiveVertexCount then reports 6.
    SetActiveTriangleCount(static_cast<unsigned short>(usCount / 3));
}

unsigned short SgTrianglesData::GetActiveVertexCount() const {
    return static_cast<unsigned short>(3 * GetActiveTriangleCount());
}

void SgTrianglesData::SetActiveTriangleCount(unsigned short usCount) {
    m_usActiveTriangles = usCount < m_usTriangles ? usCount : m_usTriangles;
}

unsigned short SgTrianglesData::GetActiveTriangleCount() const {
    // The clamp is repeated on read because LoadBinary stores the streamed active count without
    // checking it.
    return m_usActiveTriangles < m_usTriangles ? m_usActiveTriangles : m_usTriangles;
}

void SgTrianglesData::GetTriangleIndices(unsigned short usTriangle, unsigned short& i0, unsigned short& i1,
                                         unsigned short& i2) const {
    // An index past the triangles yields the degenerate triple 0, 0, 0 instead of indices outside
    // the array.
    if (usTriangle >= m_usTriangles) {
        i0 = i1 = i2 = 0;
        return;
    }
    // Triangle 4 gives corners 12, 13 and 14.
    i0 = static_cast<unsigned short>(3 * usTriangle);
    i1 = static_cast<unsigned short>(i0 + 1);
    i2 = static_cast<unsigned short>(i0 + 2);
}

// Unindexed data has no strips or indices, so the outputs are left untouched.
void SgTrianglesData::GetIndexData(unsigned short&, const unsigned short*&, const unsigned short*&,
                                   unsigned short&) const {}

void SgTrianglesData::CalculateNormals() {
    const SgPoint3* pkVertex = GetVertices();
    if (!pkVertex) return;
    EnsureNormals(true);
    SgPoint3* pkNormal = GetNormals();
    // Without a normal array there is nowhere to write, so the method returns before marking
    // anything changed.
    if (!pkNormal) return;
    // Replaced data may hold fewer vertices than the triangles once had.
    const unsigned int uiFit = GetVertexCount() / 3u;
    // The loop uses the smaller of the stored triangle count and the vertex count divided by
    // three, so pkVertex[v + 2] stays inside the array.
    const unsigned int uiTriangles = m_usTriangles < uiFit ? m_usTriangles : uiFit;
    for (unsigned int t = 0; t < uiTriangles; ++t) {
        const unsigned int v = 3 * t;
        const SgPoint3 kFace = FaceNormal(pkVertex[v], pkVertex[v + 1], pkVertex[v + 2]);
        pkNormal[v] = kFace;
        pkNormal[v + 1] = kFace;
        pkNormal[v + 2] = kFace;
    }
    // Reports the normal change to the base so that users of the data can react to it.
    MarkAsChanged(CHANGED_NORMALS);
}

void SgTrianglesData::LoadBinary(SgStream& kStream) {
    SgTriBasedGeomData::LoadBinary(kStream);
    m_usActiveTriangles = kStream.ReadU16();
    // The triangle count comes from the base record; 4 triangles over 10 vertices would need 12,
    // so the stream is marked damaged.
    if (3u * m_usTriangles > GetVertexCount()) kStream.MarkDamaged();
}

void SgTrianglesData::SaveBinary(SgStream& kStream) {
    SgTriBasedGeomData::SaveBinary(kStream);
    kStream.WriteU16(m_usActiveTriangles);
}

void SgTrianglesData::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgTriBasedGeomData::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
}
