#pragma once
// Presents what a completed league unlocks: the car page, then the track page, through the shared
// unlock pages. The result starts at 3 when the league's win completed the championship, else at 2
// (a championship completed before shows its pages once only); it is 1 while
// the track page waits, and MenuSelect then shows it without closing.
#include <cstdint>

#include "menus/CAppStateWindow.h"
#include "menus/windows/league/CAppUnlockPresenter.h"

class CWinLeagueUnlock : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinLeagueUnlock";
    static constexpr const char* kSceneFile = "ScrUnlock.vrf";
    static constexpr int32_t kAcceptTextId = 1035;
    static constexpr int32_t kResultMore = 1;
    static constexpr int32_t kResultNothing = 2;
    static constexpr int32_t kResultChampionship = 3;

    explicit CWinLeagueUnlock(CAppStateMenu* pkOwner);
    ~CWinLeagueUnlock() override;

    void BindFields() override;
    void SetupNavigation() override;
    void OnOpening() override;
    bool OnActionReleased(int iAction) override;

    const CAppUnlockPresenter& GetPages() const { return m_kPages; }

private:
    CAppUnlockPresenter m_kPages;
};
