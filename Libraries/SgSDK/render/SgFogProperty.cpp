/*
 * Defines how a fog property is cloned, streamed, compared and listed for the viewer. The flag
 * word (fog on, fog function) is handled by the base property, and this class adds the depth and
 * the three colour channels. LoadBinary and SaveBinary must keep the same field order: base
 * record, depth, red, green, blue.
 */
#include "Libraries/SgSDK/render/SgFogProperty.h"

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"

SG_IMPLEMENT_RTTI(SgFogProperty, SgProperty);

namespace {
// Viewer names indexed by the fog function value, so their order must follow the FogFunction enum.
constexpr const char* s_apcFunctionNames[SgFogProperty::FOG_MAX_MODES] = {"FOG_Z_LINEAR", "FOG_RANGE_SQ",
                                                                          "FOG_VERTEX_ALPHA"};
}  // namespace

SgFogProperty::SgFogProperty() = default;

SgObject* SgFogProperty::CreateObject() { return new SgFogProperty; }

SgObject* SgFogProperty::CreateClone() {
    SgFogProperty* pkClone = new SgFogProperty;
    if (!pkClone) return nullptr;
    // The base part, flags included, is copied first; the depth and colour are this class's own.
    CopyMembers(pkClone);
    pkClone->m_fDepth = m_fDepth;
    pkClone->m_kColor = m_kColor;
    return pkClone;
}

void SgFogProperty::LoadBinary(SgStream& kStream) {
    // The fields are read in the exact order SaveBinary writes them; any change must be made in
    // both.
    SgProperty::LoadBinary(kStream);
    m_fDepth = kStream.ReadF32();
    m_kColor.r = kStream.ReadF32();
    m_kColor.g = kStream.ReadF32();
    m_kColor.b = kStream.ReadF32();
}

void SgFogProperty::SaveBinary(SgStream& kStream) {
    SgProperty::SaveBinary(kStream);
    kStream.WriteF32(m_fDepth);
    kStream.WriteF32(m_kColor.r);
    kStream.WriteF32(m_kColor.g);
    kStream.WriteF32(m_kColor.b);
}

bool SgFogProperty::IsEqual(const SgObject* pkObject) const {
    if (!SgProperty::IsEqual(pkObject)) return false;
    const SgFogProperty* pkOther = SgDynamicCast<SgFogProperty>(pkObject);
    // Only the masked flag bits are compared, so other flag bits never make two fog properties
    // unequal.
    return pkOther && (m_usFlags & COMPARED_FLAGS) == (pkOther->m_usFlags & COMPARED_FLAGS) &&
           m_fDepth == pkOther->m_fDepth && m_kColor == pkOther->m_kColor;
}

void SgFogProperty::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgProperty::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerString("m_bFog", GetFog()));
    kStrings.Add(ViewerEnum("m_uiFunc", GetFogFunction(), s_apcFunctionNames, FOG_MAX_MODES));
    kStrings.Add(SgViewerString("m_fDepth", m_fDepth));
    kStrings.Add(ViewerColor("m_color", m_kColor));
}
