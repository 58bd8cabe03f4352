#pragma once
// The standings after a league race: awards the race's points (4, 3, 2 and 1 for the first four
// places; nothing with a non-zero result code), ranks the racers by their totals (a human player
// above a computer racer on equal totals) and advances the run to its next race. The result is 1
// while races remain, 2 after the league's last race. MenuSelect closes it.
#include <cstdint>
#include <vector>

#include "menu/controls/CVeskMenuControlField.h"
#include "menu/controls/CVeskMenuControlLabel.h"
#include "menus/CAppStateWindow.h"

class CAppLeagueData;
class CAppLeagueRacerData;

class CWinLeagueResults : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinLeagueResults";
    static constexpr const char* kSceneFile = "ScrLeagueResults.vrf";
    static constexpr int kRowCount = 4;
    enum Field {
        LBL_CHAMPIONSHIP,
        LBL_RACE,
        LBL_TRACK,
        LBL_RACER1,
        LBL_RACER1_PREVIOUS = LBL_RACER1 + kRowCount,
        LBL_RACER1_WON = LBL_RACER1_PREVIOUS + kRowCount,
        LBL_RACER1_TOTAL = LBL_RACER1_WON + kRowCount,
        FIELD_COUNT = LBL_RACER1_TOTAL + kRowCount
    };
    static constexpr const char* kFieldNames[FIELD_COUNT] = {
        "LblChampionship",   "LblRace",           "LblTrack",          "LblRacer1",         "LblRacer2",
        "LblRacer3",         "LblRacer4",         "LblRacer1Previous", "LblRacer2Previous", "LblRacer3Previous",
        "LblRacer4Previous", "LblRacer1Won",      "LblRacer2Won",      "LblRacer3Won",      "LblRacer4Won",
        "LblRacer1Total",    "LblRacer2Total",    "LblRacer3Total",    "LblRacer4Total"};
    static constexpr int32_t kAcceptTextId = 1035;
    static constexpr int32_t kChampionshipTextId = 3046;
    static constexpr int32_t kRaceTextId = 3047;
    static constexpr int32_t kTrackTextId = 3074;
    static constexpr int32_t kResultNextRace = 1;
    static constexpr int32_t kResultLastRace = 2;

    explicit CWinLeagueResults(CAppStateMenu* pkOwner);
    ~CWinLeagueResults() override;

    void BindFields() override;
    void SetupNavigation() override;
    void OnOpening() override;
    bool OnActionReleased(int iAction) override;

    // The points of a finishing position; 0 outside 1 to 4.
    static int32_t PointsForPosition(int32_t iPosition);
    // Scores the racer's last race: previous := total, won, total := previous + won.
    static void Score(CAppLeagueRacerData& kRacer);
    // The first four racers scored and ordered by their standing, each given its rank.
    static std::vector<CAppLeagueRacerData*> RankStandings(const CAppLeagueData& kRun);

    CVeskMenuControlLabel* GetLabel(Field eField) const { return FieldControl<CVeskMenuControlLabel>(m_akFields[eField]); }
    // The row's labels; row 0 to 3, null for any other or a label the scene lacks.
    CVeskMenuControlLabel* GetRacerLabel(int iRow) const { return RowLabel(LBL_RACER1, iRow); }
    CVeskMenuControlLabel* GetPreviousLabel(int iRow) const { return RowLabel(LBL_RACER1_PREVIOUS, iRow); }
    CVeskMenuControlLabel* GetWonLabel(int iRow) const { return RowLabel(LBL_RACER1_WON, iRow); }
    CVeskMenuControlLabel* GetTotalLabel(int iRow) const { return RowLabel(LBL_RACER1_TOTAL, iRow); }

private:
    CVeskMenuControlLabel* RowLabel(int iFirst, int iRow) const;
    void WriteHeader(const CAppLeagueData& kRun);
    void WriteRow(int iRow, const CAppLeagueData& kRun, const CAppLeagueRacerData& kRacer);

    CVeskMenuControlField m_akFields[FIELD_COUNT];
};
