#pragma once
// The credits: the scene's own animation, left with MenuSelect or MenuBack.
#include "menus/CAppStateWindow.h"

class CWinCredits : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinCredits";
    static constexpr const char* kSceneFile = "ScrCredits.vrf";

    explicit CWinCredits(CAppStateMenu* pkOwner);
    ~CWinCredits() override;

    void SetupNavigation() override;
    bool OnActionReleased(int iAction) override;
};
