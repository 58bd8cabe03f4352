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
    static constexpr const char* kTypeName = "WinYesNo";
    static constexpr const char* kSceneFile = "PupYesNo.vrf";
    explicit CWinYesNo(CAppStateMenu* pkOwner);
    ~CWinYesNo() override;

    void BindFields() override;

    CVeskMenuControlButton* GetYesButton() const { return FieldControl<CVeskMenuControlButton>(m_kYes); }
    CVeskMenuControlButton* GetNoButton() const { return FieldControl<CVeskMenuControlButton>(m_kNo); }
    CVeskMenuControlLabel* GetInfoLabel() const { return FieldControl<CVeskMenuControlLabel>(m_kInfo); }

private:
    CVeskMenuControlField m_kYes;
    CVeskMenuControlField m_kNo;
    CVeskMenuControlField m_kInfo;
};
