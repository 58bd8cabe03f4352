/*
 * Holds a shape's triangle list and its optional shared-normal groups, and serves them to
 * renderers, normal recomputation and the binary record. SetTriangles sets the list length to
 * three times the triangle count; LoadBinary reads the length from the record. Group index arrays
 * are carved from a chain of storage blocks, newest at the head. Each group points into a block,
 * so FreeSharedNormals releases groups and blocks together; it runs before every rebuild of the
 * groups and in the destructor. Readers clamp the active triangles to what the list really holds.
 */
#include "Libraries/SgSDK/geometry/SgTriShapeData.h"

#include "Libraries/SgSDK/core/SgRecordArrays.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/vesksupport2/VeskMem.h"

SG_IMPLEMENT_RTTI(SgTriShapeData, SgTriBasedGeomData);

SgTriShapeData::SgTriShapeData() = default;

SgTriShapeData::SgTriShapeData(unsigned short usVertices, SgPoint3* pkVertex, SgPoint3* pkNormal, SgColorA* pkColor,
                               SgPoint2* pkTexture, unsigned short usTriangles, unsigned short* pusTriList)
    : SgTriBasedGeomData(usVertices, pkVertex, pkNormal, pkColor, pkTexture) {
    // The length becomes three times the count; the list is not checked against the vertices here.
    SetTriangles(usTriangles, pusTriList);
}

SgTriShapeData::~SgTriShapeData() {
    VeskMem::FreeObject(m_pusTriList);
    FreeSharedNormals();
}

SgObject* SgTriShapeData::CreateObject() { return new SgTriShapeData; }

void SgTriShapeData::FreeSharedNormals() {
    while (m_pkGroupStorage) {
        GroupBlock* pkNext = m_pkGroupStorage->m_pkNext;
        VeskMem::FreeObject(m_pkGroupStorage);
        m_pkGroupStorage = pkNext;
    }
    VeskMem::FreeObject(m_pkSharedNormals);
    m_pkSharedNormals = nullptr;
    // Leaves the data with no groups, the state every failing group build returns to.
    m_usSharedNormalsCount = 0;
}

bool SgTriShapeData::BeginGroupStorage(unsigned int uiCapacity) {
    auto* pkBlock =
        static_cast<GroupBlock*>(VeskMem::AllocObject(sizeof(GroupBlock) + sizeof(unsigned short) * uiCapacity));
    if (!pkBlock) return false;
    // The new block goes at the head and becomes the newest.
    pkBlock->m_pkNext = m_pkGroupStorage;
    pkBlock->m_uiCapacity = uiCapacity;
    pkBlock->m_uiUsed = 0;
    m_pkGroupStorage = pkBlock;
    return true;
}

unsigned short* SgTriShapeData::TakeGroupEntries(unsigned int uiCount) {
    for (GroupBlock* pkBlock = m_pkGroupStorage; pkBlock; pkBlock = pkBlock->m_pkNext) {
        // Takes the first fit, searching from the newest block back to the oldest. Entries are
        // never handed back one by one, only freed with the whole chain.
        if (pkBlock->m_uiCapacity - pkBlock->m_uiUsed >= uiCount) {
            unsigned short* pusEntries = pkBlock->Entries() + pkBlock->m_uiUsed;
            pkBlock->m_uiUsed += uiCount;
            return pusEntries;
        }
    }
    const unsigned int uiNewest = m_pkGroupStorage ? m_pkGroupStorage->m_uiCapacity : 0;
    // With a newest block of capacity 4, a request for 3 gets a new block of 8 and a request for
    // 10 gets a block of 10.
    const unsigned int uiCapacity = 2 * uiNewest > uiCount ? 2 * uiNewest : uiCount;
    if (!BeginGroupStorage(uiCapacity)) return nullptr;
    // The new block is at the head, so its first uiCount entries are the ones returned.
    m_pkGroupStorage->m_uiUsed = uiCount;
    return m_pkGroupStorage->Entries();
}

bool SgTriShapeData::SetSharedNormals(unsigned short usGroups, const unsigned short* pusCounts,
                                      const unsigned short* pusIndices) {
    unsigned int uiTotal = 0;
    // All indices are checked before the old groups are freed, so a bad table leaves the existing
    // groups as they were.
    for (unsigned int g = 0; g < usGroups; ++g) uiTotal += pusCounts[g];
    if (uiTotal && !IndicesBelow(pusIndices, uiTotal, GetVertexCount())) return false;

    FreeSharedNormals();
    // Zero groups simply clears them.
    if (usGroups == 0) return true;
    m_pkSharedNormals = static_cast<SgSharedNormalGroup*>(VeskMem::AllocObject(sizeof(SgSharedNormalGroup) * usGroups));
    // The first block holds one entry per group; larger totals are served by the doubling blocks
    // TakeGroupEntries adds.
    if (!m_pkSharedNormals || !BeginGroupStorage(usGroups)) {
        FreeSharedNormals();
        return false;
    }
    m_usSharedNormalsCount = usGroups;
    // Groups with a zero count keep count 0 and a null pointer.
    for (unsigned int g = 0; g < usGroups; ++g) m_pkSharedNormals[g] = SgSharedNormalGroup{0, nullptr};
    for (unsigned int g = 0; g < usGroups; ++g) {
        const unsigned short usCount = pusCounts[g];
        if (usCount == 0) continue;
        unsigned short* pusEntries = TakeGroupEntries(usCount);
        if (!pusEntries) {
            FreeSharedNormals();
            return false;
        }
        // pusIndices advances across groups, so the flat table is consumed in group order.
        for (unsigned int i = 0; i < usCount; ++i) pusEntries[i] = *pusIndices++;
        m_pkSharedNormals[g] = SgSharedNormalGroup{usCount, pusEntries};
    }
    return true;
}

