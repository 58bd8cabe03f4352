#pragma once
// Presents what a completed championship unlocks, one page a showing: the car, the track, the
// media item, the reverse direction and the final bonus, in that order, each page clearing its
// pending entry of the current run and the saved game's locks. While a later entry waits the result
// is 1 and MenuSelect shows the next page without closing; on the last page MenuSelect closes.
#include <cstdint>

#include "menus/CAppStateWindow.h"
#include "menus/windows/league/CAppUnlockPresenter.h"

class CWinChampionshipUnlock : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinChampionshipUnlock";
    static constexpr const char* kSceneFile = "ScrUnlock.vrf";
    static constexpr int32_t kAcceptTextId = 1035;
    static constexpr int32_t kMediaTextId = 3070;
    static constexpr int32_t kReverseTextId = 3028;
    static constexpr int32_t kFinalBonusTextId = 3034;
    static constexpr int32_t kResultMore = 1;
    static constexpr int32_t kResultLast = 2;
    // Media items 1 to 10 open with the final bonus.
    static constexpr int32_t kMediaCount = 10;

    explicit CWinChampionshipUnlock(CAppStateMenu* pkOwner);
    ~CWinChampionshipUnlock() override;

    void BindFields() override;
    void SetupNavigation() override;
    void OnOpening() override;
    bool OnActionReleased(int iAction) override;

    const CAppUnlockPresenter& GetPages() const { return m_kPages; }

private:
    void ShowFinalBonus();

    CAppUnlockPresenter m_kPages;
};
