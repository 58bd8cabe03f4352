/*
 * Owns per-track tables made with new and held by pointer in an array. Create and Clear delete the
 * existing tables first, lookups check bounds and return null, and TakeOver moves the pointers so
 * each table keeps one owner.
 */
#include "game/gamedata/CAppGameDataHighscores.h"

CAppGameDataHighscores::~CAppGameDataHighscores() { Clear(); }

void CAppGameDataHighscores::Create(int iCount) {
    Clear();
    for (int i = 0; i < iCount; ++i) m_kTables.Add(new CAppGameDataTrackHighscores);
}

void CAppGameDataHighscores::Clear() {
    for (int i = 0; i < m_kTables.GetCount(); ++i) delete m_kTables[i];
    m_kTables.Clear(true);
}

CAppGameDataTrackHighscores* CAppGameDataHighscores::GetTrackHighscores(int32_t iTrackId) const {
    if (iTrackId < 1 || iTrackId > m_kTables.GetCount()) return nullptr;
    return m_kTables[iTrackId - 1];
}

CAppGameDataTrackHighscores* CAppGameDataHighscores::GetAt(int iIndex) const {
    if (iIndex < 0 || iIndex >= m_kTables.GetCount()) return nullptr;
    return m_kTables[iIndex];
}

void CAppGameDataHighscores::TakeOver(CAppGameDataHighscores& kOther) {
    Clear();
    for (int i = 0; i < kOther.m_kTables.GetCount(); ++i) m_kTables.Add(kOther.m_kTables[i]);
    // Emptying the other array without deleting keeps the moved tables from being deleted twice.
    kOther.m_kTables.Clear(true);
}
