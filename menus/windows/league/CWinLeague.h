#pragma once
// The choice of a league of the chosen championship. League i is offered once the leagues before
// it are completed (the first always); a completed league says so beside its button. The focused
// league's number line and description show below. Pressing a league stores it as the
// championship's current league (result 1); MenuBack gives 2.
#include <cstdint>

#include "menu/controls/CVeskMenuControlButton.h"
#include "menu/controls/CVeskMenuControlLabel.h"
#include "menus/CAppStateWindow.h"

class CWinLeague : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinLeague";
    static constexpr const char* kSceneFile = "ScrLeague.vrf";
    static constexpr int kLeagueCount = 4;
    enum Field { BTN_LEAGUE1, BTN_LEAGUE2, BTN_LEAGUE3, BTN_LEAGUE4, LBL_LEAGUE_TITLE, LBL_LEAGUE_INFO, LBL_INFO, LBL_LEAGUE_COMPLETED1, LBL_LEAGUE_COMPLETED2, LBL_LEAGUE_COMPLETED3, LBL_LEAGUE_COMPLETED4, FIELD_COUNT };
    static constexpr const char* kFieldNames[FIELD_COUNT] = {"BtnLeague1", "BtnLeague2", "BtnLeague3", "BtnLeague4", "LblLeagueTitle", "LblLeagueInfo", "LblInfo", "LblLeagueCompleted1", "LblLeagueCompleted2", "LblLeagueCompleted3", "LblLeagueCompleted4"};
    static constexpr int32_t kAcceptTextId = 1036;
    static constexpr int32_t kBackTextId = 1004;
    static constexpr int32_t kTitleTextId = 2509;
    // The championship's name in the title: championship c has text kFirstNameTextId + c.
    static constexpr int32_t kFirstNameTextId = 2503;
    // League i (1 to 4) has the number line kLeagueInfoTextId + i.
    static constexpr int32_t kLeagueInfoTextId = 2634;
    static constexpr int32_t kResultChosen = 1;
    static constexpr int32_t kResultBack = 2;

    explicit CWinLeague(CAppStateMenu* pkOwner);
    ~CWinLeague() override;

    void BindFields() override;
    void RegisterEvents() override;
    void SetupNavigation() override;
    void OnOpening() override;
    void OnOpened() override;
    void OnOpenedLate() override;
    bool OnActionReleased(int iAction) override;

    // What pressing the button of league 0 to 3 does; nothing for any other.
    void Choose(int iLeague);

    // Null outside 0 to 3, when missing or of another kind.
    CVeskMenuControlButton* GetButton(int iLeague) const { return iLeague >= 0 && iLeague < kLeagueCount ? m_apkButtons[iLeague] : nullptr; }
    CVeskMenuControlLabel* GetCompletedLabel(int iLeague) const {
        return iLeague >= 0 && iLeague < kLeagueCount ? m_apkCompletedLabels[iLeague] : nullptr;
    }
    CVeskMenuControlButton* GetLeague1Button() const { return FieldControl<CVeskMenuControlButton>(m_akFields[BTN_LEAGUE1]); }
    CVeskMenuControlButton* GetLeague2Button() const { return FieldControl<CVeskMenuControlButton>(m_akFields[BTN_LEAGUE2]); }
    CVeskMenuControlButton* GetLeague3Button() const { return FieldControl<CVeskMenuControlButton>(m_akFields[BTN_LEAGUE3]); }
    CVeskMenuControlButton* GetLeague4Button() const { return FieldControl<CVeskMenuControlButton>(m_akFields[BTN_LEAGUE4]); }
    CVeskMenuControlLabel* GetLeagueTitleLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_LEAGUE_TITLE]); }
    CVeskMenuControlLabel* GetLeagueInfoLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_LEAGUE_INFO]); }
    CVeskMenuControlLabel* GetInfoLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_INFO]); }
    CVeskMenuControlLabel* GetLeagueCompleted1Label() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_LEAGUE_COMPLETED1]); }
    CVeskMenuControlLabel* GetLeagueCompleted2Label() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_LEAGUE_COMPLETED2]); }
    CVeskMenuControlLabel* GetLeagueCompleted3Label() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_LEAGUE_COMPLETED3]); }
    CVeskMenuControlLabel* GetLeagueCompleted4Label() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_LEAGUE_COMPLETED4]); }

private:
    void OnPressed(CVeskMenuNode* pkSender);
    void OnButtonFocussed(CVeskMenuNode* pkSender);

    CVeskMenuControlField m_akFields[FIELD_COUNT];
    // Looked up once the events are registered.
    CVeskMenuControlButton* m_apkButtons[kLeagueCount] = {};
    CVeskMenuControlLabel* m_apkCompletedLabels[kLeagueCount] = {};
};
