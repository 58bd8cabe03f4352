/*
 * Extra data carrying one heap-owned C string. The object frees the string when it is destroyed or
 * replaced, and each clone gets its own copy. The stream record writes the string after the base
 * extra-data record.
 */
#include "Libraries/SgSDK/core/SgStringExtraData.h"

#include <cstring>

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"

SG_IMPLEMENT_RTTI(SgStringExtraData, SgExtraData);

SgStringExtraData::SgStringExtraData(const char* pcString) { SetValue(pcString); }

SgStringExtraData::~SgStringExtraData() { SgFreeCString(m_pString); }

SgObject* SgStringExtraData::CreateObject() { return new SgStringExtraData; }

SgObject* SgStringExtraData::CreateClone() {
    SgStringExtraData* pkClone = new SgStringExtraData;
    if (!pkClone) return nullptr;
    CopyMembers(pkClone);
    pkClone->m_pString = SgCopyCString(m_pString);
    return pkClone;
}

// The copy is made before the old text is freed, so passing the current value back in still works;
// the size is length plus 4, so "abc" gives 7, and null gives 0.
void SgStringExtraData::SetValue(const char* pcString) {
    char* pcCopy = SgCopyCString(pcString);
    SgFreeCString(m_pString);
    m_pString = pcCopy;
    m_uiSize = m_pString ? static_cast<unsigned int>(strlen(m_pString)) + 4 : 0;
}

void SgStringExtraData::LoadBinary(SgStream& kStream) {
    // The base record comes first, in the order SaveBinary writes it; the old text is freed before
    // the loaded one replaces it.
    SgExtraData::LoadBinary(kStream);
    SgFreeCString(m_pString);
    m_pString = kStream.LoadCString();
}

void SgStringExtraData::SaveBinary(SgStream& kStream) {
    SgExtraData::SaveBinary(kStream);
    kStream.SaveCString(m_pString);
}

bool SgStringExtraData::IsEqual(const SgObject* pkObject) const {
    // Neither the class names nor the next links are compared here.
    const SgStringExtraData* pkOther = SgDynamicCast<SgStringExtraData>(pkObject);
    // Sizes are compared first, so texts of different lengths fail without reaching strcmp; two
    // nulls are equal, one null is not.
    if (!pkOther || m_uiSize != pkOther->m_uiSize) return false;
    if (!m_pString || !pkOther->m_pString) return !m_pString && !pkOther->m_pString;
    return strcmp(m_pString, pkOther->m_pString) == 0;
}

void SgStringExtraData::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgExtraData::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(m_pString ? SgViewerFormat("%s = %s", "m_pString", m_pString)
                           : SgViewerFormat("%s = NULL", "m_pString"));
}
