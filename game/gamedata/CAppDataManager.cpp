/*
 * Initialize loads the fixed database first, because resetting the saved progress and the menu
 * data reads from it, and then loads the texts and the demos. The demos come from "demo.ini", one
 * section per demo. SetupDemoRace cycles through them, and SetupRaceFromMenu copies the league
 * run's current race. Both rebuild the shared run settings from a reset and copy in the saved
 * volumes, clamped.
 */
#include "game/gamedata/CAppDataManager.h"

#include <cmath>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskIniValueList.h"
#include "Libraries/vesksupport2/CVeskRandom.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/gamedata/CAppDataState.h"
#include "shell/CVeskSgApplication.h"

namespace {

// Four cars race in a demo.
constexpr int kDemoPlayers = 4;
// The target time written into every demo's run settings.
constexpr float kDemoTargetTime = 90.0f;

// The whole-number part of the demo count; what is no count reads as none.
int32_t DemoCountOf(float fCount) {
    // The negated comparison also turns NaN into 0. For example, 0.5 gives 0, 2.7 gives 2 and
    // 70000 gives kMaxDemos.
    if (!(fCount >= 1.0f)) return 0;
    if (fCount >= static_cast<float>(CAppDataManager::kMaxDemos)) return CAppDataManager::kMaxDemos;
    return static_cast<int32_t>(fCount);
}

// The table is emptied before loading, so no text from an earlier language remains in it.
void LoadTextTable(CVeskLanguage& kTable, const char* pcFileName) {
    CVeskRCPtr<CVeskIniFile> spFile;
    CVeskIniFileSystem::GetDefault()->GetFileRef(spFile, CVeskSgApplication::DataPath("TextLanguage", pcFileName));
    kTable.Clear();
    kTable.Load(spFile.Get());
}

}  // namespace

CAppDataManager::CAppDataManager()
    : m_spRunSettings(new CGameRunSettings),
      m_spRunResults(new CGameRunResults),
      m_spLanguages(new AppDataType::CLanguagePairList) {}

CAppDataManager::~CAppDataManager() = default;

// A manager the application has registered takes precedence. Otherwise one is created on the first
// call and kept in CAppDataState, whose Release deletes it.
CAppDataManager& CAppDataManager::Get() {
    CAppDataState& kState = CAppDataState::Get();
    if (kState.m_pkApplicationManager) return *kState.m_pkApplicationManager;
    if (!kState.m_pkDataManager) kState.m_pkDataManager = new CAppDataManager;
    return *kState.m_pkDataManager;
}

// The game data and menu data are reset from m_kDatabase, so the database must be loaded before
// them. The result is always true.
bool CAppDataManager::Initialize() {
    m_kDatabase.Load();
    LoadLanguageTexts();
    m_kGameData.Reset(m_kDatabase);
    m_kMenuData.Reset(m_kDatabase);
    LoadDemos();
    return true;
}

// Also rewinds the demo index to 0.
void CAppDataManager::Shutdown() {
    m_kDemos.Clear(true);
    m_iDemoIndex = 0;
    m_kGameData.Unload();
    m_kMenuData.Unload();
}

VeskString CAppDataManager::GetLanguageName() const {
    // A negative index from FindValue means the number is not in the list, which gives the empty
    // string.
    const int iIndex = m_spLanguages->FindValue(m_iLanguage);
    return iIndex >= 0 ? m_spLanguages->GetAt(iIndex)->GetName() : VeskString("");
}

void CAppDataManager::LoadLanguageTexts() {
    LoadTextTable(*CVeskLanguage::GetInstance(), "Langstrings.INI");
    LoadTextTable(m_kMemoryCardTexts, "MCStrings.INI");
}

