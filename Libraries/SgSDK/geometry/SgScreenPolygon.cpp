/*
 * Keeps a screen polygon's position, texture and colour arrays, each a VeskMem block of
 * vertex-count elements, together with a property state that every constructor creates. The
 * constructors copy the caller's arrays. FreeArrays releases all three with the count they were
 * allocated with and then zeroes that count, so it has to run before the count changes. LoadBinary
 * reads the arrays and queues the property link ids, LinkObject turns those ids into properties,
 * and SaveBinary writes the same layout back, one id per property slot.
 */
#include "Libraries/SgSDK/geometry/SgScreenPolygon.h"

#include <cstring>

#include "Libraries/SgSDK/core/SgRecordArrays.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgVersion.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/render/SgRendererList.h"

SG_IMPLEMENT_RTTI(SgScreenPolygon, SgObject);

namespace {

// Arrays are plain floats, allocated and freed with their size through the allocator table.
template <class T>
T* NewArray(size_t uiCount) {
    // A zero count gives null, so an empty polygon holds no arrays at all.
    if (!uiCount) return nullptr;
    return static_cast<T*>(VeskMem::Alloc(sizeof(T) * uiCount));
}

template <class T>
void FreeArray(T*& rpkArray, unsigned short usCount) {
    // VeskMem::Free is given the byte size, so the count the array was allocated with must be
    // passed back. The pointer is then nulled, so a second call frees nothing.
    if (rpkArray) VeskMem::Free(rpkArray, sizeof(T) * usCount);
    rpkArray = nullptr;
}

template <class T>
T* CopyArray(const T* pkSource, unsigned short usCount) {
    // A null source stays null, which is how absent texture and colour arrays stay absent in a
    // copy.
    if (!pkSource) return nullptr;
    T* pkCopy = NewArray<T>(usCount);
    if (pkCopy) memcpy(pkCopy, pkSource, sizeof(T) * usCount);
    return pkCopy;
}

}  // namespace

// Every other constructor delegates here, so m_spPropertyState is set for every polygon built
// through them.
SgScreenPolygon::SgScreenPolygon() : m_spPropertyState(new SgPropertyState) {}

SgScreenPolygon::SgScreenPolygon(unsigned short usVertices, const SgPoint3* pkVertex, const SgPoint2* pkTexture,
                                 const SgColorA* pkColor)
    : SgScreenPolygon() {
    // With null positions or zero vertices the polygon stays empty, even if texture or colour
    // arrays are given.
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
    // Renderers drop this polygon before the arrays it points to are freed.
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
    // Uses the copying constructor, so the clone owns its own arrays; if a copy fails, the clone
    // is an empty polygon.
    SgScreenPolygon* pkClone = new SgScreenPolygon(m_usVertices, m_pkVertex, m_pkTexture, m_pkColor);
    if (!pkClone) return nullptr;
    RegisterClone(this, pkClone);
    // Replaces the clone's default state with a separate state object, so replacing a slot in one
    // polygon leaves the other's slot as it was.
    pkClone->m_spPropertyState = new SgPropertyState(*m_spPropertyState);
    return pkClone;
}

void SgScreenPolygon::LoadBinary(SgStream& kStream) {
    SgObject::LoadBinary(kStream);
    // The old arrays are freed with their old count before the new count is read over it.
    FreeArrays();
    const unsigned short usVertices = kStream.ReadU16();
    m_usVertices = usVertices;
    // Allocated through NewArray, so that FreeArrays can later release it through VeskMem with the
    // same count.
    m_pkVertex = SgReadFloatArray<SgPoint3>(kStream, usVertices, NewArray<SgPoint3>);
    if (SgReadPresence(kStream)) m_pkTexture = SgReadFloatArray<SgPoint2>(kStream, usVertices, NewArray<SgPoint2>);
    if (SgReadPresence(kStream)) m_pkColor = SgReadFloatArray<SgColorA>(kStream, usVertices, NewArray<SgColorA>);
    // Only whole polygons are kept; a failed read leaves the file marked and the polygon empty.
    if (usVertices && !m_pkVertex) FreeArrays();
    // The property ids are only queued here; LinkObject consumes them.
    kStream.ReadMultipleLinkIDs();
}

void SgScreenPolygon::LinkObject(SgStream& kStream) {
    SgObject::LinkObject(kStream);
    // Loops once per id queued for this object, not once per slot, so every id LoadBinary queued
    // is taken.
    for (unsigned int i = kStream.GetNumberOfLinkIDs(); i > 0; --i) {
        m_spPropertyState->SetProperty(kStream.GetObjectFromLinkID<SgProperty>());
    }
}

bool SgScreenPolygon::RegisterStreamables(SgStream& kStream) {
    if (!SgObject::RegisterStreamables(kStream)) return false;
    for (int i = 0; i < SgPropertyState::MAX_TYPES; ++i) {
        // Empty slots are skipped; only present properties are registered.
        if (SgProperty* pkProperty = m_spPropertyState->GetProperty(i)) pkProperty->RegisterStreamables(kStream);
    }
    return true;
}

void SgScreenPolygon::SaveBinary(SgStream& kStream) {
    SgObject::SaveBinary(kStream);
    kStream.WriteU16(m_usVertices);
    SgWriteFloatArray(kStream, m_pkVertex, m_usVertices);
    SgWritePresence(kStream, m_pkTexture != nullptr);
    if (m_pkTexture) SgWriteFloatArray(kStream, m_pkTexture, m_usVertices);
    SgWritePresence(kStream, m_pkColor != nullptr);
    if (m_pkColor) SgWriteFloatArray(kStream, m_pkColor, m_usVertices);
    // Every slot is written, empty ones included, so the saved id count is always MAX_TYPES.
    kStream.WriteU32(SgPropertyState::MAX_TYPES);
    for (int i = 0; i < SgPropertyState::MAX_TYPES; ++i) kStream.SaveLinkID(m_spPropertyState->GetProperty(i));
}

bool SgScreenPolygon::IsEqual(const SgObject* pkObject) const {
    if (!SgObject::IsEqual(pkObject)) return false;
    const SgScreenPolygon* pkOther = SgDynamicCast<SgScreenPolygon>(pkObject);
    // The counts are checked first, so the array comparisons below can use one count for both
    // polygons.
    if (!pkOther || m_usVertices != pkOther->m_usVertices) return false;
    if (!SgArraysEqual(m_pkVertex, pkOther->m_pkVertex, m_usVertices) ||
        !SgArraysEqual(m_pkTexture, pkOther->m_pkTexture, m_usVertices) ||
        !SgArraysEqual(m_pkColor, pkOther->m_pkColor, m_usVertices)) {
        return false;
    }
    for (int i = 0; i < SgPropertyState::MAX_TYPES; ++i) {
        // Properties are compared by identity, not by content.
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
    // Only filled slots are listed, each under the name of its runtime type.
    for (int i = 0; i < SgPropertyState::MAX_TYPES; ++i) {
        const SgProperty* pkProperty = m_spPropertyState->GetProperty(i);
        if (pkProperty) {
            kStrings.Add(SgViewerString(pkProperty->GetRuntimeType()->GetName(), static_cast<const void*>(pkProperty)));
        }
    }
}
