#pragma once
// The player's head-up display: it builds the player's overlay level from the camera settings
// file, runs the start countdown on it (a short sound after the first and second second, a long
// one after the third, which ends the countdown phase, the count hidden after the fourth), updates
// it every frame and draws it over the view while shown.
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/cameras/properties/CVeskCameraPropertyStatic.h"
#include "game/hud/CAppOverlayLevel.h"
#include "game/objects/CVeskCountdown.h"

class CVeskGameObject;

class CAppCameraPropertyOverlay : public CVeskCameraPropertyStatic {
public:
    static constexpr const char* PROPERTY_NAME = "Overlay";
    static constexpr const char* DEFAULT_SCENE_FILE = "Overlay.vrf";
    static constexpr const char* SOUND_COUNTDOWN_SHORT = "CountDownShort";
    static constexpr const char* SOUND_COUNTDOWN_LONG = "CountDownLong";
    // Seconds per step of the count.
    static constexpr float COUNTDOWN_STEP = 1.0f;

    enum CountdownState { COUNTDOWN_COUNTING = 0, COUNTDOWN_LAST_SECOND = 1, COUNTDOWN_IDLE = 2 };

    // The layout is the director's, read when the display is built.
    CAppCameraPropertyOverlay(const VeskString& kName, const int* piSplitScreenLayout, CVeskGameObject* pkVehicle);
    ~CAppCameraPropertyOverlay() override;

    // Starts the count when the countdown controller has asked for it.
    void OnActivate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) override;
    void OnDeactivate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) override;
    // The count's step, then the overlay level's update.
    void OnUpdate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) override;
    void OnRender(const CVeskGameFrameInfo& kInfo, int iPass, CVeskSgCamera* pkCamera) override;
    // Builds the overlay level: section "Overlay <player mode>" names the scene by play mode
    // ("2" appended for the second of two human players), section "Indicators <role>" switches
    // the element groups; missing keys are added with their defaults. A player mode, play mode or
    // role without a name takes its list's first (logged).
    void Initialize(CVeskIniFile* pkSettings) override;

    bool IsShown() const { return m_bShown; }
    void SetShown(bool bShown) { m_bShown = bShown; }
    bool IsCountdownActive() const { return m_bCountdownActive; }
    void SetCountdownActive(bool bActive) { m_bCountdownActive = bActive; }
    const int* GetSplitScreenLayout() const { return m_piSplitScreenLayout; }
    CVeskGameObject* GetVehicle() const;
    CAppOverlayLevel* GetOverlayLevel() const { return m_spOverlayLevel.Get(); }
    int GetCountdownState() const { return m_iCountdownState; }
    int GetStepsCounted() const { return m_iStepsCounted; }

private:
    void UpdateCountdown(float fNow);
    // The frame information as the overlay level's own.
    CVeskGameFrameInfo OverlayInfo(const CVeskGameFrameInfo& kInfo) const;

    const int* m_piSplitScreenLayout;
    CVeskObjectRef m_kVehicle;
    CVeskRCPtr<CAppOverlayLevel> m_spOverlayLevel;
    bool m_bCountdownActive = false;
    bool m_bShown = true;
    CVeskCountdown m_kStepTimer{-1.0f};
    int m_iStepsCounted = 0;
    int m_iCountdownState = COUNTDOWN_IDLE;
};
