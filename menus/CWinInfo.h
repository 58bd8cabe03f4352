#pragma once
// The info popup every menu owns: a message, or a question with accept and back, on its label.
// The menu sets the mode and the text when a window asks for it.
//
// For now it only binds its label and keeps its mode and answer; answering comes with the popup
// windows.
#include <cstdint>

#include "menu/CVeskMenuControlField.h"
#include "menu/CVeskMenuControlLabel.h"
#include "menus/CAppStateWindow.h"

class CWinInfo : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinInfo";
    static constexpr const char* kSceneFile = "PupInfo.vrf";
    // 0 a message, 2 a question with accept and back.
    static constexpr int32_t kModeMessage = 0;
    static constexpr int32_t kModeQuestion = 2;

    explicit CWinInfo(CAppStateMenu* pkOwner);
    ~CWinInfo() override;

    void BindFields() override;

    int32_t GetMode() const { return m_iMode; }
    void SetMode(int32_t iMode) { m_iMode = iMode; }
    int32_t GetAnswer() const { return m_iAnswer; }
    CVeskMenuControlLabel* GetInfoLabel() const { return FieldControl<CVeskMenuControlLabel>(m_kInfo); }

private:
    CVeskMenuControlField m_kInfo;
    int32_t m_iMode = kModeMessage;
    int32_t m_iAnswer = 0;
};
