/*
 * Owns per-vertex arrays of points, normals, colors and texture coordinates behind one vertex
 * count, with a bound over the points and an id from a shared counter. The constructors,
 * StoreArrays, SetData and ReplaceData take the arrays over, and ReplaceData also frees the ones
 * it replaces. Texture sets lie end to end in one block that AppendTextureSet grows. Cloning
 * returns the same object, so clones share data. The destructor purges the object from the
 * renderer lists before freeing the arrays.
 */
#include "Libraries/SgSDK/geometry/SgGeometryData.h"

#include <cstring>

#include "Libraries/SgSDK/core/SgRecordArrays.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgVersion.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/geometry/SgGeometryState.h"
#include "Libraries/SgSDK/render/SgRendererList.h"
#include "Libraries/vesksupport2/VeskMem.h"

SG_IMPLEMENT_RTTI(SgGeometryData, SgObject);

namespace {

// Allocation of the record's arrays; the data object owns them.
template <class T>
T* AllocateArray(size_t uiCount) {
    return static_cast<T*>(VeskMem::AllocObject(sizeof(T) * uiCount));
}

bool ColorsEqual(const SgColorA* pkA, const SgColorA* pkB, unsigned int uiCount) {
    // Two null arrays are equal; one null and one non-null are not.
    if (!pkA || !pkB) return pkA == pkB;
    for (unsigned int i = 0; i < uiCount; ++i) {
        if (pkA[i].r != pkB[i].r || pkA[i].g != pkB[i].g || pkA[i].b != pkB[i].b || pkA[i].a != pkB[i].a) return false;
    }
    return true;
}

}  // namespace

// Each data object takes the next id from the shared counter.
SgGeometryData::SgGeometryData() : m_ullID(SgGeometryState::Get().m_ullNextDataID++) {}

SgGeometryData::SgGeometryData(unsigned short usVertices, SgPoint3* pkVertex, SgPoint3* pkNormal, SgColorA* pkColor,
                               SgPoint2* pkTexture)
    : m_ullID(SgGeometryState::Get().m_ullNextDataID++) {
    StoreArrays(usVertices, pkVertex, pkNormal, pkColor, pkTexture);
    // The bound is left as constructed when there are no points.
    if (usVertices != 0 && pkVertex) m_kBound.ComputeFromData(usVertices, pkVertex);
}

SgGeometryData::~SgGeometryData() {
    // The renderer lists are purged before the arrays are freed.
    SgRendererList::PurgeGeometryData(this);
    FreeArrays();
}

void SgGeometryData::FreeArrays() {
    VeskMem::FreeObject(m_pkVertex);
    VeskMem::FreeObject(m_pkNormal);
    VeskMem::FreeObject(m_pkColor);
    VeskMem::FreeObject(m_pkTexture);
    m_pkVertex = m_pkNormal = nullptr;
    m_pkColor = nullptr;
    m_pkTexture = nullptr;
}

void SgGeometryData::StoreArrays(unsigned short usVertices, SgPoint3* pkVertex, SgPoint3* pkNormal,
                                 SgColorA* pkColor, SgPoint2* pkTexture) {
    m_usVertices = usVertices;
    m_pkVertex = pkVertex;
    m_pkNormal = pkNormal;
    m_pkColor = pkColor;
    m_pkTexture = pkTexture;
    // Passed texture coordinates always count as exactly one set.
    m_usTextureSets = pkTexture ? 1 : 0;
}

// Cloning shares the data: the clone is this same object.
SgObject* SgGeometryData::CreateClone() { return this; }

void SgGeometryData::SetActiveVertexCount(unsigned short) {}

// The whole vertex count is active; SetActiveVertexCount does nothing here.
unsigned short SgGeometryData::GetActiveVertexCount() const { return m_usVertices; }

