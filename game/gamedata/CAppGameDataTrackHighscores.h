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

    // Places a new entry by its time, ahead of an entry of equal time; a sixth entry is dropped.
    // False, and nothing stored, for a time that is not a finite number.
    bool Insert(float fTime, const char* pcName);
    // Enters an entry read back from a save: after every entry of equal time, so that a save and
    // a load keep the order of equal times; otherwise as Insert.
    bool Restore(float fTime, const char* pcName);
    bool IsNewHighscore(float fTime) const;
    // The entry at the 1-based position; false (outputs untouched) outside the table.
    bool GetEntry(int iPosition, float& fTime, VeskString& kName) const;
    int GetCount() const { return m_kEntries.GetCount(); }
    void Clear();

private:
    // Puts the entry at the position, unless refused, and drops a sixth.
    bool Place(int iPosition, bool bEqualMet, float fTime, const char* pcName);

    CVeskArray<CAppGameDataTrackHighscore*> m_kEntries;
    // Refuses a time already present when set; never set, so equal times are kept.
    bool m_bUniqueTimes = false;
};
