/*
 * Owns a list of strip lengths and one list holding the entries of every strip, back to back. The
 * total entry count is cached as the sum of the lengths. Finding a triangle by number walks the
 * strips and saves its position in the shared SgGeometryState, keyed by this data's ID, so that
 * the next triangle's lookup resumes instead of starting again. The normal calculation and the
 * binary load each check that the lengths, the list and the indices fit together; loading marks
 * the stream damaged when they do not.
 */
#include "Libraries/SgSDK/geometry/SgTriStripsData.h"

#include "Libraries/SgSDK/core/SgRecordArrays.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/geometry/SgGeometryState.h"
#include "Libraries/vesksupport2/VeskMem.h"

SG_IMPLEMENT_RTTI(SgTriStripsData, SgTriBasedGeomData);

namespace {

// A null array sums to 0, and the sum is kept in 32 bits: lengths {4,5} give 9.
unsigned int SumOfLengths(const unsigned short* pusLengths, unsigned short usStrips) {
    unsigned int uiSum = 0;
    for (unsigned int s = 0; pusLengths && s < usStrips; ++s) uiSum += pusLengths[s];
    return uiSum;
}

}  // namespace

// A default walk matches no data, so the next lookup starts from strip 0.
void SgTriStripsData::ResetStripWalk() { SgGeometryState::Get().m_kStripWalk = SgStripWalk(); }

SgTriStripsData::SgTriStripsData(unsigned short usVertices, SgPoint3* pkVertex, SgPoint3* pkNormal, SgColorA* pkColor,
                                 SgPoint2* pkTexture, unsigned short usTriangles, unsigned short usStrips,
                                 unsigned short* pusStripLengths, unsigned short* pusStripLists)
    : SgTriBasedGeomData(usVertices, pkVertex, pkNormal, pkColor, pkTexture) {
    m_usTriangles = usTriangles;
    StoreStripData(usStrips, pusStripLengths, pusStripLists);
}

SgTriStripsData::~SgTriStripsData() {
    // The arrays are freed with VeskMem, so any arrays handed over must come from its allocator.
    VeskMem::FreeObject(m_pusStripLengths);
    VeskMem::FreeObject(m_pusStripLists);
}

SgObject* SgTriStripsData::CreateObject() { return new SgTriStripsData; }

void SgTriStripsData::StoreStripData(unsigned short usStrips, unsigned short* pusStripLengths,
                                     unsigned short* pusStripLists) {
    m_usStrips = usStrips;
    m_pusStripLengths = pusStripLengths;
    m_pusStripLists = pusStripLists;
    // A null list gives a length of 0 even when lengths exist, so lookups and normals then find no
    // entries.
    m_uiStripListLength = pusStripLists ? SumOfLengths(pusStripLengths, usStrips) : 0;
}

void SgTriStripsData::ReplaceStripData(unsigned short usStrips, unsigned short* pusStripLengths,
                                       unsigned short* pusStripLists) {
    // The pointer comparisons let a caller pass a current array back: replacing only the list, for
    // example, frees the old list but keeps the lengths.
    if (m_pusStripLengths != pusStripLengths) VeskMem::FreeObject(m_pusStripLengths);
    if (m_pusStripLists != pusStripLists) VeskMem::FreeObject(m_pusStripLists);
    StoreStripData(usStrips, pusStripLengths, pusStripLists);
}

// Ignored, because every triangle is always active.
void SgTriStripsData::SetActiveTriangleCount(unsigned short) {}

unsigned short SgTriStripsData::GetActiveTriangleCount() const { return m_usTriangles; }

