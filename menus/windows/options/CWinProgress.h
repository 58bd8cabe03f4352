#pragma once
// The player's progress and play time as far as a saved game exists, and the reset of all
// progress, which is saved at once through the memory-card window that this window owns and runs
// as its child state.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "menu/controls/CVeskMenuControlButton.h"
#include "menu/controls/CVeskMenuControlLabel.h"
#include "menus/CAppStateWindow.h"

class CWinMemoryCard;

class CWinProgress : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinProgress";
    static constexpr const char* kSceneFile = "ScrLoadSave.vrf";
    enum Field { BTN_RESET, LBL_COMPLETED_VALUE, LBL_TIME_PLAYED_VALUE, FIELD_COUNT };
    static constexpr const char* kFieldNames[FIELD_COUNT] = {"BtnReset", "LblCompletedValue", "LblTimePlayedValue"};

    // Save states: nothing known, a problem or no saved game, a saved game.
    enum SaveState : int32_t { SAVE_STATE_NONE = 0, SAVE_STATE_NO_SAVE = 1, SAVE_STATE_SAVED = 2 };
    static constexpr int32_t kResetNoSaveTextId = 2216;
    static constexpr int32_t kResetSavedTextId = 2210;
    static constexpr int32_t kCompletedTextId = 2218;
    static constexpr int32_t kAcceptTextId = 1036;
    static constexpr int32_t kBackTextId = 1004;
    static constexpr int kAnswerYes = 2;

    explicit CWinProgress(CAppStateMenu* pkOwner);
    ~CWinProgress() override;

    // The window state's, then the memory-card window is made and loaded (dropped on Leave).
    void Enter() override;
    void Leave() override;
    void BindFields() override;
    void RegisterEvents() override;
    void SetupNavigation() override;
    void OnOpened() override;
    // The labels of the shown save state.
    void OnOpenedLate() override;
    void OnPopupResult(int iAnswer) override;
    bool OnActionPressed(int) override { return false; }
    bool OnActionReleased(int iAction) override;
    // Runs a pending save, and follows the card while none runs.
    void Update() override;

    // The save state of card 0, also stored in the menu data.
    static int32_t DetermineSaveState();

    int32_t GetShownSaveState() const { return m_iShownSaveState; }
    bool IsCardPending() const { return m_byCardPending != 0; }
    CWinMemoryCard* GetMemoryCardWindow() const { return m_spMemoryCard.Get(); }

    // Each null when missing or of another kind.
    CVeskMenuControlButton* GetResetButton() const { return FieldControl<CVeskMenuControlButton>(m_akFields[BTN_RESET]); }
    CVeskMenuControlLabel* GetCompletedValueLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_COMPLETED_VALUE]); }
    CVeskMenuControlLabel* GetTimePlayedValueLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_TIME_PLAYED_VALUE]); }

private:
    void OnResetPressed(CVeskMenuNode*);

    CVeskMenuControlField m_akFields[FIELD_COUNT];
    int32_t m_iResult = 0;
    CVeskRCPtr<CWinMemoryCard> m_spMemoryCard;
    int32_t m_iShownSaveState = SAVE_STATE_NONE;
    uint8_t m_byCardPending = 0;
    uint8_t m_bySavingFlag = 0;
};
