/*
 * Shading property whose only state is bit 0 of the inherited flags. Comparing and viewer output
 * both go through GetSmooth, and cloning goes through CopyMembers.
 */
#include "Libraries/SgSDK/render/SgShadeProperty.h"

#include "Libraries/SgSDK/core/SgViewerString.h"

SG_IMPLEMENT_RTTI(SgShadeProperty, SgProperty);

// Shading is smooth by default.
SgShadeProperty::SgShadeProperty() { m_usFlags = DEFAULT_FLAGS; }

SgObject* SgShadeProperty::CreateObject() { return new SgShadeProperty; }

SgObject* SgShadeProperty::CreateClone() {
    SgShadeProperty* pkClone = new SgShadeProperty;
    if (!pkClone) return nullptr;
    CopyMembers(pkClone);
    return pkClone;
}

bool SgShadeProperty::IsEqual(const SgObject* pkObject) const {
    if (!SgProperty::IsEqual(pkObject)) return false;
    const SgShadeProperty* pkOther = SgDynamicCast<SgShadeProperty>(pkObject);
    // The comparison ignores every other flag bit.
    return pkOther && GetSmooth() == pkOther->GetSmooth();
}

void SgShadeProperty::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgProperty::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerString("m_bSmooth", GetSmooth()));
}
