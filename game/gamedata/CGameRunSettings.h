#pragma once
// The race about to be run: its mode, track, laps, time of day, traffic and police, volumes,
// whether it is a demo, and one player info per car. The data manager fills it before every race;
// the race reads it. It also keeps the track INI files of the last two tracks asked for, so that
// going back and forth between two tracks reads neither again.
//
// Reset leaves alone what every filler sets (play mode, traffic, police, target time) and what
// outlives a race (option flag, volumes, the cached track files).
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskIterator.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/gamedata/CPlayerInfo.h"

class CTrack;
class CVeskIniFile;

class CGameRunSettings : public CVeskRC {
public:
    using PlayerIterator = CVeskIterator<CVeskRCPtr<CPlayerInfo>>;

    CGameRunSettings();
    ~CGameRunSettings() override;

    void Reset();
    // Appends a copy of the player info.
    void AddPlayer(const CPlayerInfo& kPlayer);
    // The first player with that id, or null.
    CPlayerInfo* FindPlayer(int32_t iPlayerId) const;
    void SetTrack(int32_t iTrackId) { m_iTrackId = iTrackId; }

    // The track's "IniFilename" and "VRFName": run modes 0 and 1 take the Track record of the
    // track Id (an unknown Id the first track), every other mode the track of LeagueRace record 1.
    // Empty when there is no such record.
    VeskString GetTrackIniName() const;
    VeskString GetTrackSceneName() const;
    // The track INI's path in the "Tracks" data folder.
    VeskString GetTrackIniPath() const;
    // The track's INI file, held by out too, from the two-file cache or else the INI cache.
    void GetTrackIniFile(CVeskRCPtr<CVeskIniFile>& out);
    CVeskIniFile* GetCachedTrackIni() const { return m_spTrackIni.Get(); }
    CVeskIniFile* GetPreviousTrackIni() const { return m_spPreviousTrackIni.Get(); }

    const CVeskArray<CVeskRCPtr<CPlayerInfo>>& GetPlayers() const { return m_kPlayers; }
    int GetPlayerCount() const { return m_kPlayers.GetCount(); }
    // Walks over the human or the computer players; the caller owns the walk and gives it back
    // with DeletePlayerIterator. It must not outlive the player list it walks.
    PlayerIterator* NewHumanPlayerIterator() const;
    PlayerIterator* NewComputerPlayerIterator() const;
    static void DeletePlayerIterator(PlayerIterator*& pkIterator);

    // Where the track's files come from; the head-up display names mode 1 apart.
    int32_t m_iRunMode = 0;
    int32_t m_iTrackId = -1;
    // Copied into every player's setting.
    int32_t m_iPlayerSetting = 1;
    // 0 one human player, 1 two (split screen).
    int32_t m_iPlayerMode = 0;
    // AppDataType::PlayMode.
    int32_t m_iPlayMode = 0;
    int32_t m_iLapCount = 3;
    uint8_t m_byTraffic = 0;
    uint8_t m_byPolice = 0;
    uint8_t m_byOptionFlag = 1;
    float m_fMusicVolume = 1.0f;
    float m_fEffectsVolume = 1.0f;
    // Seconds that police and fugitive cars are given; also shown by the head-up display.
    float m_fTargetTime = 0.0f;
    // The variant 0..3 of the track's settings sections.
    int32_t m_iTimeOfDay = 1;
    int32_t m_iDamageEnabled = 1;
    int32_t m_iRaceSetting = 1;
    int32_t m_iCatchUpAllowed = 1;
    uint8_t m_byDemoRun = 0;

private:
    // The record whose files the run uses; null when the tables have none.
    CTrack* GetRunTrack() const;

    CVeskArray<CVeskRCPtr<CPlayerInfo>> m_kPlayers;
    CVeskRCPtr<CVeskIniFile> m_spTrackIni;
    CVeskRCPtr<CVeskIniFile> m_spPreviousTrackIni;
};
