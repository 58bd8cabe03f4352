#pragma once
// The title screen, waiting for the start button. Its state result tells the boot what comes
// next: 0 still waiting, 1 start pressed, 2 timed out (the boot plays the intro again). Start
// closes it once the "Start" sound has played; the timeout fades to black first.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/objects/CVeskCountdown.h"
#include "menu/controls/CVeskMenuControlField.h"
#include "menu/controls/CVeskMenuControlForm.h"
#include "menu/controls/CVeskMenuControlLabel.h"
#include "menus/CAppStateWindow.h"
#include "sound/CSndSource.h"

class CWinSplash : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinSplash";
    static constexpr const char* kSceneFile = "ScrSplashScreen.vrf";
    static constexpr int kResultWaiting = 0;
    static constexpr int kResultStart = 1;
    static constexpr int kResultTimedOut = 2;
    // Once start is pressed the countdown only keeps a stuck "Start" sound from holding the title.
    static constexpr float kStartTime = 300.0f;
    // The application INI's section of the title's and the demo's times, and their defaults.
    static constexpr const char* kSection = "SplashScreen";
    static constexpr float kDefaultWaitTime = 30.0f;
    static constexpr float kDefaultDemoTime = 60.0f;
    static constexpr float kDefaultFadeTime = 1.5f;

    explicit CWinSplash(CAppStateMenu* pkOwner);
    ~CWinSplash() override;

    void BindFields() override;
    void SetupNavigation() override;
    void OnOpening() override;
    bool OnActionReleased(int iAction) override;
    void Update() override;

    // A time of the section, written with its default when missing; the default without an
    // application.
    static float ReadTime(const char* pcKey, float fDefault);
    // The application's current time, 0 without an application.
    static float CurrentTime();

    float GetWaitTime() const { return m_fWaitTime; }
    float GetFadeTime() const { return m_fFadeTime; }
    bool IsFading() const { return m_bFading; }
    CSndSource* GetStartSound() const { return m_spStart.Get(); }
    CVeskMenuControlForm* GetLogoEN() const { return dynamic_cast<CVeskMenuControlForm*>(m_kLogoEN.GetControl()); }
    CVeskMenuControlForm* GetLogoDE() const { return dynamic_cast<CVeskMenuControlForm*>(m_kLogoDE.GetControl()); }
    CVeskMenuControlLabel* GetPressStartLabel() const {
        return dynamic_cast<CVeskMenuControlLabel*>(m_kPressStart.GetControl());
    }

private:
    CVeskMenuControlField m_kPressStart;
    CVeskMenuControlField m_kLogoEN;
    CVeskMenuControlField m_kLogoDE;
    CVeskRCPtr<CSndSource> m_spStart;
    bool m_bFading = false;
    float m_fWaitTime;
    float m_fFadeTime;
    CVeskCountdown m_kCountdown;
};
