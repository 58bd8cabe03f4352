#pragma once
// Float keys (alphas, morph weights, scales, Euler angles): the records of the four float kinds,
// their table entries and the float lookups.
#include "Libraries/SgSDK/animation/SgAnimKey.h"
#include "Libraries/SgSDK/animation/SgKeyFunctionTables.h"

class SgStream;

// Kind 0, no interpolation; the head of every float record.
struct SgFloatKey : SgAnimKey {
    float m_fValue = 0.0f;

    bool Equals(const SgFloatKey& k) const { return m_fTime == k.m_fTime && m_fValue == k.m_fValue; }

    static const SgKeyFunctions ms_kFunctions;
};

// Kind 1. File record: time, value.
struct SgLinFloatKey : SgFloatKey {
    static constexpr unsigned int FILE_SIZE = 8;
    // The record's fields, in file order, as the file gave them.
    void Load(const float* pfRecord);
    void Save(SgStream& kStream) const;

    static const SgKeyFunctions ms_kFunctions;
};

// Kind 2. File record: time, value, in tangent, out tangent.
struct SgBezFloatKey : SgFloatKey {
    float m_fInTan = 0.0f;
    float m_fOutTan = 0.0f;

    static constexpr unsigned int FILE_SIZE = 16;
    // The record's fields, in file order, as the file gave them.
    void Load(const float* pfRecord);
    void Save(SgStream& kStream) const;
    bool Equals(const SgBezFloatKey& k) const {
        return SgFloatKey::Equals(k) && m_fInTan == k.m_fInTan && m_fOutTan == k.m_fOutTan;
    }

    static const SgKeyFunctions ms_kFunctions;
};

// Kind 3. File record: time, value, tension, continuity, bias; the tangents are derived.
struct SgTCBFloatKey : SgFloatKey {
    float m_fTension = 0.0f;
    float m_fContinuity = 0.0f;
    float m_fBias = 0.0f;
    float m_fInTan = 0.0f;
    float m_fOutTan = 0.0f;

    static constexpr unsigned int FILE_SIZE = 20;
    // The record's fields, in file order, as the file gave them.
    void Load(const float* pfRecord);
    void Save(SgStream& kStream) const;
    bool Equals(const SgTCBFloatKey& k) const {
        return SgFloatKey::Equals(k) && m_fTension == k.m_fTension && m_fContinuity == k.m_fContinuity &&
               m_fBias == k.m_fBias && m_fInTan == k.m_fInTan && m_fOutTan == k.m_fOutTan;
    }

    static const SgKeyFunctions ms_kFunctions;
};

// The value at a time, with the owner's cached index (reset it to 0 whenever the array is
// replaced). One key gives its value at any time; a time before the first key extrapolates the
// first segment; a time after the last key gives the last key's value. An empty array gives 0.
float SgLookupFloatKeys(float fTime, const SgAnimKey* pkKeys, unsigned int uiType, unsigned int uiCount,
                        unsigned int& ruiLastIndex);
// The value at a time held to the keys' range: 0 without keys.
float SgGetFloatKeyValue(float fTime, const SgAnimKey* pkKeys, unsigned int uiType, unsigned int uiCount);
