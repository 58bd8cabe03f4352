/*
 * Implements material colours that draw their index from a counter in SgRenderStateGlobals and
 * raise a revision number on every setter call. Renderers that cached a material compare revisions
 * to tell when to refresh. Streaming writes the SgProperty record, then the four colours as three
 * f32 each, then shininess and alpha. The destructor purges the material from every renderer
 * through SgRendererList.
 */
#include "Libraries/SgSDK/render/SgMaterialProperty.h"

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/render/SgRenderStateGlobals.h"
#include "Libraries/SgSDK/render/SgRendererList.h"

SG_IMPLEMENT_RTTI(SgMaterialProperty, SgProperty);

namespace {

// Fills the colour in place from three f32 values, in the r, g, b order that WriteColor uses.
void ReadColor(SgStream& kStream, SgColor& kColor) {
    kColor.r = kStream.ReadF32();
    kColor.g = kStream.ReadF32();
    kColor.b = kStream.ReadF32();
}

void WriteColor(SgStream& kStream, const SgColor& kColor) {
    kStream.WriteF32(kColor.r);
    kStream.WriteF32(kColor.g);
    kStream.WriteF32(kColor.b);
}

}  // namespace

// Post-increment: after ResetIndexCounter the next material gets index 1 and leaves the counter at
// 2, which GetNextIndex then reports.
SgMaterialProperty::SgMaterialProperty() : m_iIndex(SgRenderStateGlobals::Get().m_iNextMaterialIndex++) {}

SgMaterialProperty::~SgMaterialProperty() { SgRendererList::PurgeMaterial(this); }

SgObject* SgMaterialProperty::CreateObject() { return new SgMaterialProperty; }

// The default constructor gives the clone a fresh index from the counter. Because the fields are
// assigned directly and not through the setters, the clone keeps revision 1. CopyMembers runs
// before the material fields are copied.
SgObject* SgMaterialProperty::CreateClone() {
    SgMaterialProperty* pkClone = new SgMaterialProperty;
    if (!pkClone) return nullptr;
    CopyMembers(pkClone);
    pkClone->m_kAmb = m_kAmb;
    pkClone->m_kDiff = m_kDiff;
    pkClone->m_kSpec = m_kSpec;
    pkClone->m_kEmit = m_kEmit;
    pkClone->m_fShine = m_fShine;
    pkClone->m_fAlpha = m_fAlpha;
    return pkClone;
}

// The fields are assigned directly rather than through the setters, so loading leaves the revision
// unchanged.
void SgMaterialProperty::LoadBinary(SgStream& kStream) {
    SgProperty::LoadBinary(kStream);
    ReadColor(kStream, m_kAmb);
    ReadColor(kStream, m_kDiff);
    ReadColor(kStream, m_kSpec);
    ReadColor(kStream, m_kEmit);
    m_fShine = kStream.ReadF32();
    m_fAlpha = kStream.ReadF32();
}

void SgMaterialProperty::SaveBinary(SgStream& kStream) {
    SgProperty::SaveBinary(kStream);
    WriteColor(kStream, m_kAmb);
    WriteColor(kStream, m_kDiff);
    WriteColor(kStream, m_kSpec);
    WriteColor(kStream, m_kEmit);
    kStream.WriteF32(m_fShine);
    kStream.WriteF32(m_fAlpha);
}

// Index and revision are left out, so two materials with equal colours, shininess and alpha match
// even though their indices differ. The float comparisons are exact.
bool SgMaterialProperty::IsEqual(const SgObject* pkObject) const {
    if (!SgProperty::IsEqual(pkObject)) return false;
    const SgMaterialProperty* pkOther = SgDynamicCast<SgMaterialProperty>(pkObject);
    return pkOther && m_kAmb == pkOther->m_kAmb && m_kDiff == pkOther->m_kDiff && m_kSpec == pkOther->m_kSpec &&
           m_kEmit == pkOther->m_kEmit && m_fShine == pkOther->m_fShine && m_fAlpha == pkOther->m_fAlpha;
}

void SgMaterialProperty::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgProperty::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(ViewerColor("m_amb", m_kAmb));
    kStrings.Add(ViewerColor("m_diff", m_kDiff));
    kStrings.Add(ViewerColor("m_spec", m_kSpec));
    kStrings.Add(ViewerColor("m_emit", m_kEmit));
    kStrings.Add(SgViewerString("m_fShine", m_fShine));
    kStrings.Add(SgViewerString("m_fAlpha", m_fAlpha));
}

// Every setter raises the revision even when the new value equals the old one, so any set call
// makes renderers refresh their copy.
void SgMaterialProperty::SetAmbientColor(const SgColor& kColor) {
    m_kAmb = kColor;
    ++m_uiRevID;
}

void SgMaterialProperty::SetDiffuseColor(const SgColor& kColor) {
    m_kDiff = kColor;
    ++m_uiRevID;
}

void SgMaterialProperty::SetSpecularColor(const SgColor& kColor) {
    m_kSpec = kColor;
    ++m_uiRevID;
}

void SgMaterialProperty::SetEmittance(const SgColor& kColor) {
    m_kEmit = kColor;
    ++m_uiRevID;
}

void SgMaterialProperty::SetShineness(float fShine) {
    m_fShine = fShine;
    ++m_uiRevID;
}

void SgMaterialProperty::SetAlpha(float fAlpha) {
    m_fAlpha = fAlpha;
    ++m_uiRevID;
}

// Reads the counter without advancing it.
int SgMaterialProperty::GetNextIndex() { return SgRenderStateGlobals::Get().m_iNextMaterialIndex; }

// Existing materials keep their indices, so materials made after the reset can repeat them.
void SgMaterialProperty::ResetIndexCounter() { SgRenderStateGlobals::Get().m_iNextMaterialIndex = 1; }
