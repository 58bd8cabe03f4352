#pragma once
// The best laps of one track: at most five, ascending by time (a smaller time ranks first).
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "game/gamedata/CAppGameDataTrackHighscore.h"

class CAppGameDataTrackHighscores : public CVeskObjectNoCopy {
public:
    static constexpr int kMaxEntries = 5;
    // Shorter laps come from a broken lap timer, not from driving.
    static constexpr float kMinTime = 0.1f;

    CAppGameDataTrackHighscores() = default;
    ~CAppGameDataTrackHighscores();

    // Places the entry by its time, ahead of an entry of equal time; a sixth entry is dropped.
    void Insert(float fTime, const char* pcName);
    bool IsNewHighscore(float fTime) const;
    // The entry at the 1-based position; false (outputs untouched) outside the table.
    bool GetEntry(int iPosition, float& fTime, VeskString& kName) const;
    int GetCount() const { return m_kEntries.GetCount(); }
    void Clear();

private:
    CVeskArray<CAppGameDataTrackHighscore*> m_kEntries;
    // Refuses a time already present when set; never set, so equal times are kept.
    bool m_bUniqueTimes = false;
};
