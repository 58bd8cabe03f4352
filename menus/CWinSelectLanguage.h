#pragma once
// The language choice shown at start-up.
#include "menus/CAppStateWindow.h"

class CWinSelectLanguage : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinSelectLanguage";
    static constexpr const char* kSceneFile = "ScrSelectLanguage.vrf";
    explicit CWinSelectLanguage(CAppStateMenu* pkOwner);
    ~CWinSelectLanguage() override;

    // Until the window is built it finishes on its first update with the result CAppMenusState
    // holds, as its state result.
    void Update() override;
};
