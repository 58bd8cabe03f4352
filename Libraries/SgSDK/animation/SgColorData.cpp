/*
 * Holds one colour key channel as a scene-file object. Its key array is freed, loaded, saved and
 * compared through m_kKeys, always with the colour content, so that the colour entries of the key
 * function tables handle the records.
 */
#include "Libraries/SgSDK/animation/SgColorData.h"

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"

SG_IMPLEMENT_RTTI(SgColorData, SgObject);

// The content is passed so that Delete frees the records through the colour kinds' table entries.
SgColorData::~SgColorData() { m_kKeys.Delete(SG_KEYS_COLOR); }

SgObject* SgColorData::CreateObject() { return new SgColorData; }

// Returns this object itself rather than a new one, so every clone shares the same keys and the
// same lifetime.
SgObject* SgColorData::CreateClone() { return this; }

void SgColorData::LoadBinary(SgStream& kStream) {
    SgObject::LoadBinary(kStream);
    m_kKeys.Load(kStream, SG_KEYS_COLOR, ms_RTTI.GetName());
}

void SgColorData::SaveBinary(SgStream& kStream) {
    SgObject::SaveBinary(kStream);
    m_kKeys.Save(kStream, SG_KEYS_COLOR);
}

bool SgColorData::IsEqual(const SgObject* pkObject) const {
    if (!SgObject::IsEqual(pkObject)) return false;
    // The static_cast is reached only after SgObject::IsEqual returned true.
    return m_kKeys.IsEqual(static_cast<const SgColorData*>(pkObject)->m_kKeys, SG_KEYS_COLOR);
}

// The viewer shows only the title and the key count, not the keys.
void SgColorData::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgObject::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerString("m_uiNumKeys", m_kKeys.m_uiNumKeys));
}
