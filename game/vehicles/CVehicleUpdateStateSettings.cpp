/*
 * Loads the distances at which cars drop detail, and the level from which each detail switch is
 * on, from the vehicle data file "UpdateStateSettings.ini". Any key the file lacks is added with
 * its default, and the file is saved back. One instance is created on the first Get and kept in
 * the process-wide vehicles state, so every caller shares it until CVehiclesState::Release drops
 * it. LevelFromName turns the level names in the file into the numbers that the switches hold.
 */
#include "game/vehicles/CVehicleUpdateStateSettings.h"

#include <strings.h>

#include <cstdlib>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "game/vehicles/CVehiclesState.h"
#include "shell/CVeskSgApplication.h"

namespace {

// Missing distances are written with two decimals.
float ReadDistance(CVeskIniSection* pkSection, const char* pcKey, float fDefault) {
    // A missing key is added with the default, and the value is then parsed back from the entry's
    // text. So the result is always what the file now holds: a default of 125.0f is stored as
    // "125.00" and read back as 125. Text that is not a number parses as 0.
    const VeskString* pkEntry = pkSection->GetOrAddFloatEntry(pcKey, fDefault, 2);
    return std::strtof(VeskIniEntryValue(*pkEntry).GetText(), nullptr);
}

int ReadSwitch(CVeskIniSection* pkSection, const char* pcKey, const char* pcDefault) {
    // A missing key is added with the default name. A name that is not one of the five levels
    // yields 0.
    return CVehicleUpdateStateSettings::LevelFromName(pkSection->GetStringOrAdd(pcKey, pcDefault).GetText());
}

}  // namespace

CVehicleUpdateStateSettings::CVehicleUpdateStateSettings() {
    const VeskString kPath = CVeskSgApplication::DataPath("vehicle", "UpdateStateSettings.ini");
    const CVeskRCPtr<CVeskIniFile> spIni = CVeskIniFileSystem::GetDefault()->LoadFile(kPath, true);
    // If the file cannot be loaded, every member keeps its in-class default, and those match the
    // defaults used below.
    if (!spIni.Get()) return;
    CVeskIniSection* pkDistances = spIni->GetOrAddSection("distances");
    // "Min" belongs to the file's layout; no level starts there.
    ReadDistance(pkDistances, "Min", 0.0f);
    m_fLow = ReadDistance(pkDistances, "Low", 125.0f);
    m_fMedium = ReadDistance(pkDistances, "Medium", 300.0f);
    m_fHigh = ReadDistance(pkDistances, "High", 450.0f);
    m_fMax = ReadDistance(pkDistances, "Max", 600.0f);
    // The squares are taken after all the reads, so they follow the file's values: a Low of 125
    // gives 15625.
    m_fLowSquared = m_fLow * m_fLow;
    m_fMediumSquared = m_fMedium * m_fMedium;
    m_fHighSquared = m_fHigh * m_fHigh;
    m_fMaxSquared = m_fMax * m_fMax;
    CVeskIniSection* pkSwitches = spIni->GetOrAddSection("switches");
    m_iLighting = ReadSwitch(pkSwitches, "Lighting", "medium");
    m_iSkidMarkNew = ReadSwitch(pkSwitches, "SkidMarkNew", "medium");
    m_iSkidMarkExisting = ReadSwitch(pkSwitches, "SkidMarkExisting", "medium");
    m_iShadow = ReadSwitch(pkSwitches, "Shadow", "low");
    m_iEffects = ReadSwitch(pkSwitches, "Effects", "low");
    m_iDriver = ReadSwitch(pkSwitches, "Driver", "low");
    m_iUpdateLights = ReadSwitch(pkSwitches, "UpdateLights", "medium");
    m_iUpdateWheels = ReadSwitch(pkSwitches, "UpdateWheels", "low");
    m_iUpdateDriver = ReadSwitch(pkSwitches, "UpdateDriver", "low");
    // Writes back the entries that were added for missing keys.
    spIni->Save();
}

CVehicleUpdateStateSettings::~CVehicleUpdateStateSettings() = default;

CVehicleUpdateStateSettings& CVehicleUpdateStateSettings::Get() {
    CVeskRCPtr<CVehicleUpdateStateSettings>& rspSettings = CVehiclesState::Get().m_spUpdateStateSettings;
    // Created on first use and stored in the shared vehicles state. After CVehiclesState::Release
    // clears it, the next call reads the file again.
    if (!rspSettings.Get()) rspSettings = new CVehicleUpdateStateSettings;
    return *rspSettings.Get();
}

int CVehicleUpdateStateSettings::LevelFromName(const char* pcName) {
    static constexpr const char* kNames[] = {"min", "low", "medium", "high", "max"};
    for (int i = 0; i < 5; ++i)
        if (pcName && strcasecmp(pcName, kNames[i]) == 0) return i + 1;
    return 0;
}
