#pragma once
// The yes/no popup every menu owns: a question on its label and two buttons. The menu sets the
// text when a window asks for it.
//
// For now it only binds its controls; answering comes with the popup windows.
#include "menu/CVeskMenuControlButton.h"
#include "menu/CVeskMenuControlField.h"
#include "menu/CVeskMenuControlLabel.h"
#include "menus/CAppStateWindow.h"

class CWinYesNo : public CAppStateWindow {
public:
    explicit CWinYesNo(CAppStateMenu* pkOwner);
    ~CWinYesNo() override;

    void BindFields() override;

    CVeskMenuControlButton* GetYesButton() const { return dynamic_cast<CVeskMenuControlButton*>(m_kYes.GetControl()); }
    CVeskMenuControlButton* GetNoButton() const { return dynamic_cast<CVeskMenuControlButton*>(m_kNo.GetControl()); }
    CVeskMenuControlLabel* GetInfoLabel() const { return dynamic_cast<CVeskMenuControlLabel*>(m_kInfo.GetControl()); }

private:
    CVeskMenuControlField m_kYes;
    CVeskMenuControlField m_kNo;
    CVeskMenuControlField m_kInfo;
};
