#pragma once
// The table entries that every kind of plain records shares, written once over the record type,
// and the lookup with a cached index that the float, position and rotation lookups share. A plain
// record type T offers FILE_SIZE (its file record's bytes, all floats), Load (from the record's
// floats), Save and Equals; none kinds offer Equals only.
#include <cstring>

#include "Libraries/SgSDK/animation/SgAnimKey.h"
#include "Libraries/SgSDK/animation/SgKeyFunctionTables.h"
#include "Libraries/SgSDK/core/SgStream.h"

namespace SgKeyKindFunctions {

// Reads and drops bytes, so that a reader that could not store its records stays in step with
// the file.
void Skip(SgStream& kStream, size_t uiBytes);

template <class T>
SgAnimKey* CreateKeyArray(unsigned int uiCount) {
    return SgMakeKeyArray<T>(uiCount);
}

inline void DeleteKeyArray(SgAnimKey* pkKeys) { SgKeyArrayBlock::Free(pkKeys); }

template <class T>
SgAnimKey* LoadKeys(SgStream& kStream, unsigned int uiCount) {
    if (uiCount == 0 || !kStream.CheckRemaining(uiCount, T::FILE_SIZE)) return nullptr;
    T* pkKeys = SgMakeKeyArray<T>(uiCount);
    if (!pkKeys) {
        Skip(kStream, static_cast<size_t>(uiCount) * T::FILE_SIZE);
        return nullptr;
    }
    // The records are floats only: they are read a run of records at a time, not field by field.
    static_assert(T::FILE_SIZE % sizeof(float) == 0, "plain key records are floats");
    constexpr unsigned int FIELDS = T::FILE_SIZE / sizeof(float);
    constexpr unsigned int RUN = 64;
    float afRecords[RUN * FIELDS];
    for (unsigned int i = 0; i < uiCount; i += RUN) {
        const unsigned int uiRun = uiCount - i < RUN ? uiCount - i : RUN;
        kStream.ReadF32Array(afRecords, uiRun * FIELDS);
        for (unsigned int j = 0; j < uiRun; ++j) pkKeys[i + j].Load(afRecords + j * FIELDS);
    }
    if (kStream.HasReadFault()) {
        SgKeyArrayBlock::Free(pkKeys);
        return nullptr;
    }
    return pkKeys;
}

template <class T>
void SaveKeys(SgStream& kStream, const SgAnimKey* pkKeys, unsigned int uiCount) {
    const T* pkTyped = static_cast<const T*>(pkKeys);
    for (unsigned int i = 0; pkTyped && i < uiCount; ++i) pkTyped[i].Save(kStream);
}

template <class T>
void CopyKey(SgAnimKey* pkDest, const SgAnimKey* pkSource) {
    T* pkTyped = static_cast<T*>(pkDest);
    const unsigned int uiStride = pkTyped->m_uiStride;
    *pkTyped = *static_cast<const T*>(pkSource);
    pkTyped->m_uiStride = uiStride;
}

template <class T>
bool IsKeyEqual(const SgAnimKey* pkKey0, const SgAnimKey* pkKey1) {
    return static_cast<const T*>(pkKey0)->Equals(*static_cast<const T*>(pkKey1));
}

// The none kinds cannot be read, written, copied or made.
inline SgAnimKey* NoneLoadKeys(SgStream&, unsigned int) { return nullptr; }
inline void NoneSaveKeys(SgStream&, const SgAnimKey*, unsigned int) {}
inline void NoneCopyKey(SgAnimKey*, const SgAnimKey*) {}
inline SgAnimKey* NoneCreateKeyArray(unsigned int) { return nullptr; }
inline void NoneDeleteKeyArray(SgAnimKey*) {}
inline void NoFill(SgAnimKey*, unsigned int) {}

// The first half of every InsertKey: the new array with the old records around an empty one at
// the new time. Null, and nothing changed, when a key has that time already or no memory was had;
// otherwise ruiPosition is the new record's index.
template <class T>
T* SpreadForInsert(float fTime, const SgAnimKey* pkKeys, unsigned int uiCount, unsigned int& ruiPosition) {
    const T* pkOld = static_cast<const T*>(pkKeys);
    if (!pkOld) uiCount = 0;
    unsigned int uiPosition = 0;
    while (uiPosition < uiCount && pkOld[uiPosition].m_fTime < fTime) ++uiPosition;
    if (uiPosition < uiCount && pkOld[uiPosition].m_fTime == fTime) return nullptr;
    if (uiCount == 0xFFFFFFFFu) return nullptr;
    T* pkNew = SgMakeKeyArray<T>(uiCount + 1);
    if (!pkNew) return nullptr;
    if (uiPosition) memcpy(static_cast<void*>(pkNew), pkOld, uiPosition * sizeof(T));
    if (uiCount > uiPosition) {
        memcpy(static_cast<void*>(pkNew + uiPosition + 1), pkOld + uiPosition, (uiCount - uiPosition) * sizeof(T));
    }
    pkNew[uiPosition].m_fTime = fTime;
    ruiPosition = uiPosition;
    return pkNew;
}

// The second half: the new array replaces the old one.
inline void ReplaceAfterInsert(SgAnimKey* pkNew, SgAnimKey*& rpkKeys, unsigned int& ruiCount) {
    const unsigned int uiNewCount = rpkKeys ? ruiCount + 1 : 1;
    SgKeyArrayBlock::Free(rpkKeys);
    rpkKeys = pkNew;
    ruiCount = uiNewCount;
}

// The lookup with the owner's cached index, for one content: V its value type, fnValue the value
// of one record. An empty array or an unregistered kind gives kDefault; a time after the last key
// gives the last key's value; two keys at one time give the first of them (t = 0).
template <class V, class ValueOf>
V Lookup(unsigned int uiContent, float fTime, const SgAnimKey* pkKeys, unsigned int uiType, unsigned int uiCount,
         unsigned int& ruiLastIndex, const V& kDefault, ValueOf&& fnValue) {
    const SgKeyFunctions* pkFunctions = SgKeyFunctionTables::Find(uiContent, uiType);
    if (!pkKeys || uiCount == 0 || !pkFunctions) return kDefault;
    if (uiCount == 1) return fnValue(pkKeys);

    // An index kept from an array that has since been replaced by a shorter one starts over.
    unsigned int i = ruiLastIndex < uiCount ? ruiLastIndex : 0;
    if (fTime < SgKeyAt(pkKeys, i)->m_fTime) i = 0;
    while (i + 1 < uiCount && SgKeyAt(pkKeys, i + 1)->m_fTime < fTime) ++i;
    ruiLastIndex = i;
    if (i + 1 >= uiCount) return fnValue(SgKeyAt(pkKeys, i));

    const SgAnimKey* pkKey0 = SgKeyAt(pkKeys, i);
    const SgAnimKey* pkKey1 = SgKeyAt(pkKeys, i + 1);
    const float fSpan = pkKey1->m_fTime - pkKey0->m_fTime;
    const float fT = fSpan != 0.0f ? (fTime - pkKey0->m_fTime) / fSpan : 0.0f;
    V kResult = kDefault;
    pkFunctions->m_pfnInterpolate(fT, pkKey0, pkKey1, &kResult);
    return kResult;
}

// The clamped value at a time: the first key's value before the keys, the last key's after them.
template <class V, class ValueOf>
V ClampedValue(unsigned int uiContent, float fTime, const SgAnimKey* pkKeys, unsigned int uiType, unsigned int uiCount,
               const V& kDefault, ValueOf&& fnValue) {
    if (!pkKeys || uiCount == 0 || !SgKeyFunctionTables::Find(uiContent, uiType)) return kDefault;
    if (fTime < pkKeys->m_fTime) return fnValue(pkKeys);
    const SgAnimKey* pkLast = SgKeyAt(pkKeys, uiCount - 1);
    if (fTime > pkLast->m_fTime) return fnValue(pkLast);
    unsigned int uiLastIndex = 0;
    return Lookup(uiContent, fTime, pkKeys, uiType, uiCount, uiLastIndex, kDefault, fnValue);
}

}  // namespace SgKeyKindFunctions