// ---- Triangle access

void SgTriShapeData::ReplaceTriangles(unsigned short usTriangles, unsigned short* pusTriList) {
    // Passing the current list again keeps it, instead of freeing the list being installed.
    if (m_pusTriList != pusTriList) VeskMem::FreeObject(m_pusTriList);
    SetTriangles(usTriangles, pusTriList);
}

void SgTriShapeData::SetTriangles(unsigned short usTriangles, unsigned short* pusTriList) {
    m_usTriangles = usTriangles;
    m_pusTriList = pusTriList;
    m_uiTriListLength = 3u * usTriangles;
}

// The count is ignored: the active count is always the full triangle count.
void SgTriShapeData::SetActiveTriangleCount(unsigned short) {}

unsigned short SgTriShapeData::GetActiveTriangleCount() const { return m_usTriangles; }

void SgTriShapeData::GetTriangleIndices(unsigned short usTriangle, unsigned short& i0, unsigned short& i1,
                                        unsigned short& i2) const {
    const unsigned int uiFirst = 3u * usTriangle;
    // A triangle out of range, a missing list or a short list each give indices 0, 0, 0. uiFirst
    // is an unsigned int, so 3 x 65535 does not wrap.
    if (usTriangle >= m_usTriangles || !m_pusTriList || uiFirst + 3 > m_uiTriListLength) {
        i0 = i1 = i2 = 0;
        return;
    }
    i0 = m_pusTriList[uiFirst];
    i1 = m_pusTriList[uiFirst + 1];
    i2 = m_pusTriList[uiFirst + 2];
}

unsigned short SgTriShapeData::GetListedActiveTriangles() const {
    const unsigned int uiListed = m_pusTriList ? m_uiTriListLength / 3 : 0;
    const unsigned short usActive = GetActiveTriangleCount();
    // With 10 active triangles and a 27-entry list this gives 9.
    return usActive < uiListed ? usActive : static_cast<unsigned short>(uiListed);
}

void SgTriShapeData::GetIndexData(unsigned short& usPrimitives, const unsigned short*& pusStripLengths,
                                  const unsigned short*& pusIndices, unsigned short& usIndices) const {
    usPrimitives = GetListedActiveTriangles();
    // A plain list has no strip lengths.
    pusStripLengths = nullptr;
    pusIndices = m_pusTriList;
    usIndices = static_cast<unsigned short>(3u * usPrimitives);
}

unsigned int SgTriShapeData::GetIndexCount() const { return 3u * GetListedActiveTriangles(); }

// ---- Normals

void SgTriShapeData::CalculateNormals() {
    const SgPoint3* pkVertex = GetVertices();
    if (!pkVertex) return;
    EnsureNormals(true);
    SgPoint3* pkNormal = GetNormals();
    if (!pkNormal) return;

    const unsigned short usVertices = GetVertexCount();
    // Groups are indexed by corner vertex, so they are used only when there is exactly one group
    // per vertex.
    const bool bGroups = m_pkSharedNormals && m_usSharedNormalsCount == usVertices;
    const unsigned int uiTriangles = GetListedActiveTriangles();
    for (unsigned int t = 0; t < uiTriangles; ++t) {
        const unsigned short* pusCorner = m_pusTriList + 3 * t;
        // Lists set through the operations above are not checked when they are set.
        if (!IndicesBelow(pusCorner, 3, usVertices)) continue;
        const SgPoint3 kFace = FaceNormal(pkVertex[pusCorner[0]], pkVertex[pusCorner[1]], pkVertex[pusCorner[2]]);
        for (int c = 0; c < 3; ++c) pkNormal[pusCorner[c]] += kFace;
        if (!bGroups) continue;
        for (int c = 0; c < 3; ++c) {
            const SgSharedNormalGroup& kGroup = m_pkSharedNormals[pusCorner[c]];
            // Each member receives the face normal of every triangle that touches the group's
            // vertex.
            for (unsigned int i = 0; i < kGroup.m_usCount; ++i) pkNormal[kGroup.m_pusIndices[i]] += kFace;
        }
    }
    unsigned short usActive = GetActiveVertexCount();
    // Only the active vertices, capped at the vertex count, are normalised.
    if (usActive > usVertices) usActive = usVertices;
    SgPoint3::UnitizeVectors(pkNormal, usActive, sizeof(SgPoint3));
    MarkAsChanged(CHANGED_NORMALS);
}

