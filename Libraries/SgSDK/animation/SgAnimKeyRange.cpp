/*
 * Cuts key arrays to a time range and adds keys at a range's ends, working through each kind's
 * entry in the key function tables. Euler rotations are handled by axis: copying builds one Euler
 * record whose three float axes are each cut by a recursive call, and inserting recurses into
 * every record's non-empty float axes. Other kinds are counted in a first pass, allocated once,
 * then copied in a second pass with their times shifted so that the range starts at 0.
 */
#include "Libraries/SgSDK/animation/SgAnimKeyRange.h"

#include "Libraries/SgSDK/animation/SgEulerRotKey.h"
#include "Libraries/SgSDK/animation/SgKeyFunctionTables.h"

namespace {

// Only the source's first record is read. Its axis order is kept and each axis is cut on its own,
// so one axis can come out empty while others keep keys.
void CopyEulerInRange(const SgEulerRotKey& kSource, const SgAnimRange& kRange, SgAnimKey*& rpkNewKeys,
                      unsigned int& ruiNewCount) {
    const SgKeyFunctions* pkEuler = SgKeyFunctionTables::Find(SG_KEYS_ROT, SG_KEY_EULER);
    SgAnimKey* pkNew = pkEuler ? pkEuler->m_pfnCreateKeyArray(1) : nullptr;
    if (!pkNew) return;
    SgEulerRotKey& kCopy = *static_cast<SgEulerRotKey*>(pkNew);
    kCopy.m_uiAxisOrder = kSource.m_uiAxisOrder;
    for (unsigned int uiAxis = 0; uiAxis < SgEulerRotKey::AXIS_COUNT; ++uiAxis) {
        SgCopyKeysInRange(SG_KEYS_FLOAT, kSource.m_auiKeyType[uiAxis], kSource.m_apkKeys[uiAxis],
                          kSource.m_auiNumKeys[uiAxis], kRange, kCopy.m_apkKeys[uiAxis], kCopy.m_auiNumKeys[uiAxis]);
        // An axis left without keys is empty in every field, as one read from a file.
        kCopy.m_auiKeyType[uiAxis] = kCopy.m_auiNumKeys[uiAxis] ? kSource.m_auiKeyType[uiAxis] : 0;
    }
    // The record is handed back even when every axis came out empty, so the count is 1 whenever
    // the allocation worked.
    rpkNewKeys = pkNew;
    ruiNewCount = 1;
}

}  // namespace

void SgCopyKeysInRange(unsigned int uiContent, unsigned int uiType, const SgAnimKey* pkKeys, unsigned int uiCount,
                       const SgAnimRange& kRange, SgAnimKey*& rpkNewKeys, unsigned int& ruiNewCount) {
    // The outputs are cleared first, so every early return leaves no array and a count of 0.
    rpkNewKeys = nullptr;
    ruiNewCount = 0;
    const SgKeyFunctions* pkFunctions = SgKeyFunctionTables::Find(uiContent, uiType);
    // A none type may have a table entry but has no keys worth copying, so it gives nothing.
    if (!pkFunctions || uiType == SG_KEY_NONE || !pkKeys || uiCount == 0) return;
    if (uiContent == SG_KEYS_ROT && uiType == SG_KEY_EULER) {
        CopyEulerInRange(*static_cast<const SgEulerRotKey*>(pkKeys), kRange, rpkNewKeys, ruiNewCount);
        return;
    }

    unsigned int uiInRange = 0;
    // The keys are taken as sorted by time, and the scan stops at the first key past the end. For
    // example, times 0, 1, 2, 3 with range [1, 2] count 2.
    for (unsigned int i = 0; i < uiCount; ++i) {
        const float fTime = SgKeyAt(pkKeys, i)->m_fTime;
        if (fTime > kRange.m_fEnd) break;
        if (fTime >= kRange.m_fBegin) ++uiInRange;
    }
    if (uiInRange == 0) return;
    SgAnimKey* pkNew = pkFunctions->m_pfnCreateKeyArray(uiInRange);
    if (!pkNew) return;
    unsigned int uiCopied = 0;
    // The second pass repeats the same tests, and uiCopied < uiInRange keeps every write inside
    // the new array.
    for (unsigned int i = 0; i < uiCount && uiCopied < uiInRange; ++i) {
        const SgAnimKey* pkKey = SgKeyAt(pkKeys, i);
        if (pkKey->m_fTime > kRange.m_fEnd) break;
        if (pkKey->m_fTime < kRange.m_fBegin) continue;
        SgAnimKey* pkCopy = SgKeyAt(pkNew, uiCopied++);
        pkFunctions->m_pfnCopyKey(pkCopy, pkKey);
        // With a begin of 1, a key at 2.5 lands at 1.5.
        pkCopy->m_fTime = pkKey->m_fTime - kRange.m_fBegin;
    }
    rpkNewKeys = pkNew;
    ruiNewCount = uiInRange;
}

void SgInsertKeysAtRange(unsigned int uiContent, unsigned int uiType, SgAnimKey*& rpkKeys, unsigned int& ruiCount,
                         const SgAnimRange& kRange) {
    // Euler records take no keys of their own. The range ends go into each record's float axes
    // that already hold keys, and empty axes are skipped.
    if (uiContent == SG_KEYS_ROT && uiType == SG_KEY_EULER) {
        SgEulerRotKey* pkEuler = static_cast<SgEulerRotKey*>(rpkKeys);
        for (unsigned int i = 0; pkEuler && i < ruiCount; ++i) {
            for (unsigned int uiAxis = 0; uiAxis < SgEulerRotKey::AXIS_COUNT; ++uiAxis) {
                if (!pkEuler[i].m_apkKeys[uiAxis] || pkEuler[i].m_auiNumKeys[uiAxis] == 0) continue;
                SgInsertKeysAtRange(SG_KEYS_FLOAT, pkEuler[i].m_auiKeyType[uiAxis], pkEuler[i].m_apkKeys[uiAxis],
                                    pkEuler[i].m_auiNumKeys[uiAxis], kRange);
            }
        }
        return;
    }
    const SgKeyFunctions* pkFunctions = SgKeyFunctionTables::Find(uiContent, uiType);
    if (!pkFunctions || !pkFunctions->m_pfnInsertKey) return;
    // A single key lying exactly at begin is left alone, so such a channel keeps one key.
    if (rpkKeys && ruiCount == 1 && rpkKeys->m_fTime == kRange.m_fBegin) return;
    // Begin goes in before end. Each call may reallocate the array and change the count, which is
    // why both are passed by reference.
    pkFunctions->m_pfnInsertKey(kRange.m_fBegin, rpkKeys, ruiCount);
    pkFunctions->m_pfnInsertKey(kRange.m_fEnd, rpkKeys, ruiCount);
}
