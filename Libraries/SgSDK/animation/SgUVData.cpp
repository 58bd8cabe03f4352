/*
 * Holds the four float key channels of a UV animation and the values last applied to the
 * coordinates. The channels are streamed and compared in channel order. The object is never
 * copied, so every controller cloned from one keeps the same keys and applied values.
 */
#include "Libraries/SgSDK/animation/SgUVData.h"

#include "Libraries/SgSDK/animation/SgAnimKeyRange.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"

SG_IMPLEMENT_RTTI(SgUVData, SgObject);

SgUVData::~SgUVData() {
    // Each channel frees its keys as float keys, the only type this object holds.
    for (SgKeyChannel& kChannel : m_akChannels) kChannel.Delete(SG_KEYS_FLOAT);
}

SgObject* SgUVData::CreateObject() { return new SgUVData; }

// Returning this makes the cloned controller point at the same keys and applied values.
SgObject* SgUVData::CreateClone() { return this; }

void SgUVData::LoadBinary(SgStream& kStream) {
    SgObject::LoadBinary(kStream);
    for (SgKeyChannel& kChannel : m_akChannels) {
        kChannel.Load(kStream, SG_KEYS_FLOAT, ms_RTTI.GetName());
        // Reading stops at the first fault; later channels stay empty.
        if (kStream.HasReadFault()) return;
    }
}

void SgUVData::SaveBinary(SgStream& kStream) {
    SgObject::SaveBinary(kStream);
    for (const SgKeyChannel& kChannel : m_akChannels) kChannel.Save(kStream, SG_KEYS_FLOAT);
}

bool SgUVData::IsEqual(const SgObject* pkObject) const {
    if (!SgObject::IsEqual(pkObject)) return false;
    const SgUVData* pkOther = SgDynamicCast<SgUVData>(pkObject);
    if (!pkOther) return false;
    for (unsigned int i = 0; i < CHANNEL_COUNT; ++i) {
        if (!m_akChannels[i].IsEqual(pkOther->m_akChannels[i], SG_KEYS_FLOAT)) return false;
    }
    return true;
}

void SgUVData::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgObject::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerString("m_uiNumUOffsetKeys", m_akChannels[U_OFFSET].m_uiNumKeys));
    kStrings.Add(SgViewerString("m_uiNumUTilingKeys", m_akChannels[U_TILING].m_uiNumKeys));
    kStrings.Add(SgViewerString("m_uiNumVOffsetKeys", m_akChannels[V_OFFSET].m_uiNumKeys));
    kStrings.Add(SgViewerString("m_uiNumVTilingKeys", m_akChannels[V_TILING].m_uiNumKeys));
}

void SgUVData::ReplaceKeys(Channel eChannel, SgAnimKey* pkKeys, unsigned int uiCount, unsigned int uiType) {
    m_akChannels[eChannel].Replace(SG_KEYS_FLOAT, pkKeys, uiCount, uiType);
}

void SgUVData::InsertKeysAtRange(const SgAnimRange& kRange) {
    for (SgKeyChannel& kChannel : m_akChannels) {
        // Channels without keys get none inserted.
        if (kChannel.m_uiNumKeys == 0 || !kChannel.m_pkKeys) continue;
        SgInsertKeysAtRange(SG_KEYS_FLOAT, kChannel.m_uiKeyType, kChannel.m_pkKeys, kChannel.m_uiNumKeys, kRange);
    }
}

// The applied values are not streamed or compared, so a loaded object starts from its initializer
// values, which are the same as these.
void SgUVData::ResetAppliedValues() {
    m_afApplied[U_OFFSET] = 0.0f;
    m_afApplied[V_OFFSET] = 0.0f;
    m_afApplied[U_TILING] = 1.0f;
    m_afApplied[V_TILING] = 1.0f;
}
