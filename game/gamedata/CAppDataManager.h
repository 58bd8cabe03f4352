#pragma once
// The game's data: for now the current play mode, which the race's objects read, and the text
// language. The fixed database and the saved progress come with the game data's own classes,
// loaded and unloaded by Initialize and Shutdown, which the application runs at start-up and exit.
#include <cstdint>

#include "Libraries/vesksupport2/VeskString.h"

class CAppDataManager {
public:
    // The text languages and their numbers.
    enum Language : int32_t { LANGUAGE_DUTCH = 0, LANGUAGE_ENGLISH = 1, LANGUAGE_FRENCH = 2, LANGUAGE_GERMAN = 3 };

    CAppDataManager() = default;
    CAppDataManager(const CAppDataManager&) = default;
    CAppDataManager& operator=(const CAppDataManager&) = default;
    ~CAppDataManager() = default;

    // The game's one data manager: the application's while one exists, else the process's own.
    static CAppDataManager& Get();

    virtual bool Initialize();
    virtual void Shutdown();

    // AppDataType::PlayMode.
    int32_t GetPlayMode() const { return m_iPlayMode; }
    void SetPlayMode(int32_t iPlayMode) { m_iPlayMode = iPlayMode; }

    int32_t GetLanguage() const { return m_iLanguage; }
    void SetLanguage(int32_t iLanguage) { m_iLanguage = iLanguage; }
    // "dutch", "english", "french" or "german"; empty for any other language number.
    VeskString GetLanguageName() const;

private:
    int32_t m_iPlayMode = 0;
    int32_t m_iLanguage = LANGUAGE_ENGLISH;
};
