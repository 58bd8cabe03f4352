#pragma once
// The level of one player's head-up display: the overlay scene with its elements, without physics
// or visibility manager, and the controller that binds the elements to the player's car and draws
// the scene over the player's view.
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/hud/CAppOverlayControllerIndicators.h"
#include "game/objects/CVeskGameLevel.h"

class CVeskIniFile;

class CAppOverlayLevel : public CVeskGameLevel {
public:
    CAppOverlayLevel();
    ~CAppOverlayLevel() override;

    void Suspend() override;
    void Resume(void* pvArgument) override;
    // The level's update, then the controller's.
    void Update(const CVeskGameFrameInfo& kInfo) override;
    // With the renderer's accumulator taken off for the whole call, so that the overlay draws at
    // once over the frame: in pass 0 the controller's draw (depth cleared) first, then the level's.
    void Render(const CVeskGameFrameInfo& kInfo, int iPass) override;
    virtual void RegisterObjectTypes();

    // Registers the level's types and makes the controller, bound to the settings and the car.
    void CreateController(CVeskIniFile* pkSettings, CVeskGameObject* pkVehicle);
    // The controller loads the scene file from the "Vrf" folder. Only when that succeeded does the
    // overlay camera cover the whole screen; always true.
    bool LoadOverlay(const char* pcFileName, const CVeskGameFrameInfo& kDescription, const int* piSplitScreenLayout);

    CAppOverlayControllerIndicators* GetController() const { return m_spController.Get(); }

private:
    CVeskRCPtr<CAppOverlayControllerIndicators> m_spController;
};
