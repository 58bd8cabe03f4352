/*
 * Keeps one track's best laps as owned entries in an array sorted ascending by time and capped at
 * kMaxEntries. Insert and Restore each binary-search an insertion index and pass it to Place.
 * Insert stops at the first equal time it meets, while Restore goes past every equal time. Place
 * refuses non-finite times, allocates the entry and deletes whatever is pushed to index
 * kMaxEntries. Clear, which the destructor also runs, deletes every entry.
 */
#include "game/gamedata/CAppGameDataTrackHighscores.h"

#include <cmath>

namespace {

// 1 when the entry's time is greater, 0 when equal, -1 when smaller.
int Compare(const CAppGameDataTrackHighscore& kEntry, float fTime) {
    if (kEntry.m_fTime > fTime) return 1;
    if (kEntry.m_fTime < fTime) return -1;
    return 0;
}

}  // namespace

CAppGameDataTrackHighscores::~CAppGameDataTrackHighscores() { Clear(); }

bool CAppGameDataTrackHighscores::Insert(float fTime, const char* pcName) {
    int iLow = 0;
    int iHigh = m_kEntries.GetCount();
    bool bEqualMet = false;
    while (iLow < iHigh) {
        // Example: with times {10, 20, 20, 30} and a new 20, the first middle is 2, which is
        // equal, so the new entry goes in at index 2: after the 20 at index 1 but ahead of the one
        // at index 2.
        const int iMiddle = (iLow + iHigh) / 2;
        const int iOrder = Compare(*m_kEntries[iMiddle], fTime);
        if (iOrder == 0) {
            iLow = iMiddle;
            bEqualMet = true;
            break;
        }
        if (iOrder < 0) {
            iLow = iMiddle + 1;
        } else {
            iHigh = iMiddle;
        }
    }
    return Place(iLow, bEqualMet, fTime, pcName);
}

bool CAppGameDataTrackHighscores::Restore(float fTime, const char* pcName) {
    // The first entry of a greater time.
    int iLow = 0;
    int iHigh = m_kEntries.GetCount();
    while (iLow < iHigh) {
        const int iMiddle = (iLow + iHigh) / 2;
        if (Compare(*m_kEntries[iMiddle], fTime) > 0) {
            iHigh = iMiddle;
        } else {
            iLow = iMiddle + 1;
        }
    }
    // After the search iLow is one past the last entry not greater than fTime. With {10, 20, 30}
    // and 20 it ends at 2, and entry 1 equals 20, so bEqualMet is true.
    return Place(iLow, iLow > 0 && Compare(*m_kEntries[iLow - 1], fTime) == 0, fTime, pcName);
}

bool CAppGameDataTrackHighscores::Place(int iPosition, bool bEqualMet, float fTime, const char* pcName) {
    // A time that is not a number compares with none and would break the order.
    if (!std::isfinite(fTime)) return false;
    // Returns true although nothing is stored, so callers cannot tell a refused duplicate from an
    // inserted one.
    if (bEqualMet && m_bUniqueTimes) return true;
    auto* pkEntry = new CAppGameDataTrackHighscore;
    pkEntry->m_kName = pcName ? pcName : "";
    pkEntry->m_fTime = fTime;
    m_kEntries.InsertAt(iPosition, 1, pkEntry);
    // A sixth entry always sits at index 5 after sorting, so the slowest is deleted; this can be
    // the new entry itself, and true is still returned.
    if (m_kEntries.GetCount() > kMaxEntries) {
        delete m_kEntries[kMaxEntries];
        m_kEntries.RemoveAt(kMaxEntries);
    }
    return true;
}

bool CAppGameDataTrackHighscores::IsNewHighscore(float fTime) const {
    if (!std::isfinite(fTime) || fTime < kMinTime) return false;
    // While the table holds fewer than five, any finite time of at least kMinTime qualifies. Once
    // full, the time must be strictly below the fifth; equalling it is not enough.
    return m_kEntries.GetCount() != kMaxEntries || fTime < m_kEntries[kMaxEntries - 1]->m_fTime;
}

bool CAppGameDataTrackHighscores::GetEntry(int iPosition, float& fTime, VeskString& kName) const {
    if (iPosition < 1 || iPosition > m_kEntries.GetCount()) return false;
    const CAppGameDataTrackHighscore& kEntry = *m_kEntries[iPosition - 1];
    fTime = kEntry.m_fTime;
    kName = kEntry.m_kName;
    return true;
}

void CAppGameDataTrackHighscores::Clear() {
    for (int i = 0; i < m_kEntries.GetCount(); ++i) delete m_kEntries[i];
    m_kEntries.Clear(true);
}
