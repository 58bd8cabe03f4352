#include "tools/menudata/PelvorRaceTexts.h"

namespace PelvorMenuData {

MenuTextTable RaceTextTable() {
    return MenuTextTable{
        MenuTextFile::LANGSTRINGS,
        {
            // The loading screen: the event's kind, laps and target lines; the formats take the
            // arguments the screen gives them. The league race's line joins the opponents' text, a
            // blank, their difficulty, the goal's text, a blank and the goal: "VS HARD, GOAL WIN".
            {2025, "SINGLE RACE"},
            {2026, "TIME TRIAL"},
            {2027, "DUEL"},
            {2028, "LAPS:"},
            {2032, "COP CHASE"},
            {2037, "COPS AND RACERS"},
            {3015, "EASY"},
            {3016, "MEDIUM"},
            {3017, "HARD"},
            {3018, "EXPERT"},
            {3060, "VS"},
            {3061, ", GOAL"},
            {3062, "BEAT THE TIME:"},
            {3063, "FINISH"},
            {3064, "PODIUM"},
            {3065, "SECOND"},
            {3066, "WIN"},
            {3075, "TIME LIMIT:"},
            // The head-up display's labels.
            {1018, "TIME LEFT"},
            {30006, "GOAL"},
            {30012, "MPH"},
            // Three letters, as "MPH": four fill the label's room up to "TURBO" with no space between.
            {30013, "KMH"},
            {30027, "BEST"},
            // The database's records.
            {kDemoCarTextIds[0], "DEMO COUPE"},
            {kDemoCarTextIds[1], "DEMO ROADSTER"},
            {kDemoPoliceCarTextId, "DEMO POLICE"},
            {kDemoLeagueTextId, "DEMO LEAGUE"},
            {kDemoPictureTextId, "DEMO PICTURE"},
            {kDemoThumbnailPictureTextId, "DEMO GALLERY"},
            {kDemoThumbnailMovieTextId, "DEMO MOVIE"},
        },
    };
}

}  // namespace PelvorMenuData
