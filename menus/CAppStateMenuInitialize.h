#pragma once
// The main menu flow between races: it finishes with 1 to start a race or 2 to quit.
//
// Entering shows the loading window, which builds the menu's windows into the slots one per frame.
// Until the main menu's flow exists, the state finishes once the loading window has closed, with
// the result that CAppMenusState holds (2 by default, so the program ends after the boot).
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
    static constexpr int32_t kStateLoading = 1;

    explicit CAppStateMenuInitialize(int iNumber);
    ~CAppStateMenuInitialize() override;

    void Enter() override;
    void Leave() override;
    void Update() override;

    // Sets the music and effects groups from the saved options and loads the menu's sound lists
    // ("SoundMenu.ini" and "SoundMusic.ini"); the boot's intro loads them the same way.
    static void LoadMenuSounds();

    // Shows the window of the menu state; going to the current state again does nothing.
    void GoToState(int32_t iState);
    int32_t GetMenuState() const { return m_iMenuState; }

    // Null outside 0 to 16 or when the slot is empty.
    CAppStateWindow* GetWindow(int iSlot) const;
    // Replaces what the slot held; outside 0 to 16 nothing happens.
    void SetWindow(int iSlot, CAppStateWindow* pkWindow);

private:
    void ReleaseWindows();

    int32_t m_iMenuState = 0;
    CVeskRCPtr<CAppStateWindow> m_aspWindows[SLOT_COUNT];
};
