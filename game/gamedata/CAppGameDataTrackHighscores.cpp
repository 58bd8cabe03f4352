#include "game/gamedata/CAppGameDataTrackHighscores.h"

namespace {

// 1 when the entry's time is greater, 0 when equal, -1 when smaller.
int Compare(const CAppGameDataTrackHighscore& kEntry, float fTime) {
    if (kEntry.m_fTime > fTime) return 1;
    if (kEntry.m_fTime < fTime) return -1;
    return 0;
}

}  // namespace

CAppGameDataTrackHighscores::~CAppGameDataTrackHighscores() { Clear(); }

void CAppGameDataTrackHighscores::Insert(float fTime, const char* pcName) {
    int iLow = 0;
    int iHigh = m_kEntries.GetCount();
    int iPosition = -1;
    while (iLow < iHigh) {
        const int iMiddle = (iLow + iHigh) / 2;
        const int iOrder = Compare(*m_kEntries[iMiddle], fTime);
        if (iOrder == 0) {
            iPosition = iMiddle;
            break;
        }
        if (iOrder < 0) {
            iLow = iMiddle + 1;
        } else {
            iHigh = iMiddle;
        }
    }
    if (iPosition < 0) {
        iPosition = iLow;
    } else if (m_bUniqueTimes) {
        return;
    }
    auto* pkEntry = new CAppGameDataTrackHighscore;
    pkEntry->m_kName = pcName ? pcName : "";
    pkEntry->m_fTime = fTime;
    m_kEntries.InsertAt(iPosition, 1, pkEntry);
    if (m_kEntries.GetCount() > kMaxEntries) {
        delete m_kEntries[kMaxEntries];
        m_kEntries.RemoveAt(kMaxEntries);
    }
}

bool CAppGameDataTrackHighscores::IsNewHighscore(float fTime) const {
    if (fTime < kMinTime) return false;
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
