#pragma once
// The base of every game menu window: the window state with the owning menu's shared windows (the
// background frames and the navigation bar), the menu sounds, a screen fade of its own and the
// window result that the owning menu reads once the window has closed (the state's own result is
// what a popup answers).
//
// A window without a window control (its scene missing or damaged, or its root not an "AppWindow")
// cannot be shown: it says so once when entered and finishes on its first update with the window
// result 2 (back), so that no menu flow waits on it.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "game/app/CVeskGameObjectScreenFade.h"
#include "menu/controls/CVeskMenuControlField.h"
#include "menus/CAppStateWindowBase.h"

class CVeskMenuNode;

class CAppStateWindow : public CAppStateWindowBase {
public:
    // The window result of a window that cannot be shown.
    static constexpr int32_t kResultBack = 2;
    // Navigation items: the accept hint and the back hint.
    enum NavigationItem : int32_t { NAVIGATION_ACCEPT = 0, NAVIGATION_BACK = 1 };

    CAppStateWindow(CAppStateMenu* pkOwner, const char* pcTypeName, const char* pcSceneFile);
    ~CAppStateWindow() override;

    void Enter() override;
    // The window state's update, then the screen fade by the frame time.
    void Update() override;
    void Render(int iPass) override;

    // "Visible" of one frame of the owner's background window: 0 FrmBackground, 1 FrmWhiteBorder,
    // 2 FrmScrController, 3 FrmScrSelectCar, 4 FrmTransparent.
    void ShowBackgroundFrame(int iIndex, bool bVisible);
    enum BackgroundFrame : int { FRAME_WHITE_BORDER = 1, FRAME_TRANSPARENT = 4 };
    // The frames of the indices shown, every other one hidden.
    void ShowOnlyBackgroundFrames(std::initializer_list<int> kShown);
    // The frame of a dialog over the race: the white border and the transparent frame.
    void ShowDialogFrames();
    // Item 0 shows or hides the accept frame and sets its label; item 1 the back frame of the
    // language (FrmCancelFR for French, FrmCancelUK for the others, the other one hidden).
    void SetNavigationTextID(int iItem, bool bVisible, int32_t iTextId);
    void SetNavigationText(int iItem, bool bVisible, const VeskString& kText);

    // The one-shot menu sounds; the argument is ignored, so that they serve as control events.
    void PlayConfirmSound(CVeskMenuNode* pkSender = nullptr);
    void PlayCancelSound(CVeskMenuNode* pkSender = nullptr);
    void PlayDeniedSound(CVeskMenuNode* pkSender = nullptr);
    void PlaySelectionSound(CVeskMenuNode* pkSender = nullptr);
    void PlayFocusSound(CVeskMenuNode* pkSender = nullptr);

    // The control bound to the field as its kind: null when the scene lacks it or it is of
    // another kind, so a window's typed accessors never hand out a control of the wrong kind.
    template <class T>
    static T* FieldControl(const CVeskMenuControlField& kField) {
        return dynamic_cast<T*>(kField.GetControl());
    }
    // Gives each field its control name, in order.
    template <size_t N>
    static void NameFields(CVeskMenuControlField (&akFields)[N], const char* const (&apcNames)[N]) {
        for (size_t i = 0; i < N; ++i) akFields[i].SetName(VeskString(apcNames[i]));
    }
    // Registers the fields in their declaration order; done in BindFields.
    template <size_t N>
    void AddFields(CVeskMenuControlField (&akFields)[N]) {
        for (CVeskMenuControlField& kField : akFields) AddField(&kField);
    }

    // Kept from showing to showing: the owning menu reads it once the window has closed.
    int32_t GetWindowResult() const { return m_iWindowResult; }
    void SetWindowResult(int32_t iResult) { m_iWindowResult = iResult; }
    CVeskGameObjectScreenFade& GetScreenFade() { return m_kScreenFade; }

private:
    CVeskGameObjectScreenFade m_kScreenFade;
    int32_t m_iWindowResult = 0;
};
