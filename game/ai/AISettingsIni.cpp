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

void AIReadPhantomSettings(CVeskIniSection* pkPhantom, float& rfMaxSpeed, float& rfMaxOffset) {
    rfMaxSpeed = static_cast<float>(std::atof(VeskIniEntryValue(*pkPhantom->GetOrAddStringEntry("MaxSpeed", "20.0")).GetText()));
    rfMaxOffset = static_cast<float>(std::atof(VeskIniEntryValue(*pkPhantom->GetOrAddStringEntry("MaxOffset", "100.0")).GetText()));
    if (rfMaxSpeed == 0.0f) {
        rfMaxOffset = 0.0f;
        rfMaxSpeed = 1.0f;
    }
}
