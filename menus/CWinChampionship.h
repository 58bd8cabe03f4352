/*
 * Declares the championship window as twelve named control fields: a button, a value label and a
 * locked label for each of four championships. Field indexes m_akFields, kFieldNames holds each
 * control's name at the same index, and FIELD_COUNT sizes both, so an entry added to one must go
 * at the same place in the other. The getters return the control bound to a field, cast to the
 * kind that field is expected to be.
 */
#pragma once
// The choice of a championship.
//
// For now it binds its controls; what it does comes with the window itself.
#include "menu/CVeskMenuControlButton.h"
#include "menu/CVeskMenuControlLabel.h"
#include "menus/CAppStateWindow.h"

class CWinChampionship : public CAppStateWindow {
public:
    // kTypeName and kSceneFile are passed to the window base as its type name and the scene the
    // window is built from.
    static constexpr const char* kTypeName = "WinChampionship";
    static constexpr const char* kSceneFile = "ScrChampionship.vrf";
    enum Field { BTN_CHAMPIONSHIP1, BTN_CHAMPIONSHIP2, BTN_CHAMPIONSHIP3, BTN_CHAMPIONSHIP4, LBL_CHAMPIONSHIP1_VALUE, LBL_CHAMPIONSHIP2_VALUE, LBL_CHAMPIONSHIP3_VALUE, LBL_CHAMPIONSHIP4_VALUE, LBL_CHAMPIONSHIP1_LOCKED, LBL_CHAMPIONSHIP2_LOCKED, LBL_CHAMPIONSHIP3_LOCKED, LBL_CHAMPIONSHIP4_LOCKED, FIELD_COUNT };
    // Entry i names the control of Field value i: LBL_CHAMPIONSHIP1_LOCKED is 8, and
    // kFieldNames[8] is LblChampionship1Locked.
    static constexpr const char* kFieldNames[FIELD_COUNT] = {"BtnChampionship1", "BtnChampionship2", "BtnChampionship3", "BtnChampionship4", "LblChampionship1Value", "LblChampionship2Value", "LblChampionship3Value", "LblChampionship4Value", "LblChampionship1Locked", "LblChampionship2Locked", "LblChampionship3Locked", "LblChampionship4Locked"};

    explicit CWinChampionship(CAppStateMenu* pkOwner);
    ~CWinChampionship() override;

    void BindFields() override;

    // Each null when missing or of another kind.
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
    // One field per Field value; the constructor names them and BindFields registers them once the
    // window control exists.
    CVeskMenuControlField m_akFields[FIELD_COUNT];
};
