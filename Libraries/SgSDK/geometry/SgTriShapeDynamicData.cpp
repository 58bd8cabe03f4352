/*
 * Adds two 16-bit active counts (vertices and triangles) to the tri-shape data and carries them
 * through the binary record, equality and viewer output. The setters store the counts unchanged,
 * and the getters clamp them against the vertex and triangle counts of the base data. Loading and
 * saving each handle the base record first and then the two counts, in the same order.
 */
#include "Libraries/SgSDK/geometry/SgTriShapeDynamicData.h"

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"

SG_IMPLEMENT_RTTI(SgTriShapeDynamicData, SgTriShapeData);

SgTriShapeDynamicData::SgTriShapeDynamicData(unsigned short usVertices, SgPoint3* pkVertex, SgPoint3* pkNormal,
                                             SgColorA* pkColor, SgPoint2* pkTexture, unsigned short usTriangles,
                                             unsigned short* pusTriList)
    : SgTriShapeData(usVertices, pkVertex, pkNormal, pkColor, pkTexture, usTriangles, pusTriList) {}

SgObject* SgTriShapeDynamicData::CreateObject() { return new SgTriShapeDynamicData; }

unsigned short SgTriShapeDynamicData::GetActiveVertexCount() const {
    // Clamped only on read: with 300 vertices, a stored 500 reports 300, while a stored 120
    // reports 120.
    return m_usActiveVertices < GetVertexCount() ? m_usActiveVertices : GetVertexCount();
}

unsigned short SgTriShapeDynamicData::GetActiveTriangleCount() const {
    return m_usActiveTriangles < GetTriangleCount() ? m_usActiveTriangles : GetTriangleCount();
}

void SgTriShapeDynamicData::LoadBinary(SgStream& kStream) {
    SgTriShapeData::LoadBinary(kStream);
    // The counts are read as stored, without clamping, after the base record and in the order
    // SaveBinary writes them.
    m_usActiveVertices = kStream.ReadU16();
    m_usActiveTriangles = kStream.ReadU16();
}

void SgTriShapeDynamicData::SaveBinary(SgStream& kStream) {
    SgTriShapeData::SaveBinary(kStream);
    kStream.WriteU16(m_usActiveVertices);
    kStream.WriteU16(m_usActiveTriangles);
}

bool SgTriShapeDynamicData::IsEqual(const SgObject* pkObject) const {
    if (!SgTriShapeData::IsEqual(pkObject)) return false;
    // A null cast result means the other object is not this kind, so it counts as unequal.
    const SgTriShapeDynamicData* pkOther = SgDynamicCast<SgTriShapeDynamicData>(pkObject);
    // The stored counts are compared, not the clamped ones, so two shapes that report the same
    // counts can still differ here.
    return pkOther && m_usActiveVertices == pkOther->m_usActiveVertices &&
           m_usActiveTriangles == pkOther->m_usActiveTriangles;
}

void SgTriShapeDynamicData::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgTriShapeData::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerString("m_usActiveVertices", m_usActiveVertices));
    kStrings.Add(SgViewerString("m_usActiveTriangles", m_usActiveTriangles));
}
