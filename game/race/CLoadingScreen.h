#pragma once
// The screen shown while a race loads: the menu scene "ScrLoadGame.vrf" with its window, whose
// progress bar follows the loading steps. When the scene cannot be loaded there is no screen and
// the race loads without it.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "menu/CVeskMenuLevel.h"
#include "menu/CVeskMenuWindow.h"
#include "menu/controls/CVeskMenuControlLabel.h"
#include "menu/controls/CVeskMenuControlSlider.h"

class CLoadingScreenWindow;

class CLoadingScreenWindowType : public CVeskMenuWindowType {
public:
    static constexpr const char* TYPE_NAME = "WinLoadscreen";
    CLoadingScreenWindowType() : CVeskMenuWindowType(VeskString(TYPE_NAME)) {}
    ~CLoadingScreenWindowType() override;
    CVeskMenuWindow* CreateWindow() override;
    CVeskMenuControl* CreateControl(const VeskString& kName) override;
};

class CLoadingScreenWindow : public CVeskMenuWindow {
public:
    enum Field { LBL_LOAD_TITLE, LBL_CHAMPIONSHIP, LBL_RACE, LBL_TRACK, LBL_LOADING, LBL_INFO, SLD_PROGRESS, FIELD_COUNT };
    static constexpr const char* kFieldNames[FIELD_COUNT] = {"LblLoadTitle", "LblChampionship", "LblRace", "LblTrack",
                                                             "LblLoading",   "LblInfo",         "SldProgress"};

    CLoadingScreenWindow(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CLoadingScreenWindow() override;

    // The slider follows the progress whenever its value would change.
    void UpdateWindow(const CVeskGameFrameInfo& kInfo) override;
    // Shown itself (null), the window is uncovered before its "Show" event fills the labels.
    void ShowControl(CVeskMenuControl* pkControl) override;
    // 0..1.
    void SetProgress(float fProgress) { m_fProgress = fProgress; }
    float GetProgress() const { return m_fProgress; }
    CVeskMenuControlLabel* GetLabel(Field eField) const;
    CVeskMenuControlSlider* GetSlider() const;

    // Fills the labels from the run settings and the league run.
    void FillLabels();

    int GetFieldCount() const { return FIELD_COUNT; }
    // The control a field received; null while it has none.
    CVeskMenuControl* GetField(int iField) const;
    using CVeskMenuWindow::GetField;

protected:
    void BindEvents() override;

private:
    float m_fProgress = 0.0f;
    CVeskMenuControlField m_akFields[FIELD_COUNT];
};

class CLoadingScreen : public CVeskRC {
public:
    static constexpr const char* kSceneFile = "ScrLoadGame.vrf";

    CLoadingScreen();
    ~CLoadingScreen() override;

    void Start(int iTotal);
    void Advance();
    void Update();
    void Render(int iPass);
    // The window and the menu level let go.
    void Release();

    bool HasLevel() const { return m_spLevel.IsValid(); }
    CVeskMenuLevel* GetLevel() const { return m_spLevel.Get(); }
    CLoadingScreenWindow* GetWindow() const;
    int GetTotal() const { return m_iTotal; }
    int GetCurrent() const { return m_iCurrent; }
    // The load sub-state's rules place the step directly.
    void SetCurrent(int iCurrent) { m_iCurrent = iCurrent; }

private:
    CVeskRCPtr<CVeskMenuLevel> m_spLevel;
    CVeskObjectRef m_kWindow;
    int32_t m_iTotal = 0;
    int32_t m_iCurrent = 0;
};
