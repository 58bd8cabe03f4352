#pragma once
// The yes/no popup every menu owns: a question on its label and two buttons. The menu sets the
// text when a window asks for it. It opens on "No", so that a hasty MenuSelect answers no. Its
// state result is what the window under it receives (2 yes, 3 no); its own result is 1 yes, 2 no.
#include <cstdint>

#include "menu/controls/CVeskMenuControlButton.h"
#include "menu/controls/CVeskMenuControlField.h"
#include "menu/controls/CVeskMenuControlLabel.h"
#include "menus/CAppStateWindow.h"

class CWinYesNo : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinYesNo";
    static constexpr const char* kSceneFile = "PupYesNo.vrf";
    static constexpr int32_t kAnswerYes = 2;
    static constexpr int32_t kAnswerNo = 3;
    static constexpr int32_t kResultYes = 1;
    static constexpr int32_t kResultNo = 2;
    // The accept hint's text.
    static constexpr int32_t kTextChoose = 1036;

    explicit CWinYesNo(CAppStateMenu* pkOwner);
    ~CWinYesNo() override;

    void BindFields() override;
    void RegisterEvents() override;
    void SetupNavigation() override;
    void OnOpened() override;

    int32_t GetYesNoResult() const { return m_iResult; }
    CVeskMenuControlButton* GetYesButton() const { return FieldControl<CVeskMenuControlButton>(m_kYes); }
    CVeskMenuControlButton* GetNoButton() const { return FieldControl<CVeskMenuControlButton>(m_kNo); }
    CVeskMenuControlLabel* GetInfoLabel() const { return FieldControl<CVeskMenuControlLabel>(m_kInfo); }

private:
    void OnYes(CVeskMenuNode*);
    void OnNo(CVeskMenuNode*);

    CVeskMenuControlField m_kYes;
    CVeskMenuControlField m_kNo;
    CVeskMenuControlField m_kInfo;
    int32_t m_iResult = 0;
};
