#pragma once
// The overlay over a self-running demo race: the logos and "press start" until the demo time has
// run out or the player presses anything, then a fade to black with the music faded out, after
// which it closes.
#include <cstdint>

#include "game/objects/CVeskCountdown.h"
#include "menu/controls/CVeskMenuControlField.h"
#include "menu/controls/CVeskMenuControlForm.h"
#include "menu/controls/CVeskMenuControlLabel.h"
#include "menus/CAppStateWindow.h"

class CWinPlayDemo : public CAppStateWindow {
public:
    enum Stage : int32_t { STAGE_NOT_STARTED = 0, STAGE_RUNNING = 1, STAGE_FADING = 2, STAGE_DONE = 3 };
    static constexpr int LOGO_COUNT = 4;

    explicit CWinPlayDemo(CAppStateMenu* pkOwner);
    ~CWinPlayDemo() override;

    void BindFields() override;
    void OnOpening() override;
    bool OnActionReleased(int iAction) override;
    void Update() override;

    int32_t GetStage() const { return m_iStage; }
    float GetDemoTime() const { return m_fDemoTime; }
    float GetFadeTime() const { return m_fFadeTime; }
    CVeskMenuControlForm* GetLogo(int i) const {
        return i >= 0 && i < LOGO_COUNT ? dynamic_cast<CVeskMenuControlForm*>(m_akLogos[i].GetControl()) : nullptr;
    }
    CVeskMenuControlLabel* GetPressStartLabel() const {
        return dynamic_cast<CVeskMenuControlLabel*>(m_kPressStart.GetControl());
    }

private:
    void StartFading();

    CVeskMenuControlField m_akLogos[LOGO_COUNT];
    CVeskMenuControlField m_kPressStart;
    int32_t m_iStage = STAGE_NOT_STARTED;
    float m_fFadeTime;
    float m_fDemoTime;
    CVeskCountdown m_kCountdown;
};
