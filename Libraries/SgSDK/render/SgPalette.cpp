/*
 * Holds the palette's 1024 entry bytes and alpha flag, and owns the head of a chain of
 * per-renderer device data. ReplaceContents and the destructor delete that chain. Deleting the
 * head frees every link through the RendererData destructor. A record that loads without a read
 * fault is prepared on every renderer.
 */
#include "Libraries/SgSDK/render/SgPalette.h"

#include <cstring>

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/render/SgRendererDataChain.h"
#include "Libraries/SgSDK/render/SgRendererList.h"

SG_IMPLEMENT_RTTI(SgPalette, SgObject);

// Hands the rest of the chain, linked through m_pkNext, to SgDeleteRendererDataChain, so deleting
// the head releases every renderer's data.
SgPalette::RendererData::~RendererData() {
    SgDeleteRendererDataChain(m_pkNext, &RendererData::m_pkNext);
}

SgPalette::SgPalette() = default;

// Copies exactly ENTRY_BYTES bytes, so pucEntries must point at 1024 readable bytes.
SgPalette::SgPalette(bool bAlpha, const unsigned char* pucEntries) : m_bAlpha(bAlpha) {
    memcpy(m_aucEntries, pucEntries, ENTRY_BYTES);
}

SgPalette::~SgPalette() { DeleteRendererData(); }

void SgPalette::PrepareOnAllRenderers() { SgRendererList::PreparePalette(this); }

void SgPalette::ReplaceContents(bool bAlpha, const unsigned char* pucEntries) {
    DeleteRendererData();
    m_bAlpha = bAlpha;
    // The check lets a caller pass the palette's own GetEntries() buffer, since memcpy on
    // overlapping ranges is undefined.
    if (pucEntries != m_aucEntries) memcpy(m_aucEntries, pucEntries, ENTRY_BYTES);
    m_uiRevision = 1;
}

void SgPalette::DeleteRendererData() {
    delete m_pkRendererData;
    m_pkRendererData = nullptr;
}

SgObject* SgPalette::CreateObject() { return new SgPalette; }

void SgPalette::LoadBinary(SgStream& kStream) {
    SgObject::LoadBinary(kStream);
    m_bAlpha = kStream.ReadU8() != 0;
    // The stored entry count is read and discarded; the entries are always 1024 bytes.
    kStream.ReadU32();
    // The entries are read only when CheckRemaining accepts 1024 one-byte elements; otherwise the
    // old entries stay.
    if (kStream.CheckRemaining(ENTRY_BYTES, 1)) kStream.Read(m_aucEntries, ENTRY_BYTES);
    // Renderers build device data only from a palette that was read without a fault.
    if (!kStream.HasReadFault()) PrepareOnAllRenderers();
}

void SgPalette::SaveBinary(SgStream& kStream) {
    SgObject::SaveBinary(kStream);
    kStream.WriteU8(m_bAlpha ? 1 : 0);
    kStream.WriteU32(NUM_ENTRIES);
    kStream.Write(m_aucEntries, ENTRY_BYTES);
}

// Revision and renderer data are not compared.
bool SgPalette::IsEqual(const SgObject* pkObject) const {
    if (!SgObject::IsEqual(pkObject)) return false;
    const SgPalette* pkOther = static_cast<const SgPalette*>(pkObject);
    return m_bAlpha == pkOther->m_bAlpha && memcmp(m_aucEntries, pkOther->m_aucEntries, ENTRY_BYTES) == 0;
}

void SgPalette::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgObject::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
}
