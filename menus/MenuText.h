#pragma once
// Texts that the menus and the race screens show: times, numbers, race and track names, language
// texts with their blanks filled, and the two ways of putting a text on a label.
#include <cstdint>
#include <vector>

#include "Libraries/vesksupport2/VeskString.h"

// "mm:ss:hh" (minutes, seconds, hundredths, each cut toward zero; minutes are not wrapped at 60),
// "--:--:--" for a time of exactly 0, which stands for no time yet.
VeskString FormatLapTime(float fSeconds);
// "hh:mm:ss" (hours, minutes, seconds, each cut toward zero; hours are not wrapped); "--:--:--"
// for a time that is no number or whose hours do not fit an int.
VeskString FormatPlayTime(float fSeconds);
VeskString FormatNumber(int32_t iValue);

// The language text id of a racer's name on the result and league screens: the kind is the racer's
// player id, the flag the run's player mode (two players name the first two racers apart).
// 999 for kinds 7 to 14, which have no name of their own; -1 for any other kind.
int32_t GetRaceResultTextID(int32_t iFlag, int32_t iKind);
// The language text id of the name of championship 0 to 3; -1 for any other.
int32_t GetChampionshipNameTextID(int32_t iChampionship);
// The name of the menu data's selected championship (empty outside the four) and the number of its
// selected league, counted from 1.
VeskString GetSelectedChampionshipName();
int32_t GetSelectedLeagueNumber();
// The language text id of race type 1 to 4; 999 for any other.
int32_t GetRaceTypeTextID(int32_t iRaceType);
// The name of the track of that Id in the database's Track table; an Id the table lacks names its
// first track; an empty table gives the empty text.
VeskString GetTrackNameText(int32_t iTrackId);
// The text of the number in the current language; empty for a number the language lacks.
VeskString GetLanguageText(int32_t iTextId);

// A language text with its blanks filled, in order: "%s" and "%d" each take the next argument,
// "%%" is written as "%". Any other "%" sequence, and any blank past the last argument, is written
// as it stands. Language texts are data, so they never reach a printf format.
VeskString FillLanguageText(const VeskString& kText, const std::vector<VeskString>& kArguments);

class CVeskMenuControlLabel;
// The label shows the language text of the id (its literal text cleared), laid out again at once.
// Returns the label; nothing happens without a label, and null is returned.
CVeskMenuControlLabel* SetLabelTextID(CVeskMenuControlLabel* pkLabel, int32_t iTextId);
// The label shows the literal text (its text id cleared to -1), laid out again at once; nothing
// happens without a label.
void SetLabelText(CVeskMenuControlLabel* pkLabel, const VeskString& kText);
