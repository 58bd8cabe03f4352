#pragma once
// The base of the game's menu states: a menu shows its windows one at a time as its child state
// and owns a screen fade that it starts, queries and stops around window changes.
//
// Until the 3D menus exist this base has no menu level, no shared background and navigation
// windows and no popups: it runs its fade and its current child window.
#include "game/app/CAppState.h"
#include "game/app/CVeskGameObjectScreenFade.h"

class CAppStateMenu : public CAppState {
public:
    CAppStateMenu(const char* pcName, int iNumber);
    ~CAppStateMenu() override;

    void Enter() override;
    void Leave() override;
    // The fade advances by the application's frame time, then the current window updates.
    void Update() override;
    void Render(int iPass) override;

    // Makes the menu's popups and loads them; the flows that need them call it when they enter.
    void CreatePopups();
    bool HasPopups() const { return m_bPopupsCreated; }

    CVeskGameObjectScreenFade& GetScreenFade() { return m_kScreenFade; }

private:
    CVeskGameObjectScreenFade m_kScreenFade;
    bool m_bPopupsCreated = false;
};
