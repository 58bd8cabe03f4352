#pragma once
// The navigation bar every main menu shows beneath its windows: the accept hint and the back hint,
// in an English and a French frame, which the windows set through CAppStateWindow::SetNavigationText.
#include "menu/CVeskMenuControlField.h"
#include "menu/CVeskMenuControlForm.h"
#include "menu/CVeskMenuControlLabel.h"
#include "menus/CAppStateWindow.h"

class CWinNavigation : public CAppStateWindow {
public:
    enum Field { LBL_ACCEPT, LBL_CANCEL, FRM_ACCEPT, FRM_CANCEL_UK, FRM_CANCEL_FR, FIELD_COUNT };
    static constexpr const char* kFieldNames[FIELD_COUNT] = {"LblAccept", "LblCancel", "FrmAccept", "FrmCancelUK",
                                                             "FrmCancelFR"};

    explicit CWinNavigation(CAppStateMenu* pkOwner);
    ~CWinNavigation() override;

    void BindFields() override;

    // Each null when missing or of another kind.
    CVeskMenuControlLabel* GetAcceptLabel() const { return Label(LBL_ACCEPT); }
    CVeskMenuControlLabel* GetCancelLabel() const { return Label(LBL_CANCEL); }
    CVeskMenuControlForm* GetAcceptFrame() const { return Form(FRM_ACCEPT); }
    CVeskMenuControlForm* GetCancelFrameUK() const { return Form(FRM_CANCEL_UK); }
    CVeskMenuControlForm* GetCancelFrameFR() const { return Form(FRM_CANCEL_FR); }

private:
    CVeskMenuControlLabel* Label(Field eField) const {
        return dynamic_cast<CVeskMenuControlLabel*>(m_akFields[eField].GetControl());
    }
    CVeskMenuControlForm* Form(Field eField) const {
        return dynamic_cast<CVeskMenuControlForm*>(m_akFields[eField].GetControl());
    }

    CVeskMenuControlField m_akFields[FIELD_COUNT];
};
