#pragma once
// The player's head-up display: its overlay level, the start countdown on it, drawn over the
// view while shown.
//
// For now it keeps only its switches; the overlay level and the countdown come with the head-up
// display.
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "game/cameras/CVeskCameraPropertyStatic.h"

class CVeskGameObject;

class CAppCameraPropertyOverlay : public CVeskCameraPropertyStatic {
public:
    static constexpr const char* PROPERTY_NAME = "Overlay";

    // The layout is the director's, read when the display is built.
    CAppCameraPropertyOverlay(const VeskString& kName, const int* piSplitScreenLayout, CVeskGameObject* pkVehicle);
    ~CAppCameraPropertyOverlay() override;

    bool IsShown() const { return m_bShown; }
    void SetShown(bool bShown) { m_bShown = bShown; }
    bool IsCountdownActive() const { return m_bCountdownActive; }
    void SetCountdownActive(bool bActive) { m_bCountdownActive = bActive; }
    const int* GetSplitScreenLayout() const { return m_piSplitScreenLayout; }
    CVeskGameObject* GetVehicle() const;

private:
    const int* m_piSplitScreenLayout;
    CVeskObjectRef m_kVehicle;
    bool m_bCountdownActive = false;
    bool m_bShown = true;
};
