#pragma once
// The game's data: the fixed database, the run settings and results of the next race, the saved
// progress, the menu data, the league run in progress, the language texts and the demo list. The
// application holds the one data manager, initialises it at the game's start and shuts it down at
// exit. It fills the run settings for a race chosen in the menus or for an attract-mode demo.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskLanguage.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/database/CAppFixedDatabase.h"
#include "game/gamedata/AppDataType.h"
#include "game/gamedata/CAppGameData.h"
#include "game/gamedata/CAppLeagueData.h"
#include "game/gamedata/CAppMenuData.h"
#include "game/gamedata/CGameRunResults.h"
#include "game/gamedata/CGameRunSettings.h"

class CAppDataManager : public CVeskObject {
public:
    // The text languages and their numbers.
    enum Language : int32_t { LANGUAGE_DUTCH = 0, LANGUAGE_ENGLISH = 1, LANGUAGE_FRENCH = 2, LANGUAGE_GERMAN = 3 };

    // A "DemoCount" above this is cut to it, as table counts are: each demo costs a section in the
    // cached file, and the count comes from a data file.
    static constexpr int32_t kMaxDemos = 65535;

    // One attract-mode demo of "demo.ini".
    class CDemoData : public CVeskRC {
    public:
        ~CDemoData() override = default;

        int32_t m_iTrackId = 1;
        VeskString m_kTrackIni;
        // Seconds.
        float m_fDuration = 90.0f;
        uint8_t m_byRandomCarColor = 0;
        CVeskArray<int32_t> m_kCarIds;
    };

    CAppDataManager();
    CAppDataManager(const CAppDataManager&) = delete;
    CAppDataManager& operator=(const CAppDataManager&) = delete;
    // Virtual, as anything with virtual operations that is deleted through its own type.
    virtual ~CAppDataManager();

    // The game's one data manager: the application's while one exists, else the process's own.
    static CAppDataManager& Get();

    // Loads the database, the language texts and the demo list, and resets the saved progress and
    // the menu data from the database.
    virtual bool Initialize();
    virtual void Shutdown();

    // Both language tables from the "TextLanguage" folder of the current language, each emptied
    // first; again whenever the language changes.
    void LoadLanguageTexts();
    void LoadDemos();
    // The next demo of the list, round robin, into the run settings. False, with the settings
    // untouched, when the list is empty or the demo has no car.
    bool SetupDemoRace();
    // The league run's current race into the run settings. False, with the settings untouched,
    // when the current race is not one of the run's races.
    bool SetupRaceFromMenu();

    // The run settings' play mode (AppDataType::PlayMode).
    int32_t GetPlayMode() const { return m_spRunSettings->m_iPlayMode; }
    void SetPlayMode(int32_t iPlayMode) { m_spRunSettings->m_iPlayMode = iPlayMode; }

    int32_t GetLanguage() const { return m_iLanguage; }
    void SetLanguage(int32_t iLanguage) { m_iLanguage = iLanguage; }
    // The name of the language in the language list; empty for a number the list lacks.
    VeskString GetLanguageName() const;
    int32_t GetMilesPerHour() const { return m_iMilesPerHour; }
    void SetMilesPerHour(int32_t iMilesPerHour) { m_iMilesPerHour = iMilesPerHour; }

    CAppFixedDatabase& GetDatabase() { return m_kDatabase; }
    const CAppFixedDatabase& GetDatabase() const { return m_kDatabase; }
    CGameRunSettings* GetRunSettings() const { return m_spRunSettings.Get(); }
    CGameRunResults* GetRunResults() const { return m_spRunResults.Get(); }
    CAppGameData& GetGameData() { return m_kGameData; }
    CAppMenuData& GetMenuData() { return m_kMenuData; }
    CAppLeagueData& GetLeagueData() { return m_kLeagueData; }
    CVeskLanguage& GetMemoryCardTexts() { return m_kMemoryCardTexts; }
    const AppDataType::CLanguagePairList& GetLanguages() const { return *m_spLanguages; }

    int GetDemoCount() const { return m_kDemos.GetCount(); }
    CDemoData* GetDemo(int iIndex) const { return m_kDemos[iIndex].Get(); }
    int32_t GetDemoIndex() const { return m_iDemoIndex; }

    // Set from [Boot] of the application INI; the root game state's phases choose by them.
    int32_t m_iMenuMode = 2;
    int32_t m_iGameMode = 2;

private:
    // The saved volumes as the run takes them: 0..1, and 0 for anything that is no number.
    void CopySavedVolumes(CGameRunSettings& kSettings) const;

    CAppFixedDatabase m_kDatabase;
    CVeskRCPtr<CGameRunSettings> m_spRunSettings;
    CVeskRCPtr<CGameRunResults> m_spRunResults;
    CAppGameData m_kGameData;
    CAppMenuData m_kMenuData;
    CAppLeagueData m_kLeagueData;
    CVeskLanguage m_kMemoryCardTexts;
    int32_t m_iLanguage = LANGUAGE_ENGLISH;
    CVeskRCPtr<AppDataType::CLanguagePairList> m_spLanguages;
    // 1: the head-up display shows miles per hour.
    int32_t m_iMilesPerHour = 0;
    CVeskArray<CVeskRCPtr<CDemoData>> m_kDemos;
    // The demo played last.
    int32_t m_iDemoIndex = 0;
};
