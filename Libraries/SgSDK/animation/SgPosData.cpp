/*
 * Implements the shared position-key object. The destructor frees the key channel as position
 * keys, and cloning hands back the same object. Load, save, compare and viewer output each pass
 * through the SgObject base first and then through the key channel tagged SG_KEYS_POS.
 * InsertKeysAtRange forwards to SgInsertKeysAtRange only when the channel holds an array with
 * keys.
 */
#include "Libraries/SgSDK/animation/SgPosData.h"

#include "Libraries/SgSDK/animation/SgAnimKeyRange.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"

SG_IMPLEMENT_RTTI(SgPosData, SgObject);

SgPosData::~SgPosData() { m_kKeys.Delete(SG_KEYS_POS); }

SgObject* SgPosData::CreateObject() { return new SgPosData; }

SgObject* SgPosData::CreateClone() { return this; }

void SgPosData::LoadBinary(SgStream& kStream) {
    // The base record is read first, because the key count, type and key records follow it in the
    // stream.
    SgObject::LoadBinary(kStream);
    m_kKeys.Load(kStream, SG_KEYS_POS, ms_RTTI.GetName());
}

void SgPosData::SaveBinary(SgStream& kStream) {
    SgObject::SaveBinary(kStream);
    m_kKeys.Save(kStream, SG_KEYS_POS);
}

bool SgPosData::IsEqual(const SgObject* pkObject) const {
    if (!SgObject::IsEqual(pkObject)) return false;
    return m_kKeys.IsEqual(static_cast<const SgPosData*>(pkObject)->m_kKeys, SG_KEYS_POS);
}

void SgPosData::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgObject::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerString("m_uiNumKeys", m_kKeys.m_uiNumKeys));
}

void SgPosData::InsertKeysAtRange(const SgAnimRange& kRange) {
    // An empty channel or a null array returns without touching anything.
    if (m_kKeys.m_uiNumKeys == 0 || !m_kKeys.m_pkKeys) return;
    SgInsertKeysAtRange(SG_KEYS_POS, m_kKeys.m_uiKeyType, m_kKeys.m_pkKeys, m_kKeys.m_uiNumKeys, kRange);
}
