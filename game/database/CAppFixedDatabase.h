#pragma once
// The game's fixed database: thirteen tables with fixed names, files and record classes, added,
// read and bound in this order. Each table's file is read from the "Common" data folder through
// the INI cache.
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/database/CFDCars.h"
#include "game/database/CFDChampionship.h"
#include "game/database/CFDController.h"
#include "game/database/CFDLeague.h"
#include "game/database/CFDLeagueRace.h"
#include "game/database/CFDMedia.h"
#include "game/database/CFDPicture.h"
#include "game/database/CFDRace.h"
#include "game/database/CFDThumbnailMovie.h"
#include "game/database/CFDThumbnailPicture.h"
#include "game/database/CFDTrackBestLapTime.h"
#include "game/database/CFixedDatabase.h"
#include "game/database/CFixedRecordType.h"
#include "game/database/CPreset.h"
#include "game/database/CTrack.h"

class CAppFixedDatabase : public CFixedDatabase {
public:
    // The factory of a table's records.
    template <class TRecord>
    class TRecordType : public CFixedRecordType {
    public:
        CFixedRecord* CreateRecord() const override { return new TRecord; }
    };
    using CRaceType = TRecordType<CRace>;
    using CTrackType = TRecordType<CTrack>;
    using CCarsType = TRecordType<CCars>;
    using CPresetType = TRecordType<CPreset>;
    using CControllerType = TRecordType<CController>;
    using CTrackBestLapTimeType = TRecordType<CTrackBestLapTime>;
    using CLeagueRaceType = TRecordType<CLeagueRace>;
    using CLeagueType = TRecordType<CLeague>;
    using CChampionshipType = TRecordType<CChampionship>;
    using CPictureType = TRecordType<CPicture>;
    using CThumbnailPictureType = TRecordType<CThumbnailPicture>;
    using CThumbnailMovieType = TRecordType<CThumbnailMovie>;
    using CMediaType = TRecordType<CMedia>;

    CAppFixedDatabase();
    ~CAppFixedDatabase() override;

    // The cached file of the "Common" data path of the table's file name; not held for the
    // caller. A missing file is an empty one.
    CVeskIniFile* GetTableFile(CFixedTable& kTable) override;
    // Reported, not written: the cached table files are held by nobody, no other reader opens
    // them and nothing saves them, so the next purge of the cache would drop the sections unread.
    CFixedTable::MissingRecords GetMissingRecords() const override { return CFixedTable::MISSING_REPORTED; }

    // The first track, in table order, whose VRFName matches the base name of the scene name: the
    // part before its first ".ini" when it holds one, else before its first ".opt", else the whole
    // name (both found ignoring case). Null when no track matches.
    void FindTrackBySceneName(CVeskRCPtr<CTrack>& out, const char* pcSceneName) const;
    static VeskString GetSceneBaseName(const char* pcSceneName);

    CFixedTable* GetRaceTable() const { return m_spRace.Get(); }
    CFixedTable* GetTrackTable() const { return m_spTrack.Get(); }
    CFixedTable* GetCarsTable() const { return m_spCars.Get(); }
    CFixedTable* GetPresetTable() const { return m_spPreset.Get(); }
    CFixedTable* GetControllerTable() const { return m_spController.Get(); }
    CFixedTable* GetTrackBestLapTimeTable() const { return m_spTrackBestLapTime.Get(); }
    CFixedTable* GetLeagueRaceTable() const { return m_spLeagueRace.Get(); }
    CFixedTable* GetLeagueTable() const { return m_spLeague.Get(); }
    CFixedTable* GetChampionshipTable() const { return m_spChampionship.Get(); }
    CFixedTable* GetPictureTable() const { return m_spPicture.Get(); }
    CFixedTable* GetThumbnailPictureTable() const { return m_spThumbnailPicture.Get(); }
    CFixedTable* GetThumbnailMovieTable() const { return m_spThumbnailMovie.Get(); }
    CFixedTable* GetMediaTable() const { return m_spMedia.Get(); }

private:
    template <class TRecord>
    void Add(CVeskRCPtr<CFixedTable>& out, const char* pcName, const char* pcFile);

    CVeskRCPtr<CFixedTable> m_spRace;
    CVeskRCPtr<CFixedTable> m_spTrack;
    CVeskRCPtr<CFixedTable> m_spCars;
    CVeskRCPtr<CFixedTable> m_spPreset;
    CVeskRCPtr<CFixedTable> m_spController;
    CVeskRCPtr<CFixedTable> m_spTrackBestLapTime;
    CVeskRCPtr<CFixedTable> m_spLeagueRace;
    CVeskRCPtr<CFixedTable> m_spLeague;
    CVeskRCPtr<CFixedTable> m_spChampionship;
    CVeskRCPtr<CFixedTable> m_spPicture;
    CVeskRCPtr<CFixedTable> m_spThumbnailPicture;
    CVeskRCPtr<CFixedTable> m_spThumbnailMovie;
    CVeskRCPtr<CFixedTable> m_spMedia;
};
