/*
 * Line data keeps one connection byte per vertex beside the shared geometry arrays and turns those
 * bytes into index pairs for renderers that draw line lists. The flag array is owned: it is freed
 * through VeskMem on replacement and on destruction. Its remembered length m_usFlags caps every
 * read, so data that later holds more vertices never reads past the flags. Loading reads the base
 * record, drops the old flags and then reads one byte per vertex. Saving always writes one byte
 * per vertex, with zero where there are no flags.
 */
#include "Libraries/SgSDK/geometry/SgLinesData.h"

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/vesksupport2/VeskMem.h"

SG_IMPLEMENT_RTTI(SgLinesData, SgGeometryData);

SgLinesData::SgLinesData(unsigned short usVertices, SgPoint3* pkVertex, SgPoint3* pkNormal, SgColorA* pkColor,
                         SgPoint2* pkTexture, unsigned char* pucFlags)
    : SgGeometryData(usVertices, pkVertex, pkNormal, pkColor, pkTexture), m_pucFlags(pucFlags) {
    // The flag length is the vertex count only when flags were given; null flags give 0, so
    // FlagCount and the segment loops see no flags.
    m_usFlags = pucFlags ? usVertices : 0;
}

SgLinesData::~SgLinesData() { VeskMem::FreeObject(m_pucFlags); }

SgObject* SgLinesData::CreateObject() { return new SgLinesData; }

void SgLinesData::ReplaceFlags(unsigned char* pucFlags) {
    // Passing in the array already held keeps it; only a different array frees the old one.
    if (m_pucFlags != pucFlags) VeskMem::FreeObject(m_pucFlags);
    m_pucFlags = pucFlags;
    m_usFlags = pucFlags ? GetVertexCount() : 0;
}

// The smaller of the flag length and the current vertex count. For example, flags for 5 vertices
// after the data grew to 8 give 5, and after it shrank to 3 give 3.
unsigned short SgLinesData::FlagCount() const { return m_usFlags < GetVertexCount() ? m_usFlags : GetVertexCount(); }

unsigned int SgLinesData::GetSegmentCount() const {
    unsigned int uiCount = 0;
    const unsigned short usFlags = FlagCount();
    for (unsigned int i = 0; m_pucFlags && i < usFlags; ++i) {
        if (m_pucFlags[i]) ++uiCount;
    }
    return uiCount;
}

// Writes 2 entries for each set flag, matching GetSegmentCount. For example, 4 vertices with flags
// 1,1,0,1 give (0,1), (1,2) and (3,0); the flag on the last vertex closes the loop back to vertex
// 0.
void SgLinesData::GetSegments(unsigned short* pusIndices) const {
    const unsigned short usVertices = GetVertexCount();
    const unsigned short usFlags = FlagCount();
    for (unsigned int i = 0; m_pucFlags && i < usFlags; ++i) {
        if (!m_pucFlags[i]) continue;
        *pusIndices++ = static_cast<unsigned short>(i);
        *pusIndices++ = static_cast<unsigned short>(i + 1 < usVertices ? i + 1 : 0);
    }
}

void SgLinesData::LoadBinary(SgStream& kStream) {
    SgGeometryData::LoadBinary(kStream);
    // The old flags are freed before the new size is known, so a load that stops early leaves the
    // data with no flags and no segments.
    ReplaceFlags(nullptr);
    const unsigned short usVertices = GetVertexCount();
    // Nothing is read when there are no vertices or when CheckRemaining rejects that many one-byte
    // entries.
    if (usVertices == 0 || !kStream.CheckRemaining(usVertices, 1)) return;
    m_pucFlags = static_cast<unsigned char*>(VeskMem::AllocObject(usVertices));
    if (!m_pucFlags) {
        // A failed allocation marks the stream damaged instead of reading on, and the flags stay
        // null.
        kStream.MarkDamaged();
        return;
    }
    m_usFlags = usVertices;
    kStream.Read(m_pucFlags, usVertices);
}

void SgLinesData::SaveBinary(SgStream& kStream) {
    SgGeometryData::SaveBinary(kStream);
    const unsigned short usVertices = GetVertexCount();
    // The record always has a byte per vertex; data without flags has no segments.
    const unsigned short usFlags = FlagCount();
    for (unsigned int i = 0; i < usVertices; ++i) kStream.WriteU8(m_pucFlags && i < usFlags ? m_pucFlags[i] : 0);
}

bool SgLinesData::IsEqual(const SgObject* pkObject) const {
    if (!SgGeometryData::IsEqual(pkObject)) return false;
    const SgLinesData* pkOther = SgDynamicCast<SgLinesData>(pkObject);
    if (!pkOther) return false;
    // When either side has no flags, the two are equal only when both are null.
    if (!m_pucFlags || !pkOther->m_pucFlags) return m_pucFlags == pkOther->m_pucFlags;
    if (FlagCount() != pkOther->FlagCount()) return false;
    for (unsigned int i = 0; i < FlagCount(); ++i) {
        if (m_pucFlags[i] != pkOther->m_pucFlags[i]) return false;
    }
    return true;
}

void SgLinesData::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgGeometryData::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerString("m_pkFlags", static_cast<const void*>(m_pucFlags)));
}
