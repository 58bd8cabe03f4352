#pragma once
// The second text test menu: traffic, police, music and, in a VersusCop race, whether player 1
// drives the police car, kept under [Fake Menu Options]. "Run Game" gives 1, "Back" 0.
#include "menus/textmenu/CSimpleMenuBase.h"

class CAppStateFakeMenuOptions : public CSimpleMenuBase {
public:
    explicit CAppStateFakeMenuOptions(int iNumber);
    ~CAppStateFakeMenuOptions() override;

    void Enter() override;
    CSimpleMenuDefItem* FindItem(const char* pcName) const;

protected:
    void GetSectionName(VeskString& kOut) const override;
    void GetTitle(VeskString& kOut) const override;
    void BuildItems() override;
    void ApplyValues() override;
};
