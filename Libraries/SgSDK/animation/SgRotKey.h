#pragma once
// Rotation keys: the records of the none, linear, Bezier and TCB rotation kinds, their table
// entries, the shortest-arc pass and the rotation lookups (which also serve the Euler kind,
// SgEulerRotKey).
#include "Libraries/SgSDK/animation/SgAnimKey.h"
#include "Libraries/SgSDK/animation/SgKeyFunctionTables.h"
#include "Libraries/SgSDK/core/SgQuaternion.h"

class SgStream;

// Kind 10, no interpolation; the head of the quaternion records.
struct SgRotKey : SgAnimKey {
    SgQuaternion m_kQuat;

    bool Equals(const SgRotKey& k) const {
        return m_fTime == k.m_fTime && m_kQuat.w == k.m_kQuat.w && m_kQuat.x == k.m_kQuat.x &&
               m_kQuat.y == k.m_kQuat.y && m_kQuat.z == k.m_kQuat.z;
    }

    static const SgKeyFunctions ms_kFunctions;
};

// Kind 11. File record: time, w, x, y, z.
struct SgLinRotKey : SgRotKey {
    static constexpr unsigned int FILE_SIZE = 20;
    // The record's fields, in file order, as the file gave them.
    void Load(const float* pfRecord);
    void Save(SgStream& kStream) const;

    static const SgKeyFunctions ms_kFunctions;
};

// Kind 12. File record: time, w, x, y, z; the intermediate is derived.
struct SgBezRotKey : SgRotKey {
    SgQuaternion m_kIntermediate;

    static constexpr unsigned int FILE_SIZE = 20;
    // The record's fields, in file order, as the file gave them.
    void Load(const float* pfRecord);
    void Save(SgStream& kStream) const;
    bool Equals(const SgBezRotKey& k) const;

    static const SgKeyFunctions ms_kFunctions;
};

// Kind 13. File record: time, w, x, y, z, tension, continuity, bias; the outgoing and incoming
// intermediates are derived.
struct SgTCBRotKey : SgRotKey {
    float m_fTension = 0.0f;
    float m_fContinuity = 0.0f;
    float m_fBias = 0.0f;
    SgQuaternion m_kOutgoing;
    SgQuaternion m_kIncoming;

    static constexpr unsigned int FILE_SIZE = 32;
    // The record's fields, in file order, as the file gave them.
    void Load(const float* pfRecord);
    void Save(SgStream& kStream) const;
    bool Equals(const SgTCBRotKey& k) const;

    static const SgKeyFunctions ms_kFunctions;
};

// Exact equality of the four components.
bool SgQuaternionsEqual(const SgQuaternion& a, const SgQuaternion& b);

// Keeps successive keys of an array of any quaternion kind on one hemisphere (a key whose dot
// product with the one before is negative is negated), then clamps every w to [-1, 1].
void SgRotKeysShortestArc(SgAnimKey* pkKeys, unsigned int uiCount);

// As SgLookupFloatKeys; an empty array gives the identity. An Euler array is evaluated on its
// first record at the raw time, whatever its count.
SgQuaternion SgLookupRotKeys(float fTime, const SgAnimKey* pkKeys, unsigned int uiType, unsigned int uiCount,
                             unsigned int& ruiLastIndex);
// As SgGetFloatKeyValue; the identity without keys.
SgQuaternion SgGetRotKeyValue(float fTime, const SgAnimKey* pkKeys, unsigned int uiType, unsigned int uiCount);
