#pragma once
// The info popup every menu owns: a message, or a question with accept and back, on its label.
// The menu sets the mode and the text when a window asks for it. The answer is both the popup's
// state result (what the window under it receives) and the popup's own answer.
#include <cstdint>

#include "menu/controls/CVeskMenuControlField.h"
#include "menu/controls/CVeskMenuControlLabel.h"
#include "menus/CAppStateWindow.h"

class CWinInfo : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinInfo";
    static constexpr const char* kSceneFile = "PupInfo.vrf";
    // 0 a message, 2 a question with accept and back.
    static constexpr int32_t kModeMessage = 0;
    static constexpr int32_t kModeQuestion = 2;
    // The answers: the message acknowledged, the question accepted, the question backed out of.
    static constexpr int32_t kAnswerAcknowledged = 1;
    static constexpr int32_t kAnswerAccepted = 2;
    static constexpr int32_t kAnswerBack = 3;
    // The navigation hints' texts.
    static constexpr int32_t kTextContinue = 1035;
    static constexpr int32_t kTextAccept = 1005;
    static constexpr int32_t kTextBack = 1006;

    explicit CWinInfo(CAppStateMenu* pkOwner);
    ~CWinInfo() override;

    void BindFields() override;
    void SetupNavigation() override;
    // MenuSelect and MenuBack are the popup's alone: an answer closes it, any other case swallows
    // them, so nothing under the popup reacts.
    bool OnActionReleased(int iAction) override;

    int32_t GetMode() const { return m_iMode; }
    void SetMode(int32_t iMode) { m_iMode = iMode; }
    int32_t GetAnswer() const { return m_iAnswer; }
    CVeskMenuControlLabel* GetInfoLabel() const { return FieldControl<CVeskMenuControlLabel>(m_kInfo); }

private:
    void Answer(int32_t iAnswer);

    CVeskMenuControlField m_kInfo;
    int32_t m_iMode = kModeMessage;
    int32_t m_iAnswer = 0;
};
