/*
 * Implements the directional light's creation, cloning, viewer output and world update. Clones
 * copy the stored direction directly, and every world update recomputes it.
 */
#include "Libraries/SgSDK/render/SgDirectionalLight.h"

#include "Libraries/SgSDK/core/SgViewerString.h"

SG_IMPLEMENT_RTTI(SgDirectionalLight, SgLight);

SgObject* SgDirectionalLight::CreateObject() { return new SgDirectionalLight; }

SgObject* SgDirectionalLight::CreateClone() {
    SgDirectionalLight* pkClone = new SgDirectionalLight;
    CopyMembers(pkClone);
    pkClone->m_kWorldDir = m_kWorldDir;
    return pkClone;
}

void SgDirectionalLight::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgLight::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
}

void SgDirectionalLight::UpdateWorldData() {
    SgLight::UpdateWorldData();
    IncRevision();
    // This runs after the base update, so it reads the freshly computed world rotation. Column 0
    // becomes the direction; for example, an identity rotation gives (1, 0, 0).
    GetWorldRotate().GetCol(0, m_kWorldDir);
}
