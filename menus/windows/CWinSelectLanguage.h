#pragma once
// The language choice: four buttons, each setting the data manager's language (and, for English,
// miles per hour) and reloading the texts before the window closes.
#include <cstdint>

#include "menu/controls/CVeskMenuControlButton.h"
#include "menu/controls/CVeskMenuControlField.h"
#include "menus/CAppStateWindow.h"

class CWinSelectLanguage : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinSelectLanguage";
    static constexpr const char* kSceneFile = "ScrSelectLanguage.vrf";
    enum Button { BTN_ENGLISH, BTN_FRANCAIS, BTN_DEUTSCH, BTN_NEDERLANDS, BUTTON_COUNT };
    static constexpr const char* kButtonNames[BUTTON_COUNT] = {"BtnEnglish", "BtnFrancais", "BtnDeutsch", "BtnNederlands"};
    // The data manager's language of each button.
    static constexpr int32_t kLanguages[BUTTON_COUNT] = {1, 2, 3, 0};

    explicit CWinSelectLanguage(CAppStateMenu* pkOwner);
    ~CWinSelectLanguage() override;

    void BindFields() override;
    void RegisterEvents() override;
    void SetupNavigation() override;
    void OnOpened() override;

    // Null when missing or no button.
    CVeskMenuControlButton* GetButton(int iButton) const;
    // What pressing the button does.
    void Choose(int iButton);

private:
    void OnEnglish(CVeskMenuNode*) { Choose(BTN_ENGLISH); }
    void OnFrancais(CVeskMenuNode*) { Choose(BTN_FRANCAIS); }
    void OnDeutsch(CVeskMenuNode*) { Choose(BTN_DEUTSCH); }
    void OnNederlands(CVeskMenuNode*) { Choose(BTN_NEDERLANDS); }

    CVeskMenuControlField m_akButtons[BUTTON_COUNT];
};
