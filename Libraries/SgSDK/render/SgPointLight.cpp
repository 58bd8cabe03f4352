/*
 * Adds three attenuation terms to the light and carries them through cloning, the binary record,
 * comparison and the viewer lines, each time after the base light's part.
 */
#include "Libraries/SgSDK/render/SgPointLight.h"

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"

SG_IMPLEMENT_RTTI(SgPointLight, SgLight);

// Factory that the render registration hands to the stream under this class's RTTI name.
SgObject* SgPointLight::CreateObject() { return new SgPointLight; }

SgObject* SgPointLight::CreateClone() {
    SgPointLight* pkClone = new SgPointLight;
    CopyMembers(pkClone);
    return pkClone;
}

void SgPointLight::CopyMembers(SgPointLight* pkClone) {
    SgLight::CopyMembers(pkClone);
    pkClone->m_fAtten0 = m_fAtten0;
    pkClone->m_fAtten1 = m_fAtten1;
    pkClone->m_fAtten2 = m_fAtten2;
}

void SgPointLight::LoadBinary(SgStream& kStream) {
    SgLight::LoadBinary(kStream);
    // Read in the order SaveBinary writes them; changing one side alone breaks existing records.
    m_fAtten0 = kStream.ReadF32();
    m_fAtten1 = kStream.ReadF32();
    m_fAtten2 = kStream.ReadF32();
}

void SgPointLight::SaveBinary(SgStream& kStream) {
    SgLight::SaveBinary(kStream);
    kStream.WriteF32(m_fAtten0);
    kStream.WriteF32(m_fAtten1);
    kStream.WriteF32(m_fAtten2);
}

bool SgPointLight::IsEqual(const SgObject* pkObject) const {
    if (!SgLight::IsEqual(pkObject)) return false;
    // A null cast result means another kind of object, which compares unequal; the attenuations
    // must match exactly as floats.
    const SgPointLight* pkOther = SgDynamicCast<SgPointLight>(pkObject);
    return pkOther && m_fAtten0 == pkOther->m_fAtten0 && m_fAtten1 == pkOther->m_fAtten1 &&
           m_fAtten2 == pkOther->m_fAtten2;
}

void SgPointLight::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgLight::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerString("m_fAtten0", m_fAtten0));
    kStrings.Add(SgViewerString("m_fAtten1", m_fAtten1));
    kStrings.Add(SgViewerString("m_fAtten2", m_fAtten2));
}

void SgPointLight::UpdateWorldData() {
    SgLight::UpdateWorldData();
    // The revision is raised after the base update, so it follows the new world data.
    IncRevision();
}