void SgTriStripsData::GetTriangleIndices(unsigned short usTriangle, unsigned short& i0, unsigned short& i1,
                                         unsigned short& i2) const {
    // Zeroed first, so that every early return yields three zeros.
    i0 = i1 = i2 = 0;
    if (usTriangle >= m_usTriangles || !m_pusStripLengths || !m_pusStripLists) return;

    // Worked on a copy; the shared state is written back only on success, or reset on failure.
    SgStripWalk kWalk = SgGeometryState::Get().m_kStripWalk;
    // Resumes only for this data and the triangle right after the last answer, by advancing one
    // place; any other request restarts at strip 0 with the position equal to the triangle number.
    if (kWalk.m_ullDataID == GetID() && usTriangle == kWalk.m_uiTriangle + 1) {
        ++kWalk.m_uiPosition;
    } else {
        kWalk = SgStripWalk();
        kWalk.m_ullDataID = GetID();
        kWalk.m_uiPosition = usTriangle;
    }
    // Subtracts each strip's triangles until the position falls inside one. For lengths {5,4} (3
    // and 2 triangles), triangle 4 leaves strip 0 at position 1 with first entry 5, then stops in
    // strip 1.
    for (;;) {
        if (kWalk.m_uiStrip >= m_usStrips) {
            // Lengths that hold fewer triangles than the count: no answer, and no walk to resume.
            SgGeometryState::Get().m_kStripWalk = SgStripWalk();
            return;
        }
        const unsigned int uiLength = m_pusStripLengths[kWalk.m_uiStrip];
        // A length below 2 holds no triangles, so the walk skips it.
        const unsigned int uiTriangles = uiLength >= 2 ? uiLength - 2 : 0;
        if (kWalk.m_uiPosition < uiTriangles) break;
        kWalk.m_uiPosition -= uiTriangles;
        kWalk.m_uiFirstEntry += uiLength;
        ++kWalk.m_uiStrip;
    }
    const unsigned int i = kWalk.m_uiPosition;
    // Continuing the example, 5+1+2 = 8 is below 9 entries, so the lookup proceeds.
    if (kWalk.m_uiFirstEntry + i + 2 >= m_uiStripListLength) {
        SgGeometryState::Get().m_kStripWalk = SgStripWalk();
        return;
    }
    const unsigned short* p = m_pusStripLists + kWalk.m_uiFirstEntry;
    // Parity restarts in each strip. An odd position swaps its first two entries, so position 1
    // gives p[2], p[1], p[3].
    if (i & 1) {
        i0 = p[i + 1];
        i1 = p[i];
    } else {
        i0 = p[i];
        i1 = p[i + 1];
    }
    i2 = p[i + 2];
    // Remembered so that a request for usTriangle + 1 resumes from here.
    kWalk.m_uiTriangle = usTriangle;
    SgGeometryState::Get().m_kStripWalk = kWalk;
}

void SgTriStripsData::GetIndexData(unsigned short& usPrimitives, const unsigned short*& pusStripLengths,
                                   const unsigned short*& pusIndices, unsigned short& usIndices) const {
    usPrimitives = m_usStrips;
    pusStripLengths = m_pusStripLengths;
    pusIndices = m_pusStripLists;
    // The cached length is narrowed to 16 bits for this output.
    usIndices = static_cast<unsigned short>(m_uiStripListLength);
}

unsigned int SgTriStripsData::GetIndexCount() const { return m_uiStripListLength; }

void SgTriStripsData::CalculateNormals() {
    const SgPoint3* pkVertex = GetVertices();
    if (!pkVertex) return;
    EnsureNormals(true);
    SgPoint3* pkNormal = GetNormals();
    if (!pkNormal) return;
    const unsigned short usVertices = GetVertexCount();
    unsigned int uiFirst = 0;
    for (unsigned int s = 0; m_pusStripLists && m_pusStripLengths && s < m_usStrips; ++s) {
        const unsigned int uiLength = m_pusStripLengths[s];
        // Stops at the first strip that would run past the list.
        if (uiFirst + uiLength > m_uiStripListLength) break;
        const unsigned short* p = m_pusStripLists + uiFirst;
        // Advanced before the index check, so that a skipped strip does not shift the strips after
        // it.
        uiFirst += uiLength;
        // A strip holding any index at or past the vertex count adds nothing.
        if (!IndicesBelow(p, uiLength, usVertices)) continue;
        for (unsigned int j = 2; j < uiLength; ++j) {
            // Every second triangle is turned to keep the strip's orientation.
            const unsigned short b = (j & 1) ? p[j] : p[j - 1];
            const unsigned short c = (j & 1) ? p[j - 1] : p[j];
            const SgPoint3 kFace = FaceNormal(pkVertex[p[j - 2]], pkVertex[b], pkVertex[c]);
            pkNormal[p[j - 2]] += kFace;
            pkNormal[b] += kFace;
            pkNormal[c] += kFace;
        }
    }
    // Every vertex is normalised, including vertices no strip uses.
    SgPoint3::UnitizeVectors(pkNormal, usVertices, sizeof(SgPoint3));
    MarkAsChanged(CHANGED_NORMALS);
}

