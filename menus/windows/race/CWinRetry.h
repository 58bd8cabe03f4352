#pragma once
// The question after a race whether to race again: MenuSelect answers yes (result 1), MenuBack no
// (result 2); the post-race flow reads the answer once the window has closed.
#include <cstdint>

#include "menu/controls/CVeskMenuControlField.h"
#include "menu/controls/CVeskMenuControlLabel.h"
#include "menus/CAppStateWindow.h"

class CWinRetry : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinRetry";
    static constexpr const char* kSceneFile = "PupInfo.vrf";
    static constexpr int32_t kQuestionTextId = 3200;
    static constexpr int32_t kAcceptTextId = 1005;
    static constexpr int32_t kBackTextId = 1006;
    static constexpr int32_t kResultRetry = 1;
    static constexpr int32_t kResultNoRetry = 2;

    explicit CWinRetry(CAppStateMenu* pkOwner);
    ~CWinRetry() override;

    void BindFields() override;
    void SetupNavigation() override;
    void OnOpening() override;
    bool OnActionReleased(int iAction) override;

    CVeskMenuControlLabel* GetInfoLabel() const { return FieldControl<CVeskMenuControlLabel>(m_kInfo); }

private:
    CVeskMenuControlField m_kInfo;
};
