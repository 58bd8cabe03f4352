/*
 * Gives every light its shared colour state and carries it through cloning, streaming, comparison
 * and the viewer. The copy, load, save, compare and viewer methods each hand the call to
 * SgDynamicEffect first, then handle the dimmer and the ambient, diffuse and specular colours in
 * one fixed order. That order keeps the bytes SaveBinary writes in the same layout LoadBinary
 * reads. The destructor purges the light from the renderer list.
 */
#include "Libraries/SgSDK/render/SgLight.h"

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/render/SgRendererList.h"

SG_IMPLEMENT_RTTI(SgLight, SgDynamicEffect);

namespace {

// Reads only r, g and b, as three consecutive f32 values; SaveColor writes the same three in the
// same order.
SgColor LoadColor(SgStream& kStream) {
    float afValues[3];
    kStream.ReadF32Array(afValues, 3);
    return SgColor(afValues[0], afValues[1], afValues[2]);
}

void SaveColor(SgStream& kStream, const SgColor& kColor) {
    const float afValues[3] = {kColor.r, kColor.g, kColor.b};
    kStream.WriteF32Array(afValues, 3);
}

// Each channel shows with three decimals, so an orange diffuse colour reads as "m_kDiff =
// (1.000,0.500,0.000)".
char* ColorLine(const char* pcName, const SgColor& kColor) {
    return SgViewerFormat("%s = (%5.3f,%5.3f,%5.3f)", pcName, kColor.r, kColor.g, kColor.b);
}

}  // namespace

SgLight::~SgLight() { SgRendererList::PurgeEffect(this); }

void SgLight::CopyMembers(SgLight* pkClone) {
    SgDynamicEffect::CopyMembers(pkClone);
    pkClone->m_fDimmer = m_fDimmer;
    pkClone->m_kAmb = m_kAmb;
    pkClone->m_kDiff = m_kDiff;
    pkClone->m_kSpec = m_kSpec;
}

void SgLight::LoadBinary(SgStream& kStream) {
    SgDynamicEffect::LoadBinary(kStream);
    m_fDimmer = kStream.ReadF32();
    m_kAmb = LoadColor(kStream);
    m_kDiff = LoadColor(kStream);
    m_kSpec = LoadColor(kStream);
}

void SgLight::SaveBinary(SgStream& kStream) {
    SgDynamicEffect::SaveBinary(kStream);
    kStream.WriteF32(m_fDimmer);
    SaveColor(kStream, m_kAmb);
    SaveColor(kStream, m_kDiff);
    SaveColor(kStream, m_kSpec);
}

// The cast returns null for an object that passed the base test but is not a light. The dimmer and
// colours are compared exactly with ==, so values that differ only by rounding count as unequal.
bool SgLight::IsEqual(const SgObject* pkObject) const {
    if (!SgDynamicEffect::IsEqual(pkObject)) return false;
    const SgLight* pkOther = SgDynamicCast<SgLight>(pkObject);
    return pkOther && m_fDimmer == pkOther->m_fDimmer && m_kAmb == pkOther->m_kAmb && m_kDiff == pkOther->m_kDiff &&
           m_kSpec == pkOther->m_kSpec;
}

// The title line comes after the base strings, so each class's fields appear under its own name.
void SgLight::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgDynamicEffect::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerString("m_fDimmer", m_fDimmer));
    kStrings.Add(ColorLine("m_kAmb", m_kAmb));
    kStrings.Add(ColorLine("m_kDiff", m_kDiff));
    kStrings.Add(ColorLine("m_kSpec", m_kSpec));
}
