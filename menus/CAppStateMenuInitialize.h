#pragma once
// The main menu flow between races: it finishes with 1 to start a race or 2 to quit.
//
// Entering shows the loading window, which builds the menu's windows into the slots one per frame.
// Then the flow moves between its menu states on the results of its windows, one window shown at a
// time as the child state: back (result 2) always leads to the state that led to the window, so
// each race path can be walked back to the main window. Accepting the last window of a race path
// fills the league run and the run settings and finishes the state with 1; quitting finishes it
// with 2. State 31 plays a video of the media collection in place of a window.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "menus/CAppStateMenu.h"

class CAppStateWindow;

class CAppStateMenuInitialize : public CAppStateMenu {
public:
    // The window slots.
    enum Slot : int32_t {
        SLOT_CHAMPIONSHIP = 0,
        SLOT_CREDITS = 1,
        SLOT_HIGHSCORE = 2,
        SLOT_LEAGUE = 3,
        SLOT_LOAD_MENU = 4,
        SLOT_DISPLAY = 5,
        SLOT_CONTROLLER = 6,
        SLOT_PROGRESS = 7,
        SLOT_MAIN = 8,
        SLOT_MEMORY_CARD = 9,
        SLOT_RACER_SETUP = 10,
        SLOT_SELECT_CAR = 11,
        SLOT_SELECT_MEDIA = 12,
        SLOT_SELECT_ROLE = 13,
        SLOT_SELECT_TRACK = 14,
        SLOT_MEDIA_VIEW = 15,
        SLOT_SOUND = 16,
        SLOT_COUNT = 17
    };
    // The menu data's menu context while this menu runs.
    static constexpr int32_t kMenuContext = 1;
    // The menu states; the numbers also tell the path that led to a window.
    enum MenuState : int32_t {
        STATE_NONE = 0,
        STATE_LOADING = 1,
        STATE_MAIN = 2,
        STATE_PROGRESS = 3,
        STATE_SOUND = 4,
        STATE_CONTROLLER = 5,
        STATE_DISPLAY = 6,
        STATE_MEMORY_CARD = 7,
        STATE_HIGHSCORE = 8,
        STATE_SINGLE_TRACK = 10,
        STATE_SINGLE_CAR = 11,
        STATE_SINGLE_SETUP = 12,
        STATE_DUEL_TRACK = 14,
        STATE_DUEL_CAR1 = 15,
        STATE_DUEL_CAR2 = 16,
        STATE_DUEL_SETUP = 17,
        STATE_CHAMPIONSHIP = 18,
        STATE_LEAGUE = 19,
        STATE_LEAGUE_CAR = 20,
        STATE_CHASE_ROLE = 21,
        STATE_CHASE_TRACK = 22,
        STATE_CHASE_CAR1 = 23,
        STATE_CHASE_CAR2 = 24,
        STATE_CHASE_SETUP = 25,
        STATE_MEDIA_CAST = 26,
        STATE_MEDIA_SERIES = 27,
        STATE_MEDIA_MOVIES = 28,
        STATE_VIEW_CAST = 29,
        STATE_VIEW_SERIES = 30,
        STATE_VIDEO = 31,
        STATE_END = 32,
        STATE_COUNT = 33
    };
    static constexpr int32_t kStateLoading = STATE_LOADING;
    // The menu's results: a race is set up, or the player quits.
    static constexpr int32_t kResultRace = 1;
    static constexpr int32_t kResultQuit = 2;
    // The menu data's return points after a league or championship race.
    static constexpr int32_t kReturnToLeague = 4;
    static constexpr int32_t kReturnToChampionship = 5;
    // Title texts of the car selection: the player's car, the first and the second player's car.
    static constexpr int32_t kTitleCar = 2701;
    static constexpr int32_t kTitleCarPlayer1 = 2706;
    static constexpr int32_t kTitleCarPlayer2 = 2707;
    // The music the menu plays, a sound type of "SoundMusic.ini".
    static constexpr const char* kMenuMusicType = "menutrack";

    explicit CAppStateMenuInitialize(int iNumber);
    ~CAppStateMenuInitialize() override;

    void Enter() override;
    // Lets go of the windows, the menu music and sounds and the menu images.
    void Leave() override;
    // The menu's update, then the finished window's result moves the flow on.
    void Update() override;
    // While the video plays only the video draws: no background and no navigation bar.
    void Render(int iPass) override;

    // Sets the music and effects groups from the saved options and loads the menu's sound lists
    // ("SoundMenu.ini" and "SoundMusic.ini"); the boot's intro loads them the same way.
    static void LoadMenuSounds();

    // Plays the menu music from the start, fading in.
    static void StartMenuMusic();

    // Shows the window of the menu state, with the settings the state gives it; going to the
    // current state again does nothing.
    void GoToState(int32_t iState);
    // The transition on the finished child's result. A result the state has no transition for
    // shows the window again, with a log line, so the menu never stays without a window.
    void OnWindowResult();
    int32_t GetMenuState() const { return m_iMenuState; }

    // Null outside 0 to 16 or when the slot is empty.
    CAppStateWindow* GetWindow(int iSlot) const;
    // Replaces what the slot held; outside 0 to 16 nothing happens.
    void SetWindow(int iSlot, CAppStateWindow* pkWindow);

private:
    void ReleaseWindows();
    template <class T>
    T* Window(int iSlot) const;
    // The main window's choice.
    void OnMainChoice(int32_t iChoice);
    enum RaceSetup : int32_t { SETUP_QUICK_RACE, SETUP_LEAGUE, SETUP_TWO_PLAYER_CHASE };
    // The set-up, the run settings, result 1 and the end.
    void StartRace(RaceSetup eSetup);
    void ShowAgain(int32_t iResult);

    int32_t m_iMenuState = 0;
    CVeskRCPtr<CAppStateWindow> m_aspWindows[SLOT_COUNT];
};
