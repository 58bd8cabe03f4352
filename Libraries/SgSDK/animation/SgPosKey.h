#pragma once
// Position keys: the records of the four position kinds, their table entries and the position
// lookups.
#include "Libraries/SgSDK/animation/SgAnimKey.h"
#include "Libraries/SgSDK/animation/SgKeyFunctionTables.h"
#include "Libraries/SgSDK/core/SgPoint3.h"

class SgStream;

// Kind 5, no interpolation; the head of every position record.
struct SgPosKey : SgAnimKey {
    SgPoint3 m_kPoint;

    bool Equals(const SgPosKey& k) const { return m_fTime == k.m_fTime && m_kPoint == k.m_kPoint; }

    static const SgKeyFunctions ms_kFunctions;
};

// Kind 6. File record: time, x, y, z.
struct SgLinPosKey : SgPosKey {
    static constexpr unsigned int FILE_SIZE = 16;
    // The record's fields, in file order, as the file gave them.
    void Load(const float* pfRecord);
    void Save(SgStream& kStream) const;

    static const SgKeyFunctions ms_kFunctions;
};

// Kind 7. File record: time, point, in tangent, out tangent; C and D, the cubic coefficients of
// the segment that starts at the key, are derived.
struct SgBezPosKey : SgPosKey {
    SgPoint3 m_kInTan;
    SgPoint3 m_kOutTan;
    SgPoint3 m_kC;
    SgPoint3 m_kD;

    static constexpr unsigned int FILE_SIZE = 40;
    // The record's fields, in file order, as the file gave them.
    void Load(const float* pfRecord);
    void Save(SgStream& kStream) const;
    // The coefficients follow from the tangents and take no part.
    bool Equals(const SgBezPosKey& k) const {
        return SgPosKey::Equals(k) && m_kInTan == k.m_kInTan && m_kOutTan == k.m_kOutTan;
    }

    static const SgKeyFunctions ms_kFunctions;
};

// Kind 8. File record: time, point, tension, continuity, bias; tangents and coefficients are
// derived.
struct SgTCBPosKey : SgPosKey {
    float m_fTension = 0.0f;
    float m_fContinuity = 0.0f;
    float m_fBias = 0.0f;
    SgPoint3 m_kInTan;
    SgPoint3 m_kOutTan;
    SgPoint3 m_kC;
    SgPoint3 m_kD;

    static constexpr unsigned int FILE_SIZE = 28;
    // The record's fields, in file order, as the file gave them.
    void Load(const float* pfRecord);
    void Save(SgStream& kStream) const;
    bool Equals(const SgTCBPosKey& k) const {
        return SgPosKey::Equals(k) && m_fTension == k.m_fTension && m_fContinuity == k.m_fContinuity &&
               m_fBias == k.m_fBias && m_kInTan == k.m_kInTan && m_kOutTan == k.m_kOutTan && m_kC == k.m_kC &&
               m_kD == k.m_kD;
    }

    static const SgKeyFunctions ms_kFunctions;
};

// As SgLookupFloatKeys; an empty array gives the zero point.
SgPoint3 SgLookupPosKeys(float fTime, const SgAnimKey* pkKeys, unsigned int uiType, unsigned int uiCount,
                         unsigned int& ruiLastIndex);
// As SgGetFloatKeyValue; the zero point without keys.
SgPoint3 SgGetPosKeyValue(float fTime, const SgAnimKey* pkKeys, unsigned int uiType, unsigned int uiCount);
