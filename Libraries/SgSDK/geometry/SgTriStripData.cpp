/*
 * Implements one strip whose vertex count is the triangle count + 2. The active triangle count is
 * stored clamped to the triangle count and is reported further clamped to the triangles the
 * vertices can actually make. The active vertex count is never stored; it is derived from the
 * active triangles. Normals sum the face normals of the active triangles and are then normalised
 * over the active vertices.
 */
#include "Libraries/SgSDK/geometry/SgTriStripData.h"

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"

SG_IMPLEMENT_RTTI(SgTriStripData, SgTriBasedGeomData);

SgTriStripData::SgTriStripData(unsigned short usTriangles, SgPoint3* pkVertex, SgPoint3* pkNormal, SgColorA* pkColor,
                               SgPoint2* pkTexture)
    : SgTriBasedGeomData(static_cast<unsigned short>(usTriangles + 2), pkVertex, pkNormal, pkColor, pkTexture) {
    // The base class's triangle count; every triangle starts active.
    m_usTriangles = usTriangles;
    m_usActiveTriangles = usTriangles;
}

SgObject* SgTriStripData::CreateObject() { return new SgTriStripData; }

unsigned short SgTriStripData::GetUsableTriangles() const {
    const unsigned int uiVertices = GetVertexCount();
    // For example, 6 vertices fit 4 triangles, and 2 vertices fit 0 instead of wrapping below
    // zero.
    const unsigned int uiFit = uiVertices >= 3 ? uiVertices - 2 : 0;
    return m_usTriangles < uiFit ? m_usTriangles : static_cast<unsigned short>(uiFit);
}

void SgTriStripData::SetActiveVertexCount(unsigned short usCount) {
    // With 10 vertices, setting 2 makes 0 triangles active, setting 7 makes 5, and setting 10 or
    // more makes all m_usTriangles active.
    if (usCount < 3) {
        m_usActiveTriangles = 0;
    } else if (usCount < GetVertexCount()) {
        m_usActiveTriangles = static_cast<unsigned short>(usCount - 2);
    } else {
        m_usActiveTriangles = m_usTriangles;
    }
}

unsigned short SgTriStripData::GetActiveVertexCount() const {
    const unsigned short usActive = GetActiveTriangleCount();
    // 3 active triangles give 5 vertices; 0 gives 0 rather than 2.
    return usActive ? static_cast<unsigned short>(usActive + 2) : 0;
}

void SgTriStripData::SetActiveTriangleCount(unsigned short usCount) {
    // Only the triangle-count clamp happens here; the vertex-based clamp is applied when reading.
    m_usActiveTriangles = usCount < m_usTriangles ? usCount : m_usTriangles;
}

unsigned short SgTriStripData::GetActiveTriangleCount() const {
    const unsigned short usUsable = GetUsableTriangles();
    // For example, a stored 8 with 8 triangles but only 6 vertices reports 4.
    return m_usActiveTriangles < usUsable ? m_usActiveTriangles : usUsable;
}

void SgTriStripData::GetTriangleIndices(unsigned short usTriangle, unsigned short& i0, unsigned short& i1,
                                        unsigned short& i2) const {
    // Bounded by the triangle count only, not by the vertices.
    if (usTriangle >= m_usTriangles) {
        i0 = i1 = i2 = 0;
        return;
    }
    i0 = usTriangle;
    // Odd triangles swap their last two corners: triangle 3 gives 3,5,4.
    if (usTriangle & 1) {
        i1 = static_cast<unsigned short>(usTriangle + 2);
        i2 = static_cast<unsigned short>(usTriangle + 1);
    } else {
        i1 = static_cast<unsigned short>(usTriangle + 1);
        i2 = static_cast<unsigned short>(usTriangle + 2);
    }
}

// Writes nothing, so the callers' outputs keep their prior values.
void SgTriStripData::GetIndexData(unsigned short&, const unsigned short*&, const unsigned short*&,
                                  unsigned short&) const {}

void SgTriStripData::CalculateNormals() {
    const SgPoint3* pkVertex = GetVertices();
    if (!pkVertex) return;
    EnsureNormals(true);
    SgPoint3* pkNormal = GetNormals();
    if (!pkNormal) return;
    // Only the active triangles contribute; vertex 2, for example, gathers the faces of triangles
    // 0, 1 and 2.
    const unsigned int uiTriangles = GetActiveTriangleCount();
    for (unsigned int t = 0; t < uiTriangles; ++t) {
        // Odd positions exchange their last two corners: one orientation for the whole strip.
        const unsigned int b = (t & 1) ? t + 2 : t + 1;
        const unsigned int c = (t & 1) ? t + 1 : t + 2;
        const SgPoint3 kFace = FaceNormal(pkVertex[t], pkVertex[b], pkVertex[c]);
        pkNormal[t] += kFace;
        pkNormal[t + 1] += kFace;
        pkNormal[t + 2] += kFace;
    }
    // Normalises exactly the active vertices, active triangles + 2, which are the ones the loop
    // touched.
    SgPoint3::UnitizeVectors(pkNormal, GetActiveVertexCount(), sizeof(SgPoint3));
    MarkAsChanged(CHANGED_NORMALS);
}

void SgTriStripData::LoadBinary(SgStream& kStream) {
    SgTriBasedGeomData::LoadBinary(kStream);
    // The count is read as stored; GetActiveTriangleCount clamps it on use.
    m_usActiveTriangles = kStream.ReadU16();
    // For example, 5 triangles need 7 vertices, so 6 vertices mark the stream damaged; 0 triangles
    // never do.
    if (m_usTriangles && m_usTriangles + 2u > GetVertexCount()) kStream.MarkDamaged();
}

void SgTriStripData::SaveBinary(SgStream& kStream) {
    SgTriBasedGeomData::SaveBinary(kStream);
    // The stored active count, already clamped to the triangle count by the setter.
    kStream.WriteU16(m_usActiveTriangles);
}

void SgTriStripData::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgTriBasedGeomData::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
}
