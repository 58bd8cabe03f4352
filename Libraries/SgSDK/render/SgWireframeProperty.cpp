/*
 * Keeps its whole state in flag bit 0 of the base flags, so cloning needs only the base copy and
 * no stream methods are overridden.
 */
#include "Libraries/SgSDK/render/SgWireframeProperty.h"

#include "Libraries/SgSDK/core/SgViewerString.h"

SG_IMPLEMENT_RTTI(SgWireframeProperty, SgProperty);

// Flags start at DEFAULT_FLAGS, 0, so a new property draws filled.
SgWireframeProperty::SgWireframeProperty() { m_usFlags = DEFAULT_FLAGS; }

SgObject* SgWireframeProperty::CreateObject() { return new SgWireframeProperty; }

SgObject* SgWireframeProperty::CreateClone() {
    SgWireframeProperty* pkClone = new SgWireframeProperty;
    if (!pkClone) return nullptr;
    CopyMembers(pkClone);
    return pkClone;
}

bool SgWireframeProperty::IsEqual(const SgObject* pkObject) const {
    if (!SgProperty::IsEqual(pkObject)) return false;
    const SgWireframeProperty* pkOther = SgDynamicCast<SgWireframeProperty>(pkObject);
    // Only bit 0 is checked here, not the whole flag word.
    return pkOther && GetWireframe() == pkOther->GetWireframe();
}

void SgWireframeProperty::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgProperty::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerString("m_bWireframe", GetWireframe()));
}
