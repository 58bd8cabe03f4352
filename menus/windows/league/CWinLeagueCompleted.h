#pragma once
// After a league's last race: judges whether player 1 completed the league (a Race by his standing
// rank, a TimeTrial by his best lap, a VersusCop run by his result), records it, completes the
// championship when this makes its fourth completed league and works out the league's unlocks. The result tells
// the post-race flow: 1 unlocks to show, 3 the championship completed, 2 nothing more. MenuSelect
// closes it.
#include <cstdint>

#include "menu/controls/CVeskMenuControlField.h"
#include "menu/controls/CVeskMenuControlLabel.h"
#include "menus/CAppStateWindow.h"

class CWinLeagueCompleted : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinLeagueCompleted";
    static constexpr const char* kSceneFile = "PupCompleted.vrf";
    static constexpr int32_t kAcceptTextId = 1035;
    static constexpr int32_t kCompletedTextId = 3024;
    static constexpr int32_t kNotCompletedTextId = 3030;
    static constexpr int32_t kResultUnlocks = 1;
    static constexpr int32_t kResultNothing = 2;
    static constexpr int32_t kResultChampionship = 3;

    explicit CWinLeagueCompleted(CAppStateMenu* pkOwner);
    ~CWinLeagueCompleted() override;

    void BindFields() override;
    void SetupNavigation() override;
    void OnOpening() override;
    bool OnActionReleased(int iAction) override;

    // Whether player 1 completed the current league of the current championship in the run.
    static bool IsLeagueCompleted();
    // Records the completed league and its consequences; returns the window result.
    static int32_t CompleteLeague();

    CVeskMenuControlLabel* GetCompletedLabel() const { return FieldControl<CVeskMenuControlLabel>(m_kCompleted); }

private:
    CVeskMenuControlField m_kCompleted;
};
