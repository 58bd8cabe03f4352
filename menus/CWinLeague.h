/*
 * Declares the league window as eleven named control fields: four league buttons, a title label,
 * two info labels and a completed label for each league. Field indexes m_akFields, kFieldNames
 * holds each control's name at the same index, and FIELD_COUNT sizes both, so the two must be kept
 * in step. The getters return the control bound to a field, cast to its expected kind.
 */
#pragma once
// The choice of a league of the chosen championship.
//
// For now it binds its controls; what it does comes with the window itself.
#include "menu/CVeskMenuControlButton.h"
#include "menu/CVeskMenuControlLabel.h"
#include "menus/CAppStateWindow.h"

class CWinLeague : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinLeague";
    static constexpr const char* kSceneFile = "ScrLeague.vrf";
    // LBL_LEAGUE_COMPLETEDn is 6 + n: league 2's completed label is field 8, named
    // LblLeagueCompleted2.
    enum Field { BTN_LEAGUE1, BTN_LEAGUE2, BTN_LEAGUE3, BTN_LEAGUE4, LBL_LEAGUE_TITLE, LBL_LEAGUE_INFO, LBL_INFO, LBL_LEAGUE_COMPLETED1, LBL_LEAGUE_COMPLETED2, LBL_LEAGUE_COMPLETED3, LBL_LEAGUE_COMPLETED4, FIELD_COUNT };
    static constexpr const char* kFieldNames[FIELD_COUNT] = {"BtnLeague1", "BtnLeague2", "BtnLeague3", "BtnLeague4", "LblLeagueTitle", "LblLeagueInfo", "LblInfo", "LblLeagueCompleted1", "LblLeagueCompleted2", "LblLeagueCompleted3", "LblLeagueCompleted4"};

    explicit CWinLeague(CAppStateMenu* pkOwner);
    ~CWinLeague() override;

    void BindFields() override;

    // Each null when missing or of another kind.
    CVeskMenuControlButton* GetLeague1Button() const { return FieldControl<CVeskMenuControlButton>(m_akFields[BTN_LEAGUE1]); }
    CVeskMenuControlButton* GetLeague2Button() const { return FieldControl<CVeskMenuControlButton>(m_akFields[BTN_LEAGUE2]); }
    CVeskMenuControlButton* GetLeague3Button() const { return FieldControl<CVeskMenuControlButton>(m_akFields[BTN_LEAGUE3]); }
    CVeskMenuControlButton* GetLeague4Button() const { return FieldControl<CVeskMenuControlButton>(m_akFields[BTN_LEAGUE4]); }
    CVeskMenuControlLabel* GetLeagueTitleLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_LEAGUE_TITLE]); }
    CVeskMenuControlLabel* GetLeagueInfoLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_LEAGUE_INFO]); }
    CVeskMenuControlLabel* GetInfoLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_INFO]); }
    CVeskMenuControlLabel* GetLeagueCompleted1Label() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_LEAGUE_COMPLETED1]); }
    CVeskMenuControlLabel* GetLeagueCompleted2Label() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_LEAGUE_COMPLETED2]); }
    CVeskMenuControlLabel* GetLeagueCompleted3Label() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_LEAGUE_COMPLETED3]); }
    CVeskMenuControlLabel* GetLeagueCompleted4Label() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_LEAGUE_COMPLETED4]); }

private:
    // Named in the constructor and registered with the window control in BindFields.
    CVeskMenuControlField m_akFields[FIELD_COUNT];
};
