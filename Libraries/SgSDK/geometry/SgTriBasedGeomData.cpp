/*
 * Triangle model data adds its triangle count after the base data record when loading, saving,
 * comparing and listing, and offers two static helpers: a triangle's face normal and a bounds
 * check over an index list.
 */
#include "Libraries/SgSDK/geometry/SgTriBasedGeomData.h"

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"

SG_IMPLEMENT_RTTI(SgTriBasedGeomData, SgGeometryData);

void SgTriBasedGeomData::LoadBinary(SgStream& kStream) {
    SgGeometryData::LoadBinary(kStream);
    // Read in the order SaveBinary writes it, and kept as stored.
    m_usTriangles = kStream.ReadU16();
}

void SgTriBasedGeomData::SaveBinary(SgStream& kStream) {
    SgGeometryData::SaveBinary(kStream);
    kStream.WriteU16(m_usTriangles);
}

bool SgTriBasedGeomData::IsEqual(const SgObject* pkObject) const {
    if (!SgGeometryData::IsEqual(pkObject)) return false;
    const SgTriBasedGeomData* pkOther = SgDynamicCast<SgTriBasedGeomData>(pkObject);
    // A failed cast gives false.
    return pkOther && m_usTriangles == pkOther->m_usTriangles;
}

void SgTriBasedGeomData::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgGeometryData::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerString("m_usTriangles", m_usTriangles));
}

SgPoint3 SgTriBasedGeomData::FaceNormal(const SgPoint3& a, const SgPoint3& b, const SgPoint3& c) {
    // Edges head to tail: a=(0,0,0), b=(1,0,0), c=(1,1,0) gives (1,0,0)x(0,1,0)=(0,0,1).
    SgPoint3 kNormal = (b - a).Cross(c - b);
    SgPoint3::UnitizeVectors(&kNormal, 1, sizeof(SgPoint3));
    return kNormal;
}

bool SgTriBasedGeomData::IndicesBelow(const unsigned short* pusIndices, unsigned int uiCount, unsigned int uiLimit) {
    // The largest entry, without a branch per entry, so that the loop runs many entries a step:
    // every loaded list is checked whole, and lists that fail are rare.
    unsigned short usHighest = 0;
    for (unsigned int i = 0; i < uiCount; ++i) usHighest = pusIndices[i] > usHighest ? pusIndices[i] : usHighest;
    // An empty list passes any limit; {2,5,3} with limit 5 fails, since 5 is not below 5.
    return uiCount == 0 || usHighest < uiLimit;
}
