/*
 * Specular-lighting property whose only state beyond the base property is the specular switch read
 * by GetSpecular; creation, cloning, comparison and viewer output each start with the base class.
 */
#include "Libraries/SgSDK/render/SgSpecularProperty.h"

#include "Libraries/SgSDK/core/SgViewerString.h"

SG_IMPLEMENT_RTTI(SgSpecularProperty, SgProperty);

SgSpecularProperty::SgSpecularProperty() { m_usFlags = DEFAULT_FLAGS; }

SgObject* SgSpecularProperty::CreateObject() { return new SgSpecularProperty; }

SgObject* SgSpecularProperty::CreateClone() {
    SgSpecularProperty* pkClone = new SgSpecularProperty;
    if (!pkClone) return nullptr;
    CopyMembers(pkClone);
    return pkClone;
}

// Equal only when the base comparison passes and the other object is also a specular property with
// the same switch.
bool SgSpecularProperty::IsEqual(const SgObject* pkObject) const {
    if (!SgProperty::IsEqual(pkObject)) return false;
    const SgSpecularProperty* pkOther = SgDynamicCast<SgSpecularProperty>(pkObject);
    return pkOther && GetSpecular() == pkOther->GetSpecular();
}

void SgSpecularProperty::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgProperty::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerString("m_bSpec", GetSpecular()));
}
