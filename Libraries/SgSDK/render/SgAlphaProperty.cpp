/*
 * Implements the alpha property's cloning, streaming, comparison and viewer lines. The flag bits
 * live in the base's m_usFlags, and the two extra members are handled in each method. The test
 * reference is streamed but the sorter priority is not, so a load resets it. Equality ignores the
 * no-sort hint.
 */
#include "Libraries/SgSDK/render/SgAlphaProperty.h"

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"

SG_IMPLEMENT_RTTI(SgAlphaProperty, SgProperty);

namespace {
// The names follow the enum order, so a blend mode indexes its own name.
constexpr const char* s_apcBlendNames[SgAlphaProperty::ALPHA_MAX_MODES] = {
    "ALPHA_ONE",       "ALPHA_ZERO",         "ALPHA_SRCCOLOR",    "ALPHA_INVSRCCOLOR",
    "ALPHA_DESTCOLOR", "ALPHA_INVDESTCOLOR", "ALPHA_SRCALPHA",    "ALPHA_INVSRCALPHA",
    "ALPHA_DESTALPHA", "ALPHA_INVDESTALPHA", "ALPHA_SRCALPHASAT",
};
}  // namespace

SgAlphaProperty::SgAlphaProperty() { m_usFlags = DEFAULT_FLAGS; }

SgObject* SgAlphaProperty::CreateObject() { return new SgAlphaProperty; }

SgObject* SgAlphaProperty::CreateClone() {
    SgAlphaProperty* pkClone = new SgAlphaProperty;
    if (!pkClone) return nullptr;
    CopyMembers(pkClone);
    // CopyMembers covers the base members; the two fields of this class are copied here.
    pkClone->m_ucAlphaTestRef = m_ucAlphaTestRef;
    pkClone->m_iSorterPriority = m_iSorterPriority;
    return pkClone;
}

void SgAlphaProperty::LoadBinary(SgStream& kStream) {
    SgProperty::LoadBinary(kStream);
    m_ucAlphaTestRef = kStream.ReadU8();
    // The priority has no place in the record, so a loaded property goes back to 1 and loses any
    // value set before.
    m_iSorterPriority = 1;
}

void SgAlphaProperty::SaveBinary(SgStream& kStream) {
    SgProperty::SaveBinary(kStream);
    kStream.WriteU8(m_ucAlphaTestRef);
}

bool SgAlphaProperty::IsEqual(const SgObject* pkObject) const {
    if (!SgProperty::IsEqual(pkObject)) return false;
    const SgAlphaProperty* pkOther = SgDynamicCast<SgAlphaProperty>(pkObject);
    // Masking with COMPARED_FLAGS lets two properties that differ only in the no-sort hint compare
    // equal.
    return pkOther && (m_usFlags & COMPARED_FLAGS) == (pkOther->m_usFlags & COMPARED_FLAGS) &&
           m_ucAlphaTestRef == pkOther->m_ucAlphaTestRef && m_iSorterPriority == pkOther->m_iSorterPriority;
}

void SgAlphaProperty::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgProperty::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerString("m_bAlpha", GetAlphaBlending()));
    // Only blending and the destination factor are shown; the source factor and the test settings
    // are not listed.
    kStrings.Add(ViewerEnum("m_destBlend", GetDestBlendMode(), s_apcBlendNames, ALPHA_MAX_MODES));
}

const char* SgAlphaProperty::GetBlendModeName(unsigned int uiMode) {
    // Modes 0 to 10 have names; 11 and above give null.
    return uiMode < ALPHA_MAX_MODES ? s_apcBlendNames[uiMode] : nullptr;
}
