#pragma once
// Colour keys: the records of the none and linear colour kinds and their table entries. Colour
// arrays are read, written, copied and compared; nothing derives or inserts colour keys.
#include "Libraries/SgSDK/animation/SgAnimKey.h"
#include "Libraries/SgSDK/animation/SgKeyFunctionTables.h"
#include "Libraries/SgSDK/core/SgColorA.h"

class SgStream;

// Kind 15, no interpolation; the head of the colour records.
struct SgColorKey : SgAnimKey {
    SgColorA m_kColor;

    bool Equals(const SgColorKey& k) const { return m_fTime == k.m_fTime && m_kColor == k.m_kColor; }

    static const SgKeyFunctions ms_kFunctions;
};

// Kind 16. File record: time, r, g, b, a.
struct SgLinColorKey : SgColorKey {
    static constexpr unsigned int FILE_SIZE = 20;
    // The record's fields, in file order, as the file gave them.
    void Load(const float* pfRecord);
    void Save(SgStream& kStream) const;

    static const SgKeyFunctions ms_kFunctions;
};
