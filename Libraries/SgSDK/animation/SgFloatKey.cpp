/*
 * Gives each of the four float key kinds its record input and output, its interpolation and its
 * key insertion, and fills their function tables. The generic key code calls these by content and
 * type. The two lookups pass ValueOf to read the float and 0 as the value for no keys. Inserting a
 * key spreads the array, gives the new key the old curve's value at its time, and swaps in the new
 * array. Bezier keys then get tangents at the new position, and TCB keys have their derived values
 * refilled.
 */
#include "Libraries/SgSDK/animation/SgFloatKey.h"

#include "Libraries/SgSDK/animation/SgKeyInterpolation.h"
#include "Libraries/SgSDK/animation/SgKeyKindFunctions.h"
#include "Libraries/SgSDK/core/SgStream.h"

namespace K = SgKeyKindFunctions;

namespace {

// Every float kind derives from SgFloatKey, so this cast reads the value of any of them.
float ValueOf(const SgAnimKey* pkKey) { return static_cast<const SgFloatKey*>(pkKey)->m_fValue; }

// The output stays as the caller had it.
void NoneInterpolate(float, const SgAnimKey*, const SgAnimKey*, void*) {}

// fT is the fraction of the way from key 0 to key 1. For values 2 and 6 with fT 0.25, the result
// is 0.75*2 + 0.25*6 = 3.
void LinInterpolate(float fT, const SgAnimKey* pkKey0, const SgAnimKey* pkKey1, void* pvResult) {
    *static_cast<float*>(pvResult) = (1.0f - fT) * ValueOf(pkKey0) + fT * ValueOf(pkKey1);
}

// The new key takes the value the old keys give at its time.
template <class T>
T* SpreadWithValue(float fTime, SgAnimKey* pkKeys, unsigned int uiCount, unsigned int uiType,
                   unsigned int& ruiPosition) {
    T* pkNew = K::SpreadForInsert<T>(fTime, pkKeys, uiCount, ruiPosition);
    // The value comes from the old array, which is still intact here, so the new key lies on the
    // existing curve and the animation looks the same.
    if (pkNew) pkNew[ruiPosition].m_fValue = SgGetFloatKeyValue(fTime, pkKeys, uiType, uiCount);
    return pkNew;
}

bool LinInsertKey(float fTime, SgAnimKey*& rpkKeys, unsigned int& ruiCount) {
    unsigned int uiPosition = 0;
    SgLinFloatKey* pkNew = SpreadWithValue<SgLinFloatKey>(fTime, rpkKeys, ruiCount, SG_KEY_LINEAR, uiPosition);
    // Null means no new array was made, and the caller's keys stay as they were.
    if (!pkNew) return false;
    K::ReplaceAfterInsert(pkNew, rpkKeys, ruiCount);
    return true;
}

bool BezInsertKey(float fTime, SgAnimKey*& rpkKeys, unsigned int& ruiCount) {
    unsigned int uiPosition = 0;
    SgBezFloatKey* pkNew = SpreadWithValue<SgBezFloatKey>(fTime, rpkKeys, ruiCount, SG_KEY_BEZIER, uiPosition);
    if (!pkNew) return false;
    K::ReplaceAfterInsert(pkNew, rpkKeys, ruiCount);
    // This runs on the new array and count, after the swap, at the inserted key's position.
    SgBezFloatKeyInsertTangents(pkNew, ruiCount, uiPosition);
    return true;
}

bool TCBInsertKey(float fTime, SgAnimKey*& rpkKeys, unsigned int& ruiCount) {
    unsigned int uiPosition = 0;
    SgTCBFloatKey* pkNew = SpreadWithValue<SgTCBFloatKey>(fTime, rpkKeys, ruiCount, SG_KEY_TCB, uiPosition);
    if (!pkNew) return false;
    K::ReplaceAfterInsert(pkNew, rpkKeys, ruiCount);
    // TCB tangents are derived from tension, continuity and bias, so the whole new array is
    // refilled.
    SgTCBFloatKeyFillDerivedValues(pkNew, ruiCount);
    return true;
}

}  // namespace

// pfRecord holds the record's floats in file order, FILE_SIZE / 4 of them (2 here).
void SgLinFloatKey::Load(const float* pfRecord) {
    m_fTime = pfRecord[0];
    m_fValue = pfRecord[1];
}

void SgLinFloatKey::Save(SgStream& kStream) const {
    kStream.WriteF32(m_fTime);
    kStream.WriteF32(m_fValue);
}

void SgBezFloatKey::Load(const float* pfRecord) {
    m_fTime = pfRecord[0];
    m_fValue = pfRecord[1];
    m_fInTan = pfRecord[2];
    m_fOutTan = pfRecord[3];
}

void SgBezFloatKey::Save(SgStream& kStream) const {
    kStream.WriteF32(m_fTime);
    kStream.WriteF32(m_fValue);
    kStream.WriteF32(m_fInTan);
    kStream.WriteF32(m_fOutTan);
}

