#pragma once
// The outcome of the race for one or two players. Page 1 shows the outcome for five seconds; some
// outcomes then go to page 2, a second message that waits for any action; page 3 closes the
// window. The players' racers are found in the current run by their racer ids, 1 and 2.
#include <cstdint>

#include "game/objects/CVeskCountdown.h"
#include "menu/controls/CVeskMenuControlField.h"
#include "menu/controls/CVeskMenuControlLabel.h"
#include "menus/CAppStateWindow.h"

class CAppLeagueData;

class CWinFinishRace : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinFinishRace";
    static constexpr const char* kSceneFile = "ScrFinishRace.vrf";
    enum Field { LBL_RESULT, LBL_INFO, LBL_MULTI_PLAYER1, LBL_MULTI_PLAYER2, LBL_SINGLE_PLAYER, FIELD_COUNT };
    static constexpr const char* kFieldNames[FIELD_COUNT] = {"LblResult", "LblInfo", "LblMultiPlayer1", "LblMultiPlayer2",
                                                             "LblSinglePlayer"};
    enum Page : int32_t { PAGE_NONE = 0, PAGE_OUTCOME = 1, PAGE_SECOND = 2, PAGE_DONE = 3 };
    static constexpr float kOutcomeSeconds = 5.0f;
    static constexpr int32_t kAcceptTextId = 1035;
    // The finishing places 1 to 4 are worded by texts of their own ("1ST" ...): the race-type texts
    // the menus share with the loading screen name its opponents' difficulty.
    static constexpr int32_t kFirstPlaceTextId = 3081;
    static constexpr int32_t kPlaceTextCount = 4;
    static constexpr int32_t kNoPlaceTextId = 999;
    // The text of a finishing place; a place out of 1 to 4 gets the text of no name.
    static constexpr int32_t PlaceTextID(int32_t iPlace) {
        return iPlace >= 1 && iPlace <= kPlaceTextCount ? kFirstPlaceTextId + iPlace - 1 : kNoPlaceTextId;
    }

    explicit CWinFinishRace(CAppStateMenu* pkOwner);
    ~CWinFinishRace() override;

    void BindFields() override;
    void SetupNavigation() override;
    void OnOpening() override;
    void Update() override;
    bool OnActionReleased(int iAction) override;

    CVeskMenuControlLabel* GetLabel(Field eField) const { return FieldControl<CVeskMenuControlLabel>(m_akFields[eField]); }
    int32_t GetPage() const { return m_iPage; }
    bool IsSkipped() const { return m_bSkip; }
    const CVeskCountdown& GetCountdown() const { return m_kCountdown; }

private:
    void GoToPage(int32_t iPage);
    void WriteOutcome(const CAppLeagueData& kRun);
    void WriteSecondTexts(const CAppLeagueData& kRun);

    CVeskMenuControlField m_akFields[FIELD_COUNT];
    int32_t m_iPage = PAGE_NONE;
    CVeskCountdown m_kCountdown;
    bool m_bSkip = false;
};
