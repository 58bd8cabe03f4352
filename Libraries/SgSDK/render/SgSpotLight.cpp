/*
 * Spot light that adds a cone angle and exponent to a point light. It streams only those two
 * values after the point-light record, and it recomputes its world direction from the rotation on
 * each world update instead of storing it.
 */
#include "Libraries/SgSDK/render/SgSpotLight.h"

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"

SG_IMPLEMENT_RTTI(SgSpotLight, SgPointLight);

SgObject* SgSpotLight::CreateObject() { return new SgSpotLight; }

// Copies the direction too, so a clone matches the source before its own first world update.
SgObject* SgSpotLight::CreateClone() {
    SgSpotLight* pkClone = new SgSpotLight;
    CopyMembers(pkClone);
    pkClone->m_kWorldDir = m_kWorldDir;
    pkClone->m_fSpotAngle = m_fSpotAngle;
    pkClone->m_fSpotExponent = m_fSpotExponent;
    return pkClone;
}

// No direction is read; it keeps (1,0,0) until UpdateWorldData sets it from the transform.
void SgSpotLight::LoadBinary(SgStream& kStream) {
    SgPointLight::LoadBinary(kStream);
    m_fSpotAngle = kStream.ReadF32();
    m_fSpotExponent = kStream.ReadF32();
}

void SgSpotLight::SaveBinary(SgStream& kStream) {
    SgPointLight::SaveBinary(kStream);
    kStream.WriteF32(m_fSpotAngle);
    kStream.WriteF32(m_fSpotExponent);
}

bool SgSpotLight::IsEqual(const SgObject* pkObject) const {
    if (!SgPointLight::IsEqual(pkObject)) return false;
    const SgSpotLight* pkOther = SgDynamicCast<SgSpotLight>(pkObject);
    return pkOther && m_fSpotAngle == pkOther->m_fSpotAngle && m_fSpotExponent == pkOther->m_fSpotExponent;
}

void SgSpotLight::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgPointLight::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerFormat("%s = (%g,%g,%g)", "m_kWorldDir", m_kWorldDir.x, m_kWorldDir.y, m_kWorldDir.z));
    kStrings.Add(SgViewerString("m_fSpotAngle", m_fSpotAngle));
    kStrings.Add(SgViewerString("m_fSpotExponent", m_fSpotExponent));
}

// Column 0 of the world rotation becomes the direction; an identity rotation gives (1,0,0), the
// same as the initial value.
void SgSpotLight::UpdateWorldData() {
    SgPointLight::UpdateWorldData();
    IncRevision();
    GetWorldRotate().GetCol(0, m_kWorldDir);
}