void SgGeometryData::ReplaceData(unsigned short usVertices, SgPoint3* pkVertex, SgPoint3* pkNormal,
                                 SgColorA* pkColor, SgPoint2* pkTexture) {
    // Only arrays that are being replaced are freed, so passing a current pointer back keeps it;
    // without new points the old bound stays.
    if (m_pkVertex != pkVertex) VeskMem::FreeObject(m_pkVertex);
    if (m_pkNormal != pkNormal) VeskMem::FreeObject(m_pkNormal);
    if (m_pkColor != pkColor) VeskMem::FreeObject(m_pkColor);
    if (m_pkTexture != pkTexture) VeskMem::FreeObject(m_pkTexture);
    StoreArrays(usVertices, pkVertex, pkNormal, pkColor, pkTexture);
    if (pkVertex) m_kBound.ComputeFromData(usVertices, pkVertex);
}

void SgGeometryData::SetData(unsigned short usVertices, SgPoint3* pkVertex, SgPoint3* pkNormal, SgColorA* pkColor,
                             SgPoint2* pkTexture) {
    // Nothing previously held is freed here.
    StoreArrays(usVertices, pkVertex, pkNormal, pkColor, pkTexture);
    if (usVertices != 0) m_kBound.ComputeFromData(usVertices, pkVertex);
}

SgPoint2* SgGeometryData::GetTextureSet(unsigned short usSet) const {
    if (!m_pkTexture || usSet >= m_usTextureSets) return nullptr;
    // Set k starts k × vertices entries in: with 10 vertices, set 2 starts at entry 20.
    return m_pkTexture + static_cast<size_t>(usSet) * m_usVertices;
}

bool SgGeometryData::AppendTextureSet(const SgPoint2* pkTexture) {
    const size_t uiSetSize = sizeof(SgPoint2) * m_usVertices;
    // Without a texture block the stored set count is ignored, and the new set becomes set 0.
    const unsigned int uiSets = m_pkTexture ? m_usTextureSets : 0;
    auto* pkNew = static_cast<SgPoint2*>(VeskMem::AllocObject(uiSetSize * (uiSets + 1) + 1));
    if (!pkNew) return false;
    if (uiSets) std::memcpy(pkNew, m_pkTexture, uiSetSize * uiSets);
    // With 10 vertices and 2 sets, the old 20 entries are copied and the new set is written from
    // entry 20.
    if (pkTexture && uiSetSize) std::memcpy(pkNew + static_cast<size_t>(uiSets) * m_usVertices, pkTexture, uiSetSize);
    VeskMem::FreeObject(m_pkTexture);
    m_pkTexture = pkNew;
    m_usTextureSets = static_cast<unsigned short>(uiSets + 1);
    return true;
}

void SgGeometryData::EnsureNormals(bool bZero) {
    if (!m_pkNormal) {
        // A missing array is allocated and then zeroed whatever bZero says; an existing one is
        // zeroed only on request.
        m_pkNormal = static_cast<SgPoint3*>(VeskMem::AllocObject(sizeof(SgPoint3) * m_usVertices + 1));
        if (!m_pkNormal) return;
        // Contents are left for the caller unless zeros are asked for; a fresh block is zeroed
        // anyway so that it never holds stale bits.
        bZero = true;
    }
    if (bZero) {
        for (unsigned int i = 0; i < m_usVertices; ++i) m_pkNormal[i] = SgPoint3();
    }
}

// ---- Scene-file record

void SgGeometryData::LoadBinary(SgStream& kStream) {
    SgObject::LoadBinary(kStream);
    // Arrays from an earlier load are released before the record is read.
    FreeArrays();
    // The record holds the vertex count; points and normals, each behind a presence mark; the
    // bound center and radius; colors behind a presence mark; the set count; then sets × vertices
    // texture coordinates.
    m_usVertices = kStream.ReadU16();
    if (SgReadPresence(kStream)) m_pkVertex = SgReadFloatArray<SgPoint3>(kStream, m_usVertices, AllocateArray<SgPoint3>);
    if (SgReadPresence(kStream)) m_pkNormal = SgReadFloatArray<SgPoint3>(kStream, m_usVertices, AllocateArray<SgPoint3>);
    m_kBound.m_kCenter.LoadBinary(kStream);
    m_kBound.m_fRadius = kStream.ReadF32();
    if (SgReadPresence(kStream)) m_pkColor = SgReadFloatArray<SgColorA>(kStream, m_usVertices, AllocateArray<SgColorA>);
    m_usTextureSets = kStream.ReadU16();
    // Files older than the byte-presence version carry one more 32-bit word, which is read and
    // dropped.
    if (kStream.GetFileVersion() < SG_BYTE_PRESENCE_VERSION) kStream.ReadU32();
    m_pkTexture = SgReadFloatArray<SgPoint2>(kStream, static_cast<size_t>(m_usTextureSets) * m_usVertices, AllocateArray<SgPoint2>);
}

