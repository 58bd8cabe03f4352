/*
 * Streams, clones, compares and lists for the viewer the two vertex-colour modes, source and
 * lighting, on top of the base property record. The modes are kept as raw unsigned values, so the
 * viewer lookup is handed each table's size along with the value.
 */
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"

SG_IMPLEMENT_RTTI(SgVertexColorProperty, SgProperty);

namespace {
// Names in enum order, indexed by the mode value.
constexpr const char* s_apcSourceNames[SgVertexColorProperty::SOURCE_NUM_MODES] = {"SOURCE_IGNORE", "SOURCE_EMISSIVE",
                                                                                   "SOURCE_AMB_DIFF"};
constexpr const char* s_apcLightingNames[SgVertexColorProperty::LIGHTING_NUM_MODES] = {"LIGHTING_E", "LIGHTING_E_A_D"};
}  // namespace

SgObject* SgVertexColorProperty::CreateObject() { return new SgVertexColorProperty; }

SgObject* SgVertexColorProperty::CreateClone() {
    SgVertexColorProperty* pkClone = new SgVertexColorProperty;
    if (!pkClone) return nullptr;
    // CopyMembers carries the base property's state; the two modes are private to this class, so
    // they are copied here by hand.
    CopyMembers(pkClone);
    pkClone->m_eSource = m_eSource;
    pkClone->m_eLighting = m_eLighting;
    return pkClone;
}

void SgVertexColorProperty::LoadBinary(SgStream& kStream) {
    // Load and save must keep the same order: base record, then source, then lighting, so that a
    // saved record reads back field for field.
    SgProperty::LoadBinary(kStream);
    m_eSource = kStream.ReadU32();
    m_eLighting = kStream.ReadU32();
}

void SgVertexColorProperty::SaveBinary(SgStream& kStream) {
    SgProperty::SaveBinary(kStream);
    kStream.WriteU32(m_eSource);
    kStream.WriteU32(m_eLighting);
}

bool SgVertexColorProperty::IsEqual(const SgObject* pkObject) const {
    // The base comparison runs first; the cast then refuses an object of another property class.
    if (!SgProperty::IsEqual(pkObject)) return false;
    const SgVertexColorProperty* pkOther = SgDynamicCast<SgVertexColorProperty>(pkObject);
    // The flags are left to the base comparison, and only the two modes are checked here.
    return pkOther && m_eSource == pkOther->m_eSource && m_eLighting == pkOther->m_eLighting;
}

void SgVertexColorProperty::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgProperty::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(ViewerEnum("m_eSource", m_eSource, s_apcSourceNames, SOURCE_NUM_MODES));
    kStrings.Add(ViewerEnum("m_eLighting", m_eLighting, s_apcLightingNames, LIGHTING_NUM_MODES));
}
