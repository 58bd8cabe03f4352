/*
 * Holds two flag bits, depth test and depth write, and a test function kept outside the flags. The
 * function is streamed only from TEST_FUNCTION_VERSION on; load and save check the same version,
 * so an older file leaves the default TEST_LESSEQUAL in place.
 */
#include "Libraries/SgSDK/render/SgZBufferProperty.h"

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"

SG_IMPLEMENT_RTTI(SgZBufferProperty, SgProperty);

namespace {
constexpr const char* s_apcZBufferTestNames[SgZBufferProperty::TEST_MAX_MODES] = {
    "TEST_ALWAYS",  "TEST_LESS",     "TEST_EQUAL",        "TEST_LESSEQUAL",
    "TEST_GREATER", "TEST_NOTEQUAL", "TEST_GREATEREQUAL", "TEST_NEVER",
};
}  // namespace

// DEFAULT_FLAGS 0x0003 sets bits 0 and 1, so both testing and writing start on.
SgZBufferProperty::SgZBufferProperty() { m_usFlags = DEFAULT_FLAGS; }

SgObject* SgZBufferProperty::CreateObject() { return new SgZBufferProperty; }

SgObject* SgZBufferProperty::CreateClone() {
    SgZBufferProperty* pkClone = new SgZBufferProperty;
    if (!pkClone) return nullptr;
    CopyMembers(pkClone);
    pkClone->m_eTest = m_eTest;
    return pkClone;
}

void SgZBufferProperty::LoadBinary(SgStream& kStream) {
    SgProperty::LoadBinary(kStream);
    // For an older file no u32 is read, and the next record starts right after the property
    // record.
    if (kStream.GetFileVersion() >= TEST_FUNCTION_VERSION) m_eTest = kStream.ReadU32();
}

void SgZBufferProperty::SaveBinary(SgStream& kStream) {
    SgProperty::SaveBinary(kStream);
    // Must match the check in LoadBinary, or an older file written here would carry four bytes its
    // reader never consumes.
    if (kStream.GetFileVersion() >= TEST_FUNCTION_VERSION) kStream.WriteU32(m_eTest);
}

bool SgZBufferProperty::IsEqual(const SgObject* pkObject) const {
    if (!SgProperty::IsEqual(pkObject)) return false;
    const SgZBufferProperty* pkOther = SgDynamicCast<SgZBufferProperty>(pkObject);
    // COMPARED_FLAGS 0x0003 keeps bits 0 and 1; for example, flags 0x0007 and 0x0003 pass this
    // step alike.
    return pkOther && (m_usFlags & COMPARED_FLAGS) == (pkOther->m_usFlags & COMPARED_FLAGS) &&
           m_eTest == pkOther->m_eTest;
}

void SgZBufferProperty::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgProperty::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerString("m_bZTest", GetZBufferTest()));
    kStrings.Add(SgViewerString("m_bZWrite", GetZBufferWrite()));
    kStrings.Add(ViewerEnum("m_eTest", m_eTest, s_apcZBufferTestNames, TEST_MAX_MODES));
}
