#pragma once
// The handler of the states that wait for the player to skip them (the race's intro and line-up,
// the videos): one action "Skip" on Backspace, Space, Return and Escape, which skips when the key
// is let go.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/app/CAppActionHandler.h"

class CAppSkipActionHandler : public CAppActionHandler {
public:
    // Key indices of the keyboard: Backspace, Space, Return, Escape.
    static constexpr int kSkipKeys[4] = {13, 56, 27, 0};

    CAppSkipActionHandler();
    ~CAppSkipActionHandler() override;

    void ProcessInput() override;

    // Set in the frame a skip key was released.
    bool IsSkipped() const { return m_ucSkip != 0; }
    CVeskBindedAction* GetAction() const { return m_spSkip.Get(); }

private:
    uint8_t m_ucLatch = 0;
    uint8_t m_ucSkip = 0;
    CVeskRCPtr<CVeskBindedAction> m_spSkip;
};
