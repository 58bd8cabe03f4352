#include "Libraries/SgSDK/geometry/SgScreenPolygon.h"

#include <cstring>

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgVersion.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/render/SgRendererList.h"

SG_IMPLEMENT_RTTI(SgScreenPolygon, SgObject);

namespace {

// Presence fields shrank from a 32-bit word to a byte.
constexpr unsigned int VERSION_BYTE_PRESENCE = SgMakeVersion(4, 1, 0, 0);

// Arrays are plain floats, allocated and freed with their size through the allocator table.
template <class T>
T* NewArray(unsigned short usCount) {
    if (!usCount) return nullptr;
    return static_cast<T*>(VeskMem::Alloc(sizeof(T) * usCount));
}

template <class T>
void FreeArray(T*& rpkArray, unsigned short usCount) {
    if (rpkArray) VeskMem::Free(rpkArray, sizeof(T) * usCount);
    rpkArray = nullptr;
}

template <class T>
T* CopyArray(const T* pkSource, unsigned short usCount) {
    if (!pkSource) return nullptr;
    T* pkCopy = NewArray<T>(usCount);
    if (pkCopy) memcpy(pkCopy, pkSource, sizeof(T) * usCount);
    return pkCopy;
}

template <class T>
bool ArraysEqual(const T* pkA, const T* pkB, unsigned short usCount) {
    if (!pkA || !pkB) return pkA == pkB;
    for (unsigned short i = 0; i < usCount; ++i) {
        if (pkA[i] != pkB[i]) return false;
    }
    return true;
}

bool ReadPresence(SgStream& kStream) {
    return kStream.GetFileVersion() < VERSION_BYTE_PRESENCE ? kStream.ReadU32() != 0 : kStream.ReadU8() != 0;
}

void WritePresence(SgStream& kStream, bool bPresent) {
    if (kStream.GetFileVersion() < VERSION_BYTE_PRESENCE) {
        kStream.WriteU32(bPresent ? 1u : 0u);
    } else {
        kStream.WriteU8(bPresent ? 1u : 0u);
    }
}

// A float array of the record: the count of elements is checked against the rest of the file
// before anything is allocated, so a damaged count cannot ask for more than the file holds.
template <class T>
T* ReadArray(SgStream& kStream, unsigned short usCount) {
    static_assert(sizeof(T) % sizeof(float) == 0, "arrays of the record are packed floats");
    if (!usCount || !kStream.CheckRemaining(usCount, sizeof(T))) return nullptr;
    T* pkArray = NewArray<T>(usCount);
    if (!pkArray) {
        kStream.MarkDamaged();
        return nullptr;
    }
    kStream.ReadF32Array(reinterpret_cast<float*>(pkArray), usCount * (sizeof(T) / sizeof(float)));
    return pkArray;
}

template <class T>
void WriteArray(SgStream& kStream, const T* pkArray, unsigned short usCount) {
    kStream.WriteF32Array(reinterpret_cast<const float*>(pkArray), usCount * (sizeof(T) / sizeof(float)));
}

}  // namespace

SgScreenPolygon::SgScreenPolygon() : m_spPropertyState(new SgPropertyState) {}

SgScreenPolygon::SgScreenPolygon(unsigned short usVertices, const SgPoint3* pkVertex, const SgPoint2* pkTexture,
                                 const SgColorA* pkColor)
    : SgScreenPolygon() {
    if (!pkVertex || !usVertices) return;
    m_usVertices = usVertices;
    m_pkVertex = CopyArray(pkVertex, usVertices);
    m_pkTexture = CopyArray(pkTexture, usVertices);
    m_pkColor = CopyArray(pkColor, usVertices);
    // A polygon whose copies could not all be had is empty rather than short of an array its
    // owner filled in.
    if (!m_pkVertex || (pkTexture && !m_pkTexture) || (pkColor && !m_pkColor)) FreeArrays();
}

SgScreenPolygon::~SgScreenPolygon() {
    SgRendererList::PurgeScreenPolygon(this);
    FreeArrays();
    m_spPropertyState = nullptr;
}

void SgScreenPolygon::FreeArrays() {
    FreeArray(m_pkVertex, m_usVertices);
    FreeArray(m_pkTexture, m_usVertices);
    FreeArray(m_pkColor, m_usVertices);
    m_usVertices = 0;
}

