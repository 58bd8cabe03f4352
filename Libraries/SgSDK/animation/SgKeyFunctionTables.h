#pragma once
// The key function tables: one record of the twelve key operations per kind index. Every
// operation on keys goes through them, so the owners of key arrays need not know the kinds. The
// kinds' registrations (SgKeyTypeRegistration) fill the entries at start-up; an entry a kind does
// not have stays null, and the indexes no kind uses stay empty.
#include "Libraries/SgSDK/animation/SgAnimKey.h"

class SgPoint3;
class SgStream;

// Reads uiCount records in the kind's file form into a new array; null when there are none, when
// the file is short or damaged, or when no memory was had.
using SgLoadKeysFunction = SgAnimKey* (*)(SgStream& kStream, unsigned int uiCount);
using SgSaveKeysFunction = void (*)(SgStream& kStream, const SgAnimKey* pkKeys, unsigned int uiCount);
// The time and every content field, derived ones included; not the stride.
using SgCopyKeyFunction = void (*)(SgAnimKey* pkDest, const SgAnimKey* pkSource);
using SgCreateKeyArrayFunction = SgAnimKey* (*)(unsigned int uiCount);
using SgDeleteKeyArrayFunction = void (*)(SgAnimKey* pkKeys);
using SgMaxCurvatureFunction = float (*)(const SgAnimKey* pkKeys, unsigned int uiCount);
// The value of the segment from the first to the second record at t in [0, 1], into the content's
// value type (float, SgPoint3, SgQuaternion, SgColorA). Euler rotations take the raw time.
using SgInterpolateFunction = void (*)(float fT, const SgAnimKey* pkKey0, const SgAnimKey* pkKey1, void* pvResult);
// A derivative of a position segment.
using SgInterpolateDerivedFunction = void (*)(float fT, const SgAnimKey* pkKey0, const SgAnimKey* pkKey1,
                                              SgPoint3& kResult);
using SgIsKeyEqualFunction = bool (*)(const SgAnimKey* pkKey0, const SgAnimKey* pkKey1);
using SgFillDerivedValuesFunction = void (*)(SgAnimKey* pkKeys, unsigned int uiCount);
// Inserts a key at the time into the array, replacing the handle and the count; false, and nothing
// changed, when a key already has that time.
using SgInsertKeyFunction = bool (*)(float fTime, SgAnimKey*& rpkKeys, unsigned int& ruiCount);

struct SgKeyFunctions {
    SgLoadKeysFunction m_pfnLoadKeys = nullptr;
    SgSaveKeysFunction m_pfnSaveKeys = nullptr;
    SgCopyKeyFunction m_pfnCopyKey = nullptr;
    SgCreateKeyArrayFunction m_pfnCreateKeyArray = nullptr;
    SgDeleteKeyArrayFunction m_pfnDeleteKeyArray = nullptr;
    SgMaxCurvatureFunction m_pfnGetMaxCurvature = nullptr;
    SgInterpolateFunction m_pfnInterpolate = nullptr;
    SgInterpolateDerivedFunction m_pfnInterpolateD1 = nullptr;
    SgInterpolateDerivedFunction m_pfnInterpolateD2 = nullptr;
    SgIsKeyEqualFunction m_pfnIsKeyEqual = nullptr;
    SgFillDerivedValuesFunction m_pfnFillDerivedValues = nullptr;
    SgInsertKeyFunction m_pfnInsertKey = nullptr;
};

struct SgKeyFunctionTables {
    SgKeyFunctions m_akKinds[SG_KEY_KIND_COUNT];

    static SgKeyFunctionTables& Get();
    // The entries of a kind; null for an index no kind has registered.
    static const SgKeyFunctions* Find(unsigned int uiKindIndex);
    static const SgKeyFunctions* Find(unsigned int uiContent, unsigned int uiType) {
        return Find(SgKeyKindIndex(uiContent, uiType));
    }
    // Fills the entries of a kind (the registrations do).
    static void Set(unsigned int uiKindIndex, const SgKeyFunctions& kFunctions);
    // Every entry empty.
    static void ResetForTests();
};
