/*
 * Reads, writes, compares and frees arrays of animation keys. For each job it looks up the
 * function table of the key's kind, found from the content and the key type. A load reads the
 * type, checks it against the tables, reads the records and fills their derived values. The
 * channel then takes the array through Replace, which frees the array it held before. Every free
 * goes through SgDeleteKeys, which releases an Euler array's axis arrays before the array itself.
 */
#include "Libraries/SgSDK/animation/SgKeyChannel.h"

#include <cstdio>

#include "Libraries/SgSDK/animation/SgEulerRotKey.h"
#include "Libraries/SgSDK/animation/SgKeyFunctionTables.h"
#include "Libraries/SgSDK/core/SgStream.h"

SgAnimKey* SgLoadKeyRecords(SgStream& kStream, unsigned int uiContent, unsigned int uiCount, unsigned int& ruiType,
                            const char* pcRecord) {
    ruiType = kStream.ReadU32();
    // The type is read before any check, so it is consumed even for a count of 0 and ruiType is
    // set on every path.
    if (kStream.HasReadFault() || uiCount == 0) return nullptr;
    // The tables hold nothing to call for these; reading on would lose step with the file.
    if (ruiType >= SG_KEY_TYPE_COUNT) {
        SgReportKeyDamage(kStream, pcRecord, "key type above 4");
        return nullptr;
    }
    const SgKeyFunctions* pkFunctions = SgKeyFunctionTables::Find(uiContent, ruiType);
    if (!pkFunctions) {
        SgReportKeyDamage(kStream, pcRecord, "no such key kind");
        return nullptr;
    }
    // A non-zero count of keys of the none type is damage, because that kind has no records to
    // read.
    if (ruiType == SG_KEY_NONE) {
        SgReportKeyDamage(kStream, pcRecord, "keys of type none");
        return nullptr;
    }
    SgAnimKey* pkKeys = pkFunctions->m_pfnLoadKeys(kStream, uiCount);
    // Derived values such as TCB tangents are not in the file; they are computed once here.
    if (pkKeys && pkFunctions->m_pfnFillDerivedValues) pkFunctions->m_pfnFillDerivedValues(pkKeys, uiCount);
    return pkKeys;
}

void SgSaveKeyRecords(SgStream& kStream, unsigned int uiContent, const SgAnimKey* pkKeys, unsigned int uiCount,
                      unsigned int uiType) {
    // The type is written even when no table or array is found.
    kStream.WriteU32(uiType);
    const SgKeyFunctions* pkFunctions = SgKeyFunctionTables::Find(uiContent, uiType);
    if (pkFunctions && pkKeys) pkFunctions->m_pfnSaveKeys(kStream, pkKeys, uiCount);
}

void SgDeleteKeys(unsigned int uiContent, unsigned int uiType, SgAnimKey* pkKeys, unsigned int uiCount) {
    if (!pkKeys) return;
    // Euler keys own separate axis arrays, which are released first, while the records that point
    // to them still exist.
    if (uiContent == SG_KEYS_ROT && uiType == SG_KEY_EULER) {
        SgEulerRotKey* pkEuler = static_cast<SgEulerRotKey*>(pkKeys);
        for (unsigned int i = 0; i < uiCount; ++i) pkEuler[i].DeleteAxes();
    }
    const SgKeyFunctions* pkFunctions = SgKeyFunctionTables::Find(uiContent, uiType);
    // A none-typed array, or one whose kind has no table, is freed as a raw block.
    if (pkFunctions && uiType != SG_KEY_NONE) {
        pkFunctions->m_pfnDeleteKeyArray(pkKeys);
    } else {
        // Every array is one block, whatever became of the tables since it was made.
        SgKeyArrayBlock::Free(pkKeys);
    }
}

void SgKeyChannel::Load(SgStream& kStream, unsigned int uiContent, const char* pcRecord) {
    const unsigned int uiCount = kStream.ReadU32();
    // A count of 0 reads no type and leaves the channel untouched.
    if (uiCount == 0 || kStream.HasReadFault()) return;
    unsigned int uiType = 0;
    SgAnimKey* pkKeys = SgLoadKeyRecords(kStream, uiContent, uiCount, uiType, pcRecord);
    Replace(uiContent, pkKeys, uiCount, uiType);
}

void SgKeyChannel::Save(SgStream& kStream, unsigned int uiContent) const {
    kStream.WriteU32(m_uiNumKeys);
    // No type is written for 0 keys, which matches Load: after a count of 0 it reads no type.
    if (m_uiNumKeys != 0) SgSaveKeyRecords(kStream, uiContent, m_pkKeys, m_uiNumKeys, m_uiKeyType);
}

bool SgKeyChannel::IsEqual(const SgKeyChannel& kOther, unsigned int uiContent) const {
    if (m_uiNumKeys != kOther.m_uiNumKeys || m_uiKeyType != kOther.m_uiKeyType) return false;
    if (m_uiNumKeys == 0) return true;
    // With equal counts, a missing array is equal only to another missing array.
    if (!m_pkKeys || !kOther.m_pkKeys) return m_pkKeys == kOther.m_pkKeys;
    const SgKeyFunctions* pkFunctions = SgKeyFunctionTables::Find(uiContent, m_uiKeyType);
    // If the kind has no key comparison, the channels count as different.
    if (!pkFunctions || !pkFunctions->m_pfnIsKeyEqual) return false;
    for (unsigned int i = 0; i < m_uiNumKeys; ++i) {
        if (!pkFunctions->m_pfnIsKeyEqual(SgKeyAt(m_pkKeys, i), SgKeyAt(kOther.m_pkKeys, i))) return false;
    }
    return true;
}

void SgKeyChannel::Replace(unsigned int uiContent, SgAnimKey* pkKeys, unsigned int uiCount, unsigned int uiType) {
    // This is skipped when the array is handed back to its own channel, so taking it again does
    // not free it.
    if (pkKeys != m_pkKeys) SgDeleteKeys(uiContent, m_uiKeyType, m_pkKeys, m_uiNumKeys);
    if (!pkKeys || uiCount == 0) {
        // The block knows how many records it holds, so an Euler array's axes go with it too.
        if (pkKeys) SgDeleteKeys(uiContent, uiType, pkKeys, SgKeyArrayBlock::GetCount(pkKeys));
        m_uiNumKeys = 0;
        m_pkKeys = nullptr;
        m_uiKeyType = 0;
        return;
    }
    m_uiNumKeys = uiCount;
    m_pkKeys = pkKeys;
    m_uiKeyType = uiType;
}

void SgReportKeyDamage(SgStream& kStream, const char* pcRecord, const char* pcWhat) {
    char acPlace[40];
    // The read offset at the time of the report places the damage in the file; "offset " plus any
    // size_t fits in 40 bytes.
    snprintf(acPlace, sizeof acPlace, "offset %zu", kStream.GetReadOffset());
    kStream.ReportDamage(pcRecord, acPlace, pcWhat);
}
