#pragma once
// The loading screen of the main menu: behind a progress bar it builds the menu's windows, one
// step per frame, into its owner's slots, loads the menu images and finally the menu sounds, and
// then closes itself. Input is swallowed while it runs.
//
// The step number is the window result: 0 at construction, 23 once loading is done. A window whose
// scene is missing does not stop the steps; it backs out when it is shown.
#include <cstdint>

#include "menu/controls/CVeskMenuControlLabel.h"
#include "menu/controls/CVeskMenuControlSlider.h"
#include "menus/CAppStateWindow.h"

class CAppStateMenuInitialize;

class CWinLoadMenu : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinLoadMenu";
    static constexpr const char* kSceneFile = "ScrLoadMenu.vrf";
    enum Field { LBL_LOAD_TITLE, LBL_LOADING, LBL_INFO, SLD_PROGRESS, FIELD_COUNT };
    static constexpr const char* kFieldNames[FIELD_COUNT] = {"LblLoadTitle", "LblLoading", "LblInfo", "SldProgress"};
    // The bar's last step: the menu is loaded.
    static constexpr int32_t kStepCount = 23;
    static constexpr int32_t kLoadingTextId = 2023;

    explicit CWinLoadMenu(CAppStateMenuInitialize* pkOwner);
    ~CWinLoadMenu() override;

    void BindFields() override;
    void SetupNavigation() override;
    void OnOpening() override;
    void OnOpened() override;
    bool OnActionPressed(int) override { return true; }
    bool OnActionReleased(int) override { return true; }
    // The window's update, then one loading step, from the first frame on (also while opening).
    void Update() override;

    int32_t GetStep() const { return GetWindowResult(); }

    // Each null when missing or of another kind.
    CVeskMenuControlLabel* GetLoadTitleLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_LOAD_TITLE]); }
    CVeskMenuControlLabel* GetLoadingLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_LOADING]); }
    CVeskMenuControlLabel* GetInfoLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_INFO]); }
    CVeskMenuControlSlider* GetProgressSlider() const { return FieldControl<CVeskMenuControlSlider>(m_akFields[SLD_PROGRESS]); }

private:
    void RunStep();
    // The step becomes the window result and the bar shows it.
    void StoreStep(int32_t iStep);

    CAppStateMenuInitialize* m_pkInitialize;
    CVeskMenuControlField m_akFields[FIELD_COUNT];
};
