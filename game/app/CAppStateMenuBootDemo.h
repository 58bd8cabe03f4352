#pragma once
// The intro sequence of the boot: language, memory card, the start-up videos, the display mode
// and the title screen, in steps 1, 5, 2, 3, 6 and the end 8. A title screen that times out plays
// the videos again.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "menus/CAppStateMenu.h"
#include "menus/windows/CWinMemoryCard.h"
#include "menus/windows/CWinSelectLanguage.h"
#include "menus/windows/CWinSplash.h"

class CAppStateMenuBootDemo : public CAppStateMenu {
public:
    enum Step : int32_t { STEP_LANGUAGE = 1, STEP_INTRO = 2, STEP_DISPLAY = 3, STEP_MEMORY_CARD = 5, STEP_SPLASH = 6, STEP_END = 8 };

    // The DirectInput codes of the two keys that, held at the display step, ask for 640 x 480 at
    // 16 bits.
    static constexpr int kSafeDisplayKey1 = 0x29;
    static constexpr int kSafeDisplayKey2 = 0x35;
    static constexpr int kSafeResolutionIndex = 5;

    CAppStateMenuBootDemo();
    ~CAppStateMenuBootDemo() override;

    void Enter() override;
    void Leave() override;
    void Update() override;
    void Render(int iPass) override;

    void GoToStep(int32_t iStep);
    void NextStep();

    // Stops every sound, sets the music and effects groups from the saved options and loads the
    // menu's sound lists.
    static void LoadMenuSounds();

    int32_t GetStep() const { return m_iStep; }
    CWinSplash* GetSplash() const { return m_spSplash.Get(); }

private:
    void SelectLanguage();
    void SetDisplay();

    int32_t m_iStep = 0;
    CVeskRCPtr<CWinMemoryCard> m_spMemoryCard;
    CVeskRCPtr<CWinSelectLanguage> m_spSelectLanguage;
    CVeskRCPtr<CWinSplash> m_spSplash;
};
