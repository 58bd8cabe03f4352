#pragma once
// The player's progress: unlocked tracks, cars, championships and movies, the best laps of every
// track, play time and completion, the options, the quick-race choices and two texts. It goes to
// and from a save game as a fixed-width little-endian byte stream; the menus decide when.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/gamedata/CAppGameDataChampionship.h"
#include "game/gamedata/CAppGameDataHighscores.h"
#include "game/gamedata/CAppGameDataInfo.h"
#include "game/gamedata/CAppGameDataOptions.h"
#include "game/gamedata/CAppGameDataQuickRace.h"

class CAppFixedDatabase;
class CVeskMemoryCard;
class CVeskSaveGame;

class CAppGameData : public CVeskObjectNoCopy {
public:
    // The stream's format; a stream of another version is refused.
    static constexpr int32_t kVersion = 16;
    static constexpr int kTrackCount = 40;
    static constexpr int kCarCount = 28;
    static constexpr int kMovieCount = 10;

    CAppGameData();
    ~CAppGameData() = default;

    // New-game progress from the database.
    void Reset(const CAppFixedDatabase& kDatabase);
    // The same from the data manager's own database.
    void Reset();
    // Deletes the high-score tables, at shutdown.
    void Unload();

    // Writes the stream, bringing play time and completion up to date first; false at the first
    // failed write.
    bool Save(CVeskSaveGame& kSaveGame);
    // Reads a stream written by Save after a Reset over the same Track table. Nothing changes
    // unless the whole stream is read and found sound: false for another version, a damaged or
    // short stream, or bytes left over (as a save made under another Track table leaves). The
    // championships' completion is then made to follow their leagues won.
    bool Load(CVeskSaveGame& kSaveGame);
    // Save and Load through a save device under the file name; the device keeps its error code.
    bool SaveToCard(CVeskMemoryCard& kCard);
    bool LoadFromCard(CVeskMemoryCard& kCard);

    // Play time brought up to the engine clock now.
    void UpdatePlayTime();
    // The completed leagues of all championships as a percentage: 16 leagues make 100.
    int ComputeCompletion() const;

    // Locks by 1-based Id (tracks 1..40, cars 1..28) or 0-based index (movies, championships,
    // leagues). Outside the range a lock reads as open and setting it does nothing.
    bool IsTrackLocked(int32_t iId) const;
    void SetTrackLocked(int32_t iId, bool bLocked);
    bool IsCarLocked(int32_t iId) const;
    void SetCarLocked(int32_t iId, bool bLocked);
    // The colour the car was last chosen in; 0 outside the range.
    int32_t GetCarColor(int32_t iId) const;
    void SetCarColor(int32_t iId, int32_t iColor);
    bool IsMovieLocked(int iIndex) const;
    void SetMovieLocked(int iIndex, bool bLocked);
    // One lock for the reverse direction of every track.
    bool IsReverseLocked() const { return m_byReverseLocked != 0; }
    void SetReverseLocked(bool bLocked) { m_byReverseLocked = bLocked ? 1 : 0; }
    bool IsChampionshipLocked(int iChampionship) const;
    void SetChampionshipLocked(int iChampionship, bool bLocked);
    bool IsChampionshipCompleted(int iChampionship) const;
    void SetChampionshipCompleted(int iChampionship, bool bCompleted);
    bool IsLeagueCompleted(int iChampionship, int iLeague) const;
    void SetLeagueCompleted(int iChampionship, int iLeague, bool bCompleted);
    // The menus' unlock cheats; opening every track opens their reverse direction too.
    void UnlockAllTracks();
    void UnlockAllCars();
    void UnlockAllMovies();
    void UnlockAllChampionships();

    const VeskString& GetFileName() const { return m_kFileName; }
    int32_t GetVersion() const { return m_iVersion; }
    CAppGameDataChampionship& GetChampionship() { return m_kChampionship; }
    const CAppGameDataChampionship& GetChampionship() const { return m_kChampionship; }
    CAppGameDataHighscores& GetHighscores() { return m_kHighscores; }
    const CAppGameDataHighscores& GetHighscores() const { return m_kHighscores; }
    CAppGameDataInfo& GetInfo() { return m_kInfo; }
    const CAppGameDataInfo& GetInfo() const { return m_kInfo; }
    CAppGameDataOptions& GetOptions() { return m_kOptions; }
    const CAppGameDataOptions& GetOptions() const { return m_kOptions; }
    CAppGameDataQuickRace& GetQuickRace() { return m_kQuickRace; }
    const CAppGameDataQuickRace& GetQuickRace() const { return m_kQuickRace; }

    VeskString m_kText1;
    VeskString m_kText2;

private:
    bool Read(CVeskSaveGame& kSaveGame);
    void TakeOver(CAppGameData& kLoaded);

    VeskString m_kFileName;
    int32_t m_iVersion = kVersion;
    CAppGameDataChampionship m_kChampionship;
    CAppGameDataHighscores m_kHighscores;
    CAppGameDataInfo m_kInfo;
    CAppGameDataOptions m_kOptions;
    CAppGameDataQuickRace m_kQuickRace;
    uint8_t m_abyTrackLocked[kTrackCount] = {};
    uint8_t m_abyCarLocked[kCarCount] = {};
    int32_t m_aiCarColor[kCarCount] = {};
    uint8_t m_abyMovieLocked[kMovieCount] = {};
    uint8_t m_byReverseLocked = 1;
};
