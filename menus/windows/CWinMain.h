#pragma once
// The main menu: four carousels for the groups single player, multiplayer, options and extras,
// and the exit button. Accepting stores the carousels' items and the focused group in the menu
// data, the modes of the chosen entry in the quick race settings, and closes the window with the
// choice as its result (1-15, 17 to quit); reopening restores the items and the group.
#include <cstdint>

#include "menu/controls/CVeskMenuControlButton.h"
#include "menu/controls/CVeskMenuControlCarouselText.h"
#include "menus/CAppStateWindow.h"

class CVeskMenuNode;

class CWinMain : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinMain";
    static constexpr const char* kSceneFile = "ScrMainMenu.vrf";
    // The carousels come first, in the order of the menu data's groups.
    enum Field { CRS_SINGLE_PLAYER, CRS_MULTI_PLAYER, CRS_OPTIONS, CRS_EXTRAS, BTN_EXIT, FIELD_COUNT };
    static constexpr const char* kFieldNames[FIELD_COUNT] = {"CrsSinglePlayer", "CrsMultiPlayer", "CrsOptions", "CrsExtras",
                                                             "BtnExit"};
    static constexpr int32_t kResultQuit = 17;
    static constexpr int32_t kExitQuestionTextId = 2022;
    static constexpr int32_t kAcceptTextId = 1001;
    // The yes/no popup's answer that quits.
    static constexpr int kAnswerYes = 2;

    explicit CWinMain(CAppStateMenu* pkOwner);
    ~CWinMain() override;

    void BindFields() override;
    void RegisterEvents() override;
    void SetupNavigation() override;
    void OnOpening() override;
    void OnOpened() override;
    void OnPopupResult(int iAnswer) override;
    bool OnActionReleased(int iAction) override;

    // Each null when missing or of another kind.
    CVeskMenuControlCarouselText* GetSinglePlayerCarousel() const { return GetGroupCarousel(CRS_SINGLE_PLAYER); }
    CVeskMenuControlCarouselText* GetMultiPlayerCarousel() const { return GetGroupCarousel(CRS_MULTI_PLAYER); }
    CVeskMenuControlCarouselText* GetOptionsCarousel() const { return GetGroupCarousel(CRS_OPTIONS); }
    CVeskMenuControlCarouselText* GetExtrasCarousel() const { return GetGroupCarousel(CRS_EXTRAS); }
    CVeskMenuControlButton* GetExitButton() const { return FieldControl<CVeskMenuControlButton>(m_akFields[BTN_EXIT]); }
    // The carousel of the menu data's group 0 to 3; null for any other.
    CVeskMenuControlCarouselText* GetGroupCarousel(int iGroup) const;

private:
    void Accept();
    void OnExitPressed(CVeskMenuNode*);

    CVeskMenuControlField m_akFields[FIELD_COUNT];
};
