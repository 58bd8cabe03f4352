#pragma once
// The credits shown from the extras menu.
//
// It binds no controls; what it shows comes with the window itself.
#include "menus/CAppStateWindow.h"

class CWinCredits : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinCredits";
    static constexpr const char* kSceneFile = "ScrCredits.vrf";

    explicit CWinCredits(CAppStateMenu* pkOwner);
    ~CWinCredits() override;
};
