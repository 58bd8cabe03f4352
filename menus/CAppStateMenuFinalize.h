#pragma once
// The post-race menu: the race's outcome and results, the league's standings, completion and
// unlocks, the championship's completion and unlocks, the highscore name entry and the save, one
// window at a time, ending with the post-race choice (the menu data's m_iPostRaceChoice) that the
// game's finalize phase turns into the next step.
//
// Its windows are made when the race prepares its menus, before the race runs, so that the end of
// the race shows the menu at once; they go when the menu is left.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "menus/CAppStateMenu.h"

class CAppStateWindow;
class CAppGameDataTrackHighscores;
class CAppLeagueRacerData;

class CAppStateMenuFinalize : public CAppStateMenu {
public:
    enum Slot : int {
        SLOT_CHAMPIONSHIP_COMPLETED = 0,
        SLOT_CHAMPIONSHIP_UNLOCK = 1,
        SLOT_FINISH_RACE = 2,
        SLOT_LEAGUE_COMPLETED = 3,
        SLOT_LEAGUE_RESULTS = 4,
        SLOT_LEAGUE_UNLOCK = 5,
        SLOT_MEMORY_CARD = 6,
        SLOT_RACE_RESULTS = 7,
        SLOT_RETRY = 8,
        SLOT_INPUT_NAME = 9,
        SLOT_COUNT = 10
    };
    // The menu states: each shows a window, checks a player's highscore or ends the menu.
    enum MenuState : int32_t {
        STATE_NONE = 0,
        STATE_FINISH_RACE = 1,
        STATE_RACE_RESULTS = 2,
        STATE_RETRY = 3,
        STATE_LEAGUE_RESULTS = 4,
        STATE_LEAGUE_COMPLETED = 5,
        STATE_LEAGUE_UNLOCK = 6,
        STATE_CHAMPIONSHIP_COMPLETED = 7,
        STATE_CHAMPIONSHIP_UNLOCK = 8,
        STATE_HIGHSCORE_PLAYER1 = 9,
        STATE_HIGHSCORE_PLAYER2 = 10,
        STATE_NAME_PLAYER1 = 11,
        STATE_NAME_PLAYER2 = 12,
        STATE_MEMORY_CARD = 13,
        STATE_END = 14
    };
    // The post-race choices: race again, the main window, the league's next race, the league
    // window, the championship window, the main window after the last championship.
    enum Choice : int32_t {
        CHOICE_RETRY = 1,
        CHOICE_MENUS = 2,
        CHOICE_NEXT_RACE = 3,
        CHOICE_LEAGUE = 4,
        CHOICE_CHAMPIONSHIP = 5,
        CHOICE_CHAMPIONSHIP_ENDED = 6
    };
    // The name entry's titles: one player, the first and the second of two.
    static constexpr int32_t kTitleOnePlayer = 3054;
    static constexpr int32_t kTitlePlayer1Of2 = 3055;
    static constexpr int32_t kTitlePlayer2Of2 = 3056;
    // The selected championship whose end goes back to the main window.
    static constexpr int32_t kLastChampionship = 4;

    explicit CAppStateMenuFinalize(int iNumber);
    ~CAppStateMenuFinalize() override;

    void Enter() override;
    void Leave() override;
    void Update() override;
    // The depth buffer is cleared first, so that the menu draws over the race's picture.
    void Render(int iPass) override;

    // The menu's entry, its popups and its ten windows, made and loaded; once until left.
    void CreateWindows();
    bool AreWindowsCreated() const { return m_bWindowsCreated; }

    // Going to the current state again does nothing.
    virtual void GoToState(int32_t iState);
    // The finished window's result moves the menu on.
    void OnWindowResult();

    int32_t GetMenuState() const { return m_iMenuState; }
    CAppStateWindow* GetWindow(int iSlot) const;

    // The racer of the player id in the current run, its race time and the highscore table of the
    // track of the race just driven; each null when there is none.
    static CAppLeagueRacerData* FindPlayer(int32_t iPlayerId);
    static CAppGameDataTrackHighscores* LastRaceHighscores();
    // Whether the player's time would enter the table; never in a chase.
    static bool Qualifies(int32_t iPlayerId);

protected:
    // The window of the slot for this menu; tests put their own in.
    virtual CAppStateWindow* MakeWindow(int iSlot);

private:
    void ShowSlot(int iSlot);
    void ShowNameEntry(int32_t iPlayerIndex);
    void TakeName(int32_t iPlayerId, VeskString& kStoredName);
    void Choose(int32_t iChoice);
    void ChooseChampionshipEnd();

    int32_t m_iMenuState = STATE_NONE;
    CVeskRCPtr<CAppStateWindow> m_aspWindows[SLOT_COUNT];
    bool m_bWindowsCreated = false;
};
