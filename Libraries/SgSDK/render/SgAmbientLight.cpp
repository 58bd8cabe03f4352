/*
 * An ambient light uses the base light for cloning and viewer lines and adds its own class title
 * to those lines.
 */
#include "Libraries/SgSDK/render/SgAmbientLight.h"

#include "Libraries/SgSDK/core/SgViewerString.h"

SG_IMPLEMENT_RTTI(SgAmbientLight, SgLight);

SgObject* SgAmbientLight::CreateObject() { return new SgAmbientLight; }

SgObject* SgAmbientLight::CreateClone() {
    SgAmbientLight* pkClone = new SgAmbientLight;
    CopyMembers(pkClone);
    return pkClone;
}

void SgAmbientLight::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgLight::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
}