void CAppDataManager::LoadDemos() {
    // The list is emptied before the file is checked, so a missing "demo.ini" leaves no demos, and
    // SetupDemoRace then returns false.
    CVeskIniFile* pkFile = CVeskIniFileSystem::GetDefault()->GetFile(CVeskSgApplication::DataPath("Ini", "demo.ini"));
    m_kDemos.Clear(true);
    m_iDemoIndex = 0;
    if (!pkFile) return;
    // The count is read as a float and cut by DemoCountOf. Sections "Demo0" up to "Demo<count-1>"
    // are then read.
    const int32_t iCount = DemoCountOf(pkFile->GetOrAddSection("general")->GetFloatOrAdd("DemoCount", 0.0f));
    for (int32_t i = 0; i < iCount; ++i) {
        CVeskIniSection* pkSection = pkFile->GetOrAddSection(VeskString::Format("Demo%d", i).GetText());
        const CVeskRCPtr<CDemoData> spDemo = new CDemoData;
        // The defaults passed for missing keys are track 1, "demo.ini", 60 seconds and no random
        // colour. Only the value 1 turns random colour on.
        spDemo->m_iTrackId = pkSection->GetIntOrAdd("TrackId", 1);
        spDemo->m_kTrackIni = pkSection->GetStringOrAdd("TrackIni", "demo.ini");
        spDemo->m_fDuration = pkSection->GetFloatOrAdd("Duration", 60.0f);
        spDemo->m_byRandomCarColor = pkSection->GetIntOrAdd("RandomCarColor", 0) == 1 ? 1 : 0;
        const VeskString kCarIds = pkSection->GetStringOrAdd("CarIds", "");
        if (!kCarIds.IsEmpty()) {
            // CarIds is a comma-separated list: "3,7,12" gives m_kCarIds {3, 7, 12}.
            const int iCars = VeskListItemCount(kCarIds.GetText(), ',');
            for (int j = 0; j < iCars; ++j) spDemo->m_kCarIds.Add(VeskListItemInt(kCarIds.GetText(), ',', j));
        }
        m_kDemos.Add(spDemo);
    }
}

void CAppDataManager::CopySavedVolumes(CGameRunSettings& kSettings) const {
    const CAppGameDataOptions& kOptions = m_kGameData.GetOptions();
    kSettings.m_fMusicVolume = CAppGameDataOptions::ClampVolume(kOptions.m_fMusicVolume);
    kSettings.m_fEffectsVolume = CAppGameDataOptions::ClampVolume(kOptions.m_fEffectsVolume);
}

// The index is advanced before it is used. With three demos and an index of 0, the first call
// plays demo 1, then demo 2, then demo 0.
bool CAppDataManager::SetupDemoRace() {
    const int iDemos = m_kDemos.GetCount();
    if (iDemos == 0) {
        VeskDebugLog("Pelvor: no demo race: \"demo.ini\" lists no demos");
        return false;
    }
    // An index left out of range, for example after a reload with fewer demos, restarts the cycle.
    if (m_iDemoIndex < 0 || m_iDemoIndex >= iDemos) m_iDemoIndex = 0;
    m_iDemoIndex = (m_iDemoIndex + 1) % iDemos;
    const CDemoData& kDemo = *m_kDemos[m_iDemoIndex];
    const int iCars = kDemo.m_kCarIds.GetCount();
    if (iCars == 0) {
        VeskDebugLog(VeskString::Format("Pelvor: no demo race: demo %d of \"demo.ini\" has no CarIds", m_iDemoIndex).GetText());
        return false;
    }

    // The draw modulo 4 picks one of the four TimeOfDay values, 0 to 3.
    const int iTimeDraw = CVeskRandom::Shared().Next();
    CGameRunSettings& kSettings = *m_spRunSettings;
    kSettings.Reset();
    kSettings.m_byOptionFlag = 0;
    CopySavedVolumes(kSettings);
    kSettings.m_iRunMode = 0;
    kSettings.SetTrack(kDemo.m_iTrackId);
    kSettings.m_iTimeOfDay = iTimeDraw % 4;
    kSettings.m_iPlayerSetting = 0;
    kSettings.m_iPlayerMode = 0;
    kSettings.m_iPlayMode = 0;
    kSettings.m_iLapCount = 1;
    kSettings.m_byTraffic = 0;
    kSettings.m_byPolice = 0;
    kSettings.m_fTargetTime = kDemoTargetTime;
    kSettings.m_iDamageEnabled = 0;
    kSettings.m_iRaceSetting = 0;
    kSettings.m_iCatchUpAllowed = 0;
    kSettings.m_byDemoRun = 1;

    // A random starting car rotates the grid. With cars {3, 7, 12} and a start of 1, slots 0 to 3
    // get cars 7, 12, 3 and 3.
    const int iStart = iCars < 2 ? 0 : CVeskRandom::Shared().Next() % iCars;
    for (int i = 0; i < kDemoPlayers; ++i) {
        CPlayerInfo kPlayer;
        // Slots past the demo's car count reuse the first car and get player option 1 instead of
        // 0.
        kPlayer.m_iCarId = i < iCars ? kDemo.m_kCarIds[(i + iStart) % iCars] : kDemo.m_kCarIds[0];
        // The player ids by slot are 3, 4, 5 and then 1.
        kPlayer.m_iPlayerId = i == 3 ? 1 : i + 3;
        kPlayer.m_iPlayerSlot = i;
        kPlayer.m_iPlayerOption = i >= iCars ? 1 : 0;
        kPlayer.m_fTurboAmount = 1.0f;
        kPlayer.m_iPlayerValue = 0;
        kPlayer.m_iPlayerSetting = 0;
        kPlayer.m_iRole = 0;
        kPlayer.m_iPlayerFlag = 1;
        kSettings.AddPlayer(kPlayer);
    }
    return true;
}

