#pragma once
// The high-score tables of the saved progress: one per Track record in table order, the table of
// track Id n being the n-th.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "game/gamedata/CAppGameDataTrackHighscores.h"

class CAppGameDataHighscores : public CVeskObjectNoCopy {
public:
    CAppGameDataHighscores() = default;
    ~CAppGameDataHighscores();

    // Deletes every table and makes the count of empty ones.
    void Create(int iCount);
    void Clear();
    // The table of the track Id; null for an Id without a table.
    CAppGameDataTrackHighscores* GetTrackHighscores(int32_t iTrackId) const;
    int GetCount() const { return m_kTables.GetCount(); }
    // The table at the 0-based index; null outside.
    CAppGameDataTrackHighscores* GetAt(int iIndex) const;
    // Lets go of its own tables and takes the other's, which is left empty.
    void TakeOver(CAppGameDataHighscores& kOther);

private:
    CVeskArray<CAppGameDataTrackHighscores*> m_kTables;
};
