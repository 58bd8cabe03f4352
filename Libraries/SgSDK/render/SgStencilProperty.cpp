/*
 * Stencil property holding an enable switch, test function, reference, mask, three actions and a
 * draw mode as plain unsigned values. Clone, stream, compare and viewer code each handle them in
 * one fixed member order, and the name tables below are used only for the viewer.
 */
#include "Libraries/SgSDK/render/SgStencilProperty.h"

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"

SG_IMPLEMENT_RTTI(SgStencilProperty, SgProperty);

namespace {
// Name tables indexed by the enum values; each is sized by its MAX entry, so adding an enumerator
// needs a matching name here.
constexpr const char* s_apcTestNames[SgStencilProperty::TEST_MAX] = {
    "TEST_NEVER",   "TEST_LESS",     "TEST_EQUAL",        "TEST_LESSEQUAL",
    "TEST_GREATER", "TEST_NOTEQUAL", "TEST_GREATEREQUAL", "TEST_ALWAYS",
};
constexpr const char* s_apcActionNames[SgStencilProperty::ACTION_MAX] = {
    "ACTION_KEEP", "ACTION_ZERO", "ACTION_REPLACE", "ACTION_INCREMENT", "ACTION_DECREMENT", "ACTION_INVERT",
};
constexpr const char* s_apcDrawModeNames[SgStencilProperty::DRAW_MAX] = {"DRAW_CCW_OR_BOTH", "DRAW_CCW", "DRAW_CW",
                                                                         "DRAW_BOTH"};
}  // namespace

SgObject* SgStencilProperty::CreateObject() { return new SgStencilProperty; }

// The base members come through CopyMembers; the eight stencil members are copied by hand, so a
// new member must be added here as well as in streaming and IsEqual.
SgObject* SgStencilProperty::CreateClone() {
    SgStencilProperty* pkClone = new SgStencilProperty;
    if (!pkClone) return nullptr;
    CopyMembers(pkClone);
    pkClone->m_bEnable = m_bEnable;
    pkClone->m_eTest = m_eTest;
    pkClone->m_uiRef = m_uiRef;
    pkClone->m_uiMask = m_uiMask;
    pkClone->m_eFailAct = m_eFailAct;
    pkClone->m_eZFailAct = m_eZFailAct;
    pkClone->m_ePassAct = m_ePassAct;
    pkClone->m_eDrawMode = m_eDrawMode;
    return pkClone;
}

// Reads in exactly the order SaveBinary writes; any non-zero enable byte counts as on.
void SgStencilProperty::LoadBinary(SgStream& kStream) {
    SgProperty::LoadBinary(kStream);
    m_bEnable = kStream.ReadU8() != 0;
    m_eTest = kStream.ReadU32();
    m_uiRef = kStream.ReadU32();
    m_uiMask = kStream.ReadU32();
    m_eFailAct = kStream.ReadU32();
    m_eZFailAct = kStream.ReadU32();
    m_ePassAct = kStream.ReadU32();
    m_eDrawMode = kStream.ReadU32();
}

void SgStencilProperty::SaveBinary(SgStream& kStream) {
    SgProperty::SaveBinary(kStream);
    kStream.WriteU8(m_bEnable ? 1 : 0);
    kStream.WriteU32(m_eTest);
    kStream.WriteU32(m_uiRef);
    kStream.WriteU32(m_uiMask);
    kStream.WriteU32(m_eFailAct);
    kStream.WriteU32(m_eZFailAct);
    kStream.WriteU32(m_ePassAct);
    kStream.WriteU32(m_eDrawMode);
}

// A non-stencil object, or one whose base comparison fails, is never equal.
bool SgStencilProperty::IsEqual(const SgObject* pkObject) const {
    if (!SgProperty::IsEqual(pkObject)) return false;
    const SgStencilProperty* pkOther = SgDynamicCast<SgStencilProperty>(pkObject);
    return pkOther && m_bEnable == pkOther->m_bEnable && m_eTest == pkOther->m_eTest && m_uiRef == pkOther->m_uiRef &&
           m_uiMask == pkOther->m_uiMask && m_eFailAct == pkOther->m_eFailAct && m_eZFailAct == pkOther->m_eZFailAct &&
           m_ePassAct == pkOther->m_ePassAct && m_eDrawMode == pkOther->m_eDrawMode;
}

// Numeric members are listed first, then the enum members by name through their tables and counts.
void SgStencilProperty::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgProperty::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerString("m_bEnable", m_bEnable));
    kStrings.Add(SgViewerString("m_uiRef", m_uiRef));
    kStrings.Add(SgViewerString("m_uiMask", m_uiMask));
    kStrings.Add(ViewerEnum("m_eTest", m_eTest, s_apcTestNames, TEST_MAX));
    kStrings.Add(ViewerEnum("m_eFailAct", m_eFailAct, s_apcActionNames, ACTION_MAX));
    kStrings.Add(ViewerEnum("m_eZFailAct", m_eZFailAct, s_apcActionNames, ACTION_MAX));
    kStrings.Add(ViewerEnum("m_ePassAct", m_ePassAct, s_apcActionNames, ACTION_MAX));
    kStrings.Add(ViewerEnum("m_eDrawMode", m_eDrawMode, s_apcDrawModeNames, DRAW_MAX));
}