bool CAppDataManager::SetupRaceFromMenu() {
    const CAppLeagueData& kLeague = m_kLeagueData;
    // Checked before anything is written, so a bad race index leaves the run settings as they
    // were.
    if (kLeague.m_iCurrentRace < 0 || kLeague.m_iCurrentRace >= kLeague.GetRaceCount()) {
        VeskDebugLog(VeskString::Format("Pelvor: no race from the menus: race %d of a league run of %d races",
                                        kLeague.m_iCurrentRace, kLeague.GetRaceCount())
                         .GetText());
        return false;
    }
    CGameRunSettings& kSettings = *m_spRunSettings;
    kSettings.Reset();
    // Only a stored 1 sets the flag; any other byte gives 0.
    kSettings.m_byOptionFlag = m_kGameData.GetOptions().m_byOptionFlag == 1 ? 1 : 0;
    CopySavedVolumes(kSettings);
    kSettings.m_iRunMode = kLeague.m_iRunMode;
    kSettings.m_iPlayMode = kLeague.m_iPlayMode;
    kSettings.m_iPlayerMode = kLeague.m_iPlayerMode;
    kSettings.m_iPlayerSetting = kLeague.m_iPlayerSetting;
    kSettings.m_iDamageEnabled = kLeague.m_iDamageEnabled;
    kSettings.m_iRaceSetting = kLeague.m_iRaceSetting;
    kSettings.m_iCatchUpAllowed = kLeague.m_iCatchUpAllowed;
    kSettings.m_byTraffic = kLeague.m_byTraffic;
    kSettings.m_byPolice = kLeague.m_byPolice;
    kSettings.m_fTargetTime = kLeague.m_fTargetTime;

    const CAppLeagueTrackData& kRace = *kLeague.GetRace(kLeague.m_iCurrentRace);
    kSettings.SetTrack(kRace.m_iTrackId);
    kSettings.m_iTimeOfDay = kRace.m_iTimeOfDay;
    kSettings.m_iLapCount = kRace.m_iLaps;

    // One player per league racer, in racer order. The grid slot comes from the racer, not from
    // the loop index.
    for (int i = 0; i < kLeague.GetRacerCount(); ++i) {
        const CAppLeagueRacerData& kRacer = *kLeague.GetRacer(i);
        CPlayerInfo kPlayer;
        kPlayer.m_iPlayerId = kRacer.GetPlayerId();
        kPlayer.m_iCarId = kRacer.GetCarId();
        kPlayer.m_iPlayerOption = kRacer.GetColor();
        kPlayer.m_iPlayerFlag = kRacer.GetController();
        kPlayer.m_fTurboAmount = static_cast<float>(kRacer.GetTurboAmount());
        kPlayer.m_iRole = kRacer.GetRole();
        kPlayer.m_iPlayerSlot = kRacer.GetGridPosition();
        kPlayer.m_iPlayerValue = 0;
        kPlayer.m_iPlayerSetting = kLeague.m_iPlayerSetting;
        kSettings.AddPlayer(kPlayer);
    }
    return true;
}
