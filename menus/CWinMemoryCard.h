#pragma once
// The window that loads and saves the player's progress, with the messages and questions that a
// memory card needs. The caller sets its mode before showing it: 0 loads at start-up, 3 saves.
#include <cstdint>

#include "menus/CAppStateWindow.h"

class CWinMemoryCard : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinMemoryCard";
    static constexpr const char* kSceneFile = "PupMemoryCard.vrf";
    static constexpr int32_t kModeLoad = 0;
    static constexpr int32_t kModeSave = 3;

    explicit CWinMemoryCard(CAppStateMenu* pkOwner);
    ~CWinMemoryCard() override;

    int32_t GetMode() const { return m_iMode; }
    void SetMode(int32_t iMode) { m_iMode = iMode; }

    // Until the window is built it finishes on its first update with the result CAppMenusState
    // holds, as its state result.
    void Update() override;

private:
    int32_t m_iMode = kModeLoad;
};
