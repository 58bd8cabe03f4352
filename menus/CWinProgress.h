#pragma once
// The player's progress and play time, and the reset of all progress.
//
// For now it binds its controls; what it does comes with the window itself.
#include "menu/CVeskMenuControlButton.h"
#include "menu/CVeskMenuControlLabel.h"
#include "menus/CAppStateWindow.h"

class CWinProgress : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinProgress";
    static constexpr const char* kSceneFile = "ScrLoadSave.vrf";
    enum Field { BTN_RESET, LBL_COMPLETED_VALUE, LBL_TIME_PLAYED_VALUE, FIELD_COUNT };
    static constexpr const char* kFieldNames[FIELD_COUNT] = {"BtnReset", "LblCompletedValue", "LblTimePlayedValue"};

    explicit CWinProgress(CAppStateMenu* pkOwner);
    ~CWinProgress() override;

    void BindFields() override;

    // Each null when missing or of another kind.
    CVeskMenuControlButton* GetResetButton() const { return FieldControl<CVeskMenuControlButton>(m_akFields[BTN_RESET]); }
    CVeskMenuControlLabel* GetCompletedValueLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_COMPLETED_VALUE]); }
    CVeskMenuControlLabel* GetTimePlayedValueLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_TIME_PLAYED_VALUE]); }

private:
    CVeskMenuControlField m_akFields[FIELD_COUNT];
};
