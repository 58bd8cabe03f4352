#pragma once
// The title screen, waiting for the start button. Its result tells the intro what comes next:
// 1 start pressed, 2 timed out (the intro plays again).
#include "menus/CAppStateWindowBase.h"

class CWinSplash : public CAppStateWindowBase {
public:
    static constexpr int kResultStart = 1;
    static constexpr int kResultTimedOut = 2;

    explicit CWinSplash(CAppStateMenu* pkOwner);
    ~CWinSplash() override;

protected:
    int StandInResult() const override;
};
