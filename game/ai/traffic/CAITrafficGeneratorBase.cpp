/*
 * Reads a track's traffic settings and type list from its INI file, then runs the per-frame cycle
 * whose pool, removal and spawning a derived generator supplies. Initialize reads the settings,
 * has the derived class build its pool, then calls OnInitialized. Update does nothing while
 * traffic is disabled; otherwise it asks for removals and, only while the race level is racing,
 * counts the spawn timer down and tries a spawn. The settings and sorted types read here are the
 * state that the derived pool and spawn code work from.
 */
#include "game/ai/traffic/CAITrafficGeneratorBase.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskRandom.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/vehicles/controls/CVehicleDriver.h"
#include "game/world/CRaceGameLevel.h"

namespace {

// The comma-separated items of a line, untouched.
std::vector<std::string> Items(const char* pcText) {
    // Starts with one empty item, so a null or empty line gives one empty item and "a,,b" gives
    // three items with an empty middle one.
    std::vector<std::string> kItems(1);
    for (const char* pc = pcText ? pcText : ""; *pc; ++pc) {
        if (*pc == ',')
            kItems.emplace_back();
        else
            kItems.back() += *pc;
    }
    return kItems;
}

// Spaces and tabs are stripped at both ends, and all-blank text gives an empty string; for "  red
// " the first index is 2 and the last is 4, so substr(2, 3) is "red".
std::string Trimmed(const std::string& kText) {
    const size_t iFirst = kText.find_first_not_of(" \t");
    if (iFirst == std::string::npos) return std::string();
    return kText.substr(iFirst, kText.find_last_not_of(" \t") - iFirst + 1);
}

}  // namespace

void CAITrafficSettings::Read(CVeskIniSection* pkSection) {
    if (!pkSection) return;
    m_bEnabled = pkSection->GetBoolOrAdd("Enabled", m_bEnabled);
    m_bPaintVehicles = pkSection->GetBoolOrAdd("PaintVehicles", m_bPaintVehicles);
    m_iSpawnDistance = pkSection->GetIntOrAdd("SpawnDistance", m_iSpawnDistance);
    m_iRemoveDistance = pkSection->GetIntOrAdd("RemoveDistance", m_iRemoveDistance);
    m_iMaxDensity = pkSection->GetIntOrAdd("MaxDensity", m_iMaxDensity);
    m_fMaxInvisibleTime = pkSection->GetFloatOrAdd("MaxInvisibleTime", m_fMaxInvisibleTime);
    m_fSpawnHeight = pkSection->GetFloatOrAdd("SpawnHeight", m_fSpawnHeight);
    m_fMinSpawnTime = pkSection->GetFloatOrAdd("MinSpawnTime", m_fMinSpawnTime);
    m_fMaxSpawnTime = pkSection->GetFloatOrAdd("MaxSpawnTime", m_fMaxSpawnTime);
}

CAITrafficType CAITrafficType::Parse(const VeskString& kLine) {
    const std::vector<std::string> kItems = Items(kLine.GetText());
    const auto Item = [&kItems](size_t i) { return i < kItems.size() ? kItems[i] : std::string(); };
    CAITrafficType kType;
    kType.m_kName = VeskString(Item(0).c_str());
    kType.m_iCount = std::atoi(Item(1).c_str());
    // Atof's result is cut to an int before it becomes a float, so "12.7" reads as 12 and "-3.9"
    // as -3. Only the colour text is trimmed; the name keeps any spaces around it.
    kType.m_fMinSpeed = static_cast<float>(static_cast<int>(std::atof(Item(2).c_str())));
    kType.m_fMaxSpeed = static_cast<float>(static_cast<int>(std::atof(Item(3).c_str())));
    kType.m_kColorText = VeskString(Trimmed(Item(4)).c_str());
    return kType;
}

CAITrafficGeneratorBase::CAITrafficGeneratorBase(bool bReducedMode) : m_bReducedMode(bReducedMode) {}

CAITrafficGeneratorBase::~CAITrafficGeneratorBase() = default;

