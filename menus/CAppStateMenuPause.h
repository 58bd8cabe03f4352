#pragma once
// The in-race pause menu; its result tells the race how to go on (0 resumes).
//
// Until the pause window exists it finishes on its first update with the result that
// CAppMenusState holds (0 by default).
#include "menus/CAppStateMenu.h"

class CAppStateMenuPause : public CAppStateMenu {
public:
    explicit CAppStateMenuPause(int iNumber);
    ~CAppStateMenuPause() override;

    void Enter() override;
    void Update() override;

    // Makes and loads the menu's windows once; the race calls it ahead of the first pause so that
    // pausing shows the menu at once.
    void CreateWindows();
    bool AreWindowsCreated() const { return m_bWindowsCreated; }

private:
    // Never cleared: later pauses of the same menu reuse the windows.
    bool m_bWindowsCreated = false;
};
