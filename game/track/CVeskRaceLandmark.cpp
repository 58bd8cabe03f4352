/*
 * Example: FromChunk 8, ToChunk 2 gives [8, INT_MAX] and [0, 2]. Equal values such as 0 and 0 give
 * [0, INT_MAX] and [0, 0].
 */
#include "game/track/CVeskRaceLandmark.h"

#include <climits>

#include "Libraries/vesksupport2/CVeskIniSection.h"

void CVeskRaceLandmark::AddRanges(const CVeskIniSection& kSection) {
    const int32_t iFrom = kSection.GetInt("FromChunk", 0);
    const int32_t iTo = kSection.GetInt("ToChunk", 0);
    if (static_cast<uint32_t>(iTo) > static_cast<uint32_t>(iFrom)) {
        m_kRanges.Add(Range{iFrom, iTo});
    } else {
        m_kRanges.Add(Range{iFrom, INT_MAX});
        m_kRanges.Add(Range{0, iTo});
    }
}
