/*
 * Implements the part every property shares: the flags word in the record, the bit and field
 * helpers, controller updates and the viewer-line formatters that the kinds reuse.
 */
#include "Libraries/SgSDK/render/SgProperty.h"

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgTimeController.h"
#include "Libraries/SgSDK/core/SgViewerString.h"

SG_IMPLEMENT_RTTI(SgProperty, SgObjectNET);

SgProperty::~SgProperty() = default;

void SgProperty::LoadBinary(SgStream& kStream) {
    SgObjectNET::LoadBinary(kStream);
    m_usFlags = kStream.ReadU16();
}

void SgProperty::SaveBinary(SgStream& kStream) {
    SgObjectNET::SaveBinary(kStream);
    kStream.WriteU16(m_usFlags);
}

bool SgProperty::IsEqual(const SgObject* pkObject) const { return SgObjectNET::IsEqual(pkObject); }

void SgProperty::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgObjectNET::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
}

// A bare property has nothing to link, so linking always succeeds.
bool SgProperty::PostLinkObject() { return true; }

void SgProperty::Update(float fTime) {
    // Controllers form a singly linked chain starting at GetControllers; an empty chain does
    // nothing.
    for (SgTimeController* pkController = GetControllers(); pkController; pkController = pkController->GetNext()) {
        pkController->Update(fTime);
    }
}

SgProperty* SgProperty::SetField(unsigned short usValue, unsigned short usMask, unsigned short usShift) {
    // Example: flags 0xF, mask 3, shift 2 and value 1 clear to 0x3, then set to 0x7.
    const unsigned int uiCleared = m_usFlags & ~(static_cast<unsigned int>(usMask) << usShift);
    m_usFlags = static_cast<unsigned short>(uiCleared | (static_cast<unsigned int>(usValue) << usShift));
    // Returns this so that several setters can be chained.
    return this;
}

SgProperty* SgProperty::SetBit(bool bOn, unsigned short usIndex) {
    const unsigned int uiBit = 1u << usIndex;
    m_usFlags = static_cast<unsigned short>(bOn ? (m_usFlags | uiBit) : (m_usFlags & ~uiBit));
    return this;
}

void SgProperty::CopyMembers(SgProperty* pkClone) {
    SgObjectNET::CopyMembers(pkClone);
    pkClone->m_usFlags = m_usFlags;
}

char* SgProperty::ViewerEnum(const char* pcName, unsigned int uiValue, const char* const* apcNames,
                             unsigned int uiCount) {
    // A value of 3 with a count of 3 prints "NULL"; the names array is read only below the count.
    return SgViewerFormat("%s = %s", pcName, uiValue < uiCount ? apcNames[uiValue] : "NULL");
}

char* SgProperty::ViewerColor(const char* pcName, const SgColor& kColor) {
    // Alpha is not printed; the floats reach the variadic formatter as double.
    return SgViewerFormat("%s = (%5.3f,%5.3f,%5.3f)", pcName, static_cast<double>(kColor.r),
                          static_cast<double>(kColor.g), static_cast<double>(kColor.b));
}
