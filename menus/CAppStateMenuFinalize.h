#pragma once
// The post-race menu: race results, unlocks, highscores and saving, ending with the choice of
// what comes after the race.
//
// Until its windows exist it finishes on its first update with the result that CAppMenusState
// holds (0 by default).
#include "menus/CAppStateMenu.h"

class CAppStateMenuFinalize : public CAppStateMenu {
public:
    explicit CAppStateMenuFinalize(int iNumber);
    ~CAppStateMenuFinalize() override;

    void Enter() override;
    void Leave() override;
    void Update() override;

    // Makes and loads the menu's windows now, so that the end of the race shows the menu at once.
    void LoadWindowNow();
    bool AreWindowsCreated() const { return m_bWindowsCreated; }

private:
    // Cleared when the menu is left.
    bool m_bWindowsCreated = false;
};
