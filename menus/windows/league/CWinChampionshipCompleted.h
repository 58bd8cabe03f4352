#pragma once
// After the last league of a championship: announces its completion and works out what it
// unlocks, as pending entries of the current run. The result tells the post-race flow whether the
// unlock window follows (1) or not (2). MenuSelect closes it.
#include <cstdint>

#include "menus/CAppStateWindow.h"
#include "menus/windows/league/CAppUnlockPresenter.h"

class CWinChampionshipCompleted : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinChampionshipCompleted";
    static constexpr const char* kSceneFile = "ScrUnlock.vrf";
    static constexpr int32_t kAcceptTextId = 1035;
    static constexpr int32_t kResultUnlocks = 1;
    static constexpr int32_t kResultNothing = 2;
    // The championship whose completion unlocks the reverse direction, and the one that ends with
    // the final bonus.
    static constexpr int32_t kReverseChampionship = 1;
    static constexpr int32_t kFinalChampionship = 3;

    explicit CWinChampionshipCompleted(CAppStateMenu* pkOwner);
    ~CWinChampionshipCompleted() override;

    void BindFields() override;
    void SetupNavigation() override;
    void OnOpening() override;
    bool OnActionReleased(int iAction) override;

    // The completion message of championship 0 to 3; -1 for any other.
    static int32_t GetCompletedTextID(int32_t iChampionship);
    // The pending unlocks of the current run for the completion of the championship; true when
    // any was set.
    static bool FillPendingUnlocks(int32_t iChampionship);

    const CAppUnlockPresenter& GetPages() const { return m_kPages; }

private:
    CAppUnlockPresenter m_kPages;
};