void SgGeometryData::SaveBinary(SgStream& kStream) {
    SgObject::SaveBinary(kStream);
    kStream.WriteU16(m_usVertices);
    SgWritePresence(kStream, m_pkVertex != nullptr);
    SgWriteFloatArray(kStream, m_pkVertex, m_usVertices);
    SgWritePresence(kStream, m_pkNormal != nullptr);
    SgWriteFloatArray(kStream, m_pkNormal, m_usVertices);
    m_kBound.m_kCenter.SaveBinary(kStream);
    kStream.WriteF32(m_kBound.m_fRadius);
    SgWritePresence(kStream, m_pkColor != nullptr);
    SgWriteFloatArray(kStream, m_pkColor, m_usVertices);
    // A set count without coordinates behind it would make a reader take the following records
    // for coordinates.
    const unsigned short usSets = m_pkTexture || m_usVertices == 0 ? m_usTextureSets : 0;
    // For example, 10 vertices with no texture block and a set count of 2 write 0; with 0 vertices
    // the count is written as it is, since it covers no coordinates.
    kStream.WriteU16(usSets);
    // The word older readers expect, written as zero.
    if (kStream.GetFileVersion() < SG_BYTE_PRESENCE_VERSION) kStream.WriteU32(0);
    SgWriteFloatArray(kStream, m_pkTexture, static_cast<size_t>(usSets) * m_usVertices);
}

bool SgGeometryData::IsEqual(const SgObject* pkObject) const {
    if (!SgObject::IsEqual(pkObject)) return false;
    const SgGeometryData* pkOther = SgDynamicCast<SgGeometryData>(pkObject);
    // The runtime type names must match, so data of a derived class never equals base data with
    // the same arrays.
    if (!pkOther || std::strcmp(GetRuntimeType()->GetName(), pkOther->GetRuntimeType()->GetName()) != 0) return false;
    if (m_usVertices != pkOther->m_usVertices) return false;
    if (!SgArraysEqual(m_pkVertex, pkOther->m_pkVertex, m_usVertices)) return false;
    if (!SgArraysEqual(m_pkNormal, pkOther->m_pkNormal, m_usVertices)) return false;
    if (!ColorsEqual(m_pkColor, pkOther->m_pkColor, m_usVertices)) return false;
    // The bound is compared exactly, component by component.
    if (m_kBound.m_kCenter != pkOther->m_kBound.m_kCenter || m_kBound.m_fRadius != pkOther->m_kBound.m_fRadius) {
        return false;
    }
    if (m_usTextureSets != pkOther->m_usTextureSets) return false;
    // Texture sets are compared only when both hold the same count, over sets × vertices entries.
    return SgArraysEqual(m_pkTexture, pkOther->m_pkTexture, static_cast<unsigned int>(m_usTextureSets) * m_usVertices);
}

void SgGeometryData::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgObject::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(GetRuntimeType()->GetName()));
    kStrings.Add(SgViewerString("m_usVertices", m_usVertices));
    kStrings.Add(SgViewerString("m_pkVertex", static_cast<const void*>(m_pkVertex)));
    kStrings.Add(SgViewerString("m_pkNormal", static_cast<const void*>(m_pkNormal)));
    kStrings.Add(SgViewerFormat("%s = (%g, %g, %g) , %g", "m_kBound", m_kBound.m_kCenter.x, m_kBound.m_kCenter.y,
                                m_kBound.m_kCenter.z, m_kBound.m_fRadius));
    kStrings.Add(SgViewerString("m_pkColor", static_cast<const void*>(m_pkColor)));
    kStrings.Add(SgViewerString("m_usTextureSets", m_usTextureSets));
    kStrings.Add(SgViewerString("m_pkTexture", static_cast<const void*>(m_pkTexture)));
}