SgObject* SgScreenPolygon::CreateObject() { return new SgScreenPolygon; }

SgObject* SgScreenPolygon::CreateClone() {
    SgScreenPolygon* pkClone = new SgScreenPolygon(m_usVertices, m_pkVertex, m_pkTexture, m_pkColor);
    if (!pkClone) return nullptr;
    RegisterClone(this, pkClone);
    pkClone->m_spPropertyState = new SgPropertyState(*m_spPropertyState);
    return pkClone;
}

void SgScreenPolygon::LoadBinary(SgStream& kStream) {
    SgObject::LoadBinary(kStream);
    FreeArrays();
    const unsigned short usVertices = kStream.ReadU16();
    m_usVertices = usVertices;
    m_pkVertex = ReadArray<SgPoint3>(kStream, usVertices);
    if (ReadPresence(kStream)) m_pkTexture = ReadArray<SgPoint2>(kStream, usVertices);
    if (ReadPresence(kStream)) m_pkColor = ReadArray<SgColorA>(kStream, usVertices);
    // Only whole polygons are kept; a failed read leaves the file marked and the polygon empty.
    if (usVertices && !m_pkVertex) FreeArrays();
    kStream.ReadMultipleLinkIDs();
}

void SgScreenPolygon::LinkObject(SgStream& kStream) {
    SgObject::LinkObject(kStream);
    for (unsigned int i = kStream.GetNumberOfLinkIDs(); i > 0; --i) {
        m_spPropertyState->SetProperty(kStream.GetObjectFromLinkID<SgProperty>());
    }
}

bool SgScreenPolygon::RegisterStreamables(SgStream& kStream) {
    if (!SgObject::RegisterStreamables(kStream)) return false;
    for (int i = 0; i < SgPropertyState::MAX_TYPES; ++i) {
        if (SgProperty* pkProperty = m_spPropertyState->GetProperty(i)) pkProperty->RegisterStreamables(kStream);
    }
    return true;
}

void SgScreenPolygon::SaveBinary(SgStream& kStream) {
    SgObject::SaveBinary(kStream);
    kStream.WriteU16(m_usVertices);
    WriteArray(kStream, m_pkVertex, m_usVertices);
    WritePresence(kStream, m_pkTexture != nullptr);
    if (m_pkTexture) WriteArray(kStream, m_pkTexture, m_usVertices);
    WritePresence(kStream, m_pkColor != nullptr);
    if (m_pkColor) WriteArray(kStream, m_pkColor, m_usVertices);
    kStream.WriteU32(SgPropertyState::MAX_TYPES);
    for (int i = 0; i < SgPropertyState::MAX_TYPES; ++i) kStream.SaveLinkID(m_spPropertyState->GetProperty(i));
}

bool SgScreenPolygon::IsEqual(const SgObject* pkObject) const {
    if (!SgObject::IsEqual(pkObject)) return false;
    const SgScreenPolygon* pkOther = SgDynamicCast<SgScreenPolygon>(pkObject);
    if (!pkOther || m_usVertices != pkOther->m_usVertices) return false;
    if (!ArraysEqual(m_pkVertex, pkOther->m_pkVertex, m_usVertices) ||
        !ArraysEqual(m_pkTexture, pkOther->m_pkTexture, m_usVertices) ||
        !ArraysEqual(m_pkColor, pkOther->m_pkColor, m_usVertices)) {
        return false;
    }
    for (int i = 0; i < SgPropertyState::MAX_TYPES; ++i) {
        if (m_spPropertyState->GetProperty(i) != pkOther->m_spPropertyState->GetProperty(i)) return false;
    }
    return true;
}

void SgScreenPolygon::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgObject::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerString("m_usVertices", m_usVertices));
    kStrings.Add(SgViewerString("m_pVertex", static_cast<const void*>(m_pkVertex)));
    kStrings.Add(SgViewerString("m_pTexture", static_cast<const void*>(m_pkTexture)));
    kStrings.Add(SgViewerString("m_pColor", static_cast<const void*>(m_pkColor)));
    for (int i = 0; i < SgPropertyState::MAX_TYPES; ++i) {
        const SgProperty* pkProperty = m_spPropertyState->GetProperty(i);
        if (pkProperty) {
            kStrings.Add(SgViewerString(pkProperty->GetRuntimeType()->GetName(), static_cast<const void*>(pkProperty)));
        }
    }
}
