#pragma once
// The language choice shown at start-up.
#include "menus/CAppStateWindowBase.h"

class CWinSelectLanguage : public CAppStateWindowBase {
public:
    explicit CWinSelectLanguage(CAppStateMenu* pkOwner);
    ~CWinSelectLanguage() override;

protected:
    int StandInResult() const override;
};
