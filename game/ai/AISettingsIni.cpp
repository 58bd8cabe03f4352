#include "game/ai/AISettingsIni.h"

#include <algorithm>
#include <cstdlib>

#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/world/CRaceGameLevel.h"
#include "game/world/CTimeOfDaySettings.h"

float AIReadFloat(CVeskIniSection* pkSection, const char* pcKey, float fValue) {
    const VeskString kDefault = VeskString::Format("%f", static_cast<double>(fValue));
    return static_cast<float>(std::atof(VeskIniEntryValue(*pkSection->GetOrAddStringEntry(pcKey, kDefault)).GetText()));
}

const char* AIDifficultyName(int iDifficulty) {
    static constexpr const char* kNames[] = {"Easy", "Normal", "Hard"};
    return kNames[std::clamp(iDifficulty, 0, 2)];
}

bool AIIsNightTime(const CVeskGameLevel* pkLevel) {
    const auto* pkRace = dynamic_cast<const CRaceGameLevel*>(pkLevel);
    return pkRace && pkRace->GetTimeOfDaySettings() && pkRace->GetTimeOfDaySettings()->IsNightTime();
}