void SgTCBFloatKey::Load(const float* pfRecord) {
    m_fTime = pfRecord[0];
    m_fValue = pfRecord[1];
    m_fTension = pfRecord[2];
    m_fContinuity = pfRecord[3];
    m_fBias = pfRecord[4];
}

void SgTCBFloatKey::Save(SgStream& kStream) const {
    kStream.WriteF32(m_fTime);
    kStream.WriteF32(m_fValue);
    kStream.WriteF32(m_fTension);
    kStream.WriteF32(m_fContinuity);
    kStream.WriteF32(m_fBias);
}

// The none kind has no records to load, save or create, and its interpolation leaves the output
// untouched. It sets no m_pfnInsertKey, so that entry is null.
constinit const SgKeyFunctions SgFloatKey::ms_kFunctions = {
    .m_pfnLoadKeys = &K::NoneLoadKeys,
    .m_pfnSaveKeys = &K::NoneSaveKeys,
    .m_pfnCopyKey = &K::NoneCopyKey,
    .m_pfnCreateKeyArray = &K::NoneCreateKeyArray,
    .m_pfnDeleteKeyArray = &K::NoneDeleteKeyArray,
    .m_pfnInterpolate = &NoneInterpolate,
    .m_pfnIsKeyEqual = &K::IsKeyEqual<SgFloatKey>,
    .m_pfnFillDerivedValues = &K::NoFill,
};

// Each interpolating kind fills every entry, InsertKey included. Only TCB has a real derived-value
// fill.
constinit const SgKeyFunctions SgLinFloatKey::ms_kFunctions = {
    .m_pfnLoadKeys = &K::LoadKeys<SgLinFloatKey>,
    .m_pfnSaveKeys = &K::SaveKeys<SgLinFloatKey>,
    .m_pfnCopyKey = &K::CopyKey<SgLinFloatKey>,
    .m_pfnCreateKeyArray = &K::CreateKeyArray<SgLinFloatKey>,
    .m_pfnDeleteKeyArray = &K::DeleteKeyArray,
    .m_pfnInterpolate = &LinInterpolate,
    .m_pfnIsKeyEqual = &K::IsKeyEqual<SgLinFloatKey>,
    .m_pfnFillDerivedValues = &K::NoFill,
    .m_pfnInsertKey = &LinInsertKey,
};

constinit const SgKeyFunctions SgBezFloatKey::ms_kFunctions = {
    .m_pfnLoadKeys = &K::LoadKeys<SgBezFloatKey>,
    .m_pfnSaveKeys = &K::SaveKeys<SgBezFloatKey>,
    .m_pfnCopyKey = &K::CopyKey<SgBezFloatKey>,
    .m_pfnCreateKeyArray = &K::CreateKeyArray<SgBezFloatKey>,
    .m_pfnDeleteKeyArray = &K::DeleteKeyArray,
    .m_pfnInterpolate = &SgBezFloatKeyInterpolate,
    .m_pfnIsKeyEqual = &K::IsKeyEqual<SgBezFloatKey>,
    .m_pfnFillDerivedValues = &K::NoFill,
    .m_pfnInsertKey = &BezInsertKey,
};

constinit const SgKeyFunctions SgTCBFloatKey::ms_kFunctions = {
    .m_pfnLoadKeys = &K::LoadKeys<SgTCBFloatKey>,
    .m_pfnSaveKeys = &K::SaveKeys<SgTCBFloatKey>,
    .m_pfnCopyKey = &K::CopyKey<SgTCBFloatKey>,
    .m_pfnCreateKeyArray = &K::CreateKeyArray<SgTCBFloatKey>,
    .m_pfnDeleteKeyArray = &K::DeleteKeyArray,
    .m_pfnInterpolate = &SgTCBFloatKeyInterpolate,
    .m_pfnIsKeyEqual = &K::IsKeyEqual<SgTCBFloatKey>,
    .m_pfnFillDerivedValues = &SgTCBFloatKeyFillDerivedValues,
    .m_pfnInsertKey = &TCBInsertKey,
};

float SgLookupFloatKeys(float fTime, const SgAnimKey* pkKeys, unsigned int uiType, unsigned int uiCount,
                        unsigned int& ruiLastIndex) {
    // A lookup with no keys gives 0.0f. The cached index is passed through so that the next lookup
    // can start near the last one.
    return K::Lookup(SG_KEYS_FLOAT, fTime, pkKeys, uiType, uiCount, ruiLastIndex, 0.0f, &ValueOf);
}

float SgGetFloatKeyValue(float fTime, const SgAnimKey* pkKeys, unsigned int uiType, unsigned int uiCount) {
    // Used when a key is inserted, so that the new key takes the curve's value at its time.
    return K::ClampedValue(SG_KEYS_FLOAT, fTime, pkKeys, uiType, uiCount, 0.0f, &ValueOf);
}
