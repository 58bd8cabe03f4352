#include "menus/MenuText.h"


#include <cmath>

#include "Libraries/vesksupport2/CVeskLanguage.h"
#include "menu/CVeskMenuControlLabel.h"

VeskString FormatLapTime(float fSeconds) {
    // A time whose hundredths do not fit an int (or no number at all) has nothing to show.
    if (fSeconds == 0.0f || !(std::fabs(fSeconds * 100.0f) < 2.0e9f)) return VeskString("--:--:--");
    const int iMinutes = static_cast<int>(fSeconds / 60.0f);
    const int iSeconds = static_cast<int>(fSeconds) % 60;
    const int iHundredths = static_cast<int>(fSeconds * 100.0f) % 100;
    return VeskString::Format("%02d:%02d:%02d", iMinutes, iSeconds, iHundredths);
}

VeskString GetText(int32_t iTextId) { return CVeskLanguage::GetInstance()->GetText(iTextId); }

void SetLabelText(CVeskMenuControlLabel* pkLabel, const VeskString& kText) {
    if (pkLabel) pkLabel->SetText(kText);
}
