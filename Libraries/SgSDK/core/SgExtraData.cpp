/*
 * Manages one link of an extra-data chain: a byte block held through VeskMem and a counted pointer
 * to the next link. Cloning, comparison and stream registration continue down the chain through
 * that pointer, while destruction releases it link by link. The block is only allocated, copied or
 * read for objects of exactly this class. The stream record stores the next link's id, which
 * LinkObject resolves into the pointer.
 */
#include "Libraries/SgSDK/core/SgExtraData.h"

#include <cstring>
#include <utility>

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"

SG_IMPLEMENT_RTTI(SgExtraData, SgObject);

SgExtraData::SgExtraData(const void* pvData, unsigned int uiSize) { SetData(pvData, uiSize); }

SgExtraData::~SgExtraData() {
    FreeData();
    ReleaseChain(m_spNext);
}

// Each pass detaches the current link's next pointer before dropping the current link, so the
// dropped link's destructor finds no chain to release. The walk stops at a link that something
// else still references; the local pointer then gives up that reference when the function returns.
void SgExtraData::ReleaseChain(SgPointer<SgExtraData>& rspHead) {
    SgPointer<SgExtraData> spLink = std::move(rspHead);
    while (spLink && spLink->GetRefCount() == 1) {
        SgPointer<SgExtraData> spNext = std::move(spLink->m_spNext);
        spLink = std::move(spNext);
    }
}

SgObject* SgExtraData::CreateObject() { return new SgExtraData; }

SgObject* SgExtraData::CreateClone() {
    SgExtraData* pkClone = new SgExtraData;
    if (pkClone) CopyMembers(pkClone);
    return pkClone;
}

void SgExtraData::CopyMembers(SgExtraData* pkClone) {
    RegisterClone(this, pkClone);
    // The size is copied for subclasses too, which carry a size but no block.
    pkClone->m_uiSize = m_uiSize;
    pkClone->FreeData();
    if (IsExactKindOf(&ms_RTTI) && m_uiSize && m_pucData) {
        pkClone->m_pucData = static_cast<unsigned char*>(VeskMem::AllocObject(m_uiSize));
        if (pkClone->m_pucData) {
            memcpy(pkClone->m_pucData, m_pucData, m_uiSize);
        } else {
            // A clone whose block could not be allocated reports size 0, so its size never claims
            // bytes it lacks.
            pkClone->m_uiSize = 0;
        }
    }
    // Each clone clones its own next link, so the whole remaining chain is copied.
    pkClone->m_spNext = m_spNext ? static_cast<SgExtraData*>(m_spNext->CreateClone()) : nullptr;
}

bool SgExtraData::SetData(const void* pvData, unsigned int uiSize) {
    if (!IsExactKindOf(&ms_RTTI)) return false;
    unsigned char* pucData = nullptr;
    if (uiSize) {
        // The new block is filled before the old one is freed, so a failed allocation leaves the
        // object as it was. A null pvData gives uiSize zero bytes, and uiSize 0 leaves no block.
        pucData = static_cast<unsigned char*>(VeskMem::AllocObject(uiSize));
        if (!pucData) return false;
        if (pvData) {
            memcpy(pucData, pvData, uiSize);
        } else {
            memset(pucData, 0, uiSize);
        }
    }
    FreeData();
    m_pucData = pucData;
    m_uiSize = uiSize;
    return true;
}

void SgExtraData::FreeData() {
    VeskMem::FreeObject(m_pucData);
    m_pucData = nullptr;
}

void SgExtraData::LoadBinary(SgStream& kStream) {
    SgObject::LoadBinary(kStream);
    kStream.ReadLinkID();
    m_uiSize = kStream.ReadU32();
    // The size comes from the file and is checked against the bytes remaining before any storage
    // is taken; if the check fails, nothing is allocated or read.
    if (IsExactKindOf(&ms_RTTI) && m_uiSize && kStream.CheckRemaining(m_uiSize, 1)) {
        FreeData();
        m_pucData = static_cast<unsigned char*>(VeskMem::AllocObject(m_uiSize));
        if (m_pucData) {
            kStream.Read(m_pucData, m_uiSize);
        } else {
            kStream.MarkDamaged();
        }
    }
}

void SgExtraData::LinkObject(SgStream& kStream) {
    SgObject::LinkObject(kStream);
    SgExtraData* pkNext = kStream.GetObjectFromLinkID<SgExtraData>();
    // A damaged file could close the chain into a loop, which nothing would ever free.
    for (const SgExtraData* pkLink = pkNext; pkLink; pkLink = pkLink->GetNext()) {
        if (pkLink == this) {
            kStream.MarkDamaged();
            pkNext = nullptr;
            break;
        }
    }
    m_spNext = pkNext;
}

bool SgExtraData::RegisterStreamables(SgStream& kStream) {
    if (!SgObject::RegisterStreamables(kStream)) return false;
    if (m_spNext) m_spNext->RegisterStreamables(kStream);
    return true;
}

void SgExtraData::SaveBinary(SgStream& kStream) {
    SgObject::SaveBinary(kStream);
    kStream.SaveLinkID(m_spNext);
    kStream.WriteU32(m_uiSize);
    // Only objects of exactly this class write bytes, which matches LoadBinary. A size without a
    // block is written as zeros so the record keeps its length: size 4 with no block writes 4 zero
    // bytes.
    if (IsExactKindOf(&ms_RTTI) && m_uiSize) {
        if (m_pucData) {
            kStream.Write(m_pucData, m_uiSize);
        } else {
            for (unsigned int i = 0; i < m_uiSize; ++i) kStream.WriteU8(0);
        }
    }
}

bool SgExtraData::IsEqual(const SgObject* pkObject) const {
    if (!SgObject::IsEqual(pkObject)) return false;
    const SgExtraData* pkOther = SgDynamicCast<SgExtraData>(pkObject);
    if (!pkOther || m_uiSize != pkOther->m_uiSize) return false;
    if ((m_pucData == nullptr) != (pkOther->m_pucData == nullptr)) return false;
    if (m_pucData && memcmp(m_pucData, pkOther->m_pucData, m_uiSize) != 0) return false;
    // Chains are equal only if they end together; otherwise the comparison goes on link by link.
    if (!m_spNext || !pkOther->m_spNext) return !m_spNext && !pkOther->m_spNext;
    return m_spNext->IsEqual(pkOther->m_spNext);
}

void SgExtraData::GetViewerStrings(SgTArray<char*>& kStrings) const {
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerString("m_uiSize", m_uiSize));
}
