/*
 * Declares the championship choice window as a CAppStateWindow. Its twelve scene fields are named
 * by kFieldNames in the order of the Field enum. That order keeps the buttons, count labels and
 * lock labels in three blocks of four, each indexed by championship. m_akFields holds what the
 * window binds, and the three pointer arrays are per-championship views of those fields, filled
 * when events are registered. Two routes to the controls coexist: GetButton, GetValueLabel and
 * GetLockedLabel read the kept arrays through Kept, while the numbered getters resolve the field
 * again on each call. Choose carries all of the press logic; OnPressed only maps a sender to its
 * index.
 */
#pragma once
// The choice of one of the four championships: each button shows how many of its leagues are
// completed and whether it is locked. A locked championship stays focusable, but pressing it only
// plays the denied sound; choosing another stores it as the menu data's championship (result 1).
// MenuBack gives 2.
#include <cstdint>

#include "menu/controls/CVeskMenuControlButton.h"
#include "menu/controls/CVeskMenuControlLabel.h"
#include "menus/CAppStateWindow.h"

class CWinChampionship : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinChampionship";
    static constexpr const char* kSceneFile = "ScrChampionship.vrf";
    static constexpr int kChampionshipCount = 4;
    // The order must match kFieldNames entry by entry, and each group of four must stay
    // consecutive, since RegisterEvents adds the championship index to the group's first member.
    enum Field { BTN_CHAMPIONSHIP1, BTN_CHAMPIONSHIP2, BTN_CHAMPIONSHIP3, BTN_CHAMPIONSHIP4, LBL_CHAMPIONSHIP1_VALUE, LBL_CHAMPIONSHIP2_VALUE, LBL_CHAMPIONSHIP3_VALUE, LBL_CHAMPIONSHIP4_VALUE, LBL_CHAMPIONSHIP1_LOCKED, LBL_CHAMPIONSHIP2_LOCKED, LBL_CHAMPIONSHIP3_LOCKED, LBL_CHAMPIONSHIP4_LOCKED, FIELD_COUNT };
    // An entry left out of this list would be a null pointer, because the remaining array elements
    // are value-initialized.
    static constexpr const char* kFieldNames[FIELD_COUNT] = {"BtnChampionship1", "BtnChampionship2", "BtnChampionship3", "BtnChampionship4", "LblChampionship1Value", "LblChampionship2Value", "LblChampionship3Value", "LblChampionship4Value", "LblChampionship1Locked", "LblChampionship2Locked", "LblChampionship3Locked", "LblChampionship4Locked"};
    static constexpr int32_t kAcceptTextId = 1036;
    static constexpr int32_t kBackTextId = 1004;
    static constexpr int32_t kLockedTextId = 1037;
    static constexpr int32_t kResultChosen = 1;
    static constexpr int32_t kResultBack = 2;

    explicit CWinChampionship(CAppStateMenu* pkOwner);
    ~CWinChampionship() override;

    void BindFields() override;
    void RegisterEvents() override;
    void SetupNavigation() override;
    void OnOpening() override;
    void OnOpened() override;
    bool OnActionReleased(int iAction) override;

    // What pressing the button of championship 0 to 3 does; nothing for any other.
    void Choose(int iChampionship);

    // Each null when missing or of another kind; null outside 0 to 3.
    CVeskMenuControlButton* GetButton(int iChampionship) const { return Kept<CVeskMenuControlButton>(m_apkButtons, iChampionship); }
    CVeskMenuControlLabel* GetValueLabel(int iChampionship) const { return Kept<CVeskMenuControlLabel>(m_apkValueLabels, iChampionship); }
    CVeskMenuControlLabel* GetLockedLabel(int iChampionship) const { return Kept<CVeskMenuControlLabel>(m_apkLockedLabels, iChampionship); }
    // These getters resolve the field on each call, so they do not depend on RegisterEvents having
    // filled the kept arrays.
    CVeskMenuControlButton* GetChampionship1Button() const { return FieldControl<CVeskMenuControlButton>(m_akFields[BTN_CHAMPIONSHIP1]); }
    CVeskMenuControlButton* GetChampionship2Button() const { return FieldControl<CVeskMenuControlButton>(m_akFields[BTN_CHAMPIONSHIP2]); }
    CVeskMenuControlButton* GetChampionship3Button() const { return FieldControl<CVeskMenuControlButton>(m_akFields[BTN_CHAMPIONSHIP3]); }
    CVeskMenuControlButton* GetChampionship4Button() const { return FieldControl<CVeskMenuControlButton>(m_akFields[BTN_CHAMPIONSHIP4]); }
    CVeskMenuControlLabel* GetChampionship1ValueLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_CHAMPIONSHIP1_VALUE]); }
    CVeskMenuControlLabel* GetChampionship2ValueLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_CHAMPIONSHIP2_VALUE]); }
    CVeskMenuControlLabel* GetChampionship3ValueLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_CHAMPIONSHIP3_VALUE]); }
    CVeskMenuControlLabel* GetChampionship4ValueLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_CHAMPIONSHIP4_VALUE]); }
    CVeskMenuControlLabel* GetChampionship1LockedLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_CHAMPIONSHIP1_LOCKED]); }
    CVeskMenuControlLabel* GetChampionship2LockedLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_CHAMPIONSHIP2_LOCKED]); }
    CVeskMenuControlLabel* GetChampionship3LockedLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_CHAMPIONSHIP3_LOCKED]); }
    CVeskMenuControlLabel* GetChampionship4LockedLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_CHAMPIONSHIP4_LOCKED]); }

private:
    // Returns the kept pointer for an index in 0 to 3 and null for any other, so -1 or 4 give
    // null. The array reference fixes the length at kChampionshipCount, so an array of another
    // size does not compile. K* converts implicitly to T*, so T must be K or a base of it.
    template <class T, class K>
    static T* Kept(K* const (&apkKept)[kChampionshipCount], int i) {
        return i >= 0 && i < kChampionshipCount ? apkKept[i] : nullptr;
    }
    void OnPressed(CVeskMenuNode* pkSender);

    // Named in the constructor and added to the window by BindFields; every control of the window
    // is reached through these.
    CVeskMenuControlField m_akFields[FIELD_COUNT];
    // Looked up once the events are registered.
    CVeskMenuControlButton* m_apkButtons[kChampionshipCount] = {};
    CVeskMenuControlLabel* m_apkValueLabels[kChampionshipCount] = {};
    CVeskMenuControlLabel* m_apkLockedLabels[kChampionshipCount] = {};
};