// ---- Record

void SgTriShapeData::LoadBinary(SgStream& kStream) {
    SgTriBasedGeomData::LoadBinary(kStream);
    // The old list and groups are released before reading, so a failed read leaves none rather
    // than stale ones.
    VeskMem::FreeObject(m_pusTriList);
    m_pusTriList = nullptr;
    FreeSharedNormals();

    m_uiTriListLength = kStream.ReadU32();
    if (m_uiTriListLength > 0) {
        // The stream must still hold that many 16-bit entries before anything is allocated, so the
        // allocation is bounded by the remaining data.
        if (!kStream.CheckRemaining(m_uiTriListLength, sizeof(unsigned short))) {
            m_uiTriListLength = 0;
            return;
        }
        m_pusTriList = static_cast<unsigned short*>(VeskMem::AllocObject(sizeof(unsigned short) * m_uiTriListLength));
        if (!m_pusTriList) {
            m_uiTriListLength = 0;
            kStream.MarkDamaged();
            return;
        }
        kStream.ReadU16Array(m_pusTriList, m_uiTriListLength);
    }
    // The triangles must fit the list and name existing vertices: renderers and the collision
    // code index with them unchecked.
    if (3u * m_usTriangles > m_uiTriListLength || !IndicesBelow(m_pusTriList, m_uiTriListLength, GetVertexCount())) {
        // A refused list stays in the data; the stream is marked damaged and the groups are not
        // read.
        kStream.MarkDamaged();
        return;
    }

    const unsigned short usGroups = kStream.ReadU16();
    if (usGroups == 0) return;
    // At least one 16-bit count per group must remain before the groups are allocated.
    if (!kStream.CheckRemaining(usGroups, sizeof(unsigned short))) return;
    m_pkSharedNormals = static_cast<SgSharedNormalGroup*>(VeskMem::AllocObject(sizeof(SgSharedNormalGroup) * usGroups));
    if (!m_pkSharedNormals || !BeginGroupStorage(usGroups)) {
        FreeSharedNormals();
        kStream.MarkDamaged();
        return;
    }
    m_usSharedNormalsCount = usGroups;
    // Groups start empty, so any group not reached when reading stops keeps count 0 and no
    // indices.
    for (unsigned int g = 0; g < usGroups; ++g) m_pkSharedNormals[g] = SgSharedNormalGroup{0, nullptr};
    for (unsigned int g = 0; g < usGroups; ++g) {
        const unsigned short usCount = kStream.ReadU16();
        if (usCount == 0) continue;
        if (!kStream.CheckRemaining(usCount, sizeof(unsigned short))) return;
        unsigned short* pusEntries = TakeGroupEntries(usCount);
        if (!pusEntries) {
            kStream.MarkDamaged();
            return;
        }
        kStream.ReadU16Array(pusEntries, usCount);
        m_pkSharedNormals[g] = SgSharedNormalGroup{usCount, pusEntries};
        // The group is recorded before its indices are checked; on a bad index the stream is
        // marked damaged and reading stops.
        if (!IndicesBelow(pusEntries, usCount, GetVertexCount())) {
            kStream.MarkDamaged();
            return;
        }
    }
}

void SgTriShapeData::SaveBinary(SgStream& kStream) {
    SgTriBasedGeomData::SaveBinary(kStream);
    // A null list is written as length 0 and null groups as count 0, so the record always holds
    // both sections.
    const unsigned int uiLength = m_pusTriList ? m_uiTriListLength : 0;
    kStream.WriteU32(uiLength);
    if (uiLength) kStream.WriteU16Array(m_pusTriList, uiLength);
    const unsigned short usGroups = m_pkSharedNormals ? m_usSharedNormalsCount : 0;
    kStream.WriteU16(usGroups);
    for (unsigned int g = 0; g < usGroups; ++g) {
        const SgSharedNormalGroup& kGroup = m_pkSharedNormals[g];
        kStream.WriteU16(kGroup.m_usCount);
        if (kGroup.m_usCount) kStream.WriteU16Array(kGroup.m_pusIndices, kGroup.m_usCount);
    }
}

bool SgTriShapeData::IsEqual(const SgObject* pkObject) const {
    if (!SgTriBasedGeomData::IsEqual(pkObject)) return false;
    const SgTriShapeData* pkOther = SgDynamicCast<SgTriShapeData>(pkObject);
    if (!pkOther || m_uiTriListLength != pkOther->m_uiTriListLength) return false;
    // The lengths already match here, so both lists are compared over the same number of entries.
    return SgArraysEqual(m_pusTriList, pkOther->m_pusTriList, m_uiTriListLength);
}

void SgTriShapeData::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgTriBasedGeomData::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerString("m_uiTriListLength", m_uiTriListLength));
    kStrings.Add(SgViewerString("m_pusTriList", static_cast<const void*>(m_pusTriList)));
}
