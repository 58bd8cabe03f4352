#pragma once
// Key arrays cut to a time range, and keys added at a range's ends: how a controller's animation
// becomes a sequence, and how channels of older scene files get keys at both ends of their range.
#include "Libraries/SgSDK/animation/SgAnimKey.h"
#include "Libraries/SgSDK/core/SgAnimRange.h"

// A new array of copies of the keys in [begin, end], their times moved back by begin (no array and
// count 0 when none is in the range, for the none types, and without memory). An Euler array gives
// one record whose axes are the range copies of the first record's axes, in its axis order.
void SgCopyKeysInRange(unsigned int uiContent, unsigned int uiType, const SgAnimKey* pkKeys, unsigned int uiCount,
                       const SgAnimRange& kRange, SgAnimKey*& rpkNewKeys, unsigned int& ruiNewCount);
// Inserts keys at begin and at end (each left out where a key has that time already), unless the
// only key lies at begin. An Euler array gets them on every axis that has keys.
void SgInsertKeysAtRange(unsigned int uiContent, unsigned int uiType, SgAnimKey*& rpkKeys, unsigned int& ruiCount,
                         const SgAnimRange& kRange);
