/*
 * Implements the dithering property, whose on/off state lives only in bit 0 of the inherited
 * flags. Cloning, comparison and viewer output all go through those flags, with no extra members
 * to copy.
 */
#include "Libraries/SgSDK/render/SgDitherProperty.h"

#include "Libraries/SgSDK/core/SgViewerString.h"

SG_IMPLEMENT_RTTI(SgDitherProperty, SgProperty);

// Dithering starts off, because the default flags are 0 and bit 0 is therefore clear.
SgDitherProperty::SgDitherProperty() { m_usFlags = DEFAULT_FLAGS; }

SgObject* SgDitherProperty::CreateObject() { return new SgDitherProperty; }

SgObject* SgDitherProperty::CreateClone() {
    SgDitherProperty* pkClone = new SgDitherProperty;
    if (!pkClone) return nullptr;
    CopyMembers(pkClone);
    return pkClone;
}

bool SgDitherProperty::IsEqual(const SgObject* pkObject) const {
    if (!SgProperty::IsEqual(pkObject)) return false;
    const SgDitherProperty* pkOther = SgDynamicCast<SgDitherProperty>(pkObject);
    // A failed cast gives false before the dithering bit is read.
    return pkOther && GetDithering() == pkOther->GetDithering();
}

void SgDitherProperty::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgProperty::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerString("m_bDither", GetDithering()));
}