void SgTriStripsData::LoadBinary(SgStream& kStream) {
    SgTriBasedGeomData::LoadBinary(kStream);
    // Old strips are freed first, so every early return leaves the data without a list.
    ReplaceStripData(0, nullptr, nullptr);
    const unsigned short usStrips = kStream.ReadU16();
    if (usStrips == 0) {
        // Triangles without strips could never be found.
        if (m_usTriangles) kStream.MarkDamaged();
        return;
    }
    // Too few bytes remain for the lengths, so the data is left without strips.
    if (!kStream.CheckRemaining(usStrips, sizeof(unsigned short))) return;
    auto* pusLengths = static_cast<unsigned short*>(VeskMem::AllocObject(sizeof(unsigned short) * usStrips));
    if (!pusLengths) {
        kStream.MarkDamaged();
        return;
    }
    kStream.ReadU16Array(pusLengths, usStrips);
    m_usStrips = usStrips;
    // The lengths are kept before they are validated, so a refused record still holds them, with a
    // null list and a length of 0.
    m_pusStripLengths = pusLengths;

    // The list's length is stored nowhere: it is the triangle count + 2 x the strip count, taken as
    // 16 bits, and must be what the lengths add up to.
    const unsigned short usEntries = static_cast<unsigned short>(m_usTriangles + 2 * usStrips);
    // For example, 7 triangles in 2 strips need 11 entries, and lengths {5,6} give exactly 11 (3 +
    // 4 triangles).
    bool bLengthsValid = SumOfLengths(pusLengths, usStrips) == usEntries;
    for (unsigned int s = 0; s < usStrips; ++s) bLengthsValid = bLengthsValid && pusLengths[s] >= 2;
    if (!bLengthsValid) {
        kStream.MarkDamaged();
        return;
    }
    if (!kStream.CheckRemaining(usEntries, sizeof(unsigned short))) return;
    auto* pusLists = static_cast<unsigned short*>(VeskMem::AllocObject(sizeof(unsigned short) * usEntries + 1));
    if (!pusLists) {
        kStream.MarkDamaged();
        return;
    }
    kStream.ReadU16Array(pusLists, usEntries);
    m_pusStripLists = pusLists;
    // Equals the sum of the lengths, which was checked above.
    m_uiStripListLength = usEntries;
    // The list is kept even when an index is out of range; only the stream is marked.
    if (!IndicesBelow(pusLists, usEntries, GetVertexCount())) kStream.MarkDamaged();
}

void SgTriStripsData::SaveBinary(SgStream& kStream) {
    SgTriBasedGeomData::SaveBinary(kStream);
    // Null lengths are written as zero strips, with nothing after them.
    const unsigned short usStrips = m_pusStripLengths ? m_usStrips : 0;
    kStream.WriteU16(usStrips);
    if (!usStrips) return;
    kStream.WriteU16Array(m_pusStripLengths, usStrips);
    // Exactly the entries the record's reader expects, zeros where the list falls short.
    const unsigned int uiEntries = static_cast<unsigned short>(m_usTriangles + 2 * usStrips);
    for (unsigned int i = 0; i < uiEntries; ++i) {
        kStream.WriteU16(i < m_uiStripListLength ? m_pusStripLists[i] : 0);
    }
}

bool SgTriStripsData::IsEqual(const SgObject* pkObject) const {
    if (!SgTriBasedGeomData::IsEqual(pkObject)) return false;
    const SgTriStripsData* pkOther = SgDynamicCast<SgTriStripsData>(pkObject);
    // Equal list lengths are checked first, so the entry loop below stays within both lists.
    if (!pkOther || m_usStrips != pkOther->m_usStrips || m_uiStripListLength != pkOther->m_uiStripListLength) {
        return false;
    }
    if (!SgArraysEqual(m_pusStripLengths, pkOther->m_pusStripLengths, m_usStrips)) return false;
    for (unsigned int i = 0; i < m_uiStripListLength; ++i) {
        if (m_pusStripLists[i] != pkOther->m_pusStripLists[i]) return false;
    }
    return true;
}

void SgTriStripsData::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgTriBasedGeomData::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerString("m_usStrips", m_usStrips));
    // The viewer shows the array addresses, not their contents.
    kStrings.Add(SgViewerString("m_pusStripLengths", static_cast<const void*>(m_pusStripLengths)));
    kStrings.Add(SgViewerString("m_pusStripLists", static_cast<const void*>(m_pusStripLists)));
}
