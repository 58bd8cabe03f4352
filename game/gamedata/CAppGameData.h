#pragma once
// The player's saved progress. For now only its options, which the race's run settings take;
// unlocks, high scores, play time and the save stream come with the saved progress itself.
#include "Libraries/vesksupport2/CVeskObject.h"
#include "game/gamedata/CAppGameDataOptions.h"

class CAppFixedDatabase;

class CAppGameData : public CVeskObjectNoCopy {
public:
    CAppGameData() = default;
    ~CAppGameData() = default;

    // New-game progress from the database: for now the options' new-game values.
    void Reset(const CAppFixedDatabase& kDatabase);
    // Lets go of what Reset made, at shutdown.
    void Unload();

    CAppGameDataOptions& GetOptions() { return m_kOptions; }
    const CAppGameDataOptions& GetOptions() const { return m_kOptions; }

private:
    CAppGameDataOptions m_kOptions;
};
