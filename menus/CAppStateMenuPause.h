#pragma once
// The in-race pause menu: the pause window over the stopped race, with the race's effect sounds
// ("GAMEFX") silent while it is open. It finishes with the pause window's result: 1 resume,
// 2 restart, 3 leave the race.
//
// The windows are made once (the race makes them ahead of the first pause) and serve every later
// pause of the same race; they go with the menu.
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "menus/CAppStateMenu.h"

class CWinPause;

class CAppStateMenuPause : public CAppStateMenu {
public:
    explicit CAppStateMenuPause(int iNumber);
    ~CAppStateMenuPause() override;

    void Enter() override;
    void Update() override;
    // The effects volume goes back to what it was before the pause; the windows stay.
    void Leave() override;

    // Makes the menu's shared windows, its popups and the pause window, and loads them; once.
    void CreateWindows();
    bool AreWindowsCreated() const { return m_bWindowsCreated; }
    CWinPause* GetPauseWindow() const { return m_spPauseWindow.Get(); }
    float GetSavedEffectsVolume() const { return m_fSavedEffectsVolume; }

private:
    CVeskRCPtr<CWinPause> m_spPauseWindow;
    // Never cleared: later pauses of the same menu reuse the windows.
    bool m_bWindowsCreated = false;
    float m_fSavedEffectsVolume = 1.0f;
};
