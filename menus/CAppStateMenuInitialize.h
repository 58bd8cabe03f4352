#pragma once
// The main menu flow between races: it finishes with 1 to start a race or 2 to quit.
//
// Until the main menu's windows exist it finishes on its first update with the result that
// CAppMenusState holds (2 by default, so the program ends after the boot).
#include "menus/CAppStateMenu.h"

class CAppStateMenuInitialize : public CAppStateMenu {
public:
    explicit CAppStateMenuInitialize(int iNumber);
    ~CAppStateMenuInitialize() override;

    void Update() override;
};
