/*
 * Keeps an owned array of timed text keys beside the extra-data chain: AllocateKeys and FreeKeys
 * manage the storage, SetKeys and CreateClone copy keys into it, and the stream methods read and
 * write the count and then each key's time and text.
 */
#include "Libraries/SgSDK/animation/SgTextKeyExtraData.h"

#include <cstring>

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"

SG_IMPLEMENT_RTTI(SgTextKeyExtraData, SgExtraData);

SgTextKeyExtraData::~SgTextKeyExtraData() { FreeKeys(); }

SgObject* SgTextKeyExtraData::CreateObject() { return new SgTextKeyExtraData; }

// Each text is freed before the array that holds it, and the count and pointer go back to 0 and
// null, so a second call does nothing.
void SgTextKeyExtraData::FreeKeys() {
    for (unsigned int i = 0; i < m_uiNumKeys; ++i) SgFreeCString(m_pkKeys[i].m_pcText);
    VeskMem::FreeObject(m_pkKeys);
    m_pkKeys = nullptr;
    m_uiNumKeys = 0;
}

// The new array is had before the old one is freed, so a failed allocation leaves the current keys
// untouched; a count of 0 only frees them and leaves the pointer null.
bool SgTextKeyExtraData::AllocateKeys(unsigned int uiCount) {
    SgTextKey* pkKeys = nullptr;
    if (uiCount) {
        pkKeys = static_cast<SgTextKey*>(VeskMem::AllocObject(sizeof(SgTextKey) * static_cast<size_t>(uiCount)));
        if (!pkKeys) return false;
        for (unsigned int i = 0; i < uiCount; ++i) pkKeys[i] = SgTextKey();
    }
    FreeKeys();
    m_pkKeys = pkKeys;
    m_uiNumKeys = uiCount;
    return true;
}

bool SgTextKeyExtraData::SetKeys(const SgTextKey* pkKeys, unsigned int uiCount) {
    // When handed its own array with keys, it returns at once, because reallocating first would
    // free the texts it is about to copy.
    if (pkKeys == m_pkKeys && uiCount) return true;
    // A null source is taken as a count of 0, which empties the keys.
    if (!AllocateKeys(pkKeys ? uiCount : 0)) return false;
    for (unsigned int i = 0; i < m_uiNumKeys; ++i) {
        m_pkKeys[i].m_fTime = pkKeys[i].m_fTime;
        m_pkKeys[i].m_pcText = SgCopyCString(pkKeys[i].m_pcText);
    }
    return true;
}

SgObject* SgTextKeyExtraData::CreateClone() {
    SgTextKeyExtraData* pkClone = new SgTextKeyExtraData;
    if (!pkClone) return nullptr;
    CopyMembers(pkClone);
    pkClone->SetKeys(m_pkKeys, m_uiNumKeys);
    return pkClone;
}

void SgTextKeyExtraData::LoadBinary(SgStream& kStream) {
    SgExtraData::LoadBinary(kStream);
    const unsigned int uiCount = kStream.ReadU32();
    // Every key holds at least its time and the length of its text.
    if (!kStream.CheckRemaining(uiCount, 8)) return;
    // A failed allocation marks the stream damaged, since the keys' data is then left unread and
    // the rest of the file would be out of step.
    if (!AllocateKeys(uiCount)) {
        kStream.MarkDamaged();
        return;
    }
    // Reading stops at the first fault; the keys not reached keep time 0 and no text.
    for (unsigned int i = 0; i < m_uiNumKeys && !kStream.HasReadFault(); ++i) {
        m_pkKeys[i].m_fTime = kStream.ReadF32();
        m_pkKeys[i].m_pcText = kStream.LoadCString();
    }
}

void SgTextKeyExtraData::SaveBinary(SgStream& kStream) {
    SgExtraData::SaveBinary(kStream);
    kStream.WriteU32(m_uiNumKeys);
    for (unsigned int i = 0; i < m_uiNumKeys; ++i) {
        kStream.WriteF32(m_pkKeys[i].m_fTime);
        kStream.SaveCString(m_pkKeys[i].m_pcText);
    }
}

bool SgTextKeyExtraData::IsEqual(const SgObject* pkObject) const {
    if (!SgObject::IsEqual(pkObject)) return false;
    const SgTextKeyExtraData* pkOther = SgDynamicCast<SgTextKeyExtraData>(pkObject);
    if (!pkOther || GetData() || pkOther->GetData()) return false;
    // The extra data chained after each object must match too: both absent, or equal by their own
    // IsEqual.
    if (!GetNext() || !pkOther->GetNext()) {
        if (GetNext() || pkOther->GetNext()) return false;
    } else if (!GetNext()->IsEqual(pkOther->GetNext())) {
        return false;
    }
    if (m_uiNumKeys != pkOther->m_uiNumKeys) return false;
    for (unsigned int i = 0; i < m_uiNumKeys; ++i) {
        const SgTextKey& kKey = m_pkKeys[i];
        const SgTextKey& kOtherKey = pkOther->m_pkKeys[i];
        if (kKey.m_fTime != kOtherKey.m_fTime) return false;
        // A missing text equals only another missing text.
        if (!kKey.m_pcText || !kOtherKey.m_pcText) {
            if (kKey.m_pcText || kOtherKey.m_pcText) return false;
        } else if (strcmp(kKey.m_pcText, kOtherKey.m_pcText) != 0) {
            return false;
        }
    }
    return true;
}

void SgTextKeyExtraData::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgExtraData::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerString("m_uiNumKeys", m_uiNumKeys));
}
