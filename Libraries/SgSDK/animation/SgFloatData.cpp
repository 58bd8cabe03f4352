/*
 * Holds one channel of float keys and streams, compares, frees and extends it through SgKeyChannel
 * with the float content. CreateClone returns the object itself, so every controller cloned from
 * one owner reads and edits the same keys.
 */
#include "Libraries/SgSDK/animation/SgFloatData.h"

#include "Libraries/SgSDK/animation/SgAnimKeyRange.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"

SG_IMPLEMENT_RTTI(SgFloatData, SgObject);

SgFloatData::~SgFloatData() { m_kKeys.Delete(SG_KEYS_FLOAT); }

SgObject* SgFloatData::CreateObject() { return new SgFloatData; }

// No copy is made: a clone gets this same object.
SgObject* SgFloatData::CreateClone() { return this; }

void SgFloatData::LoadBinary(SgStream& kStream) {
    SgObject::LoadBinary(kStream);
    m_kKeys.Load(kStream, SG_KEYS_FLOAT, ms_RTTI.GetName());
}

void SgFloatData::SaveBinary(SgStream& kStream) {
    SgObject::SaveBinary(kStream);
    m_kKeys.Save(kStream, SG_KEYS_FLOAT);
}

bool SgFloatData::IsEqual(const SgObject* pkObject) const {
    if (!SgObject::IsEqual(pkObject)) return false;
    // The cast relies on the base comparison having turned away objects of other classes.
    return m_kKeys.IsEqual(static_cast<const SgFloatData*>(pkObject)->m_kKeys, SG_KEYS_FLOAT);
}

void SgFloatData::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgObject::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerString("m_uiNumKeys", m_kKeys.m_uiNumKeys));
}

void SgFloatData::InsertKeysAtRange(const SgAnimRange& kRange) {
    // With no keys there is no curve to sample at the range's ends, so nothing is inserted.
    if (m_kKeys.m_uiNumKeys == 0 || !m_kKeys.m_pkKeys) return;
    SgInsertKeysAtRange(SG_KEYS_FLOAT, m_kKeys.m_uiKeyType, m_kKeys.m_pkKeys, m_kKeys.m_uiNumKeys, kRange);
}