void CAITrafficGeneratorBase::ReadSettings(CVeskIniFile* pkTrackIni) {
    // The types are cleared before the null check, so a null file leaves no types from an earlier
    // read, while the settings keep their current values.
    m_kTypes.clear();
    if (!pkTrackIni) return;
    m_kSettings.Read(pkTrackIni->GetOrAddSection("Traffic"));
    // Halving comes before the cap: a file value of 10 becomes 5 and then 4, and 7 becomes 3 by
    // integer division.
    if (m_bReducedMode) m_kSettings.m_iMaxDensity /= 2;
    m_kSettings.m_iMaxDensity = std::min(m_kSettings.m_iMaxDensity, CAITrafficSettings::MAX_DENSITY_CAP);

    CVeskIniSection* pkTypes = pkTrackIni->GetOrAddSection("TrafficTypes");
    // Count is read, and added as 0 when missing, even when traffic is disabled; the lines are
    // parsed only when it is enabled.
    const int iCount = pkTypes->GetIntOrAdd("Count", 0);
    if (m_kSettings.m_bEnabled) {
        for (int i = 0; i < iCount; ++i) {
            const CAITrafficType kType =
                CAITrafficType::Parse(pkTypes->GetStringOrAdd(VeskString::Format("%d", i).GetText(), "0"));
            // After the equal names already there: duplicates keep their file order.
            const auto itAt = std::upper_bound(m_kTypes.begin(), m_kTypes.end(), kType,
                                               [](const CAITrafficType& kA, const CAITrafficType& kB) {
                                                   return strcasecmp(kA.m_kName.GetText(), kB.m_kName.GetText()) < 0;
                                               });
            m_kTypes.insert(itAt, kType);
        }
    }
    if (m_bReducedMode) {
        // Half the types, rounded down, are removed at random: 5 types lose 2, and a single type
        // loses none.
        for (size_t iRemove = m_kTypes.size() / 2; iRemove > 0 && !m_kTypes.empty(); --iRemove)
            m_kTypes.erase(m_kTypes.begin() + CVeskRandom::Shared().NextBelow(static_cast<int>(m_kTypes.size())));
    }
    // Counts are raised round robin from the first type until their sum reaches the density and
    // are never lowered; counts 3 and 0 with density 4 become 4 and 0.
    int iSum = 0;
    for (const CAITrafficType& kType : m_kTypes) iSum += kType.m_iCount;
    // Without types there is nothing to raise (the file's loop would never end).
    for (size_t i = 0; !m_kTypes.empty() && iSum < m_kSettings.m_iMaxDensity; i = (i + 1) % m_kTypes.size()) {
        ++m_kTypes[i].m_iCount;
        ++iSum;
    }
    // Saving writes back every key that the reads above added with its default, also when traffic
    // is disabled.
    pkTrackIni->Save();
}

void CAITrafficGeneratorBase::Initialize(CVeskIniFile* pkTrackIni, const CVeskGameFrameInfo& kInfo) {
    // Settings are read first, so the pool building and OnInitialized run after this track's
    // settings and types are in place.
    ReadSettings(pkTrackIni);
    CreatePool(kInfo);
    OnInitialized(kInfo);
}

void CAITrafficGeneratorBase::Update(const CVeskGameFrameInfo& kInfo) {
    if (!m_kSettings.m_bEnabled) return;
    // Removal runs on every enabled frame, also outside the racing state, so cars can still go
    // while spawning is held.
    RemoveCars(kInfo);
    if (IsRacing(kInfo)) UpdateSpawning(kInfo);
}

void CAITrafficGeneratorBase::OnInitialized(const CVeskGameFrameInfo&) {}

void CAITrafficGeneratorBase::RemoveCars(const CVeskGameFrameInfo&) {}

void CAITrafficGeneratorBase::UpdateSpawning(const CVeskGameFrameInfo& kInfo) {
    m_fSpawnTimer -= kInfo.m_fFrameStep;
    // The timer may go below zero; once it is at or below zero a spawn is tried and the timer is
    // drawn again.
    if (m_fSpawnTimer > 0.0f) return;
    Spawn(m_kSettings.m_iMaxDensity, kInfo);
    const float fSpan = m_kSettings.m_fMaxSpawnTime - m_kSettings.m_fMinSpawnTime;
    // The draw uses the random value modulo 10000, giving a fraction from 0 to 0.9999 of the span;
    // with minimum 1, maximum 3 and a draw of 5000 the interval is 1 + 0.5 * 2 = 2 seconds.
    const float fInterval =
        m_kSettings.m_fMinSpawnTime + static_cast<float>(CVeskRandom::Shared().Next() % 10000) * 0.0001f * fSpan;
    // The timer is reset whether or not Spawn placed a car; with an active fraction of 0.5 the
    // 2-second interval becomes 1 second, and a fraction of 0 makes the next frame try again.
    m_fSpawnTimer = fInterval * GetActiveFraction();
}

bool CAITrafficGeneratorBase::IsRacing(const CVeskGameFrameInfo& kInfo) const {
    // A level that is not a race level counts as not racing.
    const auto* pkRace = dynamic_cast<const CRaceGameLevel*>(kInfo.m_pkLevel);
    return pkRace && pkRace->GetRaceState() == CVehicleDriver::RACE_STATE_RACING;
}
