#pragma once
// Texts that the menus and the race screens show: times and language texts.
#include <cstdint>

#include "Libraries/vesksupport2/VeskString.h"

// "mm:ss:hh" (minutes, seconds, hundredths, each cut toward zero; minutes are not wrapped at 60),
// "--:--:--" for a time of exactly 0, which stands for no time yet.
VeskString FormatLapTime(float fSeconds);
// The text of the number in the current language; empty for a number the language lacks.
VeskString GetText(int32_t iTextId);

class CVeskMenuControlLabel;
// The label's literal text, laid out again at once; nothing without a label.
void SetLabelText(CVeskMenuControlLabel* pkLabel, const VeskString& kText);
