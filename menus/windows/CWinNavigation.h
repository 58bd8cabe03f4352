#pragma once
// The navigation bar every main menu shows beneath its windows: the accept hint and the back hint,
// in an English and a French frame, which the windows set through CAppStateWindow::SetNavigationText.
#include "menu/controls/CVeskMenuControlField.h"
#include "menu/controls/CVeskMenuControlForm.h"
#include "menu/controls/CVeskMenuControlLabel.h"
#include "menus/CAppStateWindow.h"

class CWinNavigation : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinNavigation";
    static constexpr const char* kSceneFile = "ScrNavigation.vrf";
    enum Field { LBL_ACCEPT, LBL_CANCEL, FRM_ACCEPT, FRM_CANCEL_UK, FRM_CANCEL_FR, FIELD_COUNT };
    static constexpr const char* kFieldNames[FIELD_COUNT] = {"LblAccept", "LblCancel", "FrmAccept", "FrmCancelUK",
                                                             "FrmCancelFR"};

    explicit CWinNavigation(CAppStateMenu* pkOwner);
    ~CWinNavigation() override;

    void BindFields() override;

    // Each null when missing or of another kind.
    CVeskMenuControlLabel* GetAcceptLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_ACCEPT]); }
    CVeskMenuControlLabel* GetCancelLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_CANCEL]); }
    CVeskMenuControlForm* GetAcceptFrame() const { return FieldControl<CVeskMenuControlForm>(m_akFields[FRM_ACCEPT]); }
    CVeskMenuControlForm* GetCancelFrameUK() const { return FieldControl<CVeskMenuControlForm>(m_akFields[FRM_CANCEL_UK]); }
    CVeskMenuControlForm* GetCancelFrameFR() const { return FieldControl<CVeskMenuControlForm>(m_akFields[FRM_CANCEL_FR]); }

private:

    CVeskMenuControlField m_akFields[FIELD_COUNT];
};
