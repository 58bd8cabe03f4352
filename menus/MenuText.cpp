/*
 * Builds display strings for the menus. It formats times and numbers, maps race, championship and
 * track values to language text ids, and reads texts through CVeskLanguage. The championship and
 * league helpers read the selected championship from the menu data in CAppDataManager.
 * FillLanguageText copies a language text character by character, filling its blanks in order. The
 * two label setters each clear the other text source before they refresh the label.
 */
#include "menus/MenuText.h"


#include <cmath>

#include "Libraries/vesksupport2/CVeskLanguage.h"
#include "game/database/CFDTrack.h"
#include "game/database/CFixedTable.h"
#include "game/gamedata/CAppDataManager.h"
#include "menu/controls/CVeskMenuControlLabel.h"

namespace {

constexpr const char* kNoTime = "--:--:--";
// The text id of the names that no racer kind of its own has.
constexpr int32_t kNoNameTextId = 999;

}  // namespace

VeskString FormatLapTime(float fSeconds) {
    // A time whose hundredths do not fit an int (or no number at all) has nothing to show.
    if (fSeconds == 0.0f || !(std::fabs(fSeconds * 100.0f) < 2.0e9f)) return VeskString(kNoTime);
    // For 75.5 s this gives minutes 1, seconds 75 % 60 = 15 and hundredths 7550 % 100 = 50, so the
    // text is "01:15:50". A negative time gives negative parts, each printed with its minus sign.
    const int iMinutes = static_cast<int>(fSeconds / 60.0f);
    const int iSeconds = static_cast<int>(fSeconds) % 60;
    const int iHundredths = static_cast<int>(fSeconds * 100.0f) % 100;
    return VeskString::Format("%02d:%02d:%02d", iMinutes, iSeconds, iHundredths);
}

VeskString FormatPlayTime(float fSeconds) {
    // The negated comparison also rejects NaN, since < is false for NaN, and it rejects infinity.
    if (!(std::fabs(fSeconds / 3600.0f) < 2.0e9f)) return VeskString(kNoTime);
    // Hours that fit an int leave whole seconds within 64 bits.
    const int iHours = static_cast<int>(fSeconds / 3600.0f);
    // For 3725 s this gives hours 1, minutes 62 % 60 = 2 and seconds 3725 % 60 = 5, so the text is
    // "01:02:05".
    const int iMinutes = static_cast<int>(static_cast<int64_t>(fSeconds / 60.0f) % 60);
    const int iSeconds = static_cast<int>(static_cast<int64_t>(fSeconds) % 60);
    return VeskString::Format("%02d:%02d:%02d", iHours, iMinutes, iSeconds);
}

VeskString FormatNumber(int32_t iValue) { return VeskString::Format("%d", iValue); }

int32_t GetRaceResultTextID(int32_t iFlag, int32_t iKind) {
    // Kinds 1 and 2 each have their own text when the flag is nonzero, and otherwise they share
    // 3012. For example, kind 2 with flag 1 gives 3044. Kinds 3 to 6 map to one id each.
    switch (iKind) {
        case 1: return iFlag != 0 ? 3043 : 3012;
        case 2: return iFlag != 0 ? 3044 : 3012;
        case 3: return 3038;
        case 4: return 3039;
        case 5: return 3040;
        case 6: return 3041;
        // Kinds 7 to 14 share the no-name id. Any other kind, including 0 and negatives, gives -1.
        default: return iKind >= 7 && iKind <= 14 ? kNoNameTextId : -1;
    }
}

int32_t GetChampionshipNameTextID(int32_t iChampionship) {
    constexpr int32_t kNames[] = {990018, 990014, 990015, 990016};
    // The range check keeps any value outside 0 to 3 from indexing past the four entries.
    return iChampionship >= 0 && iChampionship < 4 ? kNames[iChampionship] : -1;
}

VeskString GetSelectedChampionshipName() {
    const int32_t iTextId = GetChampionshipNameTextID(CAppDataManager::Get().GetMenuData().m_iChampionship);
    // A negative id means no named championship, so the empty text is returned without asking the
    // language.
    return iTextId < 0 ? VeskString() : GetLanguageText(iTextId);
}

int32_t GetSelectedLeagueNumber() {
    const CAppMenuData& kMenuData = CAppDataManager::Get().GetMenuData();
    const int32_t iChampionship = kMenuData.m_iChampionship;
    // A selection outside the championship array reports league 1 instead of reading the array.
    if (iChampionship < 0 || iChampionship >= CAppMenuData::kChampionshipCount) return 1;
    // Stored leagues count from 0, so league 0 is shown as 1.
    return kMenuData.m_akChampionships[iChampionship].m_iLeague + 1;
}

int32_t GetRaceTypeTextID(int32_t iRaceType) {
    // Race type 1 maps to 3015 and type 4 maps to 3018.
    return iRaceType >= 1 && iRaceType <= 4 ? 3015 + iRaceType - 1 : kNoNameTextId;
}

VeskString GetTrackNameText(int32_t iTrackId) {
    const CFixedTable* pkTracks = CAppDataManager::Get().GetDatabase().GetTrackTable();
    CVeskRCPtr<CFixedRecord> spRecord;
    // The record is only requested when the table exists. A record that is not a CFDTrack, or a
    // track with no name id, gives the empty text.
    if (pkTracks) pkTracks->GetRecordById(spRecord, iTrackId);
    const auto* pkTrack = dynamic_cast<const CFDTrack*>(spRecord.Get());
    return pkTrack && pkTrack->GetTextIdName() ? GetLanguageText(pkTrack->GetTextIdName()->GetValue()) : VeskString();
}

VeskString GetLanguageText(int32_t iTextId) { return CVeskLanguage::GetInstance()->GetText(iTextId); }

VeskString FillLanguageText(const VeskString& kText, const std::vector<VeskString>& kArguments) {
    const char* pcText = kText.GetText();
    const size_t uiLength = static_cast<size_t>(kText.GetLength());
    VeskString kOut;
    size_t uiArgument = 0;
    for (size_t i = 0; i < uiLength; ++i) {
        // At the last character cNext is '\0', so a trailing '%' is copied as it stands.
        const char cNext = i + 1 < uiLength ? pcText[i + 1] : '\0';
        if (pcText[i] == '%' && cNext == '%') {
            kOut += '%';
            // The second '%' has been consumed, so it is skipped.
            ++i;
        } else if (pcText[i] == '%' && (cNext == 's' || cNext == 'd') && uiArgument < kArguments.size()) {
            // Each blank takes the next unused argument. For example, "%s has %d%%" with {"A","3"}
            // becomes "A has 3%". Once the arguments run out, a blank falls through and both of
            // its characters are copied.
            kOut += kArguments[uiArgument++];
            ++i;
        } else {
            kOut += pcText[i];
        }
    }
    return kOut;
}

CVeskMenuControlLabel* SetLabelTextID(CVeskMenuControlLabel* pkLabel, int32_t iTextId) {
    if (!pkLabel) return nullptr;
    // The literal text is cleared before the id is set, and the refresh comes last, so the label
    // lays out only the new id.
    pkLabel->GetTextProperty()->Set(VeskString());
    pkLabel->GetTextIDProperty()->Set(iTextId);
    pkLabel->Refresh();
    return pkLabel;
}

void SetLabelText(CVeskMenuControlLabel* pkLabel, const VeskString& kText) {
    if (!pkLabel) return;
    pkLabel->GetTextProperty()->Set(kText);
    // -1 clears the text id here, so the literal text set just above is what the label shows.
    pkLabel->GetTextIDProperty()->Set(-1);
    pkLabel->Refresh();
}
