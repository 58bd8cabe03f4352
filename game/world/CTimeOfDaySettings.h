#pragma once
// A track's day or night: the flag itself, the flag the vehicles' lights follow, and the two macros
// "<<NightTime>>" and "<<DayTime>>" that node INI texts may use as values, replaced by "1" or "0"
// before the level's objects are created.
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/VeskString.h"

class CVeskIniSection;
class SgObject;

class CTimeOfDaySettings : public CVeskRC {
public:
    CTimeOfDaySettings() = default;
    ~CTimeOfDaySettings() override;

    // "NightTime" (added when missing) and "NightTimeForVehicleLighting" (defaulting to the night
    // flag, not added), then the macros.
    void Load(CVeskIniSection* pkSection);
    void RebuildMacros();
    // Replaces every macro in the text, keys compared without regard to case; returns how many.
    int ReplaceMacros(VeskString& kText) const;
    // ReplaceMacros on the object's INI text (rewritten only when something was replaced) and,
    // with bRecurse, on every node below it; returns how many replacements were made.
    int ApplyToNodeTexts(SgObject* pkObject, bool bRecurse) const;

    bool IsNightTime() const { return m_bNightTime; }
    bool IsNightTimeForVehicleLighting() const { return m_bNightTimeForVehicleLighting; }
    int GetMacroCount() const { return m_kMacroKeys.GetCount(); }
    const VeskString& GetMacroKey(int i) const { return m_kMacroKeys[i]; }
    const VeskString& GetMacroValue(int i) const { return m_kMacroValues[i]; }

private:
    CVeskArray<VeskString> m_kMacroKeys;
    CVeskArray<VeskString> m_kMacroValues;
    bool m_bNightTime = false;
    bool m_bNightTimeForVehicleLighting = false;
};
