/*
 * Reads numbers from the computer drivers' settings sections. Each key's text is fetched, or added
 * with the default written as text when absent, and then parsed by the shared VeskSetting helpers,
 * which fall back to the given value and name the file, section and key. The truncating reader
 * adds a range check before converting to int.
 */
#include "game/ai/AISettingsIni.h"

#include <algorithm>
#include <cstdlib>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "Libraries/vesksupport2/VeskNumberText.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/world/CRaceGameLevel.h"
#include "game/world/CTimeOfDaySettings.h"

namespace {

// The key's text, added as the default when missing.
VeskString AISettingText(CVeskIniSection* pkSection, const char* pcKey, const VeskString& kDefault) {
    return VeskIniEntryValue(*pkSection->GetOrAddStringEntry(pcKey, kDefault));
}

}  // namespace

float AIReadFloat(CVeskIniSection* pkSection, const char* pcKey, float fValue) {
    // "%f" writes 0.95 as "0.950000".
    const VeskString kText = AISettingText(pkSection, pcKey, VeskString::Format("%f", static_cast<double>(fValue)));
    return VeskSettingFloat(kText.GetText(), fValue, kAISettingsName, pkSection->GetName().GetText(), pcKey);
}

int AIReadInt(CVeskIniSection* pkSection, const char* pcKey, int iValue) {
    const VeskString kText = AISettingText(pkSection, pcKey, VeskString::Format("%d", iValue));
    return VeskSettingInt(kText.GetText(), iValue, kAISettingsName, pkSection->GetName().GetText(), pcKey);
}

int AIReadTruncated(CVeskIniSection* pkSection, const char* pcKey, int iValue, const char* pcDefaultText) {
    const VeskString kText = AISettingText(pkSection, pcKey, pcDefaultText);
    const float fValue = VeskSettingFloat(kText.GetText(), static_cast<float>(iValue), kAISettingsName,
                                          pkSection->GetName().GetText(), pcKey);
    // This is an open interval: 2147483648 is the first float beyond what an int holds, and a NaN
    // fails both tests. The cast truncates toward zero, so 3.9 gives 3 and -3.9 gives -3.
    if (fValue > -2147483648.0f && fValue < 2147483648.0f) return static_cast<int>(fValue);
    VeskErrorLog(VeskString::Format("%s: [%s] %s=%s is beyond a whole number; %d is used", kAISettingsName,
                                    pkSection->GetName().GetText(), pcKey, kText.GetText(), iValue)
                     .GetText());
    return iValue;
}

void AICheckSettingsFile(const CVeskIniFile* pkIni) { VeskCheckSettingsFileHoldsSettings(pkIni, "the driver takes its defaults"); }

const char* AIDifficultyName(int iDifficulty) {
    static constexpr const char* kNames[] = {"Easy", "Normal", "Hard"};
    // Out-of-range input is clamped: -1 gives "Easy" and 5 gives "Hard".
    return kNames[std::clamp(iDifficulty, 0, 2)];
}

bool AIIsNightTime(const CVeskGameLevel* pkLevel) {
    const auto* pkRace = dynamic_cast<const CRaceGameLevel*>(pkLevel);
    // This is false for a null level, a level that is not a race level, or a race level without
    // time-of-day settings.
    return pkRace && pkRace->GetTimeOfDaySettings() && pkRace->GetTimeOfDaySettings()->IsNightTime();
}

void AIReadPhantomSettings(CVeskIniSection* pkPhantom, float& rfMaxSpeed, float& rfMaxOffset) {
    const char* pcSection = pkPhantom->GetName().GetText();
    rfMaxSpeed = VeskSettingFloat(AISettingText(pkPhantom, "MaxSpeed", "20.0").GetText(), 20.0f, kAISettingsName, pcSection, "MaxSpeed");
    rfMaxOffset =
        VeskSettingFloat(AISettingText(pkPhantom, "MaxOffset", "100.0").GetText(), 100.0f, kAISettingsName, pcSection, "MaxOffset");
    // Only an exact zero is replaced; negative or tiny speeds pass through.
    if (rfMaxSpeed == 0.0f) {
        rfMaxOffset = 0.0f;
        rfMaxSpeed = 1.0f;
    }
}
