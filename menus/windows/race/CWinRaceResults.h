#pragma once
// The results of the race just run: the championship, league and race numbers of a league run, the
// track, and up to four racers by finishing position with their total and best lap times (in a time
// trial the best lap against the target time). MenuSelect closes it; its result tells the post-race
// flow what was run: 1 a quick race, 2 a league race, 3 a league time trial, 0 anything else.
#include <cstdint>

#include "menu/controls/CVeskMenuControlField.h"
#include "menu/controls/CVeskMenuControlLabel.h"
#include "menus/CAppStateWindow.h"

class CWinRaceResults : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinRaceResults";
    static constexpr const char* kSceneFile = "ScrRaceResults.vrf";
    static constexpr int kRowCount = 4;
    enum Field {
        LBL_CHAMPIONSHIP,
        LBL_RACE,
        LBL_TRACK,
        LBL_TOTAL_TIME,
        LBL_LAP_TIME,
        LBL_RACER1,
        LBL_RACER1_TOTAL_TIME = LBL_RACER1 + kRowCount,
        LBL_RACER1_LAP_TIME = LBL_RACER1_TOTAL_TIME + kRowCount,
        FIELD_COUNT = LBL_RACER1_LAP_TIME + kRowCount
    };
    static constexpr const char* kFieldNames[FIELD_COUNT] = {
        "LblChampionship",    "LblRace",            "LblTrack",           "LblTotalTime",       "LblLapTime",
        "LblRacer1",          "LblRacer2",          "LblRacer3",          "LblRacer4",          "LblRacer1TotalTime",
        "LblRacer2TotalTime", "LblRacer3TotalTime", "LblRacer4TotalTime", "LblRacer1LapTime",   "LblRacer2LapTime",
        "LblRacer3LapTime",   "LblRacer4LapTime"};
    static constexpr int32_t kAcceptTextId = 1035;
    static constexpr int32_t kChampionshipTextId = 3046;
    static constexpr int32_t kRaceTextId = 3047;
    static constexpr int32_t kTrackTextId = 3074;
    static constexpr int32_t kTotalTimeTextId = 3006;
    static constexpr int32_t kLapTimeTextId = 3007;
    static constexpr int32_t kBestLapTextId = 3068;
    static constexpr int32_t kTargetTimeTextId = 3067;
    static constexpr int32_t kQuickTargetTextId = 2305;
    enum Result : int32_t { RESULT_OTHER = 0, RESULT_QUICK_RACE = 1, RESULT_LEAGUE_RACE = 2, RESULT_LEAGUE_TIME_TRIAL = 3 };

    explicit CWinRaceResults(CAppStateMenu* pkOwner);
    ~CWinRaceResults() override;

    void BindFields() override;
    void SetupNavigation() override;
    void OnOpening() override;
    bool OnActionReleased(int iAction) override;

    CVeskMenuControlLabel* GetLabel(Field eField) const { return FieldControl<CVeskMenuControlLabel>(m_akFields[eField]); }
    // The row's labels; row 0 to 3, null for any other or a label the scene lacks.
    CVeskMenuControlLabel* GetRacerLabel(int iRow) const { return RowLabel(LBL_RACER1, iRow); }
    CVeskMenuControlLabel* GetRacerTotalTimeLabel(int iRow) const { return RowLabel(LBL_RACER1_TOTAL_TIME, iRow); }
    CVeskMenuControlLabel* GetRacerLapTimeLabel(int iRow) const { return RowLabel(LBL_RACER1_LAP_TIME, iRow); }

private:
    CVeskMenuControlLabel* RowLabel(int iFirst, int iRow) const;
    void FillLabels();

    CVeskMenuControlField m_akFields[FIELD_COUNT];
};
